// The real client on an X display of its own through a short scripted game: the bomb animation seen
// on the screen while it plays and gone after it, the result panel and the draw notice read back by
// their colours. Screenshots go to the shots folder.
#include <gtest/gtest.h>

#include <vector>

#include "../e2e/e2e_support.h"
#include "xsession.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace xreal {
namespace {

bool LogHas(const QString& log, const QString& prefix) {
  QFile f(log);
  return f.open(QIODevice::ReadOnly) && QString::fromLatin1(f.readAll()).contains("\n" + prefix);
}

// Waits until the simulator's log has a line starting with `prefix` (what it sent, "-> ..." hex).
bool WaitForLogLine(const QString& log, const QString& prefix, int ms = 20000) {
  QElapsedTimer t;
  for (t.start(); t.elapsed() < ms; XSession::Sleep(10))
    if (LogHas(log, prefix)) return true;
  return false;
}

// The screen read straight from the server: fast enough on a busy machine to catch a bomb frame.
class Grabber {
 public:
  explicit Grabber(const QString& display) : dpy_(XOpenDisplay(display.toLatin1().constData())) {}
  ~Grabber() {
    if (dpy_) XCloseDisplay(dpy_);
  }
  QImage Screen() const {
    if (!dpy_) return {};
    XImage* xi = XGetImage(dpy_, DefaultRootWindow(dpy_), 0, 0, 1024, 768, AllPlanes, ZPixmap);
    if (!xi) return {};
    QImage img(1024, 768, QImage::Format_RGB32);
    for (int y = 0; y < 768; ++y)
      for (int x = 0; x < 1024; ++x) img.setPixel(x, y, 0xFF000000u | (XGetPixel(xi, x, y) & 0xFFFFFF));
    XDestroyImage(xi);
    return img;
  }

 private:
  Display* dpy_;
};

int Count(const QImage& img, QRgb c) {
  int n = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) n += (img.pixel(x, y) & 0xFFFFFF) == (c & 0xFFFFFF);
  return n;
}

int Differing(const QImage& a, const QImage& b) {
  int n = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) n += a.pixel(x, y) != b.pixel(x, y);
  return n;
}

TEST(GameX, BombFramesThenTheResultPanelAndTheDrawNotice) {
  XSession x;
  ASSERT_TRUE(x.Start(false)) << "no Xvfb";
  e2e::Sim sim;
  ASSERT_TRUE(sim.StartFile(QStringLiteral(KOVA_TEST_SOURCE_DIR "/../../tools/roomsim/scenarios/game.txt"),
                            {"--user", QString::fromUtf8("玩家一")}))
      << sim.Output();
  ASSERT_TRUE(x.StartClient(sim.port, QString::fromUtf8("玩家一")));
  ASSERT_TRUE(x.Window(1024, 736));

  // Four big jokers by chair 3: a kind-2 animation of 15 frames, 40 ms each. Screens from the bomb
  // to the user's pass (900 ms on), one of which catches a frame however busy the machine is.
  ASSERT_TRUE(WaitForLogLine(sim.WireLog(), "-> 14 00 00 02 00 03 04 35 35 35 35"));
  std::vector<QImage> during;
  const Grabber grab(x.DisplayName());
  QElapsedTimer t;
  for (t.start(); t.elapsed() < 40000 && during.size() < 40; XSession::Sleep(20)) {
    during.push_back(grab.Screen());
    if (LogHas(sim.WireLog(), "-> 14 00 01 02 00 00 01 fe")) break;
  }
  ASSERT_TRUE(WaitForLogLine(sim.WireLog(), "-> 14 00 01 02 00 00 01 fe"));  // the user's pass
  const QImage after = grab.Screen();
  after.save(XSession::ShotsDir() + "/game-in-progress.png");
  // The animation covers an 88 x 80 rectangle; afterwards the table under it is back (the jokers).
  int moved = 0;
  for (const QImage& shot : during) {
    const int n = Differing(shot, after);
    if (n > 400 && n < 88 * 80 + 8000) {
      moved = n;
      shot.save(XSession::ShotsDir() + "/game-bomb-frame.png");
      break;
    }
  }
  EXPECT_GT(moved, 400) << "no animation frame on the screen in " << during.size() << " shots";

  // The interior colour (the fill and the skin's cells share it): more than a draw box could hold.
  ASSERT_TRUE(WaitForLogLine(sim.WireLog(), "-> 16 01"));
  const auto resultShown = [](const QImage& img) {
    return Count(img, qRgb(247, 207, 156)) > 240 * 140 && Count(img, qRgb(0, 0, 250)) > 300;
  };
  const QImage result = x.ScreenWhen(resultShown, "game-result-panel");
  EXPECT_GT(Count(result, qRgb(247, 207, 156)), 240 * 140);
  EXPECT_GT(Count(result, qRgb(0, 0, 250)), 300) << "the blue texts";

  ASSERT_TRUE(WaitForLogLine(sim.WireLog(), "-> 16 00"));
  const auto drawShown = [](const QImage& img) {
    const int interior = Count(img, qRgb(247, 207, 156));
    return interior > 204 * 84 && interior < 240 * 140 && Count(img, qRgb(0, 0, 250)) > 100;
  };
  const QImage draw = x.ScreenWhen(drawShown, "game-draw-notice");
  const int interior = Count(draw, qRgb(247, 207, 156));
  EXPECT_GT(interior, 204 * 84) << "at least the fill of a 240 x 140 box";
  EXPECT_LT(interior, 240 * 140) << "no more than that box";
  EXPECT_GT(Count(draw, qRgb(0, 0, 250)), 100) << "本轮和局！";

  EXPECT_TRUE(x.Client().waitForFinished(20000));
  EXPECT_EQ(x.Client().exitCode(), 0);
  EXPECT_EQ(sim.Finish(20000), 0) << sim.Output();
}

}  // namespace
}  // namespace xreal
