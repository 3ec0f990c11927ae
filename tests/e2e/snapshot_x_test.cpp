// The real client under an X server of the test's own against the snapshot scenario: a running game
// found on joining is drawn at once, read back from the screen.
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "e2e_support.h"

namespace {

class SnapshotX : public ::testing::Test {
 protected:
  void TearDown() override {
    if (dpy_) XCloseDisplay(dpy_);
    for (QProcess* p : {&client_, &xvfb_})
      if (p->state() != QProcess::NotRunning) {
        p->terminate();
        if (!p->waitForFinished(3000)) p->kill();
        p->waitForFinished(2000);
      }
  }
  bool StartX() {
    if (!e2e::StartXvfb(xvfb_, dir_.filePath("display"), display_)) return false;
    dpy_ = XOpenDisplay(display_.toLatin1().constData());
    return dpy_ != nullptr;
  }
  QRgb At(int x, int y) {
    XImage* xi = XGetImage(dpy_, DefaultRootWindow(dpy_), x, y, 1, 1, AllPlanes, ZPixmap);
    if (!xi) return 0;
    const QRgb c = XGetPixel(xi, 0, 0) & 0xFFFFFF;
    XDestroyImage(xi);
    return c;
  }
  QTemporaryDir dir_;
  QProcess xvfb_, client_;
  QString display_;
  Display* dpy_ = nullptr;
};

TEST_F(SnapshotX, RunningGameIsDrawnWhenTheClientJoins) {
  ASSERT_TRUE(StartX());
  e2e::Sim sim;
  const QString scenario = QStringLiteral(KOVA_TEST_SOURCE_DIR "/../../tools/roomsim/scenarios/snapshot.txt");
  ASSERT_TRUE(sim.StartFile(scenario, {"--user", QString::fromUtf8("玩家一"), "--set", "hold=6000"})) << sim.Output();
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("DISPLAY", display_);
  env.insert("QT_QPA_PLATFORM", "xcb");
  env.insert("SDL_AUDIODRIVER", "dummy");
  env.remove("XAUTHORITY");
  client_.setProcessEnvironment(env);
  client_.start(e2e::ClientProgram(), {KOVA_LAUNCH_TOKEN, "127.0.0.1", QString::number(sim.port), "KOVA",
                                       QString::fromUtf8("新手_0`高手_100"), "-", "-", QString::fromUtf8("玩家一"), "0"});
  ASSERT_TRUE(client_.waitForStarted(10000));

  // Without a window manager the window lies at (0, 0); the table starts 5 right and 35 down. At
  // 1280 x 1024 the table is 1042 x 952: the bottom hand of 54 centred on x 521, its unraised top at 814,
  // 751 wide; the top seat's 40 cards centred on 521 from y 66.
  const int tx = 5, ty = 35;
  const QRgb table = qRgb(11, 72, 141) & 0xFFFFFF;
  auto isTable = [&](int x, int y) { return At(tx + x, ty + y) == table; };
  const struct {
    int x, y;
    bool table;
    const char* what;
  } checks[] = {{521, 860, false, "bottom hand"},
                {521 - 375 + 4, 860, false, "its first card"},
                {521 - 375 - 4, 860, true, "left of the row"},
                {521 + 375 - 4, 860, false, "its last card"},
                {521 + 375 + 4, 860, true, "right of the row"},
                {521, 110, false, "the partner's hand"},
                {521 - (39 * 13 + 62) / 2 - 4, 110, true, "left of the partner's row"}};
  auto allHold = [&] {
    for (const auto& c : checks)
      if (isTable(c.x, c.y) != c.table) return false;
    return true;
  };
  // The window is shown, placed and sized, and the snapshot arrives, in their own time.
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < 40000 && !allHold()) QThread::msleep(100);
  for (const auto& c : checks) EXPECT_EQ(isTable(c.x, c.y), c.table) << c.what;
  EXPECT_EQ(sim.Finish(30000), 0) << sim.Output();
}

}  // namespace
