// The same-rank run, its rectangle, the tint and the pixel accessor, on the main window's surfaces.
#include "table_fixture.h"

namespace {

using namespace fixture;

class HighLight : public TableTest {};

// Expected tint of one pixel: red and green each lose 60, floored at 0, and blue gains 150, capped
// at 255. For example, RGB(200, 50, 100) becomes RGB(140, 0, 250), as the tint table below also
// checks.
Colour Tinted(Colour c) {
  return RGB(std::max(platform::ColourRed(c) - 60, 0), std::max(platform::ColourGreen(c) - 60, 0),
             std::min(platform::ColourBlue(c) + 150, 255));
}

// Indices are 1-based. Codes 5, 18 and 31 share a value modulo 13 and form the run 1..3. The two
// 52s pair as 4..5, and the lone 53 is 6..6. Index 0, an index past the end and an empty hand all
// give -1 for both ends.
TEST_F(HighLight, RunsOfOneRankOrOneJokerKind) {
  struct Case {
    std::vector<uint8_t> hand;
    int idx, first, last;
  } cases[] = {{{5, 18, 31, 52, 52, 53}, 2, 1, 3}, {{5, 18, 31, 52, 52, 53}, 4, 4, 5}, {{5, 18, 31, 52, 52, 53}, 6, 6, 6},
               {{52, 52, 13, 0}, 3, 3, 4},        {{52, 52, 13, 0}, 1, 1, 2},        {{52, 52, 13, 0}, 0, -1, -1},
               {{52, 52, 13, 0}, 5, -1, -1},      {{}, 1, -1, -1},                    {{1, 14, 200, 201}, 3, 3, 3}};
  for (const Case& c : cases) {
    SetHand(c.hand);
    // Both ends start at 99, so each case proves the call writes first and last, even when it
    // answers -1.
    int32_t first = 99, last = 99;
    GetSamePaiRange(c.idx, first, last);
    EXPECT_EQ(first, c.first) << c.idx;
    EXPECT_EQ(last, c.last) << c.idx;
  }
}

TEST_F(HighLight, RectangleAndTintExamples) {
  Table();
  SetHand(Codes(20));
  int32_t x, y, w, h;
  // Twenty cards start at x = 346 with a step of 13. Cards 5..7 begin at 346 + 4 × 13 = 398 and
  // take three steps, 39 wide. Cards 18..20 begin at 567 and end on a whole card, 2 × 13 + 62 = 88
  // wide.
  GetCurUserPaiRect(5, 7, x, y, w, h);
  EXPECT_EQ((std::vector<int32_t>{x, y, w, h}), (std::vector<int32_t>{398, 562, 39, 90}));
  GetCurUserPaiRect(18, 20, x, y, w, h);
  EXPECT_EQ((std::vector<int32_t>{x, y, w, h}), (std::vector<int32_t>{567, 562, 88, 90}));

  const struct {
    Colour in, out;
  } tints[] = {{kTable, RGB(0, 12, 255)}, {RGB(200, 50, 100), RGB(140, 0, 250)}, {RGB(255, 255, 255), RGB(195, 195, 255)}};
  for (const auto& t : tints) {
    // The array holds blue, green, red and then a fourth byte, so the colour is read back as
    // RGB(px[2], px[1], px[0]).
    std::vector<uint8_t> px{static_cast<uint8_t>(platform::ColourBlue(t.in)), static_cast<uint8_t>(platform::ColourGreen(t.in)),
                            static_cast<uint8_t>(platform::ColourRed(t.in)), 7};
    SetHighLightPixel(px, 1, 1);
    EXPECT_EQ(RGB(px[2], px[1], px[0]), t.out);
    EXPECT_EQ(px[3], 7) << "the fourth byte stays";
  }
  std::vector<uint8_t> px(8, 100);
  // Eight bytes hold two pixels. A zero width tints nothing, and 50 × 50 tints just those two,
  // each blue byte becoming 100 + 150 = 250.
  SetHighLightPixel(px, 0, 2);
  EXPECT_EQ(px, std::vector<uint8_t>(8, 100));
  SetHighLightPixel(px, 50, 50);  // larger than the array: only what it holds
  EXPECT_EQ(px[0], 250);
  EXPECT_EQ(px[4], 250);
}

TEST_F(HighLight, DrawnFromTheHiddenCopyAndRemovedToExactlyWhatItHolds) {
  UseFixtureSkin();
  Table();
  // Cards 3, 16 and 29 form the run 1..3, and card 1 is raised, so the rectangle covers a raised
  // card and the band it left.
  SetHand({3, 16, 29, 4, 5, 6, 7, 8}, {1});
  PaintCurUserShouPai();
  const PaiRect box = CurUserShouPaiBox();
  const auto table = Box(T(), box), copy = Box(C(), box);
  int32_t x, y, w, h;
  GetCurUserPaiRect(1, 3, x, y, w, h);
  PaintCurUserPaiHighLight(1, 3, true);
  for (int py = box.y; py <= box.y + box.h; ++py)
    for (int px = box.x; px <= box.x + box.w; ++px) {
      const bool in = px >= x && px < x + w && py >= y && py < y + h;
      ASSERT_EQ(T().Point(px, py), in ? Tinted(C().Point(px, py)) : C().Point(px, py)) << px << "," << py;
    }
  // The raised card's top stays untinted; the band it left below is tinted table colour.
  EXPECT_EQ(T().Point(x + 3, 540), CardAt(GetPaiPicNo(3), 3, 2));
  EXPECT_EQ(T().Point(x + 3, 645), Tinted(kTable));
  EXPECT_TRUE(copy == Box(C(), box)) << "never tinted";
  PaintCurUserPaiHighLight(1, 3, false);
  EXPECT_TRUE(table == Box(T(), box));
}

TEST_F(HighLight, AccessorReadsBottomUpAndRefusesSizesItCannotHold) {
  Table(40, 30);
  platform::Surface& t = T();
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) t.PSet(x, y, RGB(x, y, 9));
  clsGetAndPutPixel_DIB dib;
  EXPECT_TRUE(dib.blnGetPixelFinish());
  EXPECT_TRUE(dib.blnPutPixelFinish());
  std::vector<uint8_t> px;
  ASSERT_TRUE(dib.DibGetPixel(t, 5, 6, 4, 3, px));
  ASSERT_EQ(px.size(), 48u);
  // Row 0 of the array is the rectangle's bottom row (y = 8).
  EXPECT_EQ((std::vector<int>{px[0], px[1], px[2], px[3]}), (std::vector<int>{9, 8, 5, 0}));
  // Byte 32 starts array row 32 / 16 = 2, the rectangle's top row, y = 6.
  EXPECT_EQ((std::vector<int>{px[32], px[33], px[34]}), (std::vector<int>{9, 6, 5}));
  // Off the surface reads 0.
  std::vector<uint8_t> edge;
  // This reads columns 38..41 of a 40-wide surface, so the third pixel, bytes 8..11, lies at x =
  // 40.
  ASSERT_TRUE(dib.DibGetPixel(t, 38, 0, 4, 1, edge));
  EXPECT_EQ((std::vector<int>{edge[8], edge[9], edge[10], edge[11]}), (std::vector<int>{0, 0, 0, 0}));

  // Round trip to another place: the same pixels.
  ASSERT_TRUE(dib.DibPutPixel(t, 20, 20, 4, 3, px, 4, 3, platform::SrcCopy));
  EXPECT_TRUE(dib.blnPutPixelFinish());
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(t.Point(20 + x, 20 + y), RGB(5 + x, 6 + y, 9));

  // Zero, negative and 32768 × 32768 sizes fail both get and put. Each also clears its own fresh
  // object's finish flag, which starts true as checked above.
  const struct {
    int w, h;
  } bad[] = {{0, 3}, {3, 0}, {-1, 5}, {1 << 15, 1 << 15}};
  for (const auto& b : bad) {
    clsGetAndPutPixel_DIB d;
    std::vector<uint8_t> out;
    EXPECT_FALSE(d.DibGetPixel(t, 0, 0, b.w, b.h, out)) << b.w << "x" << b.h;
    EXPECT_FALSE(d.blnGetPixelFinish());
    EXPECT_FALSE(d.DibPutPixel(t, 0, 0, 4, 4, px, b.w, b.h, platform::SrcCopy));
    EXPECT_FALSE(d.blnPutPixelFinish());
  }
  clsGetAndPutPixel_DIB d;
  // 47 bytes is one under the 48 that a 4 × 3 put needs.
  std::vector<uint8_t> shortArray(4 * 4 * 3 - 1);
  EXPECT_FALSE(d.DibPutPixel(t, 0, 0, 4, 3, shortArray, 4, 3, platform::SrcCopy)) << "under 4 x w x h bytes";
  std::vector<uint8_t> space{1, 2, 3};
  // Allocation replaces whatever the vector held with 4 × 5 × 2 = 40 zero bytes; a zero width
  // leaves it empty.
  d.AllocDibPixelSpace(space, 5, 2);
  EXPECT_EQ(space, std::vector<uint8_t>(40, 0));
  d.AllocDibPixelSpace(space, 0, 2);
  EXPECT_TRUE(space.empty());
}

}  // namespace
