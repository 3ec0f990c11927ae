// Wrong launches with the real error box on a real X display: the box's button pressed by the pointer,
// then the program ends by itself with the status of its error, not by a signal; so does a program
// whose display goes away or never answers.
#include <gtest/gtest.h>

#include "../e2e/e2e_support.h"
#include "xsession.h"

namespace xreal {
namespace {

TEST(LaunchX, WrongLaunchesEndWithTheirStatusOnceTheBoxIsAnswered) {
  XSession x;
  ASSERT_TRUE(x.Start(false));
  const QStringList nine{KOVA_LAUNCH_TOKEN, "127.0.0.1", "1", "KOVA", QString::fromUtf8("新手_0`高手_100"),
                         "-", "-", "player1", "0"};
  struct Case {
    const char* what;
    QStringList args;
    int status;
  };
  const Case cases[] = {
      {"no arguments", {}, 1},
      {"three arguments", nine.mid(0, 3), 1},
      {"a wrong token", QStringList{"wrong"} + nine.mid(1), 2},
  };
  for (const Case& c : cases) {
    QProcess client;
    client.setProcessEnvironment(x.Env());  // no box log: the box is a real window
    client.start(QString(KOVA_STAGE_APP) + "/kova-client", c.args);
    ASSERT_TRUE(client.waitForStarted(10000)) << c.what;
    auto box = x.Window(0, 0, 30000);
    ASSERT_TRUE(box) << c.what << ": no box on the screen";
    // The OK button sits in the box's bottom-right corner.
    const Geometry& g = box->second;
    x.Click(g.x + g.w - 50, g.y + g.h - 20);
    const bool ended = client.waitForFinished(30000);
    if (!ended) client.kill(), client.waitForFinished(5000);
    ASSERT_TRUE(ended) << c.what << ": still running after the box was answered";
    EXPECT_EQ(client.exitStatus(), QProcess::NormalExit) << c.what << ": ended by a signal";
    EXPECT_EQ(client.exitCode(), c.status) << c.what;
  }
}

// The connection to the display breaks under the program, in its error box and in its main window
// against the room: the server ends, or the program is killed through X. The program ends by itself
// with status 1 each time, never by a signal.
TEST(LaunchX, ABrokenDisplayConnectionEndsTheProgramWithAStatus) {
  struct Case {
    const char* what;
    bool mainWindow;  // else the wrong launch's box
    bool stopServer;  // else killed through X
  };
  const Case cases[] = {
      {"the box, the server ends", false, true},
      {"the box, killed through X", false, false},
      {"the main window, the server ends", true, true},
      {"the main window, killed through X", true, false},
  };
  for (const Case& c : cases) {
    XSession x;
    ASSERT_TRUE(x.Start(false)) << c.what;
    e2e::Sim sim;
    QProcess box;
    QProcess* client = &box;
    if (c.mainWindow) {
      ASSERT_TRUE(sim.StartFile({}, {"--demo", "--user", "player1"})) << c.what << sim.Output();
      ASSERT_TRUE(x.StartClient(sim.port, "player1")) << c.what;
      client = &x.Client();
    } else {
      box.setProcessEnvironment(x.Env());
      box.start(QString(KOVA_STAGE_APP) + "/kova-client", {});
      ASSERT_TRUE(box.waitForStarted(10000)) << c.what;
    }
    auto w = c.mainWindow ? x.Window(1024, 736) : x.Window(0, 0, 30000);
    ASSERT_TRUE(w) << c.what << ": no window on the screen";
    if (c.stopServer)
      x.StopDisplay();
    else
      x.Run("xdotool", {"windowkill", w->first});
    const bool ended = client->waitForFinished(30000);
    if (!ended) client->kill(), client->waitForFinished(5000);
    ASSERT_TRUE(ended) << c.what << ": still running without its display";
    EXPECT_EQ(client->exitStatus(), QProcess::NormalExit) << c.what << ": ended by a signal";
    EXPECT_EQ(client->exitCode(), 1) << c.what;
  }
}

// DISPLAY names a display where no server answers, or nothing: one line says so, and the program ends
// with status 1 before any window or box.
TEST(LaunchX, ADisplayThatDoesNotAnswerIsSaidInOneLine) {
  const e2e::NoServerDisplay dead;
  ASSERT_FALSE(dead.Name().isEmpty());
  struct Case {
    const char* what;
    QString display;  // empty: DISPLAY not set
  };
  const Case cases[] = {
      {"a display with no server", dead.Name()},
      {"no DISPLAY", {}},
  };
  for (const Case& c : cases) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("SDL_AUDIODRIVER", "dummy");
    if (!c.display.isEmpty()) env.insert("DISPLAY", c.display);
    QProcess client;
    client.setProcessEnvironment(env);
    client.start(QString(KOVA_STAGE_APP) + "/kova-client", {KOVA_LAUNCH_TOKEN, "127.0.0.1", "1", "KOVA",
                                                             QString::fromUtf8("新手_0`高手_100"), "-", "-", "p", "0"});
    const bool ended = client.waitForFinished(30000);
    if (!ended) client.kill(), client.waitForFinished(5000);
    ASSERT_TRUE(ended) << c.what;
    EXPECT_EQ(client.exitStatus(), QProcess::NormalExit) << c.what << ": ended by a signal";
    EXPECT_EQ(client.exitCode(), 1) << c.what;
    const QString err = QString::fromUtf8(client.readAllStandardError());
    EXPECT_EQ(err.count('\n'), 1) << c.what << ": " << err.toStdString();
    EXPECT_TRUE(err.startsWith("kova-client: cannot open the X display")) << c.what << ": " << err.toStdString();
    EXPECT_EQ(client.readAllStandardOutput(), QByteArray()) << c.what;
  }
}

}  // namespace
}  // namespace xreal
