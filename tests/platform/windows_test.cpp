// Windows and controls: plain texts, key filter, timers, system close, modal show, the move and size
// fallback, colour key, image and picture boxes, pointer shapes, pop-up menus and the answerable boxes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QWidget>
#include <string>
#include <vector>

#include "platform/Controls.h"
#include "platform/Cursor.h"
#include "platform/Form.h"
#include "platform/Screen.h"
#include "platform/Shell.h"
#include "platform/SystemBox.h"
#include "platform/Timer.h"

using namespace platform;

namespace {

// Builds the event with both the local point and its current global position, and delivers it with
// sendEvent so that every handler has run before this returns. Callers pass the buttons held after
// the event, so a release carries Qt::NoButton.
void SendMouse(QWidget* w, QEvent::Type type, QPoint local, Qt::MouseButton button, Qt::MouseButtons held) {
  QMouseEvent e(type, QPointF(local), QPointF(w->mapToGlobal(local)), button, held, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

// Markup characters in captions, text and tooltips must come back and show exactly as given, never
// rendered as formatting.
TEST(ControlsTest, TextsAreShownLiterally) {
  const std::string text = "<b>bold</b> & <i>x</i>";
  Form form;
  Label label(&form);
  CheckBox check(&form);
  Frame frame(&form);
  TextBox box(&form);
  label.SetCaption(text);
  check.SetCaption(text);
  frame.SetCaption(text);
  box.SetText(text);
  // Plain text format is what keeps the label from drawing "<b>bold</b>" as bold.
  EXPECT_EQ(static_cast<QLabel*>(label.widget())->textFormat(), Qt::PlainText);
  EXPECT_EQ(label.Caption(), text);
  EXPECT_EQ(check.Caption(), text);
  EXPECT_EQ(frame.Caption(), text);
  EXPECT_EQ(box.Text(), text);
  for (Control* c : std::vector<Control*>{&label, &check, &frame, &box}) {
    c->SetToolTipText(text);
    EXPECT_EQ(c->ToolTipText(), text);
    // The tooltip is handed over as markup that renders exactly the text.
    QTextDocument doc;
    doc.setHtml(c->widget()->toolTip());
    EXPECT_EQ(doc.toPlainText().toStdString(), text);
  }
}

// KeyPress gets the typed character code by reference. Setting it to 0 drops the key, and any
// other value types that character instead.
TEST(ControlsTest, TextBoxKeyFilter) {
  struct Case {
    const char* name;
    std::function<void(int&)> filter;
    std::vector<std::pair<Qt::Key, char>> keys;
    std::string expected;
  };
  // Code 8 is backspace, so it must pass for the first case to be able to delete. Tracing that
  // case: 1 kept, a dropped, 2 typed, backspace removes the 2, 3 typed, and +, -, Return and space
  // are dropped, which leaves "13".
  auto digitsOnly = [](int& k) {
    if (!(k == 8 || (k >= '0' && k <= '9'))) k = 0;
  };
  // Lower case letters sit 32 codes above upper case ones, so 'a' (97) becomes 'A' (65).
  auto upper = [](int& k) {
    if (k >= 'a' && k <= 'z') k -= 32;
  };
  const std::vector<Case> cases = {
      {"digits and backspace pass",
       digitsOnly,
       {{Qt::Key_1, '1'}, {Qt::Key_A, 'a'}, {Qt::Key_2, '2'}, {Qt::Key_Backspace, 0}, {Qt::Key_3, '3'},
        {Qt::Key_Plus, '+'}, {Qt::Key_Minus, '-'}, {Qt::Key_Return, 0}, {Qt::Key_Space, ' '}},
       "13"},
      {"a replaced code types that character", upper, {{Qt::Key_A, 'a'}, {Qt::Key_B, 'b'}, {Qt::Key_1, '1'}}, "AB1"},
      {"keys without a character are no typed keys",
       digitsOnly,
       {{Qt::Key_1, '1'}, {Qt::Key_2, '2'}, {Qt::Key_Left, 0}, {Qt::Key_9, '9'}},
       "192"},
      {"no filter", nullptr, {{Qt::Key_A, 'a'}, {Qt::Key_Minus, '-'}}, "a-"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Form form;
    TextBox box(&form);
    box.KeyPress = c.filter;
    form.Show();
    // In the third case Left carries no character, so it still moves the cursor between the 1 and
    // the 2, and the 9 is inserted there, which gives "192".
    for (auto [key, ch] : c.keys) QTest::keyClick(box.widget(), key, Qt::NoModifier);
    EXPECT_EQ(box.Text(), c.expected);
  }
}

// A timer ticks only with a positive interval and while enabled. Once it is disabled the count
// must freeze, and Tag is left untouched throughout.
TEST(ControlsTest, TimerTicksOnlyWhenOnWithAnInterval) {
  struct Case {
    int interval;
    bool enabled;
    bool ticks;
  };
  for (const Case& c : {Case{15, true, true}, Case{0, true, false}, Case{15, false, false}}) {
    SCOPED_TRACE(testing::Message() << c.interval << " " << c.enabled);
    Timer t;
    t.Tag = "20";
    int n = 0;
    t.Tick = [&] { ++n; };
    t.SetInterval(c.interval);
    t.SetEnabled(c.enabled);
    // qWait runs the event loop, so a 15 ms interval gets several chances to tick in 80 ms.
    QTest::qWait(80);
    EXPECT_EQ(n > 0, c.ticks);
    t.SetEnabled(false);
    int stopped = n;
    QTest::qWait(40);
    EXPECT_EQ(n, stopped);
    EXPECT_EQ(t.Tag, "20");
  }
}

// close() on the widget takes the same path as a close from the system. A SysCommandClose handler
// takes the place of unloading altogether, and without one Unload runs and a nonzero cancel keeps
// the window loaded and shown.
TEST(FormTest, SystemCloseAndUnload) {
  struct Case {
    bool sysHandler;
    int cancel;
    bool sysRan, unloadRan, stays;
  };
  const std::vector<Case> cases = {
      {true, 0, true, false, true},   // the system command goes to its handler, the window stays
      {false, 0, false, true, false},  // without one the window unloads
      {false, 1, false, true, true},   // an unload handler can keep it
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.sysHandler << c.cancel);
    Form form;
    bool sysRan = false, unloadRan = false;
    if (c.sysHandler) form.SysCommandClose = [&] { sysRan = true; };
    form.Unload = [&](int& cancel) {
      unloadRan = true;
      cancel = c.cancel;
    };
    form.Show();
    form.widget()->close();
    EXPECT_EQ(sysRan, c.sysRan);
    EXPECT_EQ(unloadRan, c.unloadRan);
    EXPECT_EQ(form.Loaded(), c.stays);
    EXPECT_EQ(form.Visible(), c.stays);
  }
}

// ShowModal blocks but keeps running events, so the timer ticks inside it. The count is exactly 3
// afterwards, so the unload on the third tick makes ShowModal return before another tick is
// handled.
TEST(FormTest, ModalShowReturnsOnUnloadWhileEventsRun) {
  Form owner, box;
  owner.Show();
  int ticks = 0;
  Timer t;
  t.SetInterval(10);
  t.Tick = [&] {
    if (++ticks == 3) Unload(box);
  };
  t.SetEnabled(true);
  box.ShowModal(&owner);
  EXPECT_EQ(ticks, 3);
  EXPECT_FALSE(box.Loaded());
  EXPECT_FALSE(box.Visible());
}

// No border gives a frameless window, topmost gives the stays-on-top hint, and leaving the taskbar
// makes the window type Tool.
TEST(FormTest, WindowFlags) {
  Form form;
  form.SetBorderStyle(BorderStyle::None);
  form.SetTopmost(true);
  form.SetShowInTaskbar(false);
  Qt::WindowFlags f = form.widget()->windowFlags();
  EXPECT_TRUE(f & Qt::FramelessWindowHint);
  EXPECT_TRUE(f & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(f & Qt::WindowType_Mask, Qt::Tool);
  EXPECT_TRUE(form.Topmost());
  form.SetTopmost(false);
  EXPECT_FALSE(form.Topmost());
}

// Fixed styles pin the minimum and maximum size to the current size, yet every size call from the
// program still applies.
TEST(FormTest, FixedBorderKeepsTheUserFromSizingButNotTheProgram) {
  struct Case {
    BorderStyle border;
    bool locked;
  };
  for (const Case& c : {Case{BorderStyle::FixedDialog, true}, Case{BorderStyle::FixedSingle, true},
                        Case{BorderStyle::Sizable, false}, Case{BorderStyle::None, false}}) {
    SCOPED_TRACE(int(c.border));
    Form form;
    form.SetBorderStyle(BorderStyle::FixedDialog);
    // Starting each case from FixedDialog shows that moving to Sizable or None removes the pin
    // again.
    form.SetBorderStyle(c.border);  // a lock from an earlier style goes with it
    form.SetSize(200, 100);
    form.Move(5, 6, 300, 120);
    form.SetOuterSize(310, 130);
    QWidget* w = form.widget();
    // SetOuterSize was the last call, so 310x130 wins over the earlier SetSize and Move.
    EXPECT_EQ(w->size(), QSize(310, 130));
    EXPECT_EQ(w->minimumSize() == w->maximumSize(), c.locked);
    // The pin follows the latest size set by the program, not the first one.
    if (c.locked) EXPECT_EQ(w->maximumSize(), QSize(310, 130));
  }
}

// Each state change, minimizing included, must raise Resize exactly once.
TEST(FormTest, WindowStateChangeRaisesResizeOnce) {
  Form form;
  form.SetSize(300, 200);
  form.Show();
  int resizes = 0;
  form.Resize = [&] { ++resizes; };
  for (WindowState s : {WindowState::Minimized, WindowState::Normal, WindowState::Maximized}) {
    SCOPED_TRACE(int(s));
    resizes = 0;
    form.SetWindowState(s);
    EXPECT_EQ(form.GetWindowState(), s);
    EXPECT_EQ(resizes, 1);
  }
}

// The window starts at (100,100) at 300x200 and the mouse is dragged by (30,20). Moving shifts the
// origin to (130,120). A left edge moves x by 30 and shrinks the width to 270, a top edge moves y
// by 20 and shrinks the height to 180, and right and bottom edges grow the size to 330x220.
TEST(FormTest, MoveAndSizeFollowTheMouseWithoutASystemLoop) {
  struct Case {
    const char* name;
    int edges;  // 0 = move
    QRect expected;
  };
  const std::vector<Case> cases = {
      {"move", 0, QRect(130, 120, 300, 200)},
      {"right and bottom", EdgeRight | EdgeBottom, QRect(100, 100, 330, 220)},
      {"left", EdgeLeft, QRect(130, 100, 270, 200)},
      {"top-left", EdgeLeft | EdgeTop, QRect(130, 120, 270, 180)},
      {"up", EdgeTop, QRect(100, 120, 300, 180)},
  };
  // A busy program handles the press after the pointer has gone on: the loop still measures from the press.
  for (bool pointerAhead : {false, true})
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SCOPED_TRACE(pointerAhead ? "pointer already ahead of the press" : "pointer at the press");
    Form form;
    form.SetBorderStyle(BorderStyle::None);
    form.Move(100, 100, 300, 200);
    form.MouseDown = [&](int button, int, int, int) {
      if (button != vbLeftButton) return;
      if (c.edges) form.StartSystemResize(c.edges);
      else form.StartSystemMove();
    };
    form.Show();
    QWidget* w = form.widget();
    QPoint start(10, 10);
    // With the pointer placed 15,10 beyond the press, the expected geometry still matches, because
    // the offset is measured from the press point and not from where the cursor already is.
    QCursor::setPos(w->mapToGlobal(start) + (pointerAhead ? QPoint(15, 10) : QPoint()));
    SendMouse(w, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    // FollowingMouse false means the press went to a native move loop, so nothing here can be
    // measured.
    if (!form.FollowingMouse()) GTEST_SKIP() << "the platform ran its own move loop";
    // Positions are global: the window moving under the mouse does not feed back.
    QPoint g = w->mapToGlobal(start) + QPoint(30, 20);
    QMouseEvent move(QEvent::MouseMove, QPointF(w->mapFromGlobal(g)), QPointF(g), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(w, &move);
    EXPECT_EQ(w->geometry(), c.expected);
    // The release ends the follow, so the later move at 399 must leave the geometry as it was.
    SendMouse(w, QEvent::MouseButtonRelease, w->mapFromGlobal(g), Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(form.FollowingMouse());
    SendMouse(w, QEvent::MouseMove, QPoint(50, 50), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(w->geometry(), c.expected);
  }
}

// The canvas is cleared to the key colour except for a box from 10,10 to 49,39. The mask keeps
// (20,20) inside the box and drops (70,60), which still holds the key colour.
TEST(FormTest, ColourKeyMakesThoseWindowPixelsSeeThrough) {
  Form form;
  form.SetBorderStyle(BorderStyle::None);
  form.Move(0, 0, 100, 80);
  form.SetAutoRedraw(true);
  form.Show();
  const Colour key = RGB(255, 0, 255);
  form.Canvas().Clear(key);
  form.Canvas().FillBox(10, 10, 49, 39, RGB(1, 2, 3));
  form.SetColorKey(key);
  // The wait gives the mask time to be rebuilt from the canvas.
  QTest::qWait(20);
  QRegion m = form.widget()->mask();
  EXPECT_TRUE(m.contains(QPoint(20, 20)));
  EXPECT_FALSE(m.contains(QPoint(70, 60)));
  form.ClearColorKey();
  QTest::qWait(20);
  // Clearing the key leaves no mask, so the whole window shows again.
  EXPECT_TRUE(form.widget()->mask().isEmpty());
}

// Four bytes per pixel for 20x10 pixels. The image box takes the picture's size, reports button 1
// with coordinates local to itself, then Click, and the form under it gets no press.
TEST(ControlsTest, ImageBoxShowsItsPictureAndTakesTheMouse) {
  Form form;
  ImageBox img(&form);
  std::vector<uint8_t> px(20 * 10 * 4, 0);
  for (size_t i = 0; i < px.size(); i += 4) px[i + 2] = 200;  // red
  Picture pic = Picture::FromPixels(px, 20, 10, false);
  img.SetPicture(pic);
  img.Move(5, 6);
  EXPECT_EQ(img.Width(), 20);
  EXPECT_EQ(img.Height(), 10);
  std::vector<std::string> events;
  img.MouseDown = [&](int b, int, int x, int y) { events.push_back("down " + std::to_string(b) + " " + std::to_string(x) + "," + std::to_string(y)); };
  img.Click = [&] { events.push_back("click"); };
  int formDowns = 0;
  form.MouseDown = [&](int, int, int, int) { ++formDowns; };
  form.Show();
  QTest::mouseClick(img.widget(), Qt::LeftButton, Qt::NoModifier, QPoint(3, 4));
  EXPECT_EQ(events, (std::vector<std::string>{"down 1 3,4", "click"}));
  EXPECT_EQ(formDowns, 0) << "the press belongs to the image, not to the window under it";
  QImage shown = img.widget()->grab().toImage();
  EXPECT_EQ(QColor(shown.pixel(2, 2)).red(), 200);
}

// Without AutoRedraw, Paint runs once on show and once more when the box grows, but not when it
// shrinks, so the count goes 1, 2, 2. With AutoRedraw, Paint is never raised.
TEST(ControlsTest, PictureBoxPaintAndResize) {
  struct Case {
    bool autoRedraw;
    int paintsAfterShow, paintsAfterGrow, paintsAfterShrink;
  };
  for (const Case& c : {Case{false, 1, 2, 2}, Case{true, 0, 0, 0}}) {
    SCOPED_TRACE(c.autoRedraw);
    Form form;
    form.Move(0, 0, 300, 300);
    PictureBox pic(&form);
    pic.SetAutoRedraw(c.autoRedraw);
    int paints = 0, resizes = 0;
    pic.Paint = [&] { ++paints; };
    pic.Resize = [&] { ++resizes; };
    pic.Move(0, 0, 50, 40);
    form.Show();
    QTest::qWait(30);
    EXPECT_EQ(paints, c.paintsAfterShow);
    pic.SetSize(80, 60);
    QTest::qWait(30);
    // The canvas takes the new size, 80x60.
    EXPECT_EQ(pic.Canvas().Width(), 80);
    EXPECT_EQ(pic.Canvas().Height(), 60);
    EXPECT_EQ(paints, c.paintsAfterGrow);
    pic.SetSize(70, 50);
    QTest::qWait(30);
    EXPECT_EQ(paints, c.paintsAfterShrink);
    EXPECT_GE(resizes, 2);
    // What the surface holds is what shows.
    pic.Canvas().FillBox(0, 0, 69, 49, RGB(0, 150, 0));
    // grab() reads back what is drawn on screen, so the pixel at (5,5) shows the green just filled
    // into the canvas.
    QImage shown = pic.widget()->grab().toImage();
    EXPECT_EQ(QColor(shown.pixel(5, 5)), QColor(0, 150, 0));
  }
}

// Moving it to y = -200 keeps it out of view as well as hidden. Resize is counted synchronously,
// one for each real change of size.
TEST(ControlsTest, HiddenPictureBoxTakesItsSizeAtOnce) {
  // A hidden surface is drawn into and read back while hidden: its image follows every size given.
  for (bool formShown : {false, true}) {
    SCOPED_TRACE(formShown);
    Form form;
    form.Move(0, 0, 300, 300);
    if (formShown) form.Show();
    PictureBox pic(&form);
    pic.SetVisible(false);
    int resizes = 0;
    pic.Resize = [&] { ++resizes; };
    pic.Move(0, -200, 120, 90);
    EXPECT_EQ(pic.Canvas().Width(), 120);
    EXPECT_EQ(pic.Canvas().Height(), 90);
    EXPECT_EQ(resizes, 1);
    pic.SetSize(60, 30);
    EXPECT_EQ(pic.Canvas().Width(), 60);
    EXPECT_EQ(resizes, 2);
    // Only the position changes here, so the count stays at 2.
    pic.Move(5, 5, 60, 30);  // the same size: no resize
    EXPECT_EQ(resizes, 2);
    form.Show();
    QTest::qWait(20);
    EXPECT_EQ(resizes, 2) << "showing the form sends no resize held back";
  }
}

// With AutoSize, the label's size tracks the QLabel's sizeHint after each caption change,
// including a longer caption. Being mouse transparent, childAt finds nothing at the label, so the
// move reaches the picture box under it.
TEST(ControlsTest, LabelSizedToItsCaptionLetsTheMouseThrough) {
  Form form;
  form.Move(0, 0, 300, 200);
  PictureBox pic(&form);
  pic.Move(0, 0, 300, 200);
  Label lab(&pic);
  lab.SetAutoSize(true);
  lab.SetMouseTransparent(true);
  lab.Move(10, 10);
  form.Show();
  int moves = 0;
  pic.MouseMove = [&](int, int, int, int) { ++moves; };
  for (const std::string text : {"3 张", "12 张"}) {
    lab.SetCaption(text);
    const QSize hint = static_cast<QLabel*>(lab.widget())->sizeHint();
    EXPECT_EQ(lab.Width(), hint.width()) << text;
    EXPECT_EQ(lab.Height(), hint.height()) << text;
  }
  const QPoint inside(lab.Left() + 2, lab.Top() + 2);
  EXPECT_EQ(pic.widget()->childAt(inside), nullptr);
  QTest::mouseMove(pic.widget(), inside);
  EXPECT_GE(moves, 1);
}

// "&Y" and "&N" make Y and N access keys. Alt+N clicks b, then PerformClick clicks a, then the
// mouse clicks b, which gives b, a, b.
TEST(ControlsTest, ButtonAccessKeyAndClick) {
  Form form;
  CommandButton a(&form), b(&form);
  a.SetCaption("确定(&Y)");
  b.SetCaption("取消(&N)");
  b.Move(0, 40);
  std::vector<char> clicks;
  a.Click = [&] { clicks.push_back('a'); };
  b.Click = [&] { clicks.push_back('b'); };
  form.Show();
  // Access keys act in the active window.
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.widget()));
  QTest::keyClick(form.widget(), Qt::Key_N, Qt::AltModifier);
  // The wait lets the click started by the access key arrive before the next clicks, which keeps
  // the order.
  QTest::qWait(250);
  a.PerformClick();
  QTest::mouseClick(b.widget(), Qt::LeftButton);
  EXPECT_EQ(clicks, (std::vector<char>{'b', 'a', 'b'}));
}

// Setting 1 twice and then 0 raises only 2 clicks, so setting the value it already has raises
// none.
TEST(ControlsTest, CheckBoxClickFollowsTheValue) {
  Form form;
  CheckBox c(&form);
  int clicks = 0;
  c.Click = [&] { ++clicks; };
  c.SetValue(1);
  c.SetValue(1);
  EXPECT_EQ(c.Value(), 1);
  c.SetValue(0);
  EXPECT_EQ(c.Value(), 0);
  EXPECT_EQ(clicks, 2);
}

// The test expects 15 twips per pixel: 1024 × 15 = 15360 and 768 × 15 = 11520. OverrideSize(0, 0)
// returns to the real screen.
TEST(PlatformTest, ScreenInPixelsAndTwips) {
  Screen::OverrideSize(1024, 768);
  EXPECT_EQ(Screen::WidthPixels(), 1024);
  EXPECT_EQ(Screen::Width(), 15360);
  EXPECT_EQ(Screen::Height(), 11520);
  Screen::OverrideSize(0, 0);
  EXPECT_EQ(Screen::Width(), Screen::WidthPixels() * Screen::TwipsPerPixelX());
  EXPECT_GT(Screen::WidthPixels(), 0);
}

// Five settings in a row must not stack override cursors, since a single Default has to remove the
// override entirely.
TEST(PlatformTest, ScreenPointerDoesNotStack) {
  for (int i = 0; i < 5; ++i) SetScreenMousePointer(MousePointer::SizeWE);
  ASSERT_NE(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::SizeHorCursor);
  SetScreenMousePointer(MousePointer::SizeNWSE);
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::SizeFDiagCursor);
  SetScreenMousePointer(MousePointer::Default);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(ScreenMousePointer(), MousePointer::Default);
}

// The handler stands in for the real menu and returns the chosen index. Count is 4, so separators
// and hidden items are counted. Only item 0 is enabled, visible and a real item, so only it raises
// ItemClick, and -1 and 9 are ignored.
TEST(PlatformTest, PopupMenuChoice) {
  struct Case {
    int choose;
    int clicked;  // -1: no ItemClick
  };
  // Items: 0 enabled, 1 separator, 2 disabled, 3 hidden.
  for (const Case& c : {Case{0, 0}, Case{1, -1}, Case{2, -1}, Case{3, -1}, Case{-1, -1}, Case{9, -1}}) {
    SCOPED_TRACE(c.choose);
    PopupMenu menu;
    menu.AddItem("查看资料");
    menu.AddItem("-");
    menu.SetItemEnabled(menu.AddItem("踢出"), false);
    menu.SetItemVisible(menu.AddItem("隐藏"), false);
    int clicked = -1;
    menu.ItemClick = [&](int i) { clicked = i; };
    // The previous handler is kept and put back, so later tests get the real menu again.
    auto old = SetPopupMenuHandler([&](const PopupMenu& m) {
      EXPECT_EQ(m.Count(), 4);
      return c.choose;
    });
    menu.Popup();
    SetPopupMenuHandler(old);
    EXPECT_EQ(clicked, c.clicked);
  }
}

// A single "&" in the caption must show as itself, so the menu item holds it doubled.
TEST(PlatformTest, PopupMenuShowsAnAmpersandInACaption) {
  PopupMenu menu;
  menu.AddItem("Tom&Jerry   身份：普通用户");
  QString shown;
  int clicked = -1;
  menu.ItemClick = [&](int i) { clicked = i; };
  // The real menu is up while the timer runs: read what it shows, then choose the item.
  QTimer::singleShot(50, [&] {
    auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->actions().size(), 1);
    QAction* a = popup->actions().front();
    shown = a->text();
    popup->setActiveAction(a);
    // Return triggers the active action, which gives ItemClick with index 0.
    QTest::keyClick(popup, Qt::Key_Return);
  });
  menu.Popup();
  EXPECT_EQ(shown.toStdString(), "Tom&&Jerry   身份：普通用户");  // Qt's spelling of a literal "&"
  EXPECT_EQ(clicked, 0);
}

TEST(PlatformTest, SystemBoxesAndBrowserAreAnswerable) {
  Form owner;
  {
    // While the recorder lives, boxes are recorded instead of shown. The owner is null when none
    // is given, and no message box may be left visible.
    SystemBoxRecorder rec;
    ShowSystemBox(BoxIcon::Error, "1号错误，无法正常启动游戏！", "游戏提示");
    ShowSystemBox(BoxIcon::Warning, "<b>x</b>", "t", &owner);
    ASSERT_EQ(rec.calls.size(), 2u);
    EXPECT_EQ(rec.calls[0].icon, BoxIcon::Error);
    EXPECT_EQ(rec.calls[0].text, "1号错误，无法正常启动游戏！");
    EXPECT_EQ(rec.calls[0].title, "游戏提示");
    EXPECT_EQ(rec.calls[0].owner, nullptr);
    EXPECT_EQ(rec.calls[1].icon, BoxIcon::Warning);
    EXPECT_EQ(rec.calls[1].owner, &owner);
    for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_FALSE(w->isVisible() && w->inherits("QMessageBox"));
  }
  // A real box (no recorder) is modal and ends with its OK button, which reads as a Chinese system's.
  QStringList buttons;
  // The timer fires inside the modal box's event loop. It records each button's text and clicks it
  // to end the box, so one button means exactly one entry.
  QTimer::singleShot(20, qApp, [&buttons] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->inherits("QMessageBox") && w->isVisible())
        for (auto* b : w->findChildren<QPushButton*>()) {
          buttons << b->text();
          b->click();
        }
  });
  ShowSystemBox(BoxIcon::Information, "plain <b>text</b>", "t");
  EXPECT_EQ(buttons, QStringList{QString::fromUtf8("确定")});

  std::vector<std::string> opened;
  // OpenUrl hands the address to the installed handler and returns that handler's answer. The old
  // handler is put back afterwards.
  auto old = SetOpenUrlHandler([&](const std::string& u) {
    opened.push_back(u);
    return true;
  });
  EXPECT_TRUE(OpenUrl("http://www.kova-games.example/help/Quorin/KOVA.htm"));
  SetOpenUrlHandler(old);
  EXPECT_EQ(opened, (std::vector<std::string>{"http://www.kova-games.example/help/Quorin/KOVA.htm"}));
}

}  // namespace
