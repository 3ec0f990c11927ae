// Option and play buttons, the turn clock and the full repaint of the table, with the fixture skin.
#include "table_fixture.h"

namespace {

using namespace fixture;

// Each test clears the table to this colour first, so a probe that still reads it shows that no
// paint or erase reached that pixel.
constexpr Colour kPaper = RGB(1, 2, 3);
// The seconds are printed in this colour; the clock tests look for it in the 30 x 30 box at (60,
// 30).
constexpr Colour kYellow = RGB(255, 255, 0);

class Buttons : public TableTest {
 protected:
  // Scans the w x h box from (x0, y0) and returns at the first pixel equal to c. An empty box (w
  // or h not above zero) gives false.
  bool AnyOf(Colour c, int x0, int y0, int w, int h) {
    for (int y = y0; y < y0 + h; ++y)
      for (int x = x0; x < x0 + w; ++x)
        if (T().Point(x, y) == c) return true;
    return false;
  }
};

// 1000 x 700: option buttons at (946, 635) and (946, 664); the play row's top at 438 + 31 = 469.
TEST_F(Buttons, OptionCellsByStateAndHitTestsInsideTheirEdges) {
  UseFixtureSkin();
  Table();
  const struct {
    uint8_t state;
    int cell0, cell1;  // -1: nothing drawn
  } cases[] = {{0, -1, -1}, {1, 0, 1}, {2, 2, 3}, {3, -1, -1}};
  // States 0 and 3 draw nothing. State 1 draws cells 0 and 1, and state 2 draws cells 2 and 3.
  // Button 0 is probed inside at (43, 23), button 1 at its origin, and column 946 + 44 must stay
  // paper.
  for (const auto& c : cases) {
    T().Clear(kPaper);
    bteOptButState = {c.state, c.state};
    PaintUserOptBut(0);
    PaintUserOptBut(1);
    PaintUserOptBut(2);
    EXPECT_EQ(T().Point(946 + 43, 635 + 23), c.cell0 < 0 ? kPaper : CellAt(c.cell0, 43, 23)) << int(c.state);
    EXPECT_EQ(T().Point(946, 664), c.cell1 < 0 ? kPaper : CellAt(c.cell1, 0, 0)) << int(c.state);
    EXPECT_EQ(T().Point(946 + 44, 664), kPaper);
  }
  bteOptButState = {1, 1};
  // The drawn box spans 946..989 by 635..658, but only the pixels strictly inside its edges
  // answer: x 946 and 990 miss, and so do rows 635 and 659. Button 1 answers on rows 665..687.
  const struct {
    int x, y, want;
  } hits[] = {{946, 640, -1}, {947, 640, 0},  {989, 640, 0},  {990, 640, -1}, {950, 635, -1}, {950, 636, 0},
              {950, 658, 0},  {950, 659, -1}, {950, 664, -1}, {950, 665, 1},  {950, 687, 1},  {950, 688, -1}};
  for (const auto& h : hits) EXPECT_EQ(GetUserOptButIdx(h.x, h.y), h.want) << h.x << "," << h.y;
  bteOptButState = {0, 1};
  EXPECT_EQ(GetUserOptButIdx(950, 670), -1) << "button 0 hidden: neither answers";
}

TEST_F(Buttons, PlayRowsForLeadAndFollowTheirHitTestsAndTheStripErase) {
  UseFixtureSkin();
  Table();
  // On the 1000 x 700 layout the played-card anchor of the bottom seat is at y 438, so the button
  // row's top is 438 + 31 = 469.
  const int top = ptOutPai[2].y + 31;
  ASSERT_EQ(top, 469);
  // Lead: one button centred (left 470); follow: two spanning 130 from 435, the second at 504.
  const struct {
    uint8_t phase;
    std::vector<int> lefts;
  } rows[] = {{1, {470}}, {2, {435, 504}}, {0, {}}, {100, {}}};
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << "phase " << int(r.phase));
    bteGameStatus = r.phase;
    T().Clear(kPaper);
    ShowUserOutBut(true);
    // Every shown button is left in state 1 and every hidden one in state 0, so one button gives
    // {1, 0}.
    const std::array<uint8_t, 2> want = r.lefts.size() == 2   ? std::array<uint8_t, 2>{1, 1}
                                        : r.lefts.size() == 1 ? std::array<uint8_t, 2>{1, 0}
                                                              : std::array<uint8_t, 2>{0, 0};
    EXPECT_EQ(bteOutButState, want);
    for (size_t i = 0; i < r.lefts.size(); ++i) {
      const int left = r.lefts[i];
      // Each cell has a mask column at x 0. Cell pixel (1, 0) lands on left + 1, and the hit test
      // answers on columns left + 1..left + 60 and rows top + 1..top + 27.
      EXPECT_EQ(T().Point(left, top), kPaper) << "mask column";
      EXPECT_EQ(T().Point(left + 1, top), CellAt(static_cast<int>(i), 1, 0));
      EXPECT_EQ(T().Point(left + 60, top + 27), CellAt(static_cast<int>(i), 60, 27));
      EXPECT_EQ(GetUserOutButIdx(left, top + 10), -1);
      EXPECT_EQ(GetUserOutButIdx(left + 1, top + 10), static_cast<int>(i));
      EXPECT_EQ(GetUserOutButIdx(left + 60, top + 10), static_cast<int>(i));
      EXPECT_EQ(GetUserOutButIdx(left + 61, top + 10), -1);
      EXPECT_EQ(GetUserOutButIdx(left + 5, top), -1);
      EXPECT_EQ(GetUserOutButIdx(left + 5, top + 1), static_cast<int>(i));
      EXPECT_EQ(GetUserOutButIdx(left + 5, top + 27), static_cast<int>(i));
      EXPECT_EQ(GetUserOutButIdx(left + 5, top + 28), -1);
    }
    // With no button drawn, no pixel of cell 0 appears anywhere in a 200 x 28 strip across the
    // centre of the row.
    if (r.lefts.empty()) EXPECT_FALSE(AnyOf(CellAt(0, 1, 0), 400, top, 200, 28));
  }
  // Hover cells; states above 2 paint nothing.
  bteGameStatus = 2;
  // In state 2, button 0 shows cell 3 at 436. Button 1 in state 3 leaves column 505 as paper.
  bteOutButState = {2, 3};
  T().Clear(kPaper);
  PaintUserOutBut(0);
  PaintUserOutBut(1);
  EXPECT_EQ(T().Point(436, top), CellAt(3, 1, 0));
  EXPECT_EQ(T().Point(505, top), kPaper);

  // Hiding clears 130 x 28 from (435, 469) and puts the centre back; nothing around.
  T().Clear(kPaper);
  // Hiding resets both states to 0. It fills 435..564 by 469..496 with the table colour, and
  // afterwards no point answers the hit test.
  ShowUserOutBut(false);
  EXPECT_EQ(bteOutButState, (std::array<uint8_t, 2>{0, 0}));
  EXPECT_EQ(T().Point(435, 469), kTable);
  EXPECT_EQ(T().Point(564, 496), kTable);
  EXPECT_EQ(T().Point(434, 469), kPaper);
  EXPECT_EQ(T().Point(565, 469), kPaper);
  EXPECT_EQ(T().Point(500, 468), kPaper);
  EXPECT_EQ(T().Point(500, 497), kPaper);
  EXPECT_EQ(GetUserOutButIdx(480, 480), -1);
}

TEST_F(Buttons, ClockStartsOnlyInAGameAndStopsToTag100) {
  frmGameMain& f = GameMain();
  // In phase 0 the start is refused. The tag becomes "100" even though it was "2", and the clock
  // does not run.
  bteGameStatus = 0;
  f.YuClock.Tag = "2";
  StartUserClock(1);
  EXPECT_EQ(f.YuClock.Tag, "100");
  EXPECT_FALSE(f.YuClock.Running());
  bteGameStatus = 1;
  lngClockTick = 7;
  // Chair 4 is refused as well. Chair 3 sets tag "3", resets the tick count from 7 to 0 and runs a
  // 30-second turn.
  StartUserClock(4);
  EXPECT_EQ(f.YuClock.Tag, "100") << "no chair above 3";
  StartUserClock(3);
  EXPECT_EQ(f.YuClock.Tag, "3");
  EXPECT_EQ(lngClockTick, 0);
  EXPECT_TRUE(f.YuClock.Running());
  EXPECT_EQ(f.YuClock.Seconds(), 30);
  StopUserClock();
  EXPECT_EQ(f.YuClock.Tag, "100");
  EXPECT_FALSE(f.YuClock.Running());
}

TEST_F(Buttons, ClockAtEachSeatWithItsFrameAndTheSecondsLeft) {
  UseFixtureSkin();
  Table();
  frmGameMain& f = GameMain();
  bteGameStatus = 2;
  // The top and bottom clocks sit 85 to the left of the seat picture, 2 and 4 rows above it. The
  // left and right clocks sit 80 rows above it.
  const POINT at[4] = {{ptSeatPic[0].x - 85, ptSeatPic[0].y - 2}, {ptSeatPic[1].x, ptSeatPic[1].y - 80},
                       {ptSeatPic[2].x - 85, ptSeatPic[2].y - 4}, {ptSeatPic[3].x, ptSeatPic[3].y - 80}};
  for (int chair = 0; chair < 4; ++chair)
    for (int tick : {0, 9, 30}) {
      SCOPED_TRACE(testing::Message() << "chair " << chair << ", tick " << tick);
      T().Clear(kPaper);
      f.YuClock.Tag = std::to_string(chair);
      lngClockTick = tick;
      PaintUserClock(true);
      const POINT p = at[chair];
      EXPECT_EQ(T().Point(p.x, p.y), kPaper) << "mask column";
      // The cell follows the tick modulo 8: tick 9 shows cell 1 and tick 30 shows cell 6.
      EXPECT_EQ(T().Point(p.x + 1, p.y), CellAt(tick % 8, 1, 0));
      EXPECT_EQ(T().Point(p.x + 30, p.y + 37), CellAt(tick % 8, 30, 37));
      EXPECT_EQ(T().Point(60, 30), kTable) << "the seconds' box";
      EXPECT_TRUE(AnyOf(kYellow, 60, 30, 30, 30));
      // After the paint the surface font reads 宋体, not bold, although the digits match a bold 黑体
      // print (see below).
      EXPECT_EQ(T().FontName, "宋体");
      EXPECT_FALSE(T().FontBold);
      PaintUserClock(false);
      // The erase keeps off the table's frame (the bottom seat's clock box reaches its first row).
      EXPECT_EQ(T().Point(p.x + 31, p.y + 38),
                InTableFrame(p.x + 31, p.y + 38, T().Width(), T().Height()) ? kPaper : kTable);
      // The erase covers p.x..p.x + 31 by p.y..p.y + 38, so one pixel beyond that corner stays
      // paper.
      EXPECT_EQ(T().Point(p.x + 32, p.y + 39), kPaper);
      EXPECT_FALSE(AnyOf(kYellow, 60, 30, 30, 30));
    }
  // Stopping the clock, also by starting it at another seat, takes its picture off the old seat.
  for (bool restart : {false, true}) {
    SCOPED_TRACE(restart ? "started at chair 2" : "stopped");
    T().Clear(kPaper);
    f.YuClock.Tag = "1";
    lngClockTick = 3;
    PaintUserClock(true);
    ASSERT_EQ(T().Point(at[1].x + 1, at[1].y), CellAt(3, 1, 0));
    // Stopping and restarting at chair 2 both take the clock and the seconds off chair 1.
    if (restart) StartUserClock(2);
    else StopUserClock();
    EXPECT_EQ(T().Point(at[1].x + 1, at[1].y), kTable);
    EXPECT_EQ(T().Point(at[1].x + 30, at[1].y + 37), kTable);
    EXPECT_FALSE(AnyOf(kYellow, 60, 30, 30, 30));
  }
  StopUserClock();
  // After 30 ticks of a 30-second turn the number is 0: the same pixels as printing "0" there.
  T().Clear(kPaper);
  f.YuClock.Tag = "2";
  lngClockTick = 30;
  PaintUserClock(true);
  const auto zero = T().GetPixels(60, 30, 30, 30, false);
  T().Clear(kPaper);
  // Rebuilds the expected box by hand: a table-coloured fill over 60..89 by 30..59, then a yellow
  // bold 黑体 "0" at its corner.
  T().FillBox(60, 30, 89, 59, kTable);
  T().ForeColor = kYellow;
  T().FontName = "黑体";
  T().FontBold = true;
  T().PrintAt(60, 30, "0");
  EXPECT_TRUE(zero == T().GetPixels(60, 30, 30, 30, false));
  // Tags that name no chair draw nothing; an empty one reads as chair 0; phase 0 draws nothing.
  const struct {
    const char* tag;
    uint8_t phase;
    bool drawn;
  } tags[] = {{"100", 2, false}, {"4", 2, false}, {"-1", 2, false}, {"", 2, true}, {"1", 0, false}, {"abc", 1, true}};
  for (const auto& t : tags) {
    T().Clear(kPaper);
    f.YuClock.Tag = t.tag;
    bteGameStatus = t.phase;
    PaintUserClock(true);
    EXPECT_EQ(AnyOf(kYellow, 60, 30, 30, 30), t.drawn) << '"' << t.tag << '"';
  }
}

TEST_F(Buttons, TimeBarEndsAndTheFullRepaintWithAndWithoutAGame) {
  UseFixtureSkin();
  Table();
  T().Clear(kPaper);
  PaintTimeBar();
  // The bar's head starts at (15, 15) and its end piece starts at (187, 15).
  EXPECT_EQ(T().Point(15, 15), HeadAt(0, 0));
  EXPECT_EQ(T().Point(187 + 9, 15 + 29), EndAt(9, 29));

  strViewUserName = "me";
  udtSeat[2].strUserName = "me";
  SetHand(Codes(20), {3});
  udtSeat[0].bteOutPai = PaiList{1};
  udtSeat[1].bteMingCi = 2;
  udtSeat[3].bteShouPaiNum = 1;
  bteShowPaiBack = 1;
  Relayout();
  bteGameStatus = 2;
  bteOptButState = {1, 1};
  bteOutButState = {1, 1};
  GameMain().YuClock.Tag = "3";
  for (bool loaded : {true, false}) {
    SCOPED_TRACE(loaded ? "game loaded" : "no game");
    // With blnGameDataReset set, the paint must leave out the hand, the rank badge and the card
    // backs, but still draw buttons, bar and clock.
    blnGameDataReset = !loaded;
    GameMain().picGameBack_Paint();
    // Computes the colour the current hand and selection should give at (500, 600) on a
    // table-coloured ground.
    const Colour hand = ExpectedHandPixel(bteCurUserShouPai, bteCurUserSelectPai, 500, 600, kTable);
    EXPECT_EQ(T().Point(500, 600) == hand, loaded);
    // Rank 2 of the left seat shows badge cell 1.
    EXPECT_EQ(T().Point(ptSeatPic[1].x + 47, ptSeatPic[1].y - 40) == CellAt(1, 47, 30), loaded) << "badge";
    EXPECT_EQ(T().Point(ptShouPai[3].x + 7, ptShouPai[3].y - 42) == CardAt(kBackPicture, 7, 3), loaded) << "backs";
    // Buttons, time bar and clock whether a game is loaded or not.
    EXPECT_EQ(T().Point(947, 636), CellAt(0, 1, 1));
    // Phase 2 places two play buttons, so button 0 starts 64 left of the anchor (435).
    EXPECT_EQ(T().Point(ptOutPai[2].x - 64, ptOutPai[2].y + 31), CellAt(0, 1, 0));
    EXPECT_EQ(T().Point(15, 15), HeadAt(0, 0));
    EXPECT_EQ(T().Point(ptSeatPic[3].x + 1, ptSeatPic[3].y - 80), CellAt(0, 1, 0));
    EXPECT_TRUE(blnTableDrawn);
  }
  // Nobody at the bottom: no buttons or clock.
  strViewUserName.clear();
  // With no name shown at the bottom seat, the repaint draws neither the option button nor the
  // clock.
  GameMain().picGameBack_Paint();
  EXPECT_NE(T().Point(947, 636), CellAt(0, 1, 1));
  EXPECT_NE(T().Point(ptSeatPic[3].x + 1, ptSeatPic[3].y - 80), CellAt(0, 1, 0));
}

}  // namespace
