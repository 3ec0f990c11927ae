// The skinned frame of the main window: the border zones the poll finds under the cursor, the minimum
// size, what a press and a release do in each zone, the frame's pixels, and the guarded close by each
// of its doors.
#include <QCloseEvent>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>

#include "frame_fixture.h"
#include "buildconfig.h"
#include "dialogs/frmUserSet.h"
#include "platform/Cursor.h"
#include "platform/Shell.h"
#include "shell/FormFrame.h"

namespace frametest {
namespace {

using platform::MousePointer;

class FrameTest : public FrameFixture {};

TEST_F(FrameTest, PollFindsTheZoneAndPointerUnderTheCursor) {
  frmGameMain& f = Open(100, 50);
  ASSERT_EQ(f.OuterWidth(), 1024);
  ASSERT_EQ(f.OuterHeight(), 736);
  struct Case {
    int x, y;
    const char* zone;
    MousePointer shape;
  } cases[] = {
      {103, 53, "LeftUp", MousePointer::SizeNWSE},   {1120, 782, "RightDown", MousePointer::SizeNWSE},
      {1120, 53, "RightUp", MousePointer::SizeNESW},  {103, 782, "LeftDown", MousePointer::SizeNESW},
      {104, 300, "Left", MousePointer::SizeWE},       {105, 300, "", MousePointer::Default},
      {1120, 300, "Right", MousePointer::SizeWE},     {1119, 300, "", MousePointer::Default},
      {600, 54, "Up", MousePointer::SizeNS},          {600, 55, "", MousePointer::Default},
      {600, 84, "Move", MousePointer::Default},       {600, 85, "", MousePointer::Default},
      {600, 782, "Down", MousePointer::SizeNS},       {600, 781, "", MousePointer::Default},
      {1077, 60, "", MousePointer::Default},          // on the close button
      {1076, 60, "Move", MousePointer::Default},      // its left edge column is no longer the button
      {20, 300, "Left", MousePointer::SizeWE},        // the cursor need not be over the window
  };
  for (const Case& c : cases) {
    QCursor::setPos(c.x, c.y);
    f.tmrForm_Timer();
    EXPECT_EQ(strSizeZone, c.zone) << c.x << ", " << c.y;
    EXPECT_EQ(platform::ScreenMousePointer(), c.shape) << c.x << ", " << c.y;
  }
  QCursor::setPos(600, 300);
  f.tmrForm_Timer();
}

TEST_F(FrameTest, PollRaisesOnlyASizeBelowTheMinimumInPlace) {
  struct Case {
    int w, h, wantW, wantH;
  } cases[] = {{700, 500, 800, 570}, {900, 500, 900, 570}, {790, 600, 800, 600}, {800, 570, 800, 570}};
  for (const Case& c : cases) {
    frmGameMain& f = Open(30, 40, c.w, c.h);
    QCursor::setPos(500, 300);
    f.tmrForm_Timer();
    platform::ProcessPendingEvents();
    EXPECT_EQ(f.OuterWidth(), c.wantW) << c.w << " x " << c.h;
    EXPECT_EQ(f.OuterHeight(), c.wantH) << c.w << " x " << c.h;
    EXPECT_EQ(f.Left(), 30);
    EXPECT_EQ(f.Top(), 40);
    ReleaseGameMain();
  }
  // A maximised window is left alone.
  frmGameMain& f = Open(0, 0);
  f.SetWindowState(platform::WindowState::Maximized);
  platform::ProcessPendingEvents();
  const int w = f.OuterWidth();
  f.tmrForm_Timer();
  EXPECT_EQ(f.OuterWidth(), w);
}

// Presses in each zone hand the mouse to the move or size loop (here the platform's own, which follows
// the pointer); what the loop changes shows which edges it took.
TEST_F(FrameTest, PressInAZoneMovesOrSizesByItsEdgesAndItsReleaseIsNoClick) {
  frmGameMain& f = Open(100, 50);
  QWidget* w = f.widget();
  struct Case {
    int x, y;  // screen
    int dl, dt, dr, db;  // how a pointer move of (+10, +10) changes left, top, right, bottom
  } cases[] = {
      {103, 53, 10, 10, 0, 0},   {1120, 782, 0, 0, 10, 10}, {1120, 53, 0, 10, 10, 0}, {103, 782, 10, 0, 0, 10},
      {104, 300, 10, 0, 0, 0},   {1120, 300, 0, 0, 10, 0},  {600, 54, 0, 10, 0, 0},   {600, 782, 0, 0, 0, 10},
      {600, 70, 10, 10, 10, 10}, {130, 62, 10, 10, 10, 10},  // the caption, and the logo on it
  };
  for (const Case& c : cases) {
    f.MoveOuter(100, 50, 1024, 736);
    platform::ProcessPendingEvents();
    const QRect before = w->geometry();
    ASSERT_TRUE(FrameDrag(f, QPoint(c.x, c.y), QPoint(c.x + 10, c.y + 10))) << strSizeZone;
    const QRect after = w->geometry();
    EXPECT_EQ(after.left() - before.left(), c.dl) << c.x << ", " << c.y;
    EXPECT_EQ(after.top() - before.top(), c.dt) << c.x << ", " << c.y;
    EXPECT_EQ(after.right() - before.right(), c.dr) << c.x << ", " << c.y;
    EXPECT_EQ(after.bottom() - before.bottom(), c.db) << c.x << ", " << c.y;
  }

  // A move ending on the minimise button: its release belongs to the move.
  f.MoveOuter(100, 50, 1024, 736);
  platform::ProcessPendingEvents();
  QCursor::setPos(900, 60);
  f.tmrForm_Timer();
  ASSERT_EQ(strSizeZone, "Move");
  Mouse(w, QEvent::MouseButtonPress, QPoint(800, 10), Qt::LeftButton, Qt::LeftButton);
  QCursor::setPos(1034, 60);
  Mouse(w, QEvent::MouseMove, QPoint(934, 10), Qt::NoButton, Qt::LeftButton);
  Mouse(w, QEvent::MouseButtonRelease, w->mapFromGlobal(QPoint(1034, 60)), Qt::LeftButton);
  EXPECT_EQ(f.GetWindowState(), platform::WindowState::Normal);
}

// Past the minimum a dragged edge stops where the window is 800 x 570, the opposite edge staying; the
// poll after the release leaves the window so.
TEST_F(FrameTest, AnEdgeDraggedPastTheMinimumStopsThere) {
  frmGameMain& f = Open(100, 50);
  struct Case {
    int x, y, dx, dy;  // the press on the screen and the pointer's move
    int left, top, width, height;
  } cases[] = {
      {104, 300, 400, 0, 324, 50, 800, 736},    {600, 54, 0, 300, 100, 216, 1024, 570},
      {103, 53, 400, 300, 324, 216, 800, 570},  {103, 782, 400, -300, 324, 50, 800, 570},
      {1120, 300, -400, 0, 100, 50, 800, 736},  {600, 782, 0, -300, 100, 50, 1024, 570},
      {1120, 53, -400, 300, 100, 216, 800, 570}, {104, 300, 2000, 0, 324, 50, 800, 736},  // past the right edge
  };
  for (const Case& c : cases) {
    f.MoveOuter(100, 50, 1024, 736);
    platform::ProcessPendingEvents();
    ASSERT_TRUE(FrameDrag(f, QPoint(c.x, c.y), QPoint(c.x + c.dx, c.y + c.dy))) << c.x << ", " << c.y;
    for (int poll = 0; poll < 2; ++poll) {
      EXPECT_EQ(f.Left(), c.left) << c.x << ", " << c.y << " poll " << poll;
      EXPECT_EQ(f.Top(), c.top) << c.x << ", " << c.y << " poll " << poll;
      EXPECT_EQ(f.OuterWidth(), c.width) << c.x << ", " << c.y << " poll " << poll;
      EXPECT_EQ(f.OuterHeight(), c.height) << c.x << ", " << c.y << " poll " << poll;
      f.tmrForm_Timer();
      platform::ProcessPendingEvents();
    }
  }
}

// A window manager's own size loop knows no minimum of the program's: the poll raises the size it left
// keeping the edges that stayed since the poll before, else the top-left corner.
TEST_F(FrameTest, PollRaisesASizeKeepingTheEdgesThatStayed) {
  frmGameMain& f = Open(100, 50);
  struct Case {
    int left, top, width, height;  // what the manager made of (100, 50, 1024 x 736)
    int wantLeft, wantTop;
  } cases[] = {
      {550, 50, 574, 736, 324, 50},    // the left edge dragged
      {100, 400, 1024, 386, 100, 216}, // the top edge
      {550, 400, 574, 386, 324, 216},  // both
      {100, 50, 600, 400, 100, 50},    // the right and the bottom edge
      {200, 60, 700, 500, 200, 60},    // moved and sized at once
  };
  for (const Case& c : cases) {
    f.MoveOuter(100, 50, 1024, 736);
    platform::ProcessPendingEvents();
    QCursor::setPos(600, 300);
    f.tmrForm_Timer();
    f.MoveOuter(c.left, c.top, c.width, c.height);
    platform::ProcessPendingEvents();
    f.tmrForm_Timer();
    platform::ProcessPendingEvents();
    EXPECT_EQ(f.Left(), c.wantLeft) << c.left << ", " << c.top;
    EXPECT_EQ(f.Top(), c.wantTop) << c.left << ", " << c.top;
    EXPECT_EQ(f.OuterWidth(), std::max(c.width, 800)) << c.left << ", " << c.top;
    EXPECT_EQ(f.OuterHeight(), std::max(c.height, 570)) << c.left << ", " << c.top;
  }
}

TEST_F(FrameTest, PressesThatDoNothing) {
  frmGameMain& f = Open(100, 50);
  QWidget* w = f.widget();
  QCursor::setPos(600, 70);
  f.tmrForm_Timer();
  ASSERT_EQ(strSizeZone, "Move");
  Mouse(w, QEvent::MouseButtonPress, QPoint(500, 20), Qt::RightButton, Qt::RightButton);
  EXPECT_FALSE(f.FollowingMouse()) << "right button";
  blnBombPlaying = true;
  Mouse(w, QEvent::MouseButtonPress, QPoint(500, 20), Qt::LeftButton, Qt::LeftButton);
  EXPECT_FALSE(f.FollowingMouse()) << "bomb";
  blnBombPlaying = false;
  QCursor::setPos(600, 55);
  f.tmrForm_Timer();
  Mouse(w, QEvent::MouseButtonPress, QPoint(500, 5), Qt::LeftButton, Qt::LeftButton);
  EXPECT_FALSE(f.FollowingMouse()) << "the row between the top zone and the caption";
  Mouse(w, QEvent::MouseButtonRelease, QPoint(500, 5), Qt::LeftButton);

  f.SetWindowState(platform::WindowState::Maximized);
  platform::ProcessPendingEvents();
  QCursor::setPos(f.Left() + 300, f.Top() + 20);
  f.tmrForm_Timer();
  ASSERT_EQ(strSizeZone, "Move");
  Mouse(w, QEvent::MouseButtonPress, QPoint(300, 20), Qt::LeftButton, Qt::LeftButton);
  EXPECT_FALSE(f.FollowingMouse()) << "maximised";
  Mouse(w, QEvent::MouseButtonRelease, QPoint(300, 20), Qt::LeftButton);
}

TEST_F(FrameTest, CaptionButtonsActOnTheirRelease) {
  frmGameMain& f = Open(100, 50);
  QWidget* w = f.widget();
  auto press = [&](QPoint p) {
    QCursor::setPos(w->mapToGlobal(p));
    f.tmrForm_Timer();
    ASSERT_EQ(strSizeZone, "");
    Mouse(w, QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
    EXPECT_FALSE(f.FollowingMouse());
  };
  const int sw = f.ScaleWidth();
  press(QPoint(sw - 74 + 10, 17));
  EXPECT_EQ(f.GetWindowState(), platform::WindowState::Normal) << "the press does nothing";
  Mouse(w, QEvent::MouseButtonRelease, QPoint(sw - 74 + 10, 17), Qt::LeftButton);
  platform::ProcessPendingEvents();
  EXPECT_EQ(f.GetWindowState(), platform::WindowState::Maximized);
  // Maximised (to the headless screen's size), the second button restores.
  const int sw2 = f.ScaleWidth();
  press(QPoint(sw2 - 74 + 10, 17));
  Mouse(w, QEvent::MouseButtonRelease, QPoint(sw2 - 74 + 10, 17), Qt::LeftButton);
  platform::ProcessPendingEvents();
  EXPECT_EQ(f.GetWindowState(), platform::WindowState::Normal);
  EXPECT_EQ(f.OuterWidth(), 1024);
  EXPECT_EQ(f.Canvas().Point(sw - 74 + 5, 12), SysAt(1 * 21 + 5, 5));

  blnBombPlaying = true;
  ExecSysButton(-1);
  Mouse(w, QEvent::MouseButtonRelease, QPoint(sw - 74 + 10, 17), Qt::LeftButton);
  EXPECT_EQ(f.GetWindowState(), platform::WindowState::Normal) << "no caption button during a bomb";
  blnBombPlaying = false;

  press(QPoint(sw - 100 + 10, 17));
  Mouse(w, QEvent::MouseButtonRelease, QPoint(sw - 100 + 10, 17), Qt::LeftButton);
  EXPECT_EQ(f.GetWindowState(), platform::WindowState::Minimized);
  f.SetWindowState(platform::WindowState::Normal);
}

TEST_F(FrameTest, FramePixels) {
  frmGameMain& f = Open(0, 0);
  f.Refresh();
  const platform::Surface& s = f.Canvas();
  const int sw = 1024, sh = 736;
  const Colour border[4] = {RGB(115, 113, 115), RGB(173, 174, 173), RGB(214, 211, 214), RGB(231, 231, 231)};
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(s.Point(k, k), border[k]) << k;
    EXPECT_EQ(s.Point(sw - 1 - k, sh - 1 - k), border[k]) << k;
    EXPECT_EQ(s.Point(sw - 1 - k, 300), border[k]) << k;
    EXPECT_EQ(s.Point(300, sh - 1 - k), border[k]) << k;
  }
  // Tiles from x 5 every 12, under the caps and buttons where those lie.
  for (int x : {29, 41, 500, 509})
    EXPECT_EQ(s.Point(x, 2 + 30), MidAt((x - 5) % 12, 30)) << x;
  // The left cap mirrored into columns 5..19, the right one as stored from SW - 19.
  for (int c = 5; c <= 19; ++c) EXPECT_EQ(s.Point(c, 30), CapAt(19 - c, 28)) << c;
  for (int c = 0; c < 15; ++c) EXPECT_EQ(s.Point(sw - 19 + c, 30), CapAt(c, 28)) << c;
  // Buttons in their normal look: minimise, maximise, close.
  const int slotX[3] = {924, 950, 976}, cells[3] = {0, 1, 3};
  for (int i = 0; i < 3; ++i)
    for (int d : {0, 20})
      EXPECT_EQ(s.Point(slotX[i] + d, 7 + d), SysAt(21 * cells[i] + d, d)) << i;
  // Hover looks, one slot at a time.
  for (int slot = 0; slot < 3; ++slot) {
    SetSysButtonHot(slot);
    EXPECT_EQ(s.Point(slotX[slot] + 3, 10), SysAt(84 + 21 * cells[slot] + 3, 3)) << slot;
    for (int other = 0; other < 3; ++other)
      if (other != slot) EXPECT_EQ(s.Point(slotX[other] + 3, 10), SysAt(21 * cells[other] + 3, 3)) << other;
  }
  SetSysButtonHot(-1);
  EXPECT_EQ(s.Point(slotX[2] + 3, 10), SysAt(63 + 3, 3));
  // The restore cell goes to the middle slot in both looks; no cell beyond 3 draws.
  PaintSysButton(2, false);
  EXPECT_EQ(s.Point(950 + 20, 7 + 20), SysAt(42 + 20, 20));
  PaintSysButton(2, true);
  EXPECT_EQ(s.Point(950, 7), SysAt(84 + 42, 0));
  PaintSysButton(4, false);
  PaintSysButton(-1, false);
  EXPECT_EQ(s.Point(950, 7), SysAt(84 + 42, 0));
  // Both copies of the title: light at (55, 13), black at (54, 12).
  bool light = false, black = false;
  for (int y = 12; y < 30; ++y)
    for (int x = 54; x < 120; ++x) {
      light = light || s.Point(x, y) == RGB(230, 250, 240);
      black = black || s.Point(x, y) == RGB(0, 0, 0);
    }
  EXPECT_TRUE(light);
  EXPECT_TRUE(black);
  // The logo at (25, 6) from the window's own picture.
  const platform::Picture& logo = f.imgLogo.GetPicture();
  for (int y = 0; y < logo.Height(); ++y)
    for (int x = 0; x < logo.Width(); ++x)
      if (!logo.IsTransparentAt(x, y)) ASSERT_EQ(s.Point(25 + x, 6 + y), logo.Pixel(x, y)) << x << ", " << y;

  // User buttons in the 161-px strip at (23, 4) and (96, 4), hover looks 82 further in the sheet.
  f.picUserButBk.Refresh();
  ASSERT_EQ(f.picUserButBk.Width(), 161);
  const platform::Surface& u = f.picUserButBk.Canvas();
  EXPECT_EQ(u.Point(23, 4), UserAt(0, 0));
  EXPECT_EQ(u.Point(23 + 40, 4 + 24), UserAt(40, 24));
  EXPECT_EQ(u.Point(96, 4), UserAt(41, 0));
  SetUserButtonHot(1);
  EXPECT_EQ(u.Point(96 + 2, 6), UserAt(82 + 41 + 2, 2));
  SetUserButtonHot(0);
  EXPECT_EQ(u.Point(96 + 2, 6), UserAt(41 + 2, 2));
  EXPECT_EQ(u.Point(23 + 2, 6), UserAt(82 + 2, 2));
  SetUserButtonHot(-1);

  // A splitter that reaches the right edge leaves the caption undrawn.
  f.Canvas().Cls();
  f.picSplitter.Move(1012, 35, 12, 100);
  PaintFormCaption("升级");
  EXPECT_EQ(s.Point(509, 32), s.BackColor);
  EXPECT_EQ(s.Point(930, 10), s.BackColor);
}

TEST_F(FrameTest, MovingOverTheFrameTakesTheHandHighlightAwayAlsoDuringABomb) {
  frmGameMain& f = Open(0, 0);
  blnBombPlaying = true;
  lngSelPaiFirst = 2;
  lngSelPaiLast = 3;
  f.labSelectPaiNum.SetVisible(true);
  f.Form_MouseMove(0, 0, 300, 300);
  EXPECT_EQ(lngSelPaiFirst, -1);
  EXPECT_EQ(lngSelPaiLast, -1);
  EXPECT_FALSE(f.labSelectPaiNum.Visible());
  f.Form_MouseMove(0, 0, 930, 10);
  EXPECT_EQ(lngSysButHot, -1) << "no caption hover during a bomb";
  blnBombPlaying = false;
  f.Form_MouseMove(0, 0, 930, 10);
  EXPECT_EQ(lngSysButHot, 0);
}

TEST_F(FrameTest, UserButtonsOpenTheOptionsAndTheHelpPageOnRelease) {
  frmGameMain& f = Open(0, 0);
  std::vector<std::string> opened;
  platform::OpenUrlHandler old = platform::SetOpenUrlHandler([&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  QCursor::setPos(600, 300);
  f.tmrForm_Timer();
  blnBombPlaying = true;  // the user buttons work during a bomb animation
  f.picUserButBk_MouseUp(platform::vbRightButton, 0, 110, 15);
  f.picUserButBk_MouseUp(platform::vbLeftButton, 0, 96, 15);  // the edge column: no button
  EXPECT_TRUE(opened.empty());
  f.picUserButBk_MouseUp(platform::vbLeftButton, 0, 110, 15);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], std::string(KOVA_WEB_HOST) + "/help/Quorin/KOVA.htm");
  EXPECT_EQ(UserSetLoaded(), nullptr);
  f.picUserButBk_MouseUp(platform::vbLeftButton, 0, 40, 15);
  ASSERT_NE(UserSetLoaded(), nullptr);
  EXPECT_TRUE(UserSetLoaded()->Visible());
  UnloadUserSet();
  // With the cursor in a border zone the strip's release does nothing.
  QCursor::setPos(2, 300);
  f.tmrForm_Timer();
  f.picUserButBk_MouseUp(platform::vbLeftButton, 0, 40, 15);
  EXPECT_EQ(UserSetLoaded(), nullptr);
  blnBombPlaying = false;
  platform::SetOpenUrlHandler(old);
}

TEST_F(FrameTest, HitTestsLeaveTheEdgesOut) {
  Open(0, 0);
  struct Case {
    int x, y, sys, user;
  } cases[] = {
      {924, 8, -1, -1}, {925, 8, 0, -1}, {944, 27, 0, -1}, {945, 27, -1, -1}, {925, 7, -1, -1},
      {925, 28, -1, -1}, {951, 8, 1, -1}, {977, 8, 2, -1},  {996, 27, 2, -1},  {997, 20, -1, -1},
      {24, 5, -1, 0},   {63, 28, -1, 0},  {64, 20, -1, -1}, {23, 10, -1, -1},  {97, 5, -1, 1},
      {136, 28, -1, 1}, {97, 29, -1, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GetSysButtonIdx(c.x, c.y), c.sys) << c.x << ", " << c.y;
    EXPECT_EQ(GetUserButtonIdx(c.x, c.y), c.user) << c.x << ", " << c.y;
  }
}

// ---- guarded close ----

int OpenBoxes() {
  int n = 0;
  for (const MsgObject& o : udtMsgObject) n += o.frmMsgObject != nullptr;
  return n;
}
frmMsg* FirstBox() {
  for (const MsgObject& o : udtMsgObject)
    if (o.frmMsgObject) return o.frmMsgObject;
  return nullptr;
}

enum class Door { Slot2, CloseRequest, AltF4 };

void Knock(frmGameMain& f, Door d) {
  switch (d) {
    case Door::Slot2:
      ExecSysButton(2);
      break;
    case Door::CloseRequest: {
      QCloseEvent e;
      QApplication::sendEvent(f.widget(), &e);
      break;
    }
    case Door::AltF4:
      QApplication::setActiveWindow(f.widget());
      QTest::keyClick(f.widget(), Qt::Key_F4, Qt::AltModifier);
      break;
  }
}

// While the question is open, `inside` runs once; the test then reports what the box showed.
struct Question {
  bool asked = false;
  std::string text, caption, yes, no;
  int defaultButton = -1;
};

TEST_F(FrameTest, GuardedCloseAsksOnlyAPlayerInAGameAndAnswersAsChosen) {
  struct Setting {
    bool spectator, loaded, startOffered;
    uint8_t option;
    bool asks;
  } settings[] = {
      {false, true, false, 1, true},  {false, true, false, 2, true},   {true, true, false, 1, false},
      {false, false, false, 1, false}, {false, true, true, 1, false}, {false, true, false, 0, false},
  };
  for (Door door : {Door::Slot2, Door::CloseRequest, Door::AltF4}) {
    for (const Setting& s : settings) {
      for (int answer : {0, 1, 2}) {  // 强退, 取消, the countdown
        if (!s.asks && answer) continue;
        SCOPED_TRACE(testing::Message() << "door " << int(door) << " spectator " << s.spectator << " loaded "
                                        << s.loaded << " offered " << s.startOffered << " option "
                                        << int(s.option) << " answer " << answer);
        frmGameMain& f = Open(100, 50);
        blnPangGuan = s.spectator;
        blnGameDataReset = !s.loaded;
        blnCanStart = s.startOffered;
        bteForceQuitPrompt = s.option;
        Question q;
        QTimer::singleShot(0, [&] {
          frmMsg* box = FirstBox();
          if (!box) return;
          q.asked = true;
          q.text = box->strNote;
          q.caption = box->strCaption;
          q.yes = box->strYesCmdCaption;
          q.no = box->strNoCmdCaption;
          q.defaultButton = box->blnYesDefault ? 0 : 1;
          EXPECT_EQ(box->lngMaxDelayTime, 10);
          if (answer == 2) {
            for (int i = 0; i < 12 && FirstBox(); ++i) FirstBox()->tmrDelay_Timer();
          } else {
            box->cmdUser_Click(answer);
          }
        });
        Knock(f, door);
        platform::ProcessPendingEvents();
        EXPECT_EQ(q.asked, s.asks);
        if (s.asks) {
          EXPECT_EQ(q.text, "大伙正在游戏，如果你现在退出是很不道德的，并且系统会算你逃跑！你是否强退？");
          EXPECT_EQ(q.caption, "系统提示");
          EXPECT_EQ(q.yes, "强退");
          EXPECT_EQ(q.no, "取消");
          EXPECT_EQ(q.defaultButton, 1);
        }
        const bool unloaded = !s.asks || answer == 0;
        EXPECT_EQ(!f.Loaded(), unloaded);
        EXPECT_EQ(blnExiting, unloaded);
        EXPECT_EQ(OpenBoxes(), 0);
        ReleaseGameMain();
        blnExiting = false;
        InitGameData();
      }
    }
  }
}

TEST_F(FrameTest, GuardedCloseAsksOnceAndAnUnloadMeanwhileEndsIt) {
  frmGameMain& f = Open(100, 50);
  blnGameDataReset = false;
  bteForceQuitPrompt = 1;
  int boxesDuringSecond = -1;
  QTimer::singleShot(0, [&] {
    ASSERT_EQ(OpenBoxes(), 1);
    ExecSysButton(2);  // a second request while the question is open
    QCloseEvent e;
    QApplication::sendEvent(f.widget(), &e);
    boxesDuringSecond = OpenBoxes();
    // The connection closes under the question: the window unloads, the question with it.
    f.ZymSckClient_Close();
  });
  ExecSysButton(2);
  EXPECT_EQ(boxesDuringSecond, 1);
  EXPECT_FALSE(f.Loaded());
  EXPECT_TRUE(blnExiting);
  EXPECT_EQ(OpenBoxes(), 0);
  // After closing the close request goes back to the plain handling.
  EXPECT_FALSE(static_cast<bool>(f.SysCommandClose));
}

}  // namespace
}  // namespace frametest
