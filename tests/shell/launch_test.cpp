// The real program binary started the way a wrong lobby launch would start it: the error box (answered
// by the system-box log the platform honours) and a non-zero exit, without a connection attempt.
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "buildconfig.h"

namespace {

// exitCode stays -1 unless the process ended normally, so a crash or a kill also satisfies the
// test's non-zero check.
struct LaunchResult {
  bool finished = false;
  int exitCode = -1;
  QString boxes;  // the system-box log
};

// Runs the staged binary headless, with the offscreen Qt platform and dummy SDL audio, and points
// the box log into a fresh temporary folder. If no box was written, boxes stays empty.
LaunchResult Launch(const QStringList& args) {
  QTemporaryDir dir;
  const QString log = dir.path() + "/boxes.txt";
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  env.insert("SDL_AUDIODRIVER", "dummy");
  env.insert("KOVA_SYSTEMBOX_LOG", log);
  p.setProcessEnvironment(env);
  p.start(QString(KOVA_STAGE_APP) + "/kova-client", args);
  LaunchResult r;
  // If the program is still running after 10 s, it is killed and reaped so it cannot outlive the
  // test or its folder.
  r.finished = p.waitForFinished(10000);
  if (!r.finished) {
    p.kill();
    p.waitForFinished(5000);
  }
  r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  QFile f(log);
  if (f.open(QIODevice::ReadOnly)) r.boxes = QString::fromUtf8(f.readAll());
  return r;
}

TEST(LaunchTest, WrongLaunchesShowTheirErrorAndEndNonZero) {
  QTcpServer room;  // the launches name it: none may connect
  ASSERT_TRUE(room.listen(QHostAddress::LocalHost, 0));
  const QString port = QString::number(room.serverPort());
  const QString token = KOVA_LAUNCH_TOKEN;
  // Flips the case of only the first letter and stops there: a token "Ab1" becomes "ab1".
  QString wrongCase = token;
  for (QChar& c : wrongCase)
    if (c.isLetter()) {
      c = c.isUpper() ? c.toLower() : c.toUpper();
      break;
    }
  // A full launch line of nine arguments. The cases cut it with mid(0, 8), extend it with one
  // extra, or swap its first entry through mid(1).
  const QStringList nine{token, "127.0.0.1", port, "KOVA", "新手_0`高手_100", "-", "-", "player1", "0"};

  struct Case {
    const char* what;
    QStringList args;
    const char* error;
  };
  const Case cases[] = {
      {"no arguments", {}, "1号错误，无法正常启动游戏！"},
      {"eight arguments", nine.mid(0, 8), "1号错误，无法正常启动游戏！"},
      {"ten arguments", nine + QStringList{"extra"}, "1号错误，无法正常启动游戏！"},
      {"token differing in one letter's case", QStringList{wrongCase} + nine.mid(1), "2号错误，无法正常启动游戏！"},
      {"empty token", QStringList{"x"} + nine.mid(1), "2号错误，无法正常启动游戏！"},
  };
  for (const Case& c : cases) {
    LaunchResult r = Launch(c.args);
    // This is an ASSERT, not an EXPECT, so a hung launch stops the loop instead of waiting 10 s on
    // every later case.
    ASSERT_TRUE(r.finished) << c.what << ": the program did not end (its box was not answered)";
    EXPECT_NE(r.exitCode, 0) << c.what;
    // Exact equality means exactly one box was logged, as tab-separated kind, title and message
    // ending in a newline.
    EXPECT_EQ(r.boxes, QString("error\t游戏提示\t%1\n").arg(QString::fromUtf8(c.error))) << c.what;
  }
  // Checked once after every case, so a connection left pending by any of them shows up here.
  EXPECT_FALSE(room.waitForNewConnection(100)) << "a refused launch connected";
}

TEST(LaunchTest, AGoodLaunchOpensTheWindowConnectsAndEndsWithTheConnection) {
  QTcpServer room;
  ASSERT_TRUE(room.listen(QHostAddress::LocalHost, 0));
  QTemporaryDir dir;
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  env.insert("SDL_AUDIODRIVER", "dummy");
  env.insert("KOVA_SYSTEMBOX_LOG", dir.path() + "/boxes.txt");
  p.setProcessEnvironment(env);
  p.start(QString(KOVA_STAGE_APP) + "/kova-client",
          {KOVA_LAUNCH_TOKEN, "127.0.0.1", QString::number(room.serverPort()), "KOVA", "新手_0`高手_100", "-", "-",
           "player1", "0"});
  ASSERT_TRUE(room.waitForNewConnection(15000)) << "the window's start did not connect";
  QTcpSocket* peer = room.nextPendingConnection();
  EXPECT_NE(p.state(), QProcess::NotRunning) << "the program runs on with its window";
  // Closing the peer is what ends the program. The exit checks below rely on this order.
  peer->close();  // a closed connection unloads the window, which ends the program
  ASSERT_TRUE(p.waitForFinished(15000));
  EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(p.exitCode(), 0);
  // An absent log file means no box was ever raised.
  EXPECT_FALSE(QFile::exists(dir.path() + "/boxes.txt")) << "no system box on a good launch";
}

}  // namespace
