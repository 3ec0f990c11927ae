// The real client on an X display of its own through a short scripted game: the bomb animation seen
// on the screen while it plays and gone after it, the result panel and the draw notice read back by
// their colours. Screenshots go to the shots folder.
#include <gtest/gtest.h>

#include "../e2e/e2e_support.h"
#include "xsession.h"

namespace xreal {
namespace {

// Waits until the simulator's log has a line starting with `prefix` (what it sent, "-> ..." hex).
bool WaitForLogLine(const QString& log, const QString& prefix, int ms = 20000) {
  QElapsedTimer t;
  for (t.start(); t.elapsed() < ms; XSession::Sleep(10)) {
    QFile f(log);
    if (f.open(QIODevice::ReadOnly) && QString::fromLatin1(f.readAll()).contains("\n" + prefix)) return true;
  }
  return false;
}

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

  // Four big jokers by chair 3: a kind-2 animation of 15 frames, 40 ms each.
  ASSERT_TRUE(WaitForLogLine(sim.WireLog(), "-> 14 00 00 02 00 03 04 35 35 35 35"));
  XSession::Sleep(150);
  const QImage during = x.Screen("game-bomb-frame");
  ASSERT_TRUE(WaitForLogLine(sim.WireLog(), "-> 14 00 01 02 00 00 01 fe"));  // the user's pass: 900 ms on
  const QImage after = x.Screen("game-in-progress");
  // The animation covers an 88 x 80 rectangle; afterwards the table under it is back (the jokers).
  const int moved = Differing(during, after);
  EXPECT_GT(moved, 400) << "no animation frame on the screen";
  EXPECT_LT(moved, 88 * 80 + 8000) << "more changed than the animation and the turn's clock and buttons";

  ASSERT_TRUE(WaitForLogLine(sim.WireLog(), "-> 16 01"));
  XSession::Sleep(800);
  const QImage result = x.Screen("game-result-panel");
  // The interior colour (the fill and the skin's cells share it): more than a draw box could hold.
  EXPECT_GT(Count(result, qRgb(247, 207, 156)), 240 * 140);
  EXPECT_GT(Count(result, qRgb(0, 0, 250)), 300) << "the blue texts";

  ASSERT_TRUE(WaitForLogLine(sim.WireLog(), "-> 16 00"));
  XSession::Sleep(800);
  const QImage draw = x.Screen("game-draw-notice");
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
