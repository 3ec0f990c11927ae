// The mall window offscreen: its controls and their places, the tabs, paging, the strip, the system
// buttons, dragging, hover, the slot under the mouse, restore, and Ctrl+M in the main window.
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include <functional>

#include "mall_fixture.h"
#include "platform/Picture.h"
#include "platform/maker/ZymChat.h"
#include "shell/frmGameMain.h"

namespace malltest {
namespace {

class Window : public MallFixture {
 protected:
  // Shows the mall and returns the loaded form once its widget is exposed; a failed wait is
  // recorded, but the form is still returned.
  frmDaoJuMaket& Open() {
    ShowDaoJuMaket();
    frmDaoJuMaket* f = DaoJuMaketLoaded();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(f->widget()));
    return *f;
  }
  // A control's place as a QRect, so positions compare with EXPECT_EQ.
  static QRect R(const platform::Control& c) { return {c.Left(), c.Top(), c.Width(), c.Height()}; }
  // n items of one type, with ids from 1001 upward and names item1, item2 and so on.
  static std::vector<Item> Items(int n, const std::string& type = "0") {
    std::vector<Item> v;
    for (int i = 1; i <= n; ++i) v.push_back({std::to_string(1000 + i), type, "item" + std::to_string(i)});
    return v;
  }
};

// Runs once with the skin and once without: the size follows the background, 736 x 548 with it and
// 727 x 541 without, while the controls keep the same places.
TEST_F(Window, ControlsTheirPlacesAndTheWindow) {
  for (bool skin : {true, false}) {
    SCOPED_TRACE(skin ? "with the skin" : "without any skin file");
    UseSkin(skin);
    frmDaoJuMaket& f = Open();
    EXPECT_TRUE(blnDaoJuMaketLoad);
    EXPECT_EQ(f.Caption(), "道具商城");
    EXPECT_EQ(f.Width(), skin ? 736 : 727);
    EXPECT_EQ(f.Height(), skin ? 548 : 541);
    EXPECT_FALSE(f.widget()->windowFlags() & Qt::WindowTitleHint) << "no caption bar";
    EXPECT_EQ(f.widget()->minimumSize(), f.widget()->maximumSize()) << "not resizable";

    // Tab 0 is put at -1000 and hidden, because tabs count from 1.
    const std::vector<std::pair<platform::Control*, QRect>> rects = {
        {f.picSysBut[0].get(), {689, 2, 17, 17}},   {f.picSysBut[1].get(), {710, 2, 17, 17}},
        {f.imgMeBut[0].get(), {6, 447, 38, 94}},    {f.imgMeBut[1].get(), {688, 447, 38, 94}},
        {f.imgBuyBut[0].get(), {227, 190, 55, 23}}, {f.imgBuyBut[1].get(), {506, 190, 55, 23}},
        {f.imgBuyBut[2].get(), {227, 348, 55, 23}}, {f.imgBuyBut[3].get(), {506, 348, 55, 23}},
        {f.labPage[0].get(), {11, 385, 123, 17}},   {f.labPage[1].get(), {370, 385, 41, 17}},
        {f.labPage[2].get(), {420, 385, 41, 17}},   {f.labPage[3].get(), {470, 385, 41, 17}},
        {f.labPage[4].get(), {520, 385, 41, 17}},   {f.imgMyDaoJu[0].get(), {56, 454, 81, 79}},
        {f.imgMyDaoJu[6].get(), {596, 454, 81, 79}}, {f.picTypeBut[0].get(), {-1000, -1000, 85, 20}},
    };
    for (const auto& [c, r] : rects) EXPECT_EQ(R(*c), r);
    EXPECT_EQ(f.imgMyDaoJu.size(), 7u);
    EXPECT_FALSE(f.picTypeBut[0]->Visible());
    EXPECT_EQ(f.picSysBut[0]->ToolTipText(), "最小化");
    EXPECT_EQ(f.picSysBut[1]->ToolTipText(), "关闭");
    EXPECT_EQ(f.labPage[0]->Caption(), "共8个");
    EXPECT_EQ(f.labPage[3]->Caption(), "下页");
    EXPECT_EQ(lngMouseDaoJuIdx, -1);

    // The mouse works the same without pictures: hover marks, the close button closes.
    Mouse m{f};
    // The first move lands on the window itself, since 700,300 is on no control; then the move
    // onto buy button 0 at 227,190 marks its Tag, and the move back clears it.
    m.Move(700, 300);
    m.Move(230, 195);
    EXPECT_EQ(f.imgBuyBut[0]->Tag, "1");
    m.Move(700, 300);
    EXPECT_EQ(f.imgBuyBut[0]->Tag, "0");
    // 715,10 lies in the close button at 710,2, 17 x 17; closing unloads the form, and pending
    // events run before the next pass.
    m.Click(715, 10);
    EXPECT_FALSE(blnDaoJuMaketLoad);
    EXPECT_EQ(DaoJuMaketLoaded(), nullptr);
    platform::ProcessPendingEvents();
  }
}

TEST_F(Window, TabsByNumberOfTypes) {
  // Counts of 1, 2, 3 and 7 types; all three items are of the last type, so the first tab is empty
  // whenever there are two or more.
  for (int types : {1, 2, 3, 7}) {
    SCOPED_TRACE(types);
    std::vector<std::string> names;
    for (int t = 1; t <= types; ++t) names.push_back("类" + std::to_string(t));
    SetDaoJuListInfo(Catalogue(names, Items(3, std::to_string(types - 1))));
    // Choosing the last tab before opening shows whether opening resets the choice.
    bteCurTypeIdx = static_cast<uint8_t>(types);
    bteCurMeTypeIdx = static_cast<uint8_t>(types);
    frmDaoJuMaket& f = Open();
    int shown = 0;
    for (size_t i = 0; i < f.picTypeBut.size(); ++i) shown += f.picTypeBut[i]->Visible() + f.picMeTypeBut[i]->Visible();
    if (types < 2) {
      EXPECT_EQ(shown, 0);
      EXPECT_EQ(bteCurTypeIdx, 1) << "the selection is left as it was";
      EXPECT_EQ(f.labPage[0]->Caption(), "共 3 个") << "the page shows the tab bteCurTypeIdx names";
    } else {
      EXPECT_EQ(shown, 2 * types);
      EXPECT_EQ(bteCurTypeIdx, 1);
      EXPECT_EQ(bteCurMeTypeIdx, 1);
      EXPECT_EQ(f.labPage[0]->Caption(), "共 0 个");
      for (int i = 1; i <= types; ++i) {
        // Tabs stand 85 pixels apart from x = 10, with the catalogue row at y = 38 and the owned
        // row at y = 427; tab 3 starts at 180.
        EXPECT_EQ(R(*f.picTypeBut[static_cast<size_t>(i)]), QRect(10 + 85 * (i - 1), 38, 85, 20));
        EXPECT_EQ(R(*f.picMeTypeBut[static_cast<size_t>(i)]), QRect(10 + 85 * (i - 1), 427, 85, 20));
      }
      // A tab picks its type and its row shows the choice at once; the same tab again changes nothing.
      const platform::Picture sel = platform::Picture::Load(strLobbyPath + "DaoJuMaket/TabBut.bmp");
      const platform::Picture other = platform::Picture::Load(strLobbyPath + "DaoJuMaket/TabButM.bmp");
      // The two pictures must differ at (1, 19), or the row checks below could not tell the chosen
      // tab from the others.
      ASSERT_NE(sel.Pixel(1, 19), other.Pixel(1, 19));
      auto rowShows = [&](const std::vector<std::unique_ptr<platform::PictureBox>>& row, int chosen) {
        for (int i = 1; i <= types; ++i)
          EXPECT_EQ(row[static_cast<size_t>(i)]->Canvas().Point(1, 19), (i == chosen ? sel : other).Pixel(1, 19))
              << "tab " << i << " with tab " << chosen << " chosen";
      };
      Mouse m{f};
      // 5 px inside the last tab: 10 + 85 * 2 + 5 = 185 for three types.
      m.Click(10 + 85 * (types - 1) + 5, 45);
      EXPECT_EQ(bteCurTypeIdx, types);
      EXPECT_EQ(f.labPage[0]->Caption(), "共 3 个");
      rowShows(f.picTypeBut, types);
      rowShows(f.picMeTypeBut, 1);
      // Owned tab 2 is at 100,432; the catalogue row keeps its own choice.
      m.Click(10 + 85 + 5, 432);
      EXPECT_EQ(bteCurMeTypeIdx, 2);
      rowShows(f.picMeTypeBut, 2);
      rowShows(f.picTypeBut, types);
      if (types == 7) {
        // A catalogue of two types lays out no tab: tab 7 is left standing, its type gone.
        SetDaoJuListInfo(Catalogue({"甲", "乙"}, Items(3)));
        EXPECT_TRUE(f.picTypeBut[7]->Visible());
        // Clearing to RGB(1, 2, 3) first means any black after the repaint would be a name drawn
        // on the tab.
        f.picTypeBut[7]->Canvas().Clear(platform::RGB(1, 2, 3));
        f.PaintTypeBut(7);
        int ink = 0;
        for (int yy = 0; yy < 20; ++yy)
          for (int xx = 0; xx < 85; ++xx) ink += f.picTypeBut[7]->Canvas().Point(xx, yy) == platform::RGB(0, 0, 0);
        EXPECT_EQ(ink, 0) << "no name for a type that is gone";
        m.Click(10 + 85 * 6 + 5, 45);
        EXPECT_EQ(bteCurTypeIdx, 7);
        EXPECT_EQ(f.labPage[0]->Caption(), "共 0 个");
        // 15,45 is tab 1, which holds all three items of the new catalogue, all of type 0.
        m.Click(15, 45);
        EXPECT_EQ(f.labPage[0]->Caption(), "共 3 个");
      }
    }
    // Unloads between passes, so the next Open lays out the tabs afresh for its own catalogue.
    UnloadDaoJuMaket();
    platform::ProcessPendingEvents();
  }
}

TEST_F(Window, PagingLinks) {
  struct Case {
    int items;
    std::vector<std::pair<int, int>> clicks;  // link, first index after it
  };
  // A page holds four items. Link 3 moves the first index on by a row of two only while first + 3
  // is below the count: with 10 items it goes 1, 3, 5, 7, then stays, since 7 + 3 = 10. Link 4
  // goes to that last index, link 2 back a row, link 1 to 1, and link 0, the count label, does
  // nothing.
  const Case cases[] = {
      {5, {{3, 3}, {3, 3}, {2, 1}, {4, 3}, {1, 1}, {2, 1}}},
      {6, {{4, 3}, {3, 3}, {2, 1}}},
      {4, {{3, 1}, {4, 1}}},
      {10, {{3, 3}, {3, 5}, {3, 7}, {3, 7}, {1, 1}, {4, 7}, {2, 5}, {0, 5}}},
  };
  frmDaoJuMaket& f = Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.items);
    SetDaoJuListInfo(Catalogue({"a"}, Items(c.items)));
    for (const auto& [link, first] : c.clicks) {
      f.labPage_Click(link);
      EXPECT_EQ(udtDaoJuType[1].lngFirstIdx, first) << "after link " << link;
    }
  }
  // Through the mouse: the link under it, and the hand pointer over any label until the window has it.
  Mouse m{f};
  // 380,390 is on link 1, whose click sets the first index back to 1.
  m.Move(380, 390);
  EXPECT_EQ(f.GetMousePointer(), platform::MousePointer::Custom);
  m.Click(380, 390);
  EXPECT_EQ(udtDaoJuType[1].lngFirstIdx, 1);
  m.Move(20, 390);
  EXPECT_EQ(f.GetMousePointer(), platform::MousePointer::Custom) << "the count label too";
  m.Move(300, 420);
  EXPECT_EQ(f.GetMousePointer(), platform::MousePointer::Default);
}

TEST_F(Window, OwnedStripScrollsOneItemAtATime) {
  // Ten unknown items in owned tab 1, the catalogue's one item and its owned copy in tab 2; the strip
  // follows its own tab, whichever catalogue tab is chosen.
  SetDaoJuListInfo(Catalogue({"a", "b"}, Items(1, "1")));
  std::string owned;
  // Each owned entry ends with a colon, so the 1001 appended below continues the list.
  for (int i = 1; i <= 10; ++i) owned += std::to_string(2000 + i) + ":1:2012030208:";
  SetMyDaoJuListInfo(owned + "1001:1:2012030208");
  frmDaoJuMaket& f = Open();
  Mouse m{f};
  m.Click(10 + 85 + 5, 45);
  ASSERT_EQ(bteCurTypeIdx, 2);
  ASSERT_EQ(bteCurMeTypeIdx, 1);
  // The left arrow at 6,447 never takes the first index below 1.
  m.Click(20, 490);  // left at first index 1
  EXPECT_EQ(udtMyDaoJuType[1].lngFirstIdx, 1);
  // From 1, the first three clicks reach 4, that is 10 - 7 + 1; the other two find no item past
  // the last.
  for (int i = 0; i < 5; ++i) m.Click(700, 490);
  EXPECT_EQ(udtMyDaoJuType[1].lngFirstIdx, 4) << "the seventh slot shows the last item";
  // The first 12 bytes hold the four characters of the name given to an id the catalogue lacks.
  EXPECT_EQ(f.imgMyDaoJu[6]->ToolTipText().substr(0, 12), "未知名称");
  m.Click(20, 490);
  EXPECT_EQ(udtMyDaoJuType[1].lngFirstIdx, 3);
  // A release outside the arrow's 38 x 94 counts for nothing.
  m.Press(700, 490);
  // The arrow spans x 688 to 725, so 727 is past its right edge.
  m.Release(688 + 39, 490);
  EXPECT_EQ(udtMyDaoJuType[1].lngFirstIdx, 3);
  // The other way round: catalogue tab 1, owned tab 2.
  m.Click(15, 45);
  m.Click(10 + 85 + 5, 432);
  ASSERT_EQ(bteCurTypeIdx, 1);
  ASSERT_EQ(bteCurMeTypeIdx, 2);
  EXPECT_EQ(f.imgMyDaoJu[0]->ToolTipText().substr(0, 5), "item1");
  // Owned tab 2 holds one item; the click leaves tab 1's first index at 3.
  m.Click(20, 490);
  EXPECT_EQ(udtMyDaoJuType[1].lngFirstIdx, 3) << "the arrows move the owned tab's strip only";
}

TEST_F(Window, SystemButtonsAndDragging) {
  struct Case {
    int x, y;
    bool closes;
  };
  // The press is on the close button, the release at an offset from its corner 710,2: offsets up
  // to 17 still close, 18 does not.
  for (const Case& c : {Case{17, 5, true}, Case{5, 17, true}, Case{18, 5, false}}) {
    SCOPED_TRACE(c.x * 100 + c.y);
    frmDaoJuMaket& f = Open();
    Mouse m{f};
    m.Press(712, 6);
    m.Release(710 + c.x, 2 + c.y);
    EXPECT_EQ(DaoJuMaketLoaded() == nullptr, c.closes);
    EXPECT_EQ(blnDaoJuMaketLoad, !c.closes);
    platform::ProcessPendingEvents();
  }
  frmDaoJuMaket& f = Open();
  Mouse m{f};
  // The drag band ends at y = 32: a press at 33 starts no following.
  m.Press(300, 33);
  EXPECT_FALSE(f.FollowingMouse()) << "below the top band nothing moves";
  m.Release(300, 33);
  m.Press(300, 32);
  EXPECT_TRUE(f.FollowingMouse() || !f.widget()->isVisible());
  m.Release(300, 32);

  // Minimise, then restore: laid out again with the first tabs selected.
  SetDaoJuListInfo(Catalogue({"a", "b", "c"}, Items(2, "2")));
  f.SetDaoJuMaketLayout();
  bteCurTypeIdx = 3;
  bteCurMeTypeIdx = 2;
  // 692,6 is on the minimise button at 689,2.
  m.Click(692, 6);
  EXPECT_EQ(f.GetWindowState(), platform::WindowState::Minimized);
  ShowDaoJuMaket();  // Ctrl+M restores the open one
  EXPECT_EQ(DaoJuMaketLoaded(), &f);
  EXPECT_EQ(f.GetWindowState(), platform::WindowState::Normal);
  // Restoring chooses tab 1 on both rows; tab 1 has no item, since both items are of type 2.
  EXPECT_EQ(bteCurTypeIdx, 1);
  EXPECT_EQ(bteCurMeTypeIdx, 1);
  EXPECT_EQ(f.labPage[0]->Caption(), "共 0 个") << "the first tab's page";
}

TEST_F(Window, HoverAndTheSlotUnderTheMouse) {
  // Column 0 runs x 15 to 294 and column 1 to 573; row 0 runs y 68 to 227 and row 1 to 386; slot =
  // column + 2 * row, so 400,386 is slot 3.
  const std::pair<QPoint, int> points[] = {
      {{14, 100}, -1}, {{15, 100}, 0},  {{294, 100}, 0}, {{295, 100}, 1}, {{573, 100}, 1}, {{574, 100}, -1},
      {{100, 67}, -1}, {{100, 68}, 0},  {{100, 227}, 0}, {{100, 228}, 2}, {{400, 386}, 3}, {{400, 387}, -1},
  };
  for (const auto& [p, want] : points)
    EXPECT_EQ(frmDaoJuMaket::GetDaoJuIdxByPos(p.x(), p.y()), want) << p.x() << "," << p.y();

  SetDaoJuListInfo(Catalogue({"a"}, Items(4)));
  frmDaoJuMaket& f = Open();
  Mouse m{f};
  m.Move(100, 100);
  EXPECT_EQ(lngMouseDaoJuIdx, 0);
  m.Move(240, 200);  // still slot 0's cell, then straight onto its buy button
  m.Move(230, 195);
  EXPECT_EQ(lngMouseDaoJuIdx, 0) << "the button is no part of the window: the slot stays";
  EXPECT_EQ(f.imgBuyBut[0]->Tag, "1");
  m.Move(515, 355);  // from one button straight onto another: both marked until the window sees the mouse
  EXPECT_EQ(f.imgBuyBut[0]->Tag, "1");
  EXPECT_EQ(f.imgBuyBut[3]->Tag, "1");
  // Each move goes from one control straight to the next, so all three stay marked until the
  // window sees the mouse at 600,300, which also lies past column 1 and clears the slot.
  m.Move(700, 10);
  m.Move(715, 8);
  m.Move(692, 8);
  m.Move(20, 500);
  EXPECT_EQ(f.picSysBut[0]->Tag, "1");
  EXPECT_EQ(f.picSysBut[1]->Tag, "1");
  EXPECT_EQ(f.imgMeBut[0]->Tag, "1");
  m.Move(600, 300);
  for (auto* c : std::vector<platform::Control*>{f.picSysBut[0].get(), f.picSysBut[1].get(), f.imgMeBut[0].get(),
                                                  f.imgBuyBut[0].get(), f.imgBuyBut[3].get()})
    EXPECT_EQ(c->Tag, "0");
  EXPECT_EQ(lngMouseDaoJuIdx, -1);
}

TEST_F(Window, CtrlMOpensTheMallAndClosingTheMainWindowUnloadsIt) {
  frmGameMain& w = GameMain();
  w.MoveOuter(0, 0, 1000, 700);
  w.Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w.widget()));
  // The main window must be active for the key clicks to reach it.
  QApplication::setActiveWindow(w.widget());
  w.ZymChat.input()->setFocus();
  // Ctrl+M through the chat line opens the mall and leaves no 'm' in the line.
  QTest::keyClick(w.ZymChat.input(), Qt::Key_M, Qt::ControlModifier);
  frmDaoJuMaket* f = DaoJuMaketLoaded();
  ASSERT_NE(f, nullptr) << "Ctrl+M with the chat line focused";
  EXPECT_TRUE(f->Visible());
  EXPECT_TRUE(w.ZymChat.input()->text().isEmpty());

  f->SetWindowState(platform::WindowState::Minimized);
  QApplication::setActiveWindow(w.widget());
  QTest::keyClick(w.widget(), Qt::Key_M, Qt::ControlModifier);
  EXPECT_EQ(DaoJuMaketLoaded(), f) << "the open one again";
  EXPECT_EQ(f->GetWindowState(), platform::WindowState::Normal);

  // Unloading the main window takes the mall with it.
  platform::Unload(w);
  EXPECT_EQ(DaoJuMaketLoaded(), nullptr);
  EXPECT_FALSE(blnDaoJuMaketLoad);
  // Released, and blnExiting reset, so later tests start without a main window.
  ReleaseGameMain();
  blnExiting = false;
  platform::ProcessPendingEvents();
}

TEST_F(Window, ItemMessagesRepaintTheOpenWindowAndNothingTouchesAClosedOne) {
  // Type 1 items fill tab 2, so tab 1, shown on opening, starts with no ink in slot 0's first text
  // line.
  SetDaoJuListInfo(Catalogue({"a", "b"}, Items(3, "1")));
  frmDaoJuMaket& f = Open();
  // While it is open, each item message from the server repaints it.
  auto slot0Ink = [&f] {
    int ink = 0;
    // Counts black pixels in slot 0's first text line, x 141 to 280 and y 70 to 84.
    for (int y = 70; y < 85; ++y)
      for (int x = 15 + 126; x < 15 + 266; ++x) ink += f.Canvas().Point(x, y) == platform::RGB(0, 0, 0);
    return ink;
  };
  const struct {
    uint8_t sub;
    std::string text;
    std::function<bool()> shown;
  } messages[] = {
      {0, Catalogue({"a"}, Items(1)), [&] { return f.labPage[0]->Caption() == "共 1 个" && slot0Ink() > 20; }},
      {1, "1001:2:2012030208",
       [&] { return f.imgMyDaoJu[0]->ToolTipText() == "item1  剩2个  2012年3月2日8时到期 对别人使用"; }},
  };
  EXPECT_EQ(slot0Ink(), 0) << "tab 1 starts empty";
  for (const auto& msg : messages) {
    SCOPED_TRACE(testing::Message() << "133/" << int{msg.sub});
    // The frame is the two header bytes followed by the raw text, without BuildMsg.
    const std::string frame = std::string{static_cast<char>(133), static_cast<char>(msg.sub)} + msg.text;
    const std::vector<uint8_t> bytes(frame.begin(), frame.end());
    ASSERT_TRUE(ProcDaoJuListMsg(bytes));
    EXPECT_TRUE(msg.shown());
  }
  // A QPointer turns null once the widget is deleted, which after the close happens only when
  // events are processed.
  QPointer<QWidget> gone = f.widget();
  Mouse m{f};
  m.Click(715, 8);
  EXPECT_FALSE(blnDaoJuMaketLoad);
  // Data set while the mall is closed is kept and shown the next time it opens.
  SetDaoJuListInfo(Catalogue({"a"}, Items(2)));  // repaints nothing now
  SetMyDaoJuListInfo("1001:1:0");
  platform::ProcessPendingEvents();
  EXPECT_TRUE(gone.isNull()) << "released after its close event";
  // The system's close command (Alt+F4, the task bar) unloads it too.
  ShowDaoJuMaket();
  DaoJuMaketLoaded()->widget()->close();
  EXPECT_FALSE(blnDaoJuMaketLoad);
  EXPECT_EQ(DaoJuMaketLoaded(), nullptr);
  platform::ProcessPendingEvents();
  // Opened again: the data and first indexes are there, no slot under the mouse.
  lngMouseDaoJuIdx = 2;
  frmDaoJuMaket& again = Open();
  EXPECT_EQ(lngMouseDaoJuIdx, -1);
  EXPECT_EQ(again.labPage[0]->Caption(), "共 2 个");
}

}  // namespace
}  // namespace malltest
