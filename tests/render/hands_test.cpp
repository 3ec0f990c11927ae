// Card pictures and the seats' hands, read back from the main window's table and its hidden copy with
// the fixture skin.
#include <QFile>

#include "table_fixture.h"

namespace {

using namespace fixture;

class Hands : public TableTest {
 protected:
  // Every pixel of the bottom hand's box on both surfaces against the cards' outlines.
  void ExpectHandBox(bool faces = true) {
    const PaiRect box = CurUserShouPaiBox();
    for (int y = box.y; y <= box.y + box.h; ++y)
      for (int x = box.x; x <= box.x + box.w; ++x) {
        const Colour want = ExpectedHandPixel(bteCurUserShouPai, bteCurUserSelectPai, x, y, kTable, faces);
        ASSERT_EQ(T().Point(x, y), want) << "table at " << x << "," << y;
        ASSERT_EQ(C().Point(x, y), want) << "copy at " << x << "," << y;
      }
  }
  // The hidden copy holds its own colour everywhere outside the box.
  void ExpectCopyOutsideBox() {
    const PaiRect box = CurUserShouPaiBox();
    for (int y = 0; y < C().Height(); y += 7)
      for (int x = 0; x < C().Width(); x += 3) {
        const bool in = x >= box.x && x <= box.x + box.w && y >= box.y && y <= box.y + box.h;
        if (!in) ASSERT_EQ(C().Point(x, y), kCopyBack) << x << "," << y;
      }
  }
};

TEST(PaiPicNo, ExamplesAndEveryCodeToItsOwnPicture) {
  const struct {
    int code, pic;
  } cases[] = {{0, 15}, {11, 13}, {12, 14}, {13, 28}, {39, 2}, {50, 0}, {51, 1}, {52, 52}, {53, 53}, {54, 255}, {254, 255}, {255, 255}};
  for (const auto& c : cases) EXPECT_EQ(GetPaiPicNo(static_cast<uint8_t>(c.code)), c.pic) << c.code;
  std::vector<int> seen(54, -1);
  for (int code = 0; code <= 53; ++code) {
    const int pic = GetPaiPicNo(static_cast<uint8_t>(code));
    ASSERT_LT(pic, 54);
    EXPECT_EQ(seen[pic], -1) << "pictures " << pic << " of codes " << seen[pic] << " and " << code;
    seen[pic] = code;
  }
  EXPECT_EQ(PaiFaceFile("F/", 0), "F/Kt15.bmp");
}

TEST_F(Hands, BottomRowsCentredWithRaisedCardsAndTheirBand) {
  UseFixtureSkin();
  struct Case {
    int screen, deck, n;
    std::vector<int> raised;
  } cases[] = {{1024, 4, 13, {3}}, {1024, 4, 54, {1, 2, 27, 54}}, {800, 4, 54, {10, 11, 12}}, {1024, 2, 27, {}},
               {800, 1, 1, {1}}, {1024, 4, 60, {1, 60}}, {800, 1, 20, {5, 6}}};
  // More cards than a player is dealt (a replaced hand, a snapshot) widen the box to the row.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "screen " << c.screen << ", " << c.n << " cards");
    bteDeckNum = static_cast<uint8_t>(c.deck);
    Table(1000, 700, c.screen);
    SetHand(Codes(c.n, 7), c.raised);
    lngSelPaiFirst = 2;
    lngSelPaiLast = 3;
    PaintCurUserShouPai();
    EXPECT_EQ(lngSelPaiFirst, -1);
    EXPECT_EQ(lngSelPaiLast, -1);
    ExpectHandBox();
    ExpectCopyOutsideBox();
  }
  // A 13-card row on a wide screen is 218 pixels wide, centred on 500.
  Table();
  SetHand(Codes(13));
  PaintCurUserShouPai();
  EXPECT_EQ(T().Point(391, 600), CardAt(GetPaiPicNo(0), 0, 38));
  EXPECT_EQ(T().Point(390, 600), kTable);
  EXPECT_EQ(T().Point(608, 600), CardAt(GetPaiPicNo(12), 61, 38));
  EXPECT_EQ(T().Point(609, 600), kTable);
}

TEST_F(Hands, EraseBoxIsTheWidestDealtHandPlusTheRaisedBand) {
  UseFixtureSkin();
  const struct {
    int screen, deck, n, x, w;
  } cases[] = {{1024, 4, 0, 500 - 375, 752}, {800, 4, 0, 500 - 322, 646}, {1024, 4, 60, 500 - 414, 830}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.screen << " " << c.n);
    bteDeckNum = static_cast<uint8_t>(c.deck);
    platform::Surface& t = Table(1000, 700, c.screen);
    t.Clear(RGB(1, 2, 3));
    SetHand(Codes(c.n));
    bteCurUserSelectPai.ReDim(5);
    PaintCurUserShouPai();
    EXPECT_EQ(CurUserShouPaiBox(), (PaiRect{c.x, 538, c.w, 115}));
    // Inside, the table colour where no card lies; one pixel beyond each side, untouched.
    EXPECT_EQ(t.Point(c.x, 538), c.n ? ExpectedHandPixel(bteCurUserShouPai, bteCurUserSelectPai, c.x, 538, kTable) : kTable);
    EXPECT_EQ(t.Point(c.x + c.w, 538 + 115), kTable);
    EXPECT_EQ(t.Point(c.x - 1, 600), RGB(1, 2, 3));
    EXPECT_EQ(t.Point(c.x + c.w + 1, 600), RGB(1, 2, 3));
    EXPECT_EQ(t.Point(500, 537), RGB(1, 2, 3));
    EXPECT_EQ(t.Point(500, 654), RGB(1, 2, 3));
    EXPECT_EQ(C().Point(c.x + c.w, 653), kTable);
    EXPECT_EQ(C().Point(c.x + c.w + 1, 653), kCopyBack);
    // An empty hand keeps the marks' size; a hand resizes them, keeping their flags.
    EXPECT_EQ(bteCurUserSelectPai.Upper(), c.n ? c.n : 5);
  }
  SetHand(Codes(6), {2});
  bteCurUserSelectPai.ReDim(3);
  bteCurUserSelectPai[3] = 1;
  bteCurUserShouPai.Push(9);
  PaintCurUserShouPai();
  EXPECT_EQ(bteCurUserSelectPai, (PaiList{0, 1, 1, 0, 0, 0, 0}));
}

TEST_F(Hands, SpectatorSeesBacksWithRaisedCardsStillRaised) {
  UseFixtureSkin();
  Table();
  bteShowPaiFace = 0;
  bteSeeDuiJiaPai = 1;
  Relayout();
  SetHand(Codes(20), {4, 5});
  bteDuiJiaShouPai = PaiList::FromCards(Codes(3).data(), 3);
  PaintUserShouPai(2);
  ExpectHandBox(false);
  PaintUserShouPai(0);
  const POINT top = ptShouPai[ShowPos::Top];
  const int x0 = top.x - (2 * 13 + 62) / 2;
  EXPECT_EQ(T().Point(x0 + 5, top.y + 10), CardAt(kBackPicture, 5, 10));
  EXPECT_EQ(T().Point(x0 + 26 + 59, top.y + 89), CardAt(kBackPicture, 59, 89));
  EXPECT_EQ(T().Point(x0 + 26 + 62, top.y + 40), kTable);
}

TEST_F(Hands, GameOverRevealsFacesAndSidesWithoutOneKeepTheirBacks) {
  UseFixtureSkin();
  Table();
  bteShowPaiBack = 1;
  Relayout();
  udtSeat[0].bteShowPai = PaiList{5, 6};
  udtSeat[1].bteShowPai = PaiList{40, 41, 42};
  udtSeat[3].bteShouPaiNum = 4;
  for (uint8_t chair : {0, 1, 3}) PaintUserShouPai(chair);

  const POINT top = ptShouPai[ShowPos::Top], left = ptShouPai[ShowPos::Left], right = ptShouPai[ShowPos::Right];
  const int tx = top.x - (13 + 62) / 2;
  EXPECT_EQ(T().Point(tx + 3, top.y + 3), CardAt(GetPaiPicNo(5), 3, 3));
  EXPECT_EQ(T().Point(tx + 13 + 3, top.y + 3), CardAt(GetPaiPicNo(6), 3, 3));
  // A revealed side column starts as if its step were 20 and then steps 25.
  const int ly = left.y - (2 * 20 + 90) / 2;
  for (int k = 0; k < 3; ++k)
    EXPECT_EQ(T().Point(left.x + 30, ly + 25 * k + 2), CardAt(GetPaiPicNo(static_cast<uint8_t>(40 + k)), 30, 2)) << k;
  EXPECT_EQ(T().Point(left.x + 30, ly + 50 + 90), kTable);
  // Four backs down the right column at the step that fits a whole dealt hand between the top row
  // and the bottom hand (4 on this table), the column erased as for that hand.
  const SideColumn col = SideColumnOf(3);
  EXPECT_EQ(col.step, 4);
  const int ry = right.y - (3 * 4 + 90) / 2;
  EXPECT_EQ(col.top, ry);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(T().Point(right.x + 7, ry + 4 * k + 3), CardAt(kBackPicture, 7, 3)) << k;
  EXPECT_EQ(T().Point(right.x + 7, ry + 12 + 90), kTable);
}

TEST_F(Hands, TopWithNothingSetAndMissingPiecesLeaveTheTableAlone) {
  UseFixtureSkin();
  platform::Surface& t = Table();
  const Colour paper = RGB(1, 2, 3);
  t.Clear(paper);
  udtSeat[0].bteShouPaiNum = 10;
  udtSeat[1].bteShouPaiNum = 10;
  PaintUserShouPai(0);
  EXPECT_EQ(t.Point(500, 100), paper) << "no option set: nothing drawn or erased";

  bteShowPaiBack = 1;
  Relayout();
  QFile::remove(res_ + "KtBack.bmp");
  NextEvent();
  PaintUserShouPai(0);
  PaintUserShouPai(1);
  udtSeat[1].bteShowPai = PaiList{1};
  PaintUserShouPai(1);
  EXPECT_EQ(t.Point(ptShouPai[0].x, ptShouPai[0].y + 5), paper) << "no back: top untouched";
  EXPECT_EQ(t.Point(ptShouPai[1].x + 5, ptShouPai[1].y), paper) << "no back: side untouched, revealed too";

  // Without the mask the bottom and partner painters erase and stop.
  UseFixtureSkin();
  QFile::remove(res_ + "ResKt/KtMask.bmp");
  NextEvent();
  SetHand(Codes(5));
  PaintCurUserShouPai();
  EXPECT_EQ(t.Point(500, 600), kTable);
  EXPECT_EQ(C().Point(500, 600), kTable);
  bteSeeDuiJiaPai = 1;
  bteDuiJiaShouPai = PaiList{1, 2};
  t.Clear(paper);
  PaintUserShouPai(0);
  EXPECT_EQ(t.Point(ptShouPai[0].x, ptShouPai[0].y + 5), paper) << "no mask: top untouched";
  PaintDuiJiaShouPai();
  EXPECT_EQ(t.Point(ptShouPai[0].x, ptShouPai[0].y + 5), kTable) << "erased, nothing drawn";
  udtSeat[1].bteShowPai.Clear();
  t.Clear(paper);
  PaintUserShouPai(1);
  EXPECT_EQ(t.Point(ptShouPai[1].x + 5, ptShouPai[1].y), paper) << "no mask: side untouched";
}

TEST_F(Hands, MissingFacesAndCodesAboveTheDeckAreLeftOutOfTheRow) {
  UseFixtureSkin();
  Table();
  QFile::remove(res_ + QString("ResKt/Kt%1.bmp").arg(GetPaiPicNo(3)));
  NextEvent();
  // Code 3's face is gone and 200 has none: the row of five lays the other three cards side by side.
  SetHand({1, 3, 200, 4, 5});
  PaintCurUserShouPai();
  const int L = 500 - (4 * 13 + 62) / 2;
  EXPECT_EQ(T().Point(L + 5, 600), CardAt(GetPaiPicNo(1), 5, 38));
  EXPECT_EQ(T().Point(L + 13 + 5, 600), CardAt(GetPaiPicNo(4), 5, 38));
  EXPECT_EQ(T().Point(L + 26 + 61, 600), CardAt(GetPaiPicNo(5), 61, 38));
  EXPECT_EQ(T().Point(L + 26 + 62, 600), kTable);
  EXPECT_EQ(C().Point(L + 13 + 5, 600), CardAt(GetPaiPicNo(4), 5, 38));

  // A side column keeps the place of a missing face, its mask drawn (black where the card would be).
  bteShowPaiBack = 1;
  Relayout();
  udtSeat[1].bteShowPai = PaiList{1, 3, 4};
  PaintUserShouPai(1);
  const POINT left = ptShouPai[ShowPos::Left];
  const int ly = left.y - (2 * 20 + 90) / 2;
  EXPECT_EQ(T().Point(left.x + 30, ly + 25 + 10), Black());
  EXPECT_EQ(T().Point(left.x + 30, ly + 50 + 10), CardAt(GetPaiPicNo(4), 30, 10));
}

TEST_F(Hands, PlayedCardRowsUseThePlayedSizesAndTheHandMask) {
  UseFixtureSkin();
  Table();
  PaintPaiList(PaiList{8, 9, 10}, 100, 200, false);
  EXPECT_EQ(T().Point(100 + 2, 200), CardAt(GetPaiPicNo(8), 2, 0));
  EXPECT_EQ(T().Point(100, 200), kTable) << "corner pixel lets the table through";
  EXPECT_EQ(T().Point(126 + 61, 289), kTable);
  EXPECT_EQ(T().Point(126 + 59, 289), CardAt(GetPaiPicNo(10), 59, 89));
  PaintPaiList(PaiList{}, 0, 0, true);  // nothing to draw
  // Without a mask the faces are ORed onto what lies beneath.
  QFile::remove(res_ + "ResKt/KtMask.bmp");
  NextEvent();
  T().Clear(RGB(0, 0, 0x80));
  PaintPaiList(PaiList{8}, 10, 10, true);
  EXPECT_EQ(T().Point(12, 12), CardAt(GetPaiPicNo(8), 2, 2) | RGB(0, 0, 0x80));
}

}  // namespace
