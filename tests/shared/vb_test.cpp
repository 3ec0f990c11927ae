/*
 * Tests the vb helpers. Val reads the number at the start of text and gives 0 when there is none.
 * ValRounded rounds half to even and clamps the result to a range, even for text too long for a
 * double. AddTo and SetValue store a value only when it fits the target; otherwise they return
 * false and leave the target unchanged.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "shared/vb.h"

TEST(Vb, ValReadsLeadingNumber) {
  struct Case { const char* text; double value; };
  // Leading spaces are skipped, a sign or a leading dot is accepted, and a lone "-" reads as 0.
  for (const Case& c : {Case{"12abc", 12}, Case{"  -3.5x", -3.5}, Case{"abc", 0}, Case{"", 0},
                        Case{"1.6", 1.6}, Case{"+7", 7}, Case{".5", 0.5}, Case{"-", 0}}) {
    EXPECT_DOUBLE_EQ(vb::Val(c.text), c.value) << c.text;
  }
}

TEST(Vb, RoundsHalfToEvenAndClamps) {
  struct Case { std::string text; int64_t lo, hi, value; };
  // Ties go to the even integer: "2.5" gives 2 and "3.5" gives 4. "x" reads as 0, which clamps up
  // to 5.
  const Case cases[] = {
      {"2.5", 0, 255, 2},   {"3.5", 0, 255, 4},  {"1.6", 0, 255, 2},  {"-2.5", -9, 9, -2},
      {"300", 0, 255, 255}, {"-1", 0, 255, 0},   {"x", 5, 9, 5},
      // Too many digits for a double: still clamped, never undefined.
      {std::string(400, '9'), 0, 255, 255}, {"-" + std::string(400, '9'), -7, 7, -7},
  };
  for (const Case& c : cases) EXPECT_EQ(vb::ValRounded(c.text, c.lo, c.hi), c.value) << c.text.substr(0, 8);
}

TEST(Vb, SumsThatDoNotFitTheirTargetLeaveIt) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max(), kMin = std::numeric_limits<int32_t>::min();
  struct Case { int32_t target, add; bool fits; int32_t after; };
  // kMax + 10 overflows, so AddTo returns false and t keeps kMax. kMin + kMax is -1, which fits.
  for (const Case& c : {Case{kMax, 10, false, kMax}, Case{kMax - 10, 10, true, kMax}, Case{kMin, -1, false, kMin},
                        Case{kMin, kMax, true, -1}, Case{5, kMin, true, kMin + 5}}) {
    int32_t t = c.target;
    EXPECT_EQ(vb::AddTo(t, c.add), c.fits) << c.target << " + " << c.add;
    EXPECT_EQ(t, c.after) << c.target << " + " << c.add;
  }
  // Of a wider sum, a byte target takes only what it holds; a 64-bit sum of two 32-bit values always fits.
  uint8_t b = 7;
  // 256 is past a byte's 255, so b keeps 7.
  EXPECT_FALSE(vb::SetValue(b, size_t{256}));
  EXPECT_EQ(b, 7);
  EXPECT_TRUE(vb::SetValue(b, size_t{255}));
  EXPECT_EQ(b, 255);
  EXPECT_FALSE(vb::SetValue(b, -1));
  EXPECT_EQ(b, 255);
  int64_t w = 0;
  EXPECT_TRUE(vb::SetSum(w, kMax, kMax));
  EXPECT_EQ(w, int64_t{kMax} * 2);
}
