#include <gtest/gtest.h>

#include "shared/vb.h"

TEST(Vb, ValReadsLeadingNumber) {
  struct Case { const char* text; double value; };
  for (const Case& c : {Case{"12abc", 12}, Case{"  -3.5x", -3.5}, Case{"abc", 0}, Case{"", 0},
                        Case{"1.6", 1.6}, Case{"+7", 7}, Case{".5", 0.5}, Case{"-", 0}}) {
    EXPECT_DOUBLE_EQ(vb::Val(c.text), c.value) << c.text;
  }
}

TEST(Vb, RoundsHalfToEvenAndClamps) {
  EXPECT_EQ(vb::ValRounded("2.5", 0, 255), 2);
  EXPECT_EQ(vb::ValRounded("3.5", 0, 255), 4);
  EXPECT_EQ(vb::ValRounded("1.6", 0, 255), 2);
  EXPECT_EQ(vb::ValRounded("300", 0, 255), 255);
  EXPECT_EQ(vb::ValRounded("-1", 0, 255), 0);
}
