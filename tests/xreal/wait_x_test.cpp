// The real client on a 1280 x 800 X display: a game over that comes while the left seat's bomb is
// still playing its frames leaves the same table on the screen as one that comes after the bomb.
// Screenshots go to the shots folder.
#include <gtest/gtest.h>

#include <QImage>

#include "../e2e/e2e_support.h"
#include "render/GameResult.h"
#include "xsession.h"

namespace xreal {
namespace {

// One deck, backs; the left seat (chair 3) plays a trio bomb, and the game over follows `gapMs` later.
std::string Scenario(int gapMs) {
  return "timeout 30000\n"
         "expect 130 0 text:500`KOVA`0\n"
         "send 130 3 text:me`me\n"
         "send 130 2 text:me`10001`120`120``35`54`2`19`14`2`0`0`0`0`0\\n"
         "小明`10002`860`860``120`61`1`73`45`2`1`1001`1`0`0\\n"
         "阿芳`10003`45`45``12`50`0`6`6`0`2`2002`2`0`0\\n"
         "老王`10004`2300`2300``410`58`3`238`170`2`0`3`3`0`0\n"
         "game start decks=1 backs=1 seconds=20 first=1\n"
         "expect 130 1\n"
         "expect 19 0\n"
         "game deal partner=0 cards=3,16,29,0,1,2,4,5,6,7,8,9,10\n"
         "game play next=2 phase=2 chair=1 cards=14,27\n"
         "game play next=3 phase=2 chair=2 cards=254\n"
         "game play next=0 phase=2 chair=3 cards=22,35,48\n"
         "wait " +
         std::to_string(gapMs) +
         "\n"
         "game over full=1 scores=12,-12,12,-12 teams=40,60 hand0=- hand1=50,51 hand2=37,38 "
         "hand3=11,12,23,24,25,36,37,49,50,51\n"
         "timeout 600000\n"
         "expect-closed\n";
}

constexpr int kW = 1280, kH = 800;
// The table without a window manager: 5 right and 35 down of the screen's corner.
constexpr int kTableX = 5, kTableY = 35, kTableW = kW * 4 / 5 + 24 - 6, kTableH = kH - 32 - 40;

QImage TableOf(const QImage& screen) { return screen.copy(kTableX, kTableY, kTableW, kTableH); }

int PanelPixels(const QImage& table) {
  const QRgb panel = qRgb(platform::ColourRed(kModeMsgBack), platform::ColourGreen(kModeMsgBack),
                          platform::ColourBlue(kModeMsgBack));
  int n = 0;
  for (int y = 0; y < table.height(); ++y)
    for (int x = 0; x < table.width(); ++x) n += table.pixel(x, y) == panel;
  return n;
}

int Differ(const QImage& a, const QImage& b) {
  int n = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) n += a.pixel(x, y) != b.pixel(x, y);
  return n;
}

// The table once the game-end panel is up and it no longer changes between two looks.
QImage SettledTable(const XSession& x, const QString& name) {
  QImage last;
  const QImage shot = x.ScreenWhen(
      [&](const QImage& s) {
        const QImage t = TableOf(s);
        const bool settled = PanelPixels(t) > 5000 && t == last;
        last = t;
        return settled;
      },
      name, 120000);
  return TableOf(shot);
}

TEST(WaitX, GameOverInsideTheBombsFramesShowsTheTableOfOneAfterThem) {
  QImage control;
  {
    // The game over a second and a half after the bomb: long after its last frame.
    XSession x;
    ASSERT_TRUE(x.Start(false, "1280x800x24"));
    e2e::Sim sim;
    ASSERT_TRUE(sim.Start(Scenario(1500))) << sim.Output();
    ASSERT_TRUE(x.StartClient(sim.port, "me"));
    control = SettledTable(x, "wait-control");
    ASSERT_GT(PanelPixels(control), 5000) << "the game-end panel never showed";
  }
  XSession x;
  ASSERT_TRUE(x.Start(false, "1280x800x24"));
  e2e::Sim sim;
  ASSERT_TRUE(sim.Start(Scenario(60))) << sim.Output();
  ASSERT_TRUE(x.StartClient(sim.port, "me"));
  const QImage table = SettledTable(x, "wait-inside");
  ASSERT_GT(PanelPixels(table), 5000) << "the game-end panel never showed";
  EXPECT_EQ(Differ(table, control), 0) << "pixels unlike the table of a game over after the bomb";
}

}  // namespace
}  // namespace xreal
