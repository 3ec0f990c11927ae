// The bottom hand's hit test and the strip repaint of one raised or lowered card, on the table and its
// hidden copy, against a fresh full paint of the row.
#include <QFile>
#include <QImage>

#include <cstring>
#include <random>

#include "table_fixture.h"

namespace {

using namespace fixture;

class Select : public TableTest {};

// 20 cards at 1000 x 700 on a wide screen: L = 346, T = 562, U = 538, B = 628.
TEST_F(Select, HitTestAnswersBySlotAndBand) {
  Table();
  struct Case {
    std::vector<int> raised;
    int x, y, want;
  } cases[] = {
      {{}, 346, 600, 1},    {{}, 655, 600, 20},   {{}, 656, 600, -1},   {{}, 345, 600, -1},  {{}, 500, 652, 12},
      {{}, 500, 653, -1},   {{}, 500, 537, -1},   {{}, 500, 538, -1},   {{5}, 398, 538, 5},  {{5}, 449, 560, 5},
      {{5}, 450, 560, -1},  {{5}, 459, 560, -1},  {{5}, 460, 560, -1},  {{5}, 398, 628, 4}, {{5}, 410, 652, 4},
      {{1, 2, 3, 4, 5}, 400, 630, -1},          {{5}, 398, 627, 5},   {{20}, 655, 538, 20}, {{20}, 600, 540, 20},
      {{20}, 593, 640, 19}, {{}, 346, 562, 1},
      // The bottom band of a raised run reaches back to the last lowered card only cw \ s slots.
      {{5, 6, 7, 8}, 436, 640, 4}, {{5, 6, 7, 8}, 437, 640, -1}, {{5, 6, 7, 8}, 449, 652, -1},
  };
  for (const Case& c : cases) {
    SetHand(Codes(20), c.raised);
    int y = c.y;
    EXPECT_EQ(GetCurUserPaiIdx(c.x, y), c.want) << c.x << "," << c.y;
    EXPECT_EQ(y, c.y);
  }
  // A mark past the marks' bound is not raised; an empty hand or no layout answers nothing.
  SetHand(Codes(20));
  bteCurUserSelectPai.ReDim(4);
  int y = 540;
  EXPECT_EQ(GetCurUserPaiIdx(600, y), -1);
  SetHand({});
  EXPECT_EQ(GetCurUserPaiIdx(500, y = 600), -1);
  SetHand(Codes(20));
  ResetTableLayout();
  EXPECT_EQ(GetCurUserPaiIdx(0, y = 0), -1);
}

std::vector<SelectPaiStep> Steps(const std::vector<int>& raised, int n, int i) {
  PaiList marks;
  marks.ReDim(n);
  for (int k : raised) marks[k] = 1;
  return CurUserSelectPaiSteps(marks, n, i, 500, 562, 62, 90, 13, 2);
}
SelectPaiStep S(int card, int sx, int sy, int w, int h, int x, int y) {
  SelectPaiStep s;
  s.card = card, s.sx = sx, s.sy = sy, s.w = w, s.h = h, s.x = x, s.y = y;
  return s;
}
SelectPaiStep E(int x1, int y1, int x2, int y2) {
  SelectPaiStep s;
  s.kind = SelectPaiStep::Erase, s.x = x1, s.y = y1, s.x2 = x2, s.y2 = y2;
  return s;
}

TEST(SelectSteps, WorkedExamplesOfTheRaiseAndTheLowering) {
  EXPECT_EQ(Steps({10}, 20, 10), (std::vector<SelectPaiStep>{
                                     S(10, 0, 0, 62, 24, 463, 538), S(10, 0, 24, 15, 66, 463, 562),
                                     S(11, 0, 0, 2, 66, 476, 562), E(463, 626, 477, 652),
                                     S(9, 13, 64, 15, 26, 463, 626), S(10, 0, 88, 15, 2, 463, 626),
                                     S(11, 0, 64, 13, 26, 476, 626)}));
  EXPECT_EQ(Steps({}, 20, 10), (std::vector<SelectPaiStep>{
                                   E(463, 538, 524, 561), S(10, 0, 0, 13, 66, 463, 562),
                                   S(9, 0, 0, 15, 2, 450, 562), S(10, 0, 0, 15, 2, 463, 562),
                                   S(11, 0, 0, 2, 2, 476, 562), S(10, 0, 64, 15, 26, 463, 626),
                                   S(11, 0, 64, 2, 26, 476, 626)}));
  const auto r20 = Steps({20}, 20, 20);
  ASSERT_GE(r20.size(), 3u);
  EXPECT_EQ(r20[2], E(593, 626, 703, 652)) << "111 columns, 49 right of the row";
  EXPECT_EQ(Steps({}, 20, 1)[2], E(346, 562, 348, 563));
  const auto l20 = Steps({}, 20, 20);
  EXPECT_EQ(l20[3], E(653, 562, 655, 563));
  EXPECT_EQ(l20.back(), S(20, 0, 64, 64, 26, 593, 626)) << "L6 is cw + e wide, L7 draws nothing";
  // The next card raised: the top band 15 wide, then that card's left edge again.
  const auto next = Steps({9, 10}, 20, 9);
  EXPECT_EQ(next[0], S(9, 0, 0, 15, 24, 450, 538));
  EXPECT_EQ(next[1], S(10, 0, 0, 2, 24, 463, 538));
  // Five cards away: full width, no edge strip.
  const auto far = Steps({4, 9}, 20, 4);
  EXPECT_EQ(far[0], S(4, 0, 0, 62, 24, 385, 538));
  EXPECT_EQ(far[1].y, 562);
  // A single card.
  EXPECT_EQ(Steps({1}, 1, 1), (std::vector<SelectPaiStep>{S(1, 0, 0, 62, 24, 469, 538), S(1, 0, 24, 62, 66, 469, 562),
                                                          E(469, 626, 579, 652), S(1, 0, 88, 62, 2, 469, 626)}));
  EXPECT_EQ(Steps({}, 1, 1), (std::vector<SelectPaiStep>{E(469, 538, 530, 561), S(1, 0, 0, 62, 66, 469, 562),
                                                        E(469, 562, 471, 563), E(529, 562, 531, 563),
                                                        S(1, 0, 0, 62, 2, 469, 562), S(1, 0, 64, 64, 26, 469, 626)}));
  // Outside 1..n or without a step: nothing.
  EXPECT_TRUE(Steps({}, 20, 0).empty());
  EXPECT_TRUE(Steps({}, 20, 21).empty());
  PaiList m;
  m.ReDim(3);
  EXPECT_TRUE(CurUserSelectPaiSteps(m, 3, 1, 500, 562, 62, 90, 0, 2).empty());
}

// The smallest box holding every pixel that differs between two images of one size.
QRect ChangedBox(const QImage& a, const QImage& b) {
  QRect r;
  for (int y = 0; y < a.height(); ++y) {
    const QRgb* p = reinterpret_cast<const QRgb*>(a.constScanLine(y));
    const QRgb* q = reinterpret_cast<const QRgb*>(b.constScanLine(y));
    if (std::memcmp(p, q, static_cast<size_t>(a.width()) * 4) == 0) continue;
    for (int x = 0; x < a.width(); ++x)
      if (p[x] != q[x]) r |= QRect(x, y, 1, 1);
  }
  return r;
}

// Raises and lowers random cards one at a time; after each, both surfaces equal a fresh full paint in
// the hand box, and the table marked for the screen only the strip it changed, not the whole table.
void RandomToggles(Select& t, int n, int screen, unsigned seed) {
  SCOPED_TRACE(testing::Message() << n << " cards, screen " << screen << ", seed " << seed);
  t.Table(1000, 700, screen);
  std::mt19937 rng(seed);
  std::vector<uint8_t> codes;
  for (int i = 0; i < n; ++i) codes.push_back(static_cast<uint8_t>(rng() % 54));
  TableTest::SetHand(codes);
  PaintCurUserShouPai();
  const PaiRect box = CurUserShouPaiBox();
  for (int round = 0; round < 40; ++round) {
    const int i = 1 + static_cast<int>(rng() % n);
    // Mostly toggles; now and then a raised card raised again.
    if (bteCurUserSelectPai[i] == 0 || rng() % 5) bteCurUserSelectPai[i] = bteCurUserSelectPai[i] ? 0 : 1;
    // What the table hands its window to show, call by call.
    QRect marked;
    auto show = t.T().Changed;
    t.T().Changed = [&] {
      int x = 0, y = 0, w = 0, h = 0;
      if (t.T().TakeDirty(x, y, w, h)) marked |= QRect(x, y, w, h);
    };
    const QImage before = t.T().qimage().copy();
    PaintCurUserSelectPai(static_cast<uint8_t>(i));
    t.T().Changed = show;
    const QRect changed = ChangedBox(before, t.T().qimage());
    ASSERT_TRUE(changed.isEmpty() || marked.contains(changed)) << "card " << i << " in round " << round;
    // The card, its neighbours reaching over it and the raise: far from a whole table.
    ASSERT_LE(marked.width(), 4 * lngPaiWidth) << "card " << i;
    ASSERT_LE(marked.height(), lngPaiHeight + 25) << "card " << i;
    const auto table = TableTest::Box(t.T(), box), copy = TableTest::Box(t.C(), box);
    PaintCurUserShouPai();
    ASSERT_TRUE(table == TableTest::Box(t.T(), box)) << "table after card " << i << " in round " << round;
    ASSERT_TRUE(copy == TableTest::Box(t.C(), box)) << "copy after card " << i << " in round " << round;
  }
}

TEST_F(Select, RandomRaisesAndLoweringsMatchAFullPaintWithTheFixtureSkin) {
  UseFixtureSkin();
  for (int n : {1, 2, 20, 54})
    for (int screen : {1024, 800}) RandomToggles(*this, n, screen, 100u + n + screen);
}

TEST_F(Select, RandomRaisesAndLoweringsMatchAFullPaintWithTheDefaultSkin) {
  UseDefaultSkin();
  for (int n : {1, 2, 20, 54})
    for (int screen : {1024, 800}) RandomToggles(*this, n, screen, 7u * n + screen);
}

TEST_F(Select, MissingPicturesAndNoLayout) {
  UseFixtureSkin();
  Table();
  SetHand(Codes(20));
  PaintCurUserShouPai();
  const PaiRect box = CurUserShouPaiBox();
  const auto before = Box(T(), box);

  // Toggled card's face missing: nothing changes.
  QFile::rename(res_ + QString("ResKt/Kt%1.bmp").arg(GetPaiPicNo(9)), res_ + "gone.bmp");
  NextEvent();
  bteCurUserSelectPai[10] = 1;
  PaintCurUserSelectPai(10);
  EXPECT_TRUE(before == Box(T(), box));
  // A neighbour's face missing: the repaint stops before that step. Raising 11 needs card 10 for R6 after
  // R1 to R5: the raised card's top is drawn, its old place below only partly.
  bteCurUserSelectPai[10] = 0;
  bteCurUserSelectPai[11] = 1;
  PaintCurUserSelectPai(11);
  EXPECT_EQ(T().Point(476 + 5, 540), CardAt(GetPaiPicNo(10), 5, 2)) << "R1 drawn";
  EXPECT_EQ(T().Point(476 + 5, 640), kTable) << "R5 erased, R6 and R7 not drawn";
  EXPECT_EQ(C().Point(476 + 5, 640), kTable);
  QFile::rename(res_ + "gone.bmp", res_ + QString("ResKt/Kt%1.bmp").arg(GetPaiPicNo(9)));
  NextEvent();

  // No mask: the faces are ORed on what lies beneath, so the row still changes.
  PaintCurUserShouPai();
  QFile::remove(res_ + "ResKt/KtMask.bmp");
  NextEvent();
  bteCurUserSelectPai[11] = 0;
  bteCurUserSelectPai[5] = 1;
  PaintCurUserSelectPai(5);
  EXPECT_EQ(T().Point(398 + 5, 540), CardAt(GetPaiPicNo(4), 5, 2) | kTable);

  // Outside the hand or before the first layout nothing is drawn.
  const auto now = Box(T(), box);
  PaintCurUserSelectPai(0);
  PaintCurUserSelectPai(21);
  ResetTableLayout();
  PaintCurUserSelectPai(3);
  EXPECT_TRUE(now == Box(T(), box));
}

}  // namespace
