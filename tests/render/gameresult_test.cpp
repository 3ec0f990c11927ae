// The game-end panel and its framed box, read back from the table surface, with a skin picture whose
// every cell and column has a colour of its own, so a mirrored piece reads differently from a plain one.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <set>

#include "bitmap_file.h"
#include "render/GameResult.h"
#include "rules/GameData.h"
#include "shared/modPublicDefine.h"
#include "shell/frmGameMain.h"

namespace {

using platform::Colour;
using platform::RGB;

constexpr Colour kTable = RGB(11, 72, 141);

// Skin pixel at column x (0..125) and row y (0..27). Mask cells (1 and 3) are black with a white top
// row; their picture cells (0 and 2) have a black top row, so there the table shows through.
Colour SkinAt(int x, int y) {
  const int cell = x / 18;
  if (cell == 1 || cell == 3) return y == 0 ? RGB(255, 255, 255) : RGB(0, 0, 0);
  if ((cell == 0 || cell == 2) && y == 0) return RGB(0, 0, 0);
  return RGB(100 + x, 10 + 8 * y, 50);
}
// Colour of the cell's column i, row r as drawn plainly, and as drawn mirrored from the right.
Colour Piece(int cell, int i, int r) { return SkinAt(cell * 18 + i, r); }

class GameResultTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { GameMain(); }
  static void TearDownTestSuite() { ReleaseGameMain(); }

  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    ASSERT_TRUE(QDir(dir_.path()).mkpath("KOVA/Res"));
    strAppPath = dir_.path().toStdString() + "/KOVA/";
    InitGameData();
    skin_ = QString::fromStdString(strAppPath) + "Res/ModeMsg.bmp";
    ASSERT_NO_FATAL_FAILURE(testfiles::SaveBitmap(skin_, 126, 28, SkinAt));
  }
  void TearDown() override { InitGameData(); }

  platform::Surface& Table(int w, int h) {
    platform::Surface& t = GameMain().picGameBack.Canvas();
    t.Resize(w, h);
    t.Clear(kTable);
    t.SetFont(platform::Font{});
    t.ForeColor = RGB(255, 255, 255);
    return t;
  }

  // The text as printed alone on the box colour, compared over the rectangle it may cover.
  static void ExpectText(const platform::Surface& t, int x, int y, const std::string& text, const platform::Font& f,
                         const char* what) {
    platform::Surface alone(t.Width(), t.Height(), kModeMsgBack);
    alone.Clear(kModeMsgBack);
    alone.SetFont(f);
    alone.ForeColor = RGB(0, 0, 250);
    alone.PrintAt(x, y, text);
    int differ = 0, blue = 0;
    for (int j = y; j < y + alone.TextHeight(); ++j)
      for (int i = x; i < x + std::max(alone.TextWidth(text), 1) + 2; ++i) {
        differ += t.Point(i, j) != alone.Point(i, j);
        blue += alone.Point(i, j) == RGB(0, 0, 250);
      }
    EXPECT_EQ(differ, 0) << what;
    if (!text.empty()) EXPECT_GT(blue, 0) << what;
  }

  QTemporaryDir dir_;
  QString skin_;
};

// Columns of row `row` where the top (or bottom) edge piece's first column shows.
std::set<int> PieceStarts(const platform::Surface& t, int X, int W, int row, int cell, int r) {
  std::set<int> starts;
  for (int x = X; x < X + W; ++x)
    if (t.Point(x, row) == Piece(cell, 0, r)) starts.insert(x - X);
  return starts;
}

TEST_F(GameResultTest, DrawNoticeBoxPiecesLieWhereTheTilingPutsThem) {
  platform::Surface& t = Table(400, 300);
  PaintGameResult({0, 50, -20, 7});  // only chair 0's score decides
  const int X = 80, Y = 80, W = 240, H = 140;

  // From the left 18 .. 108, from the right 205 .. 115, then 126, which covers the start of 133.
  const std::set<int> topWant = {18, 36, 54, 72, 90, 108, 205, 187, 169, 151, 115, 126};
  EXPECT_EQ(PieceStarts(t, X, W, Y + 5, 4, 5), topWant) << "top edge";
  EXPECT_EQ(PieceStarts(t, X, W, Y + H - 28 + 5, 5, 5), topWant) << "bottom edge";

  // Sides: pieces at Y+28, Y+56, Y+84, so row Y+28+k shows the piece's row k mod 28, to Y+111 exactly.
  for (int y = Y + 28; y <= Y + 111; ++y) {
    const int r = (y - Y - 28) % 28;
    ASSERT_EQ(t.Point(X + 3, y), Piece(6, 3, r)) << "left side row " << y - Y;
    ASSERT_EQ(t.Point(X + W - 1 - 3, y), Piece(6, 3, r)) << "right side (mirrored) row " << y - Y;
  }
  EXPECT_EQ(t.Point(X + 3, Y + 27), Piece(0, 3, 27)) << "top-left corner above the side";
  EXPECT_EQ(t.Point(X + 3, Y + 112), Piece(2, 3, 0) == RGB(0, 0, 0) ? kTable : Piece(2, 3, 0)) << "bottom corner";

  struct Probe {
    const char* what;
    int x, y;
    Colour want;
  };
  const Probe probes[] = {
      {"top-left corner picture", X + 5, Y + 9, Piece(0, 5, 9)},
      {"top-left corner, masked row shows the table", X + 5, Y, kTable},
      {"top-right corner mirrored: last column is cell column 0", X + W - 1, Y + 9, Piece(0, 0, 9)},
      // Its column X + W - 18 lies under the last top piece (b starts at X + W - 35).
      {"top-right corner mirrored: column 16 lands on X + W - 17", X + W - 17, Y + 9, Piece(0, 16, 9)},
      {"the last top piece covers the corner's inner column", X + W - 18, Y + 9, Piece(4, 17, 9)},
      {"bottom-left corner", X + 4, Y + H - 28 + 20, Piece(2, 4, 20)},
      {"bottom-right corner mirrored", X + W - 1 - 4, Y + H - 1, Piece(2, 4, 27)},
      {"interior top-left", X + 18, Y + 28, kModeMsgBack},
      {"interior bottom-right", X + W - 19, Y + H - 29, kModeMsgBack},
      {"left of the box", X - 1, Y + 50, kTable},
      {"below the box", X + 50, Y + H, kTable},
  };
  for (const Probe& p : probes) EXPECT_EQ(t.Point(p.x, p.y), p.want) << p.what;

  platform::Font notice{"黑体", 20, true};
  ExpectText(t, X + 60, Y + 60, "本轮和局！", notice, "draw notice");
  EXPECT_EQ(t.GetFont().Name, "宋体");
  EXPECT_EQ(t.GetFont().Size, 9);
  EXPECT_FALSE(t.GetFont().Bold);
  EXPECT_EQ(t.ForeColor, RGB(0, 0, 250));
}

TEST_F(GameResultTest, ResultPanelRowsInChairOrderWithSeparatorAndSigns) {
  platform::Surface& t = Table(500, 400);
  udtSeat[0].strUserName = "甲一";
  udtSeat[1].strUserName = "";  // an empty seat name prints nothing on its row
  udtSeat[2].strUserName = "Bob";
  udtSeat[3].strUserName = "丁四";
  PaintGameResult({12, -5, 0, 2147483647});
  const int X = 80, Y = 95, W = 340, H = 210;

  // Sides cover Y+28 .. Y+181 exactly: every row there is a side piece's, the rows around are corners.
  auto isSide = [&](int x, int y) {
    for (int r = 0; r < 28; ++r)
      if (t.Point(x, y) == Piece(6, 3, r)) return true;
    return false;
  };
  for (int y = Y + 28; y <= Y + 181; ++y) {
    ASSERT_TRUE(isSide(X + 3, y)) << "left side row " << y - Y;
    ASSERT_TRUE(isSide(X + W - 4, y)) << "right side row " << y - Y;
  }
  EXPECT_FALSE(isSide(X + 3, Y + 27));
  EXPECT_FALSE(isSide(X + 3, Y + 182));

  EXPECT_EQ(t.Point(X + 30, Y + 70), RGB(30, 30, 30));
  EXPECT_EQ(t.Point(X + 310, Y + 70), RGB(30, 30, 30));
  EXPECT_EQ(t.Point(X + 30, Y + 69), RGB(230, 230, 230));
  EXPECT_EQ(t.Point(X + 310, Y + 69), RGB(230, 230, 230));
  EXPECT_EQ(t.Point(X + 29, Y + 70), kModeMsgBack);
  EXPECT_EQ(t.Point(X + 311, Y + 69), kModeMsgBack);

  ExpectText(t, X + 110, Y + 35, "游戏结束", platform::Font{"黑体", 20, true}, "title");
  const platform::Font rows{"宋体", 10, true};
  const char* scores[4] = {"12", "-5", "0", "2147483647"};
  for (int i = 0; i < 4; ++i) {
    ExpectText(t, X + 60, Y + 90 + 25 * i, udtSeat[i].strUserName, rows, "name");
    ExpectText(t, X + 240, Y + 90 + 25 * i, scores[i], rows, "score");
  }
  EXPECT_EQ(t.GetFont().Size, 9);
  EXPECT_FALSE(t.GetFont().Bold);
}

TEST_F(GameResultTest, WithoutSkinOnlyInteriorAndTexts) {
  QFile::remove(skin_);
  platform::Surface& t = Table(400, 300);
  PaintGameResult({0, 0, 0, 0});
  const int X = 80, Y = 80;
  EXPECT_EQ(t.Point(X + 3, Y + 3), kTable) << "no corner";
  EXPECT_EQ(t.Point(X + 50, Y + 5), kTable) << "no edge";
  EXPECT_EQ(t.Point(X + 18, Y + 28), kModeMsgBack);
  EXPECT_EQ(t.Point(X + 222, Y + 112), kModeMsgBack);
  EXPECT_EQ(t.Point(X + 17, Y + 28), kTable);
  ExpectText(t, X + 60, Y + 60, "本轮和局！", platform::Font{"黑体", 20, true}, "draw notice");
}

TEST_F(GameResultTest, ResultBoxWiderThanTheTableStartsLeftOfItAndIsClipped) {
  platform::Surface& t = Table(301, 300);
  PaintGameResult({1, 2, 3, 4});
  const int X = -19, Y = 45;  // (301 - 340) \ 2 truncates toward zero
  // The first top piece starts at X + 18 = -1: column 0 shows its column 1.
  EXPECT_EQ(t.Point(0, Y + 5), Piece(4, 1, 5));
  EXPECT_EQ(t.Point(0, Y + 100), kModeMsgBack) << "the side pieces lie left of the surface";
  EXPECT_EQ(t.Point(300, Y + 100), kModeMsgBack) << "right side starts at X + 322";
  EXPECT_EQ(t.Point(0, Y - 1), kTable);
}

// Heights other than 140 and 210: the two ends' side pieces may not meet; one cut piece closes the gap
// without reaching into the bottom corner.
TEST_F(GameResultTest, OtherHeightsLeaveNoGapInTheSides) {
  for (int H : {57, 70, 100, 150, 170, 199, 230}) {
    platform::Surface& t = Table(300, 300);
    PaintModeMsgBox(10, 10, 200, H);
    for (int y = 10 + 28; y < 10 + H - 28; ++y) {
      bool side = false;
      for (int r = 0; r < 28 && !side; ++r) side = t.Point(13, y) == Piece(6, 3, r);
      ASSERT_TRUE(side) << "height " << H << " row " << y - 10;
    }
    EXPECT_EQ(t.Point(13, 10 + H - 28 + 5), Piece(2, 3, 5)) << "bottom corner intact, height " << H;
  }
}

}  // namespace
