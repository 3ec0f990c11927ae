#include <gtest/gtest.h>

#include <string>

#include "shared/vb.h"

TEST(Vb, ValReadsLeadingNumber) {
  struct Case { const char* text; double value; };
  for (const Case& c : {Case{"12abc", 12}, Case{"  -3.5x", -3.5}, Case{"abc", 0}, Case{"", 0},
                        Case{"1.6", 1.6}, Case{"+7", 7}, Case{".5", 0.5}, Case{"-", 0}}) {
    EXPECT_DOUBLE_EQ(vb::Val(c.text), c.value) << c.text;
  }
}

TEST(Vb, RoundsHalfToEvenAndClamps) {
  struct Case { std::string text; int64_t lo, hi, value; };
  const Case cases[] = {
      {"2.5", 0, 255, 2},   {"3.5", 0, 255, 4},  {"1.6", 0, 255, 2},  {"-2.5", -9, 9, -2},
      {"300", 0, 255, 255}, {"-1", 0, 255, 0},   {"x", 5, 9, 5},
      // Too many digits for a double: still clamped, never undefined.
      {std::string(400, '9'), 0, 255, 255}, {"-" + std::string(400, '9'), -7, 7, -7},
  };
  for (const Case& c : cases) EXPECT_EQ(vb::ValRounded(c.text, c.lo, c.hi), c.value) << c.text.substr(0, 8);
}
