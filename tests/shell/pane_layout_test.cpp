// The main window's set-up and pane layout on pretended screens, driven as a real (offscreen) window:
// every pane's place against the worked numbers, the hidden right column, the lower bound of the
// splitter, the table surface following its frame, the advert pane's outlines and the full repaint.
#include <QApplication>
#include <gtest/gtest.h>

#include "platform/EventLoop.h"
#include "platform/Screen.h"
#include "render/GameBack.h"
#include "render/TableLayout.h"
#include "rules/GameData.h"
#include "shared/modPublicDefine.h"
#include "shell/frmGameMain.h"

namespace {

using platform::RGB;

struct Geometry {
  int left, top, width, height;
  bool operator==(const Geometry&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Geometry& g) {
  return os << "(" << g.left << ", " << g.top << ", " << g.width << " x " << g.height << ")";
}
Geometry Of(const platform::Control& c) { return {c.Left(), c.Top(), c.Width(), c.Height()}; }

class PaneLayoutTest : public ::testing::Test {
 protected:
  void TearDown() override {
    ReleaseGameMain();
    platform::Screen::OverrideSize(0, 0);
    strViewUserName.clear();
    InitGameData();
  }

  // Loads a fresh window for a screen of sw x sh and shows it as start-up does.
  frmGameMain& Open(int sw, int sh) {
    platform::Screen::OverrideSize(sw, sh);
    frmGameMain& f = GameMain();
    f.MoveOuter(0, 0, sw, sh - 32);
    f.Show();
    // Its poll raises a window below the least size, which these layouts go under on purpose.
    f.tmrForm.SetEnabled(false);
    platform::ProcessPendingEvents();
    return f;
  }
  void SizeTo(frmGameMain& f, int w, int h) {
    f.MoveOuter(0, 0, w, h);
    platform::ProcessPendingEvents();
  }
};

TEST_F(PaneLayoutTest, A1024By768ScreenGivesTheWorkedColumn) {
  frmGameMain& f = Open(1024, 768);
  ASSERT_EQ(f.ScaleWidth(), 1024);
  ASSERT_EQ(f.ScaleHeight(), 736);
  EXPECT_EQ(lngSplitX, 843);
  EXPECT_EQ(lngSplitXSaved, 843);
  EXPECT_EQ(f.lngAdvTop, 256);
  EXPECT_EQ(f.lngChatTop, 447);

  const int h = 736 - 40;
  struct Row {
    const char* name;
    const platform::Control& c;
    Geometry want;
  };
  const Row rows[] = {
      {"picSplitter", f.picSplitter, {843, 35, 12, h}},
      {"famGameBack", f.famGameBack, {5, 35, 837, h}},
      {"picGameBack", f.picGameBack, {0, 0, 837, h}},
      {"picCurUserShouPaiBk", f.picCurUserShouPaiBk, {0, -200, 837, h}},
      {"picUserButBk", f.picUserButBk, {857, 35, 161, 33}},
      {"lstUser", f.lstUser, {857, 68, 161, 188}},
      {"HSplitterBar", f.HSplitterBar, {857, 256, 161, 5}},
      {"picAdvBack", f.picAdvBack, {857, 261, 161, 186}},
      {"HSplitterBar1", f.HSplitterBar1, {857, 447, 161, 5}},
      {"ZymChat", f.ZymChat, {857, 452, 161, 736 - 4 - 452 - 2}},
      {"ZymAdvWeb", f.ZymAdvWeb, {4, 3, 161 - 8, 186 - 6}},
      {"YuClock", f.YuClock, {15 + 52, 15, 120, f.YuClock.Height()}},
  };
  for (const Row& r : rows) EXPECT_EQ(Of(r.c), r.want) << r.name;
  EXPECT_TRUE(f.lstUser.Visible());
  EXPECT_TRUE(f.ZymChat.Visible());
  EXPECT_FALSE(f.picCurUserShouPaiBk.Visible());
  EXPECT_FALSE(f.cmdStart.Visible());
  EXPECT_FALSE(f.ZymSckClient.Visible());
  EXPECT_FALSE(f.imgNetBreak.Visible());

  // The table was laid out for its own surface: (837 - 32) \ 2 = 402.
  EXPECT_EQ(ptSeatPic[ShowPos::Top].x, 402);
  EXPECT_EQ(ptSeatPic[ShowPos::Bottom].y, h - 42);
  EXPECT_EQ(lngPaiStepX, 13);
}

TEST_F(PaneLayoutTest, SetUpFollowsTheScreenSize) {
  struct Case {
    int sw, sh;
    int split, advTop, chatTop, stepX;
  };
  const Case cases[] = {
      {800, 600, 680, 200, 391, 11},
      {801, 600, 801 * 4 / 5 + 24, 200, 391, 13},
      {1280, 1024, 1048, 341, 532, 13},
  };
  for (const Case& c : cases) {
    frmGameMain& f = Open(c.sw, c.sh);
    EXPECT_EQ(lngSplitX, c.split) << c.sw;
    EXPECT_EQ(f.lngAdvTop, c.advTop) << c.sh;
    EXPECT_EQ(f.lngChatTop, c.chatTop) << c.sh;
    EXPECT_EQ(lngPaiStepX, c.stepX) << c.sw;
    EXPECT_EQ(f.picSplitter.Left(), c.split);
    ReleaseGameMain();
  }
}

TEST_F(PaneLayoutTest, NoRoomRightOfTheSplitterHidesTheColumnAndKeepsTheTable) {
  frmGameMain& f = Open(1024, 768);
  // Narrower than 750 the splitter stops at 650: 650 + 12 + 2 + 6 + 11 = 681 leaves a column 11 px
  // wide, narrower than the splitter.
  SizeTo(f, 681, 736);
  for (const platform::Control* c : std::initializer_list<const platform::Control*>{
           &f.picUserButBk, &f.lstUser, &f.ZymChat, &f.HSplitterBar, &f.HSplitterBar1, &f.picAdvBack, &f.ZymAdvWeb})
    EXPECT_FALSE(c->Visible());
  EXPECT_EQ(Of(f.famGameBack), (Geometry{5, 35, 644, 736 - 40})) << "the table side keeps its least width";

  SizeTo(f, 682, 736);  // 12 px: room again
  EXPECT_TRUE(f.lstUser.Visible());
  EXPECT_EQ(f.lstUser.Width(), 12);
}

TEST_F(PaneLayoutTest, SplitterBelow650AndLowSplittersAreHandledAtTheNextLayout) {
  frmGameMain& f = Open(1024, 768);
  lngSplitX = 600;
  f.lngAdvTop = 60;  // no height left for the list: it keeps its place and size
  const Geometry list = Of(f.lstUser);
  f.Form_Resize();
  EXPECT_EQ(lngSplitX, 650);
  EXPECT_EQ(f.picSplitter.Left(), 650);
  EXPECT_EQ(f.famGameBack.Width(), 644);
  EXPECT_EQ(f.picGameBack.Width(), 644);
  EXPECT_EQ(Of(f.lstUser), list);
  EXPECT_EQ(f.HSplitterBar.Left(), list.left);

  // No height left for the chat: it keeps its place and size.
  f.lngAdvTop = 256;
  f.Form_Resize();
  const Geometry chat = Of(f.ZymChat);
  f.lngChatTop = 736 - 4 - 5 - 2;  // c = 0
  f.Form_Resize();
  EXPECT_EQ(Of(f.ZymChat), chat);
}

TEST_F(PaneLayoutTest, AdvertPaneShowsThreeOutlines) {
  frmGameMain& f = Open(1024, 768);
  f.picAdvBack_Paint();
  const platform::Surface& s = f.picAdvBack.Canvas();
  const int r = f.picAdvBack.ScaleWidth() - 1, b = f.picAdvBack.ScaleHeight() - 1;
  struct Probe {
    int x, y;
    platform::Colour want;
  };
  const Probe probes[] = {
      {0, 0, RGB(0, 0, 150)},         {r, b, RGB(0, 0, 150)},         {r, 0, RGB(0, 0, 150)},
      {1, 1, RGB(192, 192, 190)},     {r - 1, b - 1, RGB(192, 192, 190)},
      {2, 2, RGB(0, 0, 250)},         {r - 2, b - 2, RGB(0, 0, 250)}, {2, b / 2, RGB(0, 0, 250)},
  };
  for (const Probe& p : probes) EXPECT_EQ(s.Point(p.x, p.y), p.want) << p.x << "," << p.y;
  EXPECT_NE(s.Point(3, 3), RGB(0, 0, 250));
}

TEST_F(PaneLayoutTest, FullRepaintIsBusyGuardedAndMarksTheTableDrawn) {
  frmGameMain& f = Open(1024, 768);
  EXPECT_TRUE(blnTableDrawn) << "the first layout ran a full repaint";

  // A repaint started from inside a running one returns at once: it draws nothing.
  platform::Surface& table = f.picGameBack.Canvas();
  auto previous = table.Changed;
  int nestedChanges = 0;
  bool nested = false, started = false;
  table.Changed = [&] {
    if (nested) ++nestedChanges;
    if (started) return;
    started = true;
    nested = true;
    f.picGameBack_Paint();
    nested = false;
  };
  f.picGameBack_Paint();
  table.Changed = previous;
  EXPECT_TRUE(started);
  EXPECT_EQ(nestedChanges, 0);
  EXPECT_TRUE(blnTableDrawn);
}

}  // namespace
