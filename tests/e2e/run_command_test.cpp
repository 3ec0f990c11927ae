// The README's run command itself, with what makes it stop before the client starts: no display, a
// display that does not answer (none there, or a stopped server), and arguments the room simulator
// refuses. It says why, starts no client and ends with the status of what stopped it. It runs on
// this test's own build folder as built, so it neither builds nor writes in the source tree.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "e2e_support.h"

namespace {

const QString kRunSh = QStringLiteral(KOVA_TEST_SOURCE_DIR "/../../scripts/run.sh");

void Stop(QProcess& p) {
  p.terminate();
  if (!p.waitForFinished(5000)) p.kill(), p.waitForFinished(2000);
}

// run.sh on `build` as it is built; DISPLAY unset when `display` is empty.
QProcessEnvironment RunEnv(const QString& display, const QString& build, const QString& boxes) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.remove("DISPLAY");
  if (!display.isEmpty()) env.insert("DISPLAY", display);
  // A client started would show its launch error or write its boxes here.
  env.insert("KOVA_SYSTEMBOX_LOG", boxes);
  env.insert("KOVA_BUILD_DIR", build);
  env.insert("KOVA_SKIP_BUILD", "1");
  return env;
}

// Reads both channels until `out` or `err` holds `want` or the process ends; false at the deadline
// or the end without it.
bool WaitFor(QProcess& p, QByteArray& out, QByteArray& err, const QByteArray& want, int ms = 60000) {
  QElapsedTimer t;
  t.start();
  for (;;) {
    out += p.readAllStandardOutput();
    err += p.readAllStandardError();
    if (out.contains(want) || err.contains(want)) return true;
    if (p.state() == QProcess::NotRunning || t.elapsed() > ms) return false;
    p.waitForReadyRead(50);
  }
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
    QProcess run;
    run.setProcessEnvironment(RunEnv(c.display, KOVA_BINARY_DIR, boxes));
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(kRunSh, c.args);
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

// Runs on one build folder take turns to build and start their programs, not to play: a run waits while
// another holds the folder, then goes on as it would alone; a run whose client plays holds it no more.
// The folder here stands for the build folder (its parts are the test build's), so nothing is built.
TEST(RunCommand, WaitsForAnotherRunThatBuildsOrStartsFromItsFolder) {
  QTemporaryDir dir;
  QProcess live;
  QString liveDisplay;
  ASSERT_TRUE(e2e::StartXvfb(live, dir.filePath("live"), liveDisplay));
  const QString build = dir.filePath("build");
  ASSERT_TRUE(QDir().mkpath(build));
  for (const char* part : {"generated", "tools", "stage"})
    ASSERT_TRUE(QFile::link(QStringLiteral(KOVA_BINARY_DIR "/") + part, build + "/" + part)) << part;
  const int lock = ::open(QFile::encodeName(build).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(lock, 0);
  const QString boxes = dir.filePath("boxes.txt");

  QProcess sim;
  sim.start(e2e::SimProgram(), {"--demo", "--decks", "9"});
  ASSERT_TRUE(sim.waitForFinished(30000));
  const QByteArray simSays = sim.readAllStandardError().split('\n').value(0);
  ASSERT_FALSE(simSays.isEmpty());

  {
    ASSERT_EQ(::flock(lock, LOCK_EX | LOCK_NB), 0);
    QProcess run;
    run.setProcessEnvironment(RunEnv(liveDisplay, build, boxes));
    run.start(kRunSh, {"--decks", "9"});
    QByteArray out, err;
    const QByteArray waiting = "run.sh: another run is building or starting from " + QFile::encodeName(build) +
                               "; waiting for it\n";
    const bool waits = WaitFor(run, out, err, waiting);
    EXPECT_TRUE(waits) << out.toStdString() << err.toStdString();
    ASSERT_EQ(::flock(lock, LOCK_UN), 0);
    const bool ended = run.waitForFinished(60000);
    if (!ended) Stop(run);
    err += run.readAllStandardError();
    ASSERT_TRUE(ended) << err.toStdString();
    EXPECT_EQ(run.exitCode(), 2) << err.toStdString();
    EXPECT_TRUE(err.contains(simSays + "\n")) << err.toStdString();
    EXPECT_TRUE(err.contains("run.sh: the room simulator ended (status 2) before it listened")) << err.toStdString();
  }
  {
    QProcess run;
    run.setProcessEnvironment(RunEnv(liveDisplay, build, boxes));
    run.start(kRunSh, {"--decks", "1"});
    QByteArray out, err;
    // The client is up and logged in.
    const bool plays = WaitFor(run, out, err, "game: waiting for the client to get ready");
    EXPECT_TRUE(plays) << out.toStdString() << err.toStdString();
    if (plays) {
      QElapsedTimer t;
      t.start();
      bool free = false;
      while (!(free = ::flock(lock, LOCK_EX | LOCK_NB) == 0) && t.elapsed() < 60000) run.waitForFinished(50);
      EXPECT_TRUE(free) << "the folder is held while the client plays";
      EXPECT_EQ(run.state(), QProcess::Running) << out.toStdString() << err.toStdString();
    }
    Stop(run);
  }
  ::close(lock);
  Stop(live);
}

}  // namespace
