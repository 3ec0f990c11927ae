// Table geometry against worked numbers: a 1000 x 700 table, the narrow/wide screen boundary, the six
// played-card layouts and truncation of negative halves.
#include <gtest/gtest.h>

#include "render/TableLayout.h"
#include "rules/GameData.h"
#include "shared/modPublicDefine.h"

namespace {

class TableLayoutTest : public ::testing::Test {
 protected:
  // Layout values are globals shared by every test, so each test starts from a reset layout with
  // both table options off. The app path is the prefix of every resource path checked below.
  void SetUp() override {
    ResetTableLayout();
    strAppPath = "/opt/lobby/KOVA/";
    bteShowPaiBack = 0;
    bteSeeDuiJiaPai = 0;
  }
  void TearDown() override {
    bteShowPaiBack = 0;
    bteSeeDuiJiaPai = 0;
  }
};

TEST_F(TableLayoutTest, SeatsHandsAndButtonsOfA1000By700Table) {
  // A 300 × 230 centre picture on a 1000 × 700 table lies from (350, 235).
  SetGameBackLayoutFor(1000, 700, 1280);
  EXPECT_EQ(lngGameBackMidWidth, 300);
  EXPECT_EQ(lngGameBackMidHeight, 230);

  struct Row {
    const char* name;
    const std::array<POINT, 4>& got;
    std::array<POINT, 4> want;  // top, left, bottom, right
  };
  // The top seat's x is (1000 − 32) / 2 = 484, and the left seat's y is (700 − 32) / 2 − 30 = 304.
  // The bottom seat is at 700 − 42 = 658, the right seat at 1000 − 50 = 950, and the bottom hand
  // sits 96 above its seat, at 562.
  const Row rows[] = {
      {"ptSeatPic", ptSeatPic, {{{484, 9}, {9, 304}, {484, 658}, {950, 304}}}},
      {"ptSeatName", ptSeatName, {{{519, 17}, {9, 339}, {519, 666}, {940, 339}}}},
      {"ptSeatDropped", ptSeatDropped, {{{444, 9}, {9, 264}, {444, 658}, {950, 264}}}},
      {"ptSeatHand", ptSeatHand, {{{468, 49}, {59, 304}, {468, 618}, {850, 304}}}},
      {"ptShouPai", ptShouPai, {{{500, 66}, {59, 320}, {500, 562}, {873, 320}}}},
  };
  for (const Row& r : rows)
    for (int p = 0; p < 4; ++p) {
      EXPECT_EQ(r.got[p].x, r.want[p].x) << r.name << " pos " << p;
      EXPECT_EQ(r.got[p].y, r.want[p].y) << r.name << " pos " << p;
    }

  // The option button sits at (width − 54, height − 65): (946, 635) here and (−53, −62) on the 1 ×
  // 3 table below.
  EXPECT_EQ(lngOptButX, 946);
  EXPECT_EQ(lngOptButY, 635);
  EXPECT_EQ(lngTimeBarX, 15);
  EXPECT_EQ(lngTimeBarY, 15);
  EXPECT_EQ(lngTimeBarLen, 120);
  EXPECT_EQ(lngPaiWidth, 62);
  EXPECT_EQ(lngPaiHeight, 90);
  EXPECT_EQ(lngOutPaiWidth, 62);
  EXPECT_EQ(lngOutPaiHeight, 90);
  EXPECT_EQ(lngPaiEdge, 2);
  EXPECT_EQ(strPaiPath, "/opt/lobby/KOVA/Res/ResKt/");
  EXPECT_EQ(strOutPaiPath, strPaiPath);
  EXPECT_EQ(strPaiBackFile, "/opt/lobby/KOVA/Res/KtBack.bmp");
}

// Up to 800 gives steps of 11 and 17, and above 800 gives 13 and 20, whatever the table size. The
// played-card step follows the hand step.
TEST_F(TableLayoutTest, ScreenWidthAloneChoosesTheCardSteps) {
  struct Case {
    int table_w, table_h, screen;
    int stepX, stepY;
  };
  const Case cases[] = {
      {1000, 700, 800, 11, 17},  // exactly 800 is narrow, even with a large table
      {1000, 700, 801, 13, 20},
      {500, 400, 801, 13, 20},   // a small table on a wide screen stays wide
      {500, 400, 640, 11, 17},
  };
  for (const Case& c : cases) {
    SetGameBackLayoutFor(c.table_w, c.table_h, c.screen);
    EXPECT_EQ(lngPaiStepX, c.stepX) << c.screen;
    EXPECT_EQ(lngOutPaiStepX, c.stepX) << c.screen;
    EXPECT_EQ(lngPaiStepY, c.stepY) << c.screen;
  }
}

// The partner option moves the top anchor down and the side anchors 50 lower, or 45 on an 800
// screen. Showing backs does the same and also pulls the side anchors inward.
TEST_F(TableLayoutTest, PlayedCardAnchorsFollowScreenAndTableOptions) {
  // Hand anchors of the 1000 x 700 table: top (500, 66), left (59, 320), bottom (500, 562), right (873, 320).
  struct Case {
    int screen;
    uint8_t backs, partner;
    std::array<POINT, 4> want;  // top, left, bottom, right
  };
  const Case cases[] = {
      {1024, 0, 0, {{{500, 96}, {100, 300}, {500, 438}, {894, 300}}}},
      {1024, 0, 1, {{{500, 161}, {100, 350}, {500, 440}, {894, 350}}}},
      {1024, 1, 0, {{{500, 161}, {131, 350}, {500, 440}, {863, 350}}}},
      {1024, 1, 1, {{{500, 161}, {131, 350}, {500, 440}, {863, 350}}}},  // backs wins over partner
      {800, 0, 0, {{{500, 81}, {90, 300}, {500, 446}, {904, 300}}}},
      {800, 0, 1, {{{500, 158}, {90, 345}, {500, 446}, {904, 345}}}},
      {800, 1, 0, {{{500, 158}, {123, 345}, {500, 446}, {870, 345}}}},
      {800, 1, 1, {{{500, 158}, {123, 345}, {500, 446}, {870, 345}}}},
  };
  // The background layout is computed once. Each case then recomputes only the played-card anchors
  // from the current options and its own screen width.
  SetGameBackLayoutFor(1000, 700, 1024);
  for (const Case& c : cases) {
    bteShowPaiBack = c.backs;
    bteSeeDuiJiaPai = c.partner;
    SetGamePaiLayoutFor(1000, 700, c.screen);  // as the game handlers do after an option changes
    for (int p = 0; p < 4; ++p) {
      EXPECT_EQ(ptOutPai[p].x, c.want[p].x) << c.screen << " " << int(c.backs) << int(c.partner) << " pos " << p;
      EXPECT_EQ(ptOutPai[p].y, c.want[p].y) << c.screen << " " << int(c.backs) << int(c.partner) << " pos " << p;
    }
  }
}

// A 1 × 3 table keeps its negative anchors as they are, using the same h − 42, w − 50 and −96
// offsets as the large table.
TEST_F(TableLayoutTest, TinyTableGivesUnclampedNegativeAnchorsTruncatedTowardZero) {
  SetGameBackLayoutFor(1, 3, 1024);
  // (1 - 32) \ 2 = -15 and (3 - 32) \ 2 - 30 = -44: truncation, not flooring.
  EXPECT_EQ(ptSeatPic[ShowPos::Top].x, -15);
  EXPECT_EQ(ptSeatPic[ShowPos::Left].y, -44);
  EXPECT_EQ(ptSeatPic[ShowPos::Bottom].y, -39);
  EXPECT_EQ(ptSeatPic[ShowPos::Right].x, -49);
  EXPECT_EQ(ptShouPai[ShowPos::Bottom].y, -39 - 96);
  EXPECT_EQ(lngOptButX, -53);
  EXPECT_EQ(lngOptButY, -62);
}

}  // namespace
