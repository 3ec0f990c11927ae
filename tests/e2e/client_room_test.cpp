// The real client program against the simulated room: it logs in with the exact bytes, takes the
// whole room scenario without answering anything, and ends when the room closes the connection.
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

#include "e2e_support.h"

namespace {

using e2e::Sim;

QStringList LaunchArgs(quint16 port, const QString& user, const QString& scoreMode = "0") {
  return {KOVA_LAUNCH_TOKEN, "127.0.0.1", QString::number(port), "KOVA", QString::fromUtf8("新手_0`高手_100"),
          "-", "-", user, scoreMode};
}

// The client's messages as the simulator logged them, one hex line each.
QStringList ClientLines(const QString& log) {
  QFile f(log);
  QStringList out;
  if (!f.open(QIODevice::ReadOnly)) return out;
  for (const QByteArray& line : f.readAll().split('\n'))
    if (line.startsWith("<- ")) out << QString::fromLatin1(line.mid(3));
  return out;
}

TEST(ClientRoom, LogsInTakesTheRoomAndEndsWithTheConnection) {
  Sim sim;
  const QString scenario = QStringLiteral(KOVA_TEST_SOURCE_DIR "/../../tools/roomsim/scenarios/room.txt");
  ASSERT_TRUE(sim.StartFile(scenario, {"--user", QString::fromUtf8("玩家一")})) << sim.Output();

  QProcess client;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  env.insert("SDL_AUDIODRIVER", "dummy");
  client.setProcessEnvironment(env);
  client.setProcessChannelMode(QProcess::MergedChannels);
  client.start(e2e::ClientProgram(), LaunchArgs(sim.port, QString::fromUtf8("玩家一")));
  ASSERT_TRUE(client.waitForStarted(10000));

  int simExit = sim.Finish(60000);
  bool ended = client.waitForFinished(20000);
  if (!ended) client.kill();
  EXPECT_EQ(simExit, 0) << sim.Output() << "\nclient said:\n" << client.readAll().toStdString();
  ASSERT_TRUE(ended) << "the client did not end when the room closed the connection";
  EXPECT_EQ(client.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(client.exitCode(), 0);
  // Exactly one message from the client: the login, "500`KOVA`0" behind [130, 0].
  EXPECT_EQ(ClientLines(sim.WireLog()), QStringList{"82 00 35 30 30 60 4b 4f 56 41 60 30"});
}

}  // namespace
