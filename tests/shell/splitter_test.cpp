// The pane splitters on a 1024 x 768 screen (and a 1280 x 800 one where a case says): the vertical
// splitter's fold band and drag, its clamps by its drag and by the window's size, folded or not, the
// drag band's pixels and their removal, its painter, and the horizontal splitters' drops.
#include <algorithm>
#include <vector>

#include "frame_fixture.h"
#include "platform/ScreenBand.h"
#include "shell/Splitters.h"

namespace frametest {
namespace {

class SplitterTest : public FrameFixture {
 protected:
  // The window as start-up opens it on a screen of sw x sh.
  frmGameMain& OpenOn(int sw, int sh) { return Open(0, 0, sw, sh - 32, sw, sh); }
  static void SizeTo(frmGameMain& f, int w) {
    f.MoveOuter(0, 0, w, f.Height());
    platform::ProcessPendingEvents();
  }
};

// The user list's header colour.
const Colour kHeader = RGB(0, 138, 140);

bool HeaderInRow(frmGameMain& f, int y) {
  const QImage img = Shown(f);
  for (int x = 0; x < img.width(); ++x)
    if (At(img, x, y) == kHeader) return true;
  return false;
}

// The column right of the splitter as a layout leaves it in a window w wide, unfolded.
void ExpectColumnShown(frmGameMain& f, int w, int splitX) {
  EXPECT_EQ(bteSplitFolded, 0);
  EXPECT_EQ(lngSplitX, splitX);
  EXPECT_EQ(f.picSplitter.Left(), splitX);
  EXPECT_EQ(f.famGameBack.Width(), splitX - 6);
  EXPECT_TRUE(f.lstUser.Visible());
  EXPECT_EQ(f.lstUser.Left(), splitX + 14);
  EXPECT_EQ(f.lstUser.Left() + f.lstUser.Width(), w - 6);
  EXPECT_EQ(At(Shown(f), splitX + 14 + 3, 75), kHeader);
}

// Press, move by dx and release with the left button, all in the splitter's pixels.
void Drag(frmGameMain& f, int y, int dx) {
  f.picSplitter_MouseDown(platform::vbLeftButton, 0, 6, y);
  f.picSplitter_MouseMove(platform::vbLeftButton, 0, 6 + dx, y);
  f.picSplitter_MouseUp(platform::vbLeftButton, 0, 6 + dx, y);
}

TEST_F(SplitterTest, MiddleBandFoldsAndTheRestDrags) {
  frmGameMain& f = Open();
  ASSERT_EQ(f.picSplitter.Height(), 696);
  struct Case {
    int y;
    bool folds;
  } cases[] = {{318, false}, {319, true}, {348, true}, {377, true}, {378, false}, {10, false}};
  for (const Case& c : cases) {
    f.picSplitter_MouseDown(platform::vbLeftButton, 0, 6, c.y);
    EXPECT_EQ(bteSplitFolded, c.folds ? 1 : 0) << c.y;
    EXPECT_EQ(f.picSplitter.Tag, c.folds ? "" : "MOVE") << c.y;
    EXPECT_EQ(SplitterDragBarShown(), !c.folds) << c.y;
    f.picSplitter_MouseUp(platform::vbLeftButton, 0, 6, c.y);
    EXPECT_FALSE(SplitterDragBarShown());
    if (c.folds) {
      EXPECT_EQ(lngSplitX, 1010);
      EXPECT_EQ(f.picSplitter.Left(), 1010);
      EXPECT_FALSE(f.lstUser.Visible());
      f.picSplitter_MouseDown(platform::vbRightButton, 0, 6, c.y);  // any button unfolds
      EXPECT_EQ(bteSplitFolded, 0);
    }
    EXPECT_EQ(lngSplitX, 843) << c.y;
    EXPECT_TRUE(f.lstUser.Visible());
  }
  // The pointer: the arrow on the band's rows lo..hi, the splitter's own elsewhere.
  for (int y : {318, 348, 378}) {
    f.picSplitter_MouseMove(0, 0, 6, y);
    EXPECT_EQ(f.picSplitter.GetMousePointer(), platform::MousePointer::Arrow) << y;
  }
  for (int y : {317, 379}) {
    f.picSplitter_MouseMove(0, 0, 6, y);
    EXPECT_EQ(f.picSplitter.GetMousePointer(), platform::MousePointer::Custom) << y;
  }
}

TEST_F(SplitterTest, DragsAreClampedAndOthersDoNothing) {
  frmGameMain& f = Open();
  Drag(f, 100, -100);
  EXPECT_EQ(lngSplitX, 743);
  EXPECT_EQ(f.picSplitter.Left(), 743);
  EXPECT_EQ(f.lstUser.Left(), 757);
  EXPECT_EQ(f.lstUser.Width(), 1024 - 757 - 6);
  Drag(f, 100, -500);
  EXPECT_EQ(lngSplitX, 650);
  // Exactly at SW - 100 the band still goes along and the release lands there.
  f.picSplitter_MouseDown(platform::vbLeftButton, 0, 6, 100);
  f.picSplitter_MouseMove(platform::vbLeftButton, 0, 6 + 274, 100);
  EXPECT_EQ(ptSplitOld.x, 924);
  f.picSplitter_MouseUp(platform::vbLeftButton, 0, 6 + 274, 100);
  EXPECT_EQ(lngSplitX, 924);
  Drag(f, 100, -274);
  ASSERT_EQ(lngSplitX, 650);
  // Past SW - 100 the band stops at its last allowed place, the release lands on SW - 100.
  f.picSplitter_MouseDown(platform::vbLeftButton, 0, 6, 100);
  f.picSplitter_MouseMove(platform::vbLeftButton, 0, 6 + 200, 100);
  f.picSplitter_MouseMove(platform::vbLeftButton, 0, 6 + 400, 100);
  EXPECT_EQ(ptSplitOld.x, 850);
  EXPECT_EQ(ptSplitNew.x, 1050);
  f.picSplitter_MouseUp(platform::vbLeftButton, 0, 6 + 400, 100);
  EXPECT_EQ(lngSplitX, 924);
  // A press and release in place keeps it.
  Drag(f, 100, 0);
  EXPECT_EQ(lngSplitX, 924);

  // Another button pressed and released during a drag, in the middle band or elsewhere, changes
  // nothing: the drag goes on and the left release drops it.
  for (int button : {platform::vbRightButton, platform::vbMiddleButton}) {
    for (int y : {100, 348}) {
      f.picSplitter_MouseDown(platform::vbLeftButton, 0, 6, 100);
      f.picSplitter_MouseMove(platform::vbLeftButton, 0, 6 - 50, 100);
      f.picSplitter_MouseDown(button, 0, 6 - 50, y);
      EXPECT_TRUE(SplitterDragBarShown()) << button << " at " << y;
      EXPECT_EQ(bteSplitFolded, 0);
      f.picSplitter_MouseUp(button, 0, 6 - 50, y);
      EXPECT_EQ(lngSplitX, 924) << "not dropped by the other button";
      f.picSplitter_MouseMove(platform::vbLeftButton | button, 0, 6 - 100, 100);
      EXPECT_EQ(ptSplitOld.x, 824);
      f.picSplitter_MouseUp(platform::vbLeftButton, 0, 6 - 100, 100);
      EXPECT_FALSE(SplitterDragBarShown());
      EXPECT_EQ(platform::ScreenXorRectCount(), 0);
      EXPECT_EQ(lngSplitX, 824) << button << " at " << y;
      Drag(f, 100, 100);
      ASSERT_EQ(lngSplitX, 924);
    }
  }

  // A right press elsewhere, and anything during a bomb animation, does nothing.
  f.picSplitter_MouseDown(platform::vbRightButton, 0, 6, 100);
  EXPECT_FALSE(SplitterDragBarShown());
  blnBombPlaying = true;
  f.picSplitter_MouseDown(platform::vbLeftButton, 0, 6, 348);
  EXPECT_EQ(bteSplitFolded, 0);
  f.picSplitter_MouseDown(platform::vbLeftButton, 0, 6, 100);
  EXPECT_FALSE(SplitterDragBarShown());
  blnBombPlaying = false;

  // A release during a bomb animation takes the band away and moves nothing.
  f.picSplitter_MouseDown(platform::vbLeftButton, 0, 6, 100);
  f.picSplitter_MouseMove(platform::vbLeftButton, 0, 6 - 100, 100);
  blnBombPlaying = true;
  f.picSplitter_MouseUp(platform::vbLeftButton, 0, 6 - 100, 100);
  blnBombPlaying = false;
  EXPECT_FALSE(SplitterDragBarShown());
  EXPECT_EQ(platform::ScreenXorRectCount(), 0);
  EXPECT_EQ(lngSplitX, 924);
  // A drag whose release went elsewhere ends at the next move without the button.
  f.picSplitter_MouseDown(platform::vbLeftButton, 0, 6, 100);
  f.picSplitter_MouseMove(0, 0, 6 - 100, 100);
  EXPECT_FALSE(SplitterDragBarShown());
  f.picSplitter_MouseUp(platform::vbLeftButton, 0, 6 - 100, 100);
  EXPECT_EQ(lngSplitX, 924);
  EXPECT_EQ(platform::ScreenXorRectCount(), 0);
}

// Each size brings the splitter back inside as its drag bounds it (100 px left of the right edge, or
// folded at its place there): the right column and the caption with its buttons show. Widened again,
// the window gives the splitter back its place, unless a drag placed it anew meanwhile.
TEST_F(SplitterTest, ANarrowerWindowTakesTheSplitterInsideAndAWiderOneGivesItBack) {
  struct Case {
    int width;
    bool folded;
    int splitX;
    int dragBy;    // a drag of the splitter in the narrower window
    int widenedX;  // the splitter in the window widened to 1024 again (unfolded)
  } cases[] = {
      {1024, false, 843, 0, 843}, {943, false, 843, 0, 843}, {874, false, 774, 0, 843}, {800, false, 700, 0, 843},
      {874, false, 774, -50, 724}, {900, true, 886, 0, 843},  {800, true, 786, 0, 843},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << (c.folded ? " folded" : "") << " drag " << c.dragBy);
    frmGameMain& f = Open(0, 0);
    if (c.folded) f.picSplitter_MouseDown(platform::vbLeftButton, 0, 6, 348);
    f.MoveOuter(0, 0, c.width, 736);
    platform::ProcessPendingEvents();
    f.Refresh();
    EXPECT_EQ(lngSplitX, c.splitX);
    EXPECT_EQ(f.picSplitter.Left(), c.splitX);
    EXPECT_EQ(f.famGameBack.Width(), c.splitX - 6);
    EXPECT_EQ(f.lstUser.Visible(), !c.folded);
    if (!c.folded) EXPECT_EQ(f.lstUser.Left() + f.lstUser.Width(), c.width - 6);
    const platform::Surface& s = f.Canvas();
    EXPECT_EQ(s.Point(c.width - 100 + 3, 10), SysAt(3, 3)) << "minimise";
    EXPECT_EQ(s.Point(c.width - 48 + 3, 10), SysAt(63 + 3, 3)) << "close";
    EXPECT_EQ(s.Point(c.width - 19 + 2, 30), CapAt(2, 28)) << "the right cap";
    if (c.folded) {
      f.picSplitter_MouseDown(platform::vbLeftButton, 0, 6, 348);
      EXPECT_EQ(lngSplitX, std::min(843, c.width - 100)) << "unfolded";
      EXPECT_TRUE(f.lstUser.Visible());
    }
    if (c.dragBy) Drag(f, 100, c.dragBy);
    f.MoveOuter(0, 0, 1024, 736);
    platform::ProcessPendingEvents();
    EXPECT_EQ(lngSplitX, c.widenedX);
    EXPECT_EQ(f.lstUser.Left(), c.widenedX + 14);
    ReleaseGameMain();
  }
}

// Folded, the splitter keeps to the window's right edge through every size until it is unfolded:
// nothing of the right column shows, and the arrow points left. Unfolded, the column comes back where
// a window of that size puts it, and a window as wide as the screen gives it its first place again.
TEST_F(SplitterTest, AFoldedColumnStaysFoldedThroughEverySize) {
  struct Case {
    int sw, sh;
    int foldAt;               // the window's width at the fold
    std::vector<int> widths;  // the folded window's sizes in turn
    int unfoldedX;            // the splitter unfolded in the last of them
    int firstX;               // its place at the start, and in a window as wide as the screen
  } cases[] = {
      {1024, 768, 1024, {1200}, 843, 843},
      {1024, 768, 900, {1024}, 843, 843},
      {1024, 768, 800, {1024}, 843, 843},
      {1024, 768, 1024, {800, 1200, 874}, 774, 843},
      {1280, 800, 1024, {1280}, 1048, 1048},
      {1280, 800, 1280, {1024, 800, 1280}, 1048, 1048},
      {1280, 800, 800, {1024}, 924, 1048},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.sw << " x " << c.sh << " screen, folded at " << c.foldAt);
    frmGameMain& f = OpenOn(c.sw, c.sh);
    const int mid = f.picSplitter.Height() / 2;
    ASSERT_EQ(lngSplitX, c.firstX);
    SizeTo(f, c.foldAt);
    f.picSplitter_MouseDown(platform::vbLeftButton, 0, 6, mid);
    ASSERT_EQ(bteSplitFolded, 1);
    for (int w : c.widths) {
      SCOPED_TRACE(testing::Message() << "sized to " << w);
      SizeTo(f, w);
      ASSERT_EQ(f.ScaleWidth(), w);
      EXPECT_EQ(bteSplitFolded, 1);
      EXPECT_EQ(lngSplitX, w - 14);
      EXPECT_EQ(f.picSplitter.Left(), w - 14);
      EXPECT_EQ(f.famGameBack.Width(), w - 14 - 6);
      for (const platform::Control* p : std::initializer_list<const platform::Control*>{
               &f.picUserButBk, &f.lstUser, &f.ZymChat, &f.HSplitterBar, &f.HSplitterBar1, &f.picAdvBack,
               &f.ZymAdvWeb})
        EXPECT_FALSE(p->Visible());
      EXPECT_FALSE(HeaderInRow(f, 75));
      EXPECT_EQ(f.picSplitter.Canvas().Point(5, mid - 4 + 2), VLeftAt(5, 2));
      const platform::Surface& s = f.Canvas();
      EXPECT_EQ(s.Point(w - 100 + 3, 10), SysAt(3, 3)) << "minimise";
      EXPECT_EQ(s.Point(w - 48 + 3, 10), SysAt(63 + 3, 3)) << "close";
    }
    const int last = c.widths.back();
    f.picSplitter_MouseDown(platform::vbLeftButton, 0, 6, mid);
    ExpectColumnShown(f, last, c.unfoldedX);
    EXPECT_EQ(f.picSplitter.Canvas().Point(5, mid - 4 + 2), VRightAt(5, 2));
    SizeTo(f, c.sw);
    ExpectColumnShown(f, c.sw, c.firstX);
    ReleaseGameMain();
  }

  // A drag of the folded splitter moves it as any drag does, and the column it uncovers is unfolded.
  frmGameMain& f = Open();
  f.picSplitter_MouseDown(platform::vbLeftButton, 0, 6, 348);
  Drag(f, 100, -100);
  ExpectColumnShown(f, 1024, 910);
  SizeTo(f, 874);
  ExpectColumnShown(f, 874, 774);
}

// A drag's release lands within the window's bounds (650 .. SW - 100); a release past them is no
// place of the splitter's, so a later wider window does not take it there. A drag that leaves the
// splitter where a narrower window took it keeps the place it was taken from; one that moves it
// places it anew.
TEST_F(SplitterTest, ReleasesPastTheBoundsAndLaterSizes) {
  struct Size {
    int width, splitX;
  };
  struct Case {
    const char* what;
    int sw, sh, width;        // the screen and the window the drags are in
    std::vector<int> drags;   // by dx each
    int droppedX;
    std::vector<Size> sizes;  // the window sized in turn
  } cases[] = {
      {"past the right bound, narrowed", 1024, 768, 874, {+100}, 774, {{1024, 843}, {800, 700}, {1024, 843}}},
      {"past the right bound, narrowed", 1280, 800, 1024, {+100}, 924, {{1280, 1048}, {874, 774}}},
      {"past the right bound after a move", 1024, 768, 874, {-50, +100}, 774, {{1024, 774}, {800, 700}, {1024, 774}}},
      {"past the right bound, full width", 1024, 768, 1024, {+200}, 924, {{874, 774}, {1024, 924}}},
      {"past the right bound, full width", 1280, 800, 1280, {+200}, 1180, {{1024, 924}, {1280, 1180}}},
      {"past the left bound", 1024, 768, 874, {-200}, 650, {{1024, 650}, {800, 650}, {874, 650}}},
      {"past the left bound", 1280, 800, 1024, {-400}, 650, {{1280, 650}}},
      {"inside the bounds", 1024, 768, 900, {-50}, 750, {{800, 700}, {1024, 750}}},
      {"inside the bounds, back again", 1024, 768, 874, {-50, +50}, 774, {{1024, 774}}},
      {"inside the bounds", 1280, 800, 1024, {-100, +50}, 874, {{1280, 874}, {800, 700}, {1280, 874}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.what << ": " << c.sw << " x " << c.sh << " screen, " << c.width
                                    << " wide");
    frmGameMain& f = OpenOn(c.sw, c.sh);
    SizeTo(f, c.width);
    for (int dx : c.drags) Drag(f, 100, dx);
    ExpectColumnShown(f, c.width, c.droppedX);
    for (const Size& s : c.sizes) {
      SCOPED_TRACE(testing::Message() << "sized to " << s.width);
      SizeTo(f, s.width);
      ExpectColumnShown(f, s.width, s.splitX);
    }
    ReleaseGameMain();
  }
}

TEST_F(SplitterTest, BandInvertsWhatLiesUnderItAndGoesWithoutATrace) {
  frmGameMain& f = Open(60, 20);
  f.Refresh();
  platform::ProcessPendingEvents();
  const QImage before = Shown(f);
  f.picSplitter_MouseDown(platform::vbLeftButton, 0, 6, 100);
  const QImage during = Shown(f);
  // Columns 843 .. 852 over the splitter's rows, inverted; the next column and rows are not.
  for (int x = 841; x <= 854; ++x)
    for (int y : {34, 35, 300, 730, 731}) {
      const bool in = x >= 843 && x <= 852 && y >= 35 && y < 35 + 696;
      const Colour b = At(before, x, y);
      EXPECT_EQ(At(during, x, y), in ? (b ^ 0xFFFFFF) : b) << x << ", " << y;
    }
  // Moved by -100 the band stands over the table instead.
  f.picSplitter_MouseMove(platform::vbLeftButton, 0, 6 - 100, 100);
  const QImage moved = Shown(f);
  EXPECT_EQ(At(moved, 743, 200), At(before, 743, 200) ^ 0xFFFFFF);
  EXPECT_EQ(At(moved, 843, 200), At(before, 843, 200));
  f.picSplitter_MouseMove(platform::vbLeftButton, 0, 6, 100);
  f.picSplitter_MouseUp(platform::vbLeftButton, 0, 6, 100);
  EXPECT_EQ(Shown(f), before);
}

TEST_F(SplitterTest, PainterDrawsTheSkinAndTheArrowOfTheState) {
  frmGameMain& f = Open();
  const platform::Surface& s = f.picSplitter.Canvas();
  const int h = 696, lo = (h - 60) / 2;
  PaintVSplitter();
  EXPECT_EQ(s.Point(3, 1), VBkAt(3, 1));
  EXPECT_EQ(s.Point(3, lo - 1), VBkAt(3, (lo - 1) % 3));
  EXPECT_EQ(s.Point(3, lo + 1), VMidAt(3, 1));
  EXPECT_EQ(s.Point(3, lo + 62), VMidAt(3, 2));
  EXPECT_EQ(s.Point(5, h / 2 - 4 + 2), VRightAt(5, 2));
  f.picSplitter_MouseDown(platform::vbLeftButton, 0, 6, 348);
  EXPECT_EQ(s.Point(5, h / 2 - 4 + 2), VLeftAt(5, 2));
  EXPECT_EQ(s.Point(3, 1), VBkAt(3, 1));
}

TEST_F(SplitterTest, HorizontalDropsPlaceTheColumnAndALaterLayoutKeepsIt) {
  frmGameMain& f = Open();
  const int sh = 736;
  f.HSplitterBar.SetTop(150);
  f.HSplitterBar_BeginMove();
  f.HSplitterBar_Moved();
  EXPECT_EQ(f.lngAdvTop, 200);
  EXPECT_EQ(f.lstUser.Height(), 200 - 68);
  EXPECT_EQ(f.picAdvBack.Top(), 205);
  EXPECT_EQ(f.picAdvBack.Height(), 182);
  EXPECT_EQ(f.HSplitterBar1.Top(), 387);
  EXPECT_EQ(f.lngChatTop, 387);
  EXPECT_EQ(f.ZymChat.Top(), 392);
  EXPECT_EQ(f.ZymChat.Top() + f.ZymChat.Height(), sh - 5);
  EXPECT_EQ(blnHSplit1Moving, 0) << "cleared when its handler returns";
  f.Form_Resize();
  EXPECT_EQ(f.picAdvBack.Top(), 205);
  EXPECT_EQ(f.HSplitterBar1.Top(), 387);
  EXPECT_EQ(f.ZymChat.Top() + f.ZymChat.Height(), sh - 6);

  // The lower one above 382 lands there, and puts the upper one at 195.
  f.HSplitterBar1.SetTop(300);
  f.HSplitterBar1_BeginMove();
  f.HSplitterBar1_Moved();
  EXPECT_EQ(f.lngChatTop, 382);
  EXPECT_EQ(f.ZymChat.Top(), 387);
  EXPECT_EQ(f.ZymChat.Top() + f.ZymChat.Height(), sh - 6);
  EXPECT_EQ(f.picAdvBack.Top(), 200);
  EXPECT_EQ(f.lngAdvTop, 195);
  EXPECT_EQ(f.lstUser.Height(), 195 - 68);
  EXPECT_EQ(blnHSplit2Moving, 0);
  // Near the bottom: the upper one stops at SH - 282, the lower at SH - 100.
  f.HSplitterBar.SetTop(700);
  f.HSplitterBar_Moved();
  EXPECT_EQ(f.lngAdvTop, sh - 282);
  f.HSplitterBar1.SetTop(700);
  f.HSplitterBar1_Moved();
  EXPECT_EQ(f.lngChatTop, sh - 100);
}

TEST_F(SplitterTest, AWindowGrownAfterASplitterMoveIsRepainted) {
  frmGameMain& f = Open(0, 0, 900, 700);
  Drag(f, 100, -100);
  f.HSplitterBar.SetTop(250);
  f.HSplitterBar_Moved();
  f.Canvas().Clear(RGB(1, 2, 3));
  f.MoveOuter(0, 0, 1000, 720);
  platform::ProcessPendingEvents();
  f.widget()->repaint();
  EXPECT_EQ(f.Canvas().Point(0, 0), RGB(115, 113, 115)) << "the frame was drawn again";
  EXPECT_EQ(f.Canvas().Point(999, 719), RGB(115, 113, 115));
}

}  // namespace
}  // namespace frametest
