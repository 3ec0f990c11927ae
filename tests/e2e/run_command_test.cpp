// The README's run command itself, with what makes it stop before the client starts: no display, a
// display that does not answer, and arguments the room simulator refuses. It says why, starts no
// client and ends with the status of what stopped it.
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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

  struct Case {
    const char* what;
    QString display;  // empty: DISPLAY not set
    QStringList args;
    int status;
    QStringList says;  // lines of the output
  };
  const Case cases[] = {
      {"no DISPLAY", {}, {}, 1, {"run.sh: no X display (DISPLAY is not set)"}},
      {"a display that does not answer", deadDisplay, {}, 1,
       {"run.sh: the X display " + deadDisplay + " does not answer"}},
      {"a deck count the simulator refuses", liveDisplay, {"--decks", "9"}, 2,
       {"usage: kova-roomsim", "run.sh: the room simulator ended (status 2) before it listened; no client started"}},
  };
  for (const Case& c : cases) {
    const QString boxes = dir.filePath("boxes.txt");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    if (!c.display.isEmpty()) env.insert("DISPLAY", c.display);
    // A client started with no port would show its launch error here.
    env.insert("KOVA_SYSTEMBOX_LOG", boxes);
    QProcess run;
    run.setProcessEnvironment(env);
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(QStringLiteral(KOVA_TEST_SOURCE_DIR "/../../scripts/run.sh"), c.args);
    // The last case builds what it runs first: quick when it is built.
    const bool ended = run.waitForFinished(240000);
    if (!ended) Stop(run);
    const QString out = QString::fromUtf8(run.readAll());
    ASSERT_TRUE(ended) << c.what << ": still running\n" << out.toStdString();
    EXPECT_EQ(run.exitStatus(), QProcess::NormalExit) << c.what;
    EXPECT_EQ(run.exitCode(), c.status) << c.what << "\n" << out.toStdString();
    for (const QString& line : c.says)
      EXPECT_TRUE(out.contains(line)) << c.what << ": " << line.toStdString() << "\n" << out.toStdString();
    EXPECT_FALSE(QFile::exists(boxes)) << c.what << ": a client was started";
  }
  Stop(live);
}

}  // namespace
