// The real client on a real X display of its own, driven by xdotool against the simulated room,
// without a window manager and under openbox: the frame's drags and buttons, the splitters, the
// guarded close by the close button and Alt+F4, and both settings dialogs; every check reads the
// screen back in the window's pixels.
#include <gtest/gtest.h>

#include "../e2e/e2e_support.h"
#include "xsession.h"

namespace xreal {
namespace {

using Rgb = QRgb;

QString Scenario(const char* name) {
  return QStringLiteral(KOVA_TEST_SOURCE_DIR "/../../tools/roomsim/scenarios/") + name;
}

// A pixel of the window at (x, y) of its inner area.
Rgb Px(const QImage& screen, const Geometry& g, int x, int y) {
  return screen.valid(g.x + x, g.y + y) ? screen.pixel(g.x + x, g.y + y) & 0xFFFFFF : 0;
}

// The user list's header colour.
const Rgb kHeader = qRgb(0, 138, 140) & 0xFFFFFF;

// The vertical splitter's skin in columns left .. left + 11 of row y.
bool SplitterAt(const QImage& screen, const Geometry& g, int left, int y) {
  static const QImage bk(QString(KOVA_STAGE_APP) + "/res/VSpliterBk.bmp");
  for (int c = 0; c < 12; ++c)
    if (bk.isNull() || Px(screen, g, left + c, y) != (bk.pixel(c, (y - 35) % 3) & 0xFFFFFF)) return false;
  return true;
}

// The three caption buttons in their normal looks (minimise, maximise, close), 100, 74 and 48 px left
// of the window's right edge.
bool CaptionButtonsShown(const QImage& screen, const Geometry& g) {
  static const QImage sys(QString(KOVA_STAGE_APP) + "/Res/SysMenu.bmp");
  const int fromRight[3] = {100, 74, 48}, cell[3] = {0, 1, 3};
  for (int i = 0; i < 3; ++i)
    for (int d : {2, 10, 18})
      if (sys.isNull() || Px(screen, g, g.w - fromRight[i] + d, 7 + d) != (sys.pixel(21 * cell[i] + d, d) & 0xFFFFFF))
        return false;
  return true;
}

class RealX : public ::testing::TestWithParam<bool> {
 protected:
  QString Tag() const { return GetParam() ? "openbox" : "nowm"; }
  QString Shot(const char* name) const { return Tag() + "-" + name; }
};

// Starts the room and the client and waits for the main window: 1024 x 736 at the top-left corner
// (or the given screen less 32 rows, its user list from headerX).
struct ClientRun {
  XSession x;
  e2e::Sim sim;
  Geometry g;
  QString id;
  bool Start(bool wm, const char* scenario, const QString& screen = "1024x768x24", int w = 1024, int h = 736,
             int headerX = 860) {
    if (!x.Start(wm, screen)) return false;
    // The room waits as long as the slowest machine needs for all the steps.
    if (!sim.StartFile(Scenario(scenario), {"--user", QString::fromUtf8("玩家一"), "--set", "hold=300000"}))
      return false;
    if (!x.StartClient(sim.port, QString::fromUtf8("玩家一"))) return false;
    auto win = x.Window(w, h);
    if (!win) return false;
    id = win->first;
    g = win->second;
    // The room's messages in, the table drawn: the user list's header is on the screen.
    XSession::Until([&] { return Px(x.Screen(), g, headerX, 75) == kHeader; });
    return true;
  }
  Geometry Now() { return g = x.Geo(id); }
  // The inner area once `done` holds for it (or the time is up).
  Geometry When(const std::function<bool(const Geometry&)>& done) {
    XSession::Until([&] { return done(Now()); });
    return g;
  }
  // The client ends by itself with status 0 and the room saw nothing but the login and the close.
  void ExpectCleanExit() {
    EXPECT_TRUE(x.Client().waitForFinished(15000)) << "the client did not end";
    EXPECT_EQ(x.Client().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(x.Client().exitCode(), 0);
    EXPECT_EQ(sim.Finish(20000), 0) << sim.Output();
    EXPECT_EQ(x.Boxes(), "");
  }
};

// The escape question's box: the one window of the program besides the main window.
std::optional<std::pair<QString, Geometry>> QuestionBox(const ClientRun& r) {
  auto b = r.x.Window(0, 0, 40000, r.id);
  if (b) b->second = r.x.Settled(b->first);  // placed by a manager
  return b;
}

// Presses "强退": the first of the box's two buttons, 89 x 23, 30 px above its bottom.
void ForceQuit(const XSession& x, const Geometry& box) {
  const int bx = (box.w - 2 * 89 - 6) / 2;
  x.Click(box.x + bx + 44, box.y + box.h - 30 + 11);
}

TEST_P(RealX, FrameDragsButtonsAndSplitters) {
  ClientRun r;
  ASSERT_TRUE(r.Start(GetParam(), "game-player.txt")) << r.sim.Output();
  XSession& x = r.x;
  ASSERT_EQ(r.g.x, 0);
  ASSERT_EQ(r.g.y, 0);
  x.Screen(Shot("01-start"));

  // The bottom edge dragged far up: 570 after the release.
  x.Drag(500, 734, 500, 300);
  EXPECT_EQ(r.When([](const Geometry& g) { return g.h == 570; }).h, 570);
  EXPECT_EQ(r.g.w, 1024);
  x.Screen(Shot("02-bottom-edge-at-minimum"));
  x.Drag(500, 567, 500, 733);
  EXPECT_EQ(r.When([](const Geometry& g) { return g.h == 736; }).h, 736);

  // The right edge dragged by -100.
  x.Drag(1021, 300, 921, 300);
  EXPECT_EQ(r.When([](const Geometry& g) { return g.w == 924; }).w, 924);
  x.Screen(Shot("03-right-edge-minus-100"));
  x.Drag(921, 300, 1021, 300);
  EXPECT_EQ(r.When([](const Geometry& g) { return g.w == 1024; }).w, 1024);

  // The caption dragged by (50, 20) moves the window by as much (its bottom stays on the screen, where
  // a manager would hold it back at the edge).
  x.Drag(400, 20, 450, 40);
  EXPECT_EQ(r.When([](const Geometry& g) { return g.x == 50 && g.y == 20; }).x, 50);
  EXPECT_EQ(r.g.y, 20);
  EXPECT_EQ(r.g.w, 1024);
  x.Screen(Shot("04-caption-moved"));
  x.Drag(450, 40, 400, 20);
  EXPECT_EQ(r.When([](const Geometry& g) { return g.x == 0 && g.y == 0; }).x, 0);
  EXPECT_EQ(r.g.y, 0);

  // Maximise and restore by the middle caption button.
  x.Click(950 + 10, 17);
  EXPECT_EQ(r.When([](const Geometry& g) { return g.h == 768; }).w, 1024);
  EXPECT_EQ(r.g.h, 768);
  QImage shot = x.ScreenWhen([&](const QImage& s) { return Px(s, r.g, 860, 75) == kHeader; }, Shot("05-maximised"));
  x.Click(950 + 10, 17);
  EXPECT_EQ(r.When([](const Geometry& g) { return g.h == 736; }).h, 736);
  EXPECT_EQ(r.g.w, 1024);

  ASSERT_FALSE(QImage(QString(KOVA_STAGE_APP) + "/res/VSpliterBk.bmp").isNull());
  auto splitterAt = [&](const QImage& s, int left, int y) { return SplitterAt(s, r.g, left, y); };

  // Fold and unfold by the splitter's middle band.
  x.Click(849, 35 + 348);
  shot = x.ScreenWhen([&](const QImage& s) { return splitterAt(s, 1010, 100); }, Shot("06-folded"));
  EXPECT_TRUE(splitterAt(shot, 1010, 100));
  EXPECT_NE(Px(shot, r.g, 1016, 75), kHeader);
  x.Click(1016, 35 + 348);
  shot = x.ScreenWhen([&](const QImage& s) { return splitterAt(s, 843, 100) && Px(s, r.g, 860, 75) == kHeader; },
                      Shot("07-unfolded"));
  EXPECT_TRUE(splitterAt(shot, 843, 100));
  EXPECT_EQ(Px(shot, r.g, 860, 75), kHeader);

  // The vertical splitter dragged by -100: the band mid-drag, then the splitter's skin from 743 and the
  // list's header from 757. A right click during the drag changes nothing: the left release drops it.
  const QImage before = shot;
  x.Drag(849, 100, 749, 100, [&] {
    const QImage mid = x.ScreenWhen(
        [&](const QImage& s) {
          for (int col = 743; col <= 752; ++col)
            if (Px(s, r.g, col, 300) != (Px(before, r.g, col, 300) ^ 0xFFFFFF)) return false;
          return true;
        },
        Shot("08-band-mid-drag"));
    for (int col = 743; col <= 752; ++col)
      EXPECT_EQ(Px(mid, r.g, col, 300), Px(before, r.g, col, 300) ^ 0xFFFFFF) << col;
    EXPECT_EQ(Px(mid, r.g, 753, 300), Px(before, r.g, 753, 300));
    x.Run("xdotool", {"click", "3"});
  });
  shot = x.ScreenWhen(
      [&](const QImage& s) {
        return splitterAt(s, 743, 100) && splitterAt(s, 743, 500) && Px(s, r.g, 757 + 3, 75) == kHeader;
      },
      Shot("09-vertical-splitter-minus-100"));
  EXPECT_TRUE(splitterAt(shot, 743, 100));
  EXPECT_TRUE(splitterAt(shot, 743, 500));
  EXPECT_EQ(Px(shot, r.g, 757 + 3, 75), kHeader);
  EXPECT_NE(Px(shot, r.g, 756, 75), kHeader);

  // The upper splitter dropped at 150 lands at 200: the advert pane's outline from row 205.
  const Rgb outline = qRgb(0, 0, 150) & 0xFFFFFF;
  x.Drag(850, 258, 850, 152);
  shot = x.ScreenWhen([&](const QImage& s) { return Px(s, r.g, 870, 205) == outline; },
                      Shot("10-upper-splitter-at-150"));
  EXPECT_EQ(Px(shot, r.g, 870, 205), outline);
  EXPECT_NE(Px(shot, r.g, 870, 204), outline);
  // The lower one dropped at 300 lands at 382: the pane 182 high above it, from 200.
  x.Drag(850, 389, 850, 302);
  shot = x.ScreenWhen([&](const QImage& s) { return Px(s, r.g, 870, 200) == outline; },
                      Shot("11-lower-splitter-at-300"));
  EXPECT_EQ(Px(shot, r.g, 870, 200), outline);
  EXPECT_NE(Px(shot, r.g, 870, 199), outline);
  // The lower splitter in the window's colour from 382 to 386.
  for (int row = 382; row <= 386; ++row) EXPECT_EQ(Px(shot, r.g, 870, row), qRgb(250, 250, 250) & 0xFFFFFF) << row;

  // The close button in a game asks; "强退" ends the program, and the room hears only the close.
  x.Click(976 + 10, 17);
  auto box = QuestionBox(r);
  ASSERT_TRUE(box) << "no escape question";
  x.Screen(Shot("12-escape-question"));
  ForceQuit(x, box->second);
  r.ExpectCleanExit();
}

// The left edge dragged right by 150, then by 300: the second drag stops where the window is 800 wide,
// its right edge staying at the screen's; each size brings the splitter back inside, so the right
// column and the caption's buttons show, and the close button is there to ask.
TEST_P(RealX, LeftEdgeDragsStopAtTheMinimumAndKeepTheColumnAndButtons) {
  ClientRun r;
  ASSERT_TRUE(r.Start(GetParam(), "game-player.txt")) << r.sim.Output();
  XSession& x = r.x;
  ASSERT_EQ(r.g.x, 0);
  ASSERT_EQ(r.g.w, 1024);
  struct Step {
    int from, to;
    Geometry want;
    int splitX;  // the splitter's place in the window: 100 px left of its right edge
    const char* shot;
  } steps[] = {
      {2, 152, {150, 0, 874, 736}, 774, "15-left-edge-plus-150"},
      {152, 452, {224, 0, 800, 736}, 700, "16-left-edge-plus-300-at-minimum"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.shot);
    x.Drag(s.from, 300, s.to, 300);
    const Geometry& w = s.want;
    const Geometry g = r.When([&](const Geometry& at) { return at.x == w.x && at.w == w.w; });
    EXPECT_EQ(g.x, w.x);
    EXPECT_EQ(g.y, w.y);
    EXPECT_EQ(g.w, w.w);
    EXPECT_EQ(g.h, w.h);
    // The splitter, the list's header right of it and the buttons, once the window has drawn them.
    const QImage shot = x.ScreenWhen(
        [&](const QImage& i) {
          return SplitterAt(i, r.g, s.splitX, 100) && Px(i, r.g, s.splitX + 14 + 3, 75) == kHeader &&
                 CaptionButtonsShown(i, r.g);
        },
        Shot(s.shot));
    EXPECT_TRUE(SplitterAt(shot, r.g, s.splitX, 100));
    EXPECT_EQ(Px(shot, r.g, s.splitX + 14 + 3, 75), kHeader);
    EXPECT_TRUE(CaptionButtonsShown(shot, r.g));
  }

  // The close button at the narrowed window's right edge asks; "强退" ends the program.
  x.Click(r.g.x + r.g.w - 48 + 10, 17);
  auto box = QuestionBox(r);
  ASSERT_TRUE(box) << "no escape question";
  ForceQuit(x, box->second);
  r.ExpectCleanExit();
}

// On a 1280 x 800 screen the window sized to 1024 by the X server, folded by a click on the splitter's
// middle and widened to 1280 again: the splitter stays at the right edge and nothing of the user list
// shows right of the table; unfolded, the column is back at its first place.
TEST_P(RealX, AFoldedColumnStaysFoldedInAWiderWindow) {
  ClientRun r;
  ASSERT_TRUE(r.Start(GetParam(), "game-player.txt", "1280x800x24", 1280, 768, 1048 + 14 + 3)) << r.sim.Output();
  XSession& x = r.x;
  ASSERT_FALSE(QImage(QString(KOVA_STAGE_APP) + "/res/VSpliterBk.bmp").isNull());
  auto splitterAt = [&](const QImage& s, int left) { return SplitterAt(s, r.g, left, 100); };
  auto listShown = [&](const QImage& s) {
    for (int col = 0; col < r.g.w; ++col)
      if (Px(s, r.g, col, 75) == kHeader) return true;
    return false;
  };
  auto sizeTo = [&](int w) {
    x.Run("xdotool", {"windowsize", r.id, QString::number(w), "768"});
    return r.When([&](const Geometry& g) { return g.w == w; }).w;
  };
  const int mid = 35 + (768 - 40) / 2;

  ASSERT_EQ(sizeTo(1024), 1024);
  QImage shot = x.ScreenWhen([&](const QImage& s) { return splitterAt(s, 924) && Px(s, r.g, 938 + 3, 75) == kHeader; },
                             Shot("17-sized-to-1024"));
  ASSERT_TRUE(splitterAt(shot, 924));
  x.Click(r.g.x + 924 + 6, r.g.y + mid);
  shot = x.ScreenWhen([&](const QImage& s) { return splitterAt(s, 1010) && !listShown(s); }, Shot("18-folded-at-1024"));
  EXPECT_TRUE(splitterAt(shot, 1010));
  EXPECT_FALSE(listShown(shot));

  ASSERT_EQ(sizeTo(1280), 1280);
  shot = x.ScreenWhen([&](const QImage& s) { return splitterAt(s, 1266) && !listShown(s); },
                      Shot("19-folded-widened-to-1280"));
  EXPECT_TRUE(splitterAt(shot, 1266));
  EXPECT_FALSE(listShown(shot));
  EXPECT_TRUE(CaptionButtonsShown(shot, r.g));

  x.Click(r.g.x + 1266 + 6, r.g.y + mid);
  shot = x.ScreenWhen([&](const QImage& s) { return splitterAt(s, 1048) && Px(s, r.g, 1062 + 3, 75) == kHeader; },
                      Shot("20-unfolded-at-1280"));
  EXPECT_TRUE(splitterAt(shot, 1048));
  EXPECT_EQ(Px(shot, r.g, 1062 + 3, 75), kHeader);

  x.Click(r.g.x + r.g.w - 48 + 10, r.g.y + 17);
  auto box = QuestionBox(r);
  ASSERT_TRUE(box) << "no escape question";
  ForceQuit(x, box->second);
  r.ExpectCleanExit();
}

TEST_P(RealX, AltF4AsksAPlayerAndNotASpectator) {
  {
    ClientRun r;
    ASSERT_TRUE(r.Start(GetParam(), "game-player.txt")) << r.sim.Output();
    r.x.Key(r.id, "alt+F4");
    auto box = QuestionBox(r);
    ASSERT_TRUE(box) << "no escape question";
    EXPECT_EQ(r.x.Client().state(), QProcess::Running);
    ForceQuit(r.x, box->second);
    r.ExpectCleanExit();
  }
  {
    ClientRun r;
    ASSERT_TRUE(r.Start(GetParam(), "game-watcher.txt")) << r.sim.Output();
    r.x.Key(r.id, "alt+F4");
    r.ExpectCleanExit();
  }
}

TEST_P(RealX, BothSettingsDialogsAnswerTheRoom) {
  ClientRun r;
  ASSERT_TRUE(r.Start(GetParam(), "dialogs.txt")) << r.sim.Output();
  XSession& x = r.x;
  auto set = x.Window(306, 176);
  ASSERT_TRUE(set) << "no table-settings dialog";
  const Geometry d = x.Settled(set->first);
  x.Screen(Shot("13-table-settings"));
  x.Click(d.x + 144 + 36, d.y + 144 + 11);  // "确定"
  EXPECT_TRUE(XSession::Until([&] { return !x.Window(306, 176, 1); })) << "the dialog stays after its answer";

  x.Click(857 + 23 + 20, 35 + 4 + 12);  // the settings button
  auto opt = x.Window(346, 231);
  ASSERT_TRUE(opt) << "no user-options dialog";
  const Geometry u = x.Settled(opt->first);
  x.Screen(Shot("14-user-options"));
  x.Click(u.x + 8 + 36, u.y + 200 + 11);   // "默认值(&D)"
  x.Click(u.x + 200 + 32, u.y + 200 + 11);  // "确定(&Y)"
  // The room checks both answers byte for byte, then closes; the client ends with the connection.
  EXPECT_TRUE(x.Client().waitForFinished(20000));
  EXPECT_EQ(x.Client().exitCode(), 0);
  EXPECT_EQ(r.sim.Finish(20000), 0) << r.sim.Output();
}

INSTANTIATE_TEST_SUITE_P(Display, RealX, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Openbox" : "NoWindowManager"; });

}  // namespace
}  // namespace xreal
