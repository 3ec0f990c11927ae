// Wrong launches with the real error box on a real X display: the box's button pressed by the pointer,
// then the program ends by itself with the status of its error, not by a signal.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace xreal
