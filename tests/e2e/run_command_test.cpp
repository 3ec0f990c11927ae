// The README's run command itself, with what makes it stop before the client starts: no display, a
// display that does not answer (none there, or a stopped server), and arguments the room simulator
// refuses. It says why, starts no client and ends with the status of what stopped it. It runs on
// this test's own build folder as built, so it neither builds nor writes in the source tree.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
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
       {simSays, "run.sh: the room simulator ended (status 2) before it listened; no client started",
        "scripts/run.sh --help"}},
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
    EXPECT_FALSE(out.contains("kova-roomsim [options]")) << c.what << ": the simulator's own usage\n"
                                                          << out.toStdString();
  }
  Stop(live);
  ::kill(static_cast<pid_t>(stopped.processId()), SIGCONT);
  Stop(stopped);
}

// Its own usage and the arguments it sets itself are answered before anything is installed, built or
// started, with a display or without: the usage on stdout (each option it passes on is one the simulator
// takes), a refusal as one line on stderr naming run.sh and the argument, status 2.
TEST(RunCommand, AnswersItsHelpAndRefusesWhatItSetsItself) {
  QTemporaryDir dir;
  QProcess live;
  QString liveDisplay;
  ASSERT_TRUE(e2e::StartXvfb(live, dir.filePath("live"), liveDisplay));
  QProcess sim;
  sim.start(e2e::SimProgram(), {"--help"});
  ASSERT_TRUE(sim.waitForFinished(30000));
  const QString simUsage = QString::fromUtf8(sim.readAllStandardOutput());
  ASSERT_TRUE(simUsage.contains("--decks N"));

  const QString scenario = QStringLiteral(KOVA_TEST_SOURCE_DIR "/../../tools/roomsim/scenarios/snapshot.txt");
  struct Case {
    QStringList args;
    QString named;  // empty: the usage, status 0
  } cases[] = {
      {{"--help"}, {}},
      {{"-h"}, {}},
      {{"--decks", "1", "--help"}, {}},
      {{"--demo"}, "--demo"},
      {{"--game"}, "--game"},
      {{scenario}, scenario},
      {{"--port-file", dir.filePath("port")}, "--port-file"},
      {{"--user", "someone"}, "--user"},
      // An option's value is no scenario.
      {{"--seed", "3", "--decks", "1", "--game"}, "--game"},
  };
  QString usage;
  for (const QString& display : {QString(), liveDisplay}) {
    for (const Case& c : cases) {
      const std::string what = (c.args.join(' ') + (display.isEmpty() ? " without DISPLAY" : " on " + display)).toStdString();
      const QString boxes = dir.filePath("boxes.txt");
      QProcess run;
      run.setProcessEnvironment(RunEnv(display, KOVA_BINARY_DIR, boxes));
      run.start(kRunSh, c.args);
      const bool ended = run.waitForFinished(60000);
      if (!ended) Stop(run);
      const QString out = QString::fromUtf8(run.readAllStandardOutput());
      const QString err = QString::fromUtf8(run.readAllStandardError());
      ASSERT_TRUE(ended) << what << ": still running\n" << out.toStdString() << err.toStdString();
      EXPECT_EQ(run.exitStatus(), QProcess::NormalExit) << what;
      EXPECT_FALSE(QFile::exists(boxes)) << what << ": a client was started";
      if (c.named.isEmpty()) {
        EXPECT_EQ(run.exitCode(), 0) << what << "\n" << err.toStdString();
        EXPECT_TRUE(out.startsWith("usage: scripts/run.sh")) << what << "\n" << out.toStdString();
        EXPECT_EQ(err, "") << what;
        if (usage.isEmpty()) usage = out;
        EXPECT_EQ(out, usage) << what;
      } else {
        EXPECT_EQ(run.exitCode(), 2) << what << "\n" << err.toStdString();
        EXPECT_EQ(out, "") << what;
        EXPECT_TRUE(err.startsWith("run.sh: " + c.named + ":")) << what << "\n" << err.toStdString();
        EXPECT_EQ(err.count('\n'), 1) << what << "\n" << err.toStdString();
        EXPECT_TRUE(err.endsWith('\n')) << what;
      }
    }
  }

  const QString passedOn = usage.section("\noptions, passed on to the room simulator", 1).section("\n\n", 0, 0);
  ASSERT_FALSE(passedOn.isEmpty()) << usage.toStdString();
  const QRegularExpression option(QStringLiteral("(?:^|\\s)(--?[a-z][a-z-]*)"));
  int listed = 0;
  for (const auto& m : option.globalMatch(passedOn)) {
    const QString name = m.captured(1);
    if (name == "-h" || name == "--help") continue;
    ++listed;
    const QRegularExpression inSim("(?:^|\\s)" + QRegularExpression::escape(name) + "(?:\\s|$)");
    EXPECT_TRUE(simUsage.contains(inSim)) << name.toStdString() << " is no option of the simulator";
    for (const char* own : {"--demo", "--game", "--port-file", "--user"})
      EXPECT_NE(name, own) << "run.sh sets it itself";
  }
  EXPECT_GT(listed, 0);
  Stop(live);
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
