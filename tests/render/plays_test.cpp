// Played cards, pass markers, badges and remaining-card labels on the main window's table.
#include <array>

#include "table_fixture.h"

namespace {

using namespace fixture;

// The surface is cleared to paper before painting, so any pixel still equal to it was untouched.
// Yellow is how the played-card count is found.
constexpr Colour kPaper = RGB(1, 2, 3);
constexpr Colour kYellow = RGB(255, 255, 0);

class Plays : public TableTest {
 protected:
  // The centre picture where it lies (1000 x 700: from (350, 235)), else the table colour.
  static Colour Cleared(int x, int y) {
    // On the 1000 × 700 table, the 300 × 230 centre picture maps (350, 235) to its pixel (0, 0).
    return x >= 350 && x < 650 && y >= 235 && y < 465 ? MidAt(x - 350, y - 235) : kTable;
  }
  // Returns at the first match inside the w × h box at (x0, y0).
  bool AnyOf(Colour c, int x0, int y0, int w, int h) {
    for (int y = y0; y < y0 + h; ++y)
      for (int x = x0; x < x0 + w; ++x)
        if (T().Point(x, y) == c) return true;
    return false;
  }
  // Every pixel of the box erased (the centre picture back where it lies), the ring around untouched
  // but for the centre picture, which comes back one column and one row past the erased box.
  void ExpectErased(int left, int top, int w, int h) {
    // Scans the box plus a one-pixel ring and counts mismatches, so each box reports once. The
    // inside must be cleared, and the ring's right column and bottom row may show the centre
    // picture. Every other ring pixel must still be paper.
    int wrong = 0;
    for (int y = top - 1; y <= top + h; ++y)
      for (int x = left - 1; x <= left + w; ++x) {
        const bool inside = x >= left && x < left + w && y >= top && y < top + h;
        const bool past = x >= left && y >= top && !inside;
        const bool inCentre = x >= 350 && x < 650 && y >= 235 && y < 465;
        wrong += T().Point(x, y) != (inside || (past && inCentre) ? Cleared(x, y) : kPaper);
      }
    EXPECT_EQ(wrong, 0) << "box " << left << "," << top << " " << w << " x " << h;
  }
  // The erase box of a chair's play of n cards at screen position p, or of its pass marker.
  static std::array<int, 4> EraseBox(int p, int n, bool pass) {
    const POINT a = ptOutPai[p];
    // RW is n − 1 steps plus one card, so three cards at step 13 span 26 + 62 = 88. The top box
    // reaches 20 below the row for its count and the bottom box 22 above. The left box reaches 45
    // right of the row and the right box 47 left of it.
    const int X = a.x, Y = a.y, W = lngOutPaiWidth, H = lngOutPaiHeight, RW = (n - 1) * lngOutPaiStepX + W;
    // A pass erases only its 67 × 34 marker box. On the top seat that box starts at X − 33, Y +
    // (62 − 34) / 2 = Y + 28.
    if (pass) {
      switch (p) {
        case 0:
        case 2: return {X - 67 / 2, Y + (H - 34) / 2, 67, 34};
        case 1: return {X + (W - 67) / 2 + 3, Y - 34 / 2, 67, 34};
        default: return {X - (W - 67) / 2 - 67 - 3, Y - 34 / 2, 67, 34};
      }
    }
    switch (p) {
      case 0: return {X - RW / 2, Y, RW, H + 20};
      case 1: return {X, Y - H / 2, RW + 45, H};
      case 2: return {X - RW / 2, Y - 22, RW, H + 22};
      default: return {X - RW - 47, Y - H / 2, RW + 47, H};
    }
  }
  struct Place {
    int rowX, rowY, textX, textY, passX, passY;
  };
  // Gives the row origin, count-text origin and pass-marker origin, with 62 as the card width. For
  // the left seat, passX = X + (62 − 67) / 2 + 3 = X + 1, since −5 / 2 truncates to −2.
  static Place PlaceOf(int p, int n) {
    const POINT a = ptOutPai[p];
    const int X = a.x, Y = a.y, RW = (n - 1) * lngOutPaiStepX + 62;
    switch (p) {
      case 0: return {X - RW / 2, Y, X - 20, Y + 92, X - 33, Y + 28};
      case 1: return {X, Y - 45, X + RW - 1, Y - 7, X + 1, Y - 17};
      case 2: return {X - RW / 2, Y, X - 20, Y - 17, X - 33, Y + 28};
      default: return {X - RW, Y - 45, X - RW - 42, Y - 7, X - 68, Y - 17};
    }
  }
};

TEST_F(Plays, EachPositionInPlainAndBacksLayoutsWithRowsCountsAndPasses) {
  UseFixtureSkin();
  for (int backs : {0, 1})
    for (int p = 0; p < 4; ++p) {
      SCOPED_TRACE(testing::Message() << "position " << p << (backs ? ", backs" : ", plain"));
      Table();
      bteShowPaiBack = static_cast<uint8_t>(backs);
      Relayout();
      // Chair 1 sits at screen position p.
      bteShowPos = {static_cast<uint8_t>((p + 3) % 4), static_cast<uint8_t>(p), static_cast<uint8_t>((p + 1) % 4),
                    static_cast<uint8_t>((p + 2) % 4)};
      T().Clear(kPaper);
      udtSeat[1].bteOutPai = PaiList{20, 21, 22};
      PaintUserOutPai(1);
      const Place at = PlaceOf(p, 3);
      // Checks the first card's column 2 on row 0, and the third card's far corner two steps of 13
      // in.
      EXPECT_EQ(T().Point(at.rowX + 2, at.rowY), CardAt(GetPaiPicNo(20), 2, 0));
      EXPECT_EQ(T().Point(at.rowX + 26 + 59, at.rowY + 89), CardAt(GetPaiPicNo(22), 59, 89));
      EXPECT_EQ(T().Point(at.rowX - 1, at.rowY + 40), kPaper);
      // The count lies in a 40 × 17 box at the text origin, with nothing yellow in the six columns
      // before it.
      EXPECT_TRUE(AnyOf(kYellow, at.textX, at.textY, 40, 17)) << "count text";
      EXPECT_FALSE(AnyOf(kYellow, at.textX - 6, at.textY, 6, 17));
      // Its erase: the row with the count's room, the centre picture back, nothing around touched.
      ClearUserOutPai(1);
      EXPECT_FALSE(AnyOf(kYellow, at.textX - 2, at.textY - 2, 44, 20));
      EXPECT_EQ(T().Point(at.rowX + 2, at.rowY), Cleared(at.rowX + 2, at.rowY));
      // Only the right seat's erase box begins left of the row, 47 columns before it.
      const int eraseLeft = p == 3 ? at.rowX - 47 : at.rowX;
      EXPECT_EQ(T().Point(eraseLeft - 1, at.rowY + 40), kPaper);
      EXPECT_EQ(T().Point(eraseLeft, at.rowY + 40), Cleared(eraseLeft, at.rowY + 40));
      const auto box = EraseBox(p, 3, false);
      ExpectErased(box[0], box[1], box[2], box[3]);

      // A pass: the marker, see-through in its column 0, no count; its erase is the marker's box.
      T().Clear(kPaper);
      udtSeat[1].bteOutPai = PaiList{254};
      PaintUserOutPai(1);
      const Place pass = PlaceOf(p, 1);
      // Column 0 of the marker is see-through, so paper shows. Columns 1..66 match cell 10, and
      // column 67 is outside the marker.
      EXPECT_EQ(T().Point(pass.passX, pass.passY), kPaper);
      EXPECT_EQ(T().Point(pass.passX + 1, pass.passY), CellAt(10, 1, 0));
      EXPECT_EQ(T().Point(pass.passX + 66, pass.passY + 33), CellAt(10, 66, 33));
      EXPECT_EQ(T().Point(pass.passX + 67, pass.passY + 33), kPaper);
      EXPECT_FALSE(AnyOf(kYellow, pass.textX, pass.textY, 40, 17));
      ClearUserOutPai(1);
      EXPECT_EQ(T().Point(pass.passX + 66, pass.passY + 33), Cleared(pass.passX + 66, pass.passY + 33));
      EXPECT_EQ(T().Point(pass.passX - 1, pass.passY), kPaper);
      EXPECT_EQ(T().Point(pass.passX + 5, pass.passY - 1), kPaper);
      const auto marker = EraseBox(p, 1, true);
      ExpectErased(marker[0], marker[1], marker[2], marker[3]);
    }
}

TEST_F(Plays, SingleCardsEmptyPlaysAndTheTwoWidthsOfTenCards) {
  UseFixtureSkin();
  Table();
  T().Clear(kPaper);
  udtSeat[2].bteOutPai = PaiList{7};
  PaintUserOutPai(2);
  const Place one = PlaceOf(2, 1);
  // One card on the bottom seat starts at 500 − 62 / 2 = 469.
  EXPECT_EQ(one.rowX, 469);
  EXPECT_EQ(T().Point(one.rowX + 59, one.rowY + 89), CardAt(GetPaiPicNo(7), 59, 89));
  EXPECT_TRUE(AnyOf(kYellow, one.textX, one.textY, 40, 17));
  // Nothing for an empty play, drawn or erased.
  T().Clear(kPaper);
  udtSeat[0].bteOutPai.Clear();
  PaintUserOutPai(0);
  ClearUserOutPai(0);
  // No table colour anywhere shows that an empty play neither draws nor erases.
  EXPECT_FALSE(AnyOf(kTable, 0, 0, 1000, 700));
  for (int screen : {800, 1024}) {
    Table(1000, 700, screen);
    T().Clear(kPaper);
    udtSeat[2].bteOutPai = PaiList::FromCards(Codes(10).data(), 10);
    PaintUserOutPai(2);
    // Ten cards span 9 × 11 + 62 = 161 on an 800 screen and 9 × 13 + 62 = 179 on a wider one.
    // Column RW − 3 is the last card's column 59, and column RW is paper.
    const int RW = screen == 800 ? 161 : 179;
    const Place ten = PlaceOf(2, 10);
    EXPECT_EQ(ten.rowX, 500 - RW / 2);
    EXPECT_EQ(T().Point(ten.rowX + RW - 3, ten.rowY + 5), CardAt(GetPaiPicNo(9), 59, 5)) << screen;
    EXPECT_EQ(T().Point(ten.rowX + RW, ten.rowY + 5), kPaper) << screen;
  }
}

TEST_F(Plays, WholeAreaErasedWithTheCentreBackAndThePreviousRoundOnRequest) {
  UseFixtureSkin();
  Table();
  T().Clear(kPaper);
  udtSeat[0].bteOutPai = PaiList{1, 2};
  udtSeat[3].bteOutPai = PaiList{254};
  udtSeat[3].bteLastOutPai = PaiList{30};
  // With true, the area from the left anchor's x to one past the right anchor's, and from the top
  // anchor's y to 91 below the bottom anchor, is erased. Previous plays are then drawn in it.
  PaintAllOutPai(true);
  const int x1 = ptOutPai[1].x, y1 = ptOutPai[0].y, x2 = ptOutPai[3].x + 1, y2 = ptOutPai[2].y + 91;
  EXPECT_EQ(T().Point(x1, y1), kTable);
  EXPECT_EQ(T().Point(x2, y2), kTable);
  EXPECT_EQ(T().Point(x1 - 1, y1), kPaper);
  EXPECT_EQ(T().Point(x2, y2 + 1), kPaper);
  // (360, 240) is pixel (10, 5) of the centre picture, restored by the erase.
  EXPECT_EQ(T().Point(360, 240), MidAt(10, 5));
  // Only chair 3's previous play; chair 0's current play is not shown.
  const Place last = PlaceOf(3, 1);
  EXPECT_EQ(T().Point(last.rowX + 2, last.rowY), CardAt(GetPaiPicNo(30), 2, 0));
  const Place top = PlaceOf(0, 2);
  EXPECT_EQ(T().Point(top.rowX + 2, top.rowY), Cleared(top.rowX + 2, top.rowY));
  // With false, the current plays are drawn: chair 0's two cards and chair 3's pass marker.
  PaintAllOutPai(false);
  EXPECT_EQ(T().Point(top.rowX + 2, top.rowY), CardAt(GetPaiPicNo(1), 2, 0));
  const Place pass = PlaceOf(3, 1);
  EXPECT_EQ(T().Point(pass.passX + 1, pass.passY), CellAt(10, 1, 0));
}

TEST_F(Plays, BadgesByPlaceAndLabelsByCount) {
  UseFixtureSkin();
  Table();
  T().Clear(kPaper);
  const POINT seat[4] = {ptSeatPic[0], ptSeatPic[1], ptSeatPic[2], ptSeatPic[3]};
  // The bottom badge would cross the frame: it moves up just enough to lie inside it.
  const POINT badge[4] = {{seat[0].x - 95, seat[0].y + 3}, {seat[1].x, seat[1].y - 70},
                          {seat[2].x - 95, T().Height() - 8 - 46}, {seat[3].x - 10, seat[3].y - 70}};
  // Seat y + 3 = 661 lies below 700 − 8 − 46 = 646, so this confirms the clamped case is the one
  // tested.
  ASSERT_GT(seat[2].y + 3, T().Height() - 8 - 46);
  // Places 1..3 draw badge cell place − 1; places 0 and 4 draw nothing.
  for (int place = 0; place <= 4; ++place)
    for (uint8_t chair = 0; chair < 4; ++chair) {
      udtSeat[chair].bteMingCi = static_cast<uint8_t>(place);
      PaintUserMingCi(chair);
      const Colour want = place >= 1 && place <= 3 ? CellAt(place - 1, 47, 30) : kPaper;
      EXPECT_EQ(T().Point(badge[chair].x + 47, badge[chair].y + 30), want) << "place " << place << " chair " << int(chair);
      T().Clear(kPaper);
    }

  const POINT label[4] = {{seat[0].x - 16, seat[0].y + 38}, {seat[1].x, seat[1].y + 70},
                          {seat[2].x + 136, seat[2].y + 5}, {seat[3].x - 20, seat[3].y + 70}};
  // With two or more cards left, the label's 64 columns are erased to the table colour, except
  // where they fall on the frame. Fewer than two writes the caption and digit, found by their
  // colours.
  for (int left : {2, 1, 0})
    for (uint8_t chair = 0; chair < 4; ++chair) {
      SCOPED_TRACE(testing::Message() << left << " left, chair " << int(chair));
      T().Clear(kPaper);
      udtSeat[chair].bteShouPaiNum = static_cast<uint8_t>(left);
      PaintUserLeftPai(chair);
      const POINT o = label[chair];
      EXPECT_EQ(T().Point(o.x, o.y), left >= 2 ? kTable : T().Point(o.x, o.y));
      const bool frame = InTableFrame(o.x + 63, o.y + 13, T().Width(), T().Height());
      EXPECT_EQ(T().Point(o.x + 63, o.y + 13), left >= 2 && !frame ? kTable : T().Point(o.x + 63, o.y + 13));
      if (frame) EXPECT_EQ(T().Point(o.x + 63, o.y + 13), kPaper) << "the frame is not erased";
      EXPECT_EQ(T().Point(o.x + 64, o.y + 13), left >= 2 ? kPaper : T().Point(o.x + 64, o.y + 13));
      EXPECT_EQ(T().Point(o.x - 1, o.y), kPaper);
      EXPECT_EQ(AnyOf(RGB(0, 180, 200), o.x, o.y, 40, 14), left < 2) << "余牌:";
      EXPECT_EQ(AnyOf(RGB(250, 0, 200), o.x + 40, o.y - 3, 14, 18), left < 2) << "digit";
    }
}

// Each painter, including those that draw text, must leave the surface's font size, bold, name and
// fore colour as it found them.
TEST_F(Plays, FontStateIsTheSameAfterEveryPainter) {
  UseFixtureSkin();
  Table();
  platform::Surface& t = T();
  platform::Font f;
  f.Name = "宋体";
  f.Size = 9;
  t.SetFont(f);
  t.ForeColor = RGB(1, 1, 1);
  udtSeat[0].bteOutPai = PaiList{1, 2};
  udtSeat[1].bteOutPai = PaiList{254};
  udtSeat[2].bteShouPaiNum = 1;
  const std::function<void()> painters[] = {[] { PaintAllOutPai(false); }, [] { PaintAllOutPai(true); },
                                            [] { PaintUserOutPai(0); },    [] { PaintUserOutPai(1); },
                                            [] { PaintUserLeftPai(2); },   [] { PaintUserLeftPai(3); }};
  for (const auto& paint : painters) {
    paint();
    EXPECT_EQ(t.FontSize, 9);
    EXPECT_FALSE(t.FontBold);
    EXPECT_EQ(t.FontName, "宋体");
    EXPECT_EQ(t.ForeColor, RGB(1, 1, 1));
  }
}

}  // namespace
