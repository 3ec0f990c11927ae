// The README's run command itself, with what makes it stop before the client starts: no display, a
// display that does not answer (none there, or a stopped server), and arguments the room simulator
// refuses. It says why, starts no client and ends with the status of what stopped it. It runs on
// this test's own build folder as built, so it neither builds nor writes in the source tree.
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>

#include "e2e_support.h"

namespace {

void Stop(QProcess& p) {
  p.terminate();
  if (!p.waitForFinished(5000)) p.kill(), p.waitForFinished(2000);
}

TEST(RunCommand, StopsBeforeTheClientWithTheStatusOfWhatStoppedIt) {
  QTemporaryDir dir;
  QProcess live;
  QString liveDisplay;
  ASSERT_TRUE(e2e::StartXvfb(live, dir.filePath("live"), liveDisplay));
  const e2e::NoServerDisplay dead;
  const QString deadDisplay = dead.Name();
  ASSERT_FALSE(deadDisplay.isEmpty());
  // Takes connections and never answers them.
  QProcess stopped;
  QString stoppedDisplay;
  ASSERT_TRUE(e2e::StartXvfb(stopped, dir.filePath("stopped"), stoppedDisplay));
  ASSERT_EQ(::kill(static_cast<pid_t>(stopped.processId()), SIGSTOP), 0);

  // What the simulator itself says first about the arguments it refuses.
  const QStringList refused{"--decks", "9"};
  QProcess sim;
  sim.start(e2e::SimProgram(),
            QStringList{"--demo", "--user", "player1", "--port-file", dir.filePath("port")} + refused);
  const bool simEnded = sim.waitForFinished(30000);
  if (!simEnded) Stop(sim);
  ASSERT_TRUE(simEnded) << "the simulator took " << refused.join(' ').toStdString();
  const QString simSays = QString::fromUtf8(sim.readAllStandardError()).section('\n', 0, 0);
  ASSERT_FALSE(simSays.isEmpty());

  struct Case {
    const char* what;
    QString display;  // empty: DISPLAY not set
    QStringList args;
    int status;
    QStringList says;  // lines of the output, in this order
  };
  const Case cases[] = {
      {"no DISPLAY", {}, {}, 1, {"run.sh: no X display (DISPLAY is not set)"}},
      {"a display that does not answer", deadDisplay, {}, 1,
       {"run.sh: the X display " + deadDisplay + " does not answer"}},
      {"a stopped display", stoppedDisplay, {}, 1, {"run.sh: the X display " + stoppedDisplay + " does not answer"}},
      {"a deck count the simulator refuses", liveDisplay, refused, 2,
       {simSays, "run.sh: the room simulator ended (status 2) before it listened; no client started"}},
  };
  for (const Case& c : cases) {
    const QString boxes = dir.filePath("boxes.txt");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    if (!c.display.isEmpty()) env.insert("DISPLAY", c.display);
    // A client started with no port would show its launch error here.
    env.insert("KOVA_SYSTEMBOX_LOG", boxes);
    env.insert("KOVA_BUILD_DIR", KOVA_BINARY_DIR);
    env.insert("KOVA_SKIP_BUILD", "1");
    QProcess run;
    run.setProcessEnvironment(env);
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(QStringLiteral(KOVA_TEST_SOURCE_DIR "/../../scripts/run.sh"), c.args);
    const bool ended = run.waitForFinished(60000);
    if (!ended) Stop(run);
    const QString out = QString::fromUtf8(run.readAll());
    ASSERT_TRUE(ended) << c.what << ": still running\n" << out.toStdString();
    EXPECT_EQ(run.exitStatus(), QProcess::NormalExit) << c.what;
    EXPECT_EQ(run.exitCode(), c.status) << c.what << "\n" << out.toStdString();
    qsizetype at = 0;
    for (const QString& line : c.says) {
      at = out.indexOf(line, at);
      EXPECT_GE(at, 0) << c.what << ": " << line.toStdString() << "\n" << out.toStdString();
      if (at < 0) break;
    }
    EXPECT_FALSE(QFile::exists(boxes)) << c.what << ": a client was started";
  }
  Stop(live);
  ::kill(static_cast<pid_t>(stopped.processId()), SIGCONT);
  Stop(stopped);
}

}  // namespace
