// The table background, the common erase, the centre repair and the seat panels, read back pixel by
// pixel from the real table surface of the main window, with skin pieces whose every pixel tells where
// it came from.
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "bitmap_file.h"
#include "platform/BuiltinPictures.h"
#include "platform/EventLoop.h"
#include "render/GameBack.h"
#include "render/TableLayout.h"
#include "rules/GameData.h"
#include "shared/modPublicDefine.h"
#include "shell/frmGameMain.h"

namespace {

using platform::Colour;
using platform::RGB;

// Source pixel colours of the fixture pieces.
Colour MidAt(int x, int y) { return RGB(x & 0xFF, y & 0xFF, 40 + 100 * (x >> 8)); }
Colour SideAt(int c, int r) { return RGB(200, 20 * c, 10 * r); }   // 8 x 5
Colour TopAt(int c, int r) { return RGB(10 * c, 200, 20 * r); }    // 5 x 8
Colour CornerAt(int c, int r) { return RGB(100 + c, 100 + r, 250); }  // 18 x 18
constexpr Colour kHand = RGB(250, 200, 10);
constexpr Colour kPaper = RGB(1, 2, 3);  // not the table colour: shows what an erase reached

class GameBackTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { GameMain(); }
  static void TearDownTestSuite() { ReleaseGameMain(); }

  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    ASSERT_NO_FATAL_FAILURE(testfiles::UseProgramFolder(dir_.path(), res_));
    ASSERT_TRUE(QDir(dir_.path()).mkpath("UserRes/LargeUser"));
    InitGameData();
    bteShowPos = {0, 1, 2, 3};
    blnTableDrawn = false;
  }
  void TearDown() override {
    blnTableDrawn = false;
    InitGameData();
  }

  void WriteFullSkin() {
    testfiles::SaveBitmap(res_ + "GameBackMid.bmp", 300, 230, MidAt);
    testfiles::SaveBitmap(res_ + "GameBackVsBian.bmp", 8, 5, SideAt);
    testfiles::SaveBitmap(res_ + "GameBackHsBian.bmp", 5, 8, TopAt);
    testfiles::SaveBitmap(res_ + "GameBackJiao.bmp", 18, 18, CornerAt);
  }

  platform::Surface& Table(int w, int h) {
    platform::Surface& s = GameMain().picGameBack.Canvas();
    s.Resize(w, h);
    SetGameBackLayoutFor(w, h, 1024);
    return s;
  }

  QTemporaryDir dir_;
  QString res_;
};

TEST_F(GameBackTest, BackgroundPiecesLieWhereTheirOriginsAndSignedSizesPutThem) {
  WriteFullSkin();
  const int W = 400, H = 300;
  platform::Surface& t = Table(W, H);
  PaintGameBack();

  struct Probe {
    const char* what;
    int x, y;
    Colour want;
  };
  const Probe probes[] = {
      {"centre picture origin", 50, 35, MidAt(0, 0)},
      {"centre picture far corner", 349, 264, MidAt(299, 229)},
      {"table colour left of the centre", 49, 150, lngGameBackColor},
      {"table colour below the centre", 200, 265, lngGameBackColor},
      // Left edge mirrored onto columns 0..7: source column 0 lands on column 7.
      {"left edge, outer column", 0, 100, SideAt(7, 0)},
      {"left edge, inner column", 7, 101, SideAt(0, 1)},
      {"right edge, first column", W - 8, 102, SideAt(0, 2)},
      {"right edge, last column", W - 1, 100, SideAt(7, 0)},
      {"inside the edges", 8, 100, lngGameBackColor},
      {"top edge", 100, 0, TopAt(0, 0)},
      {"top edge, inner row", 103, 7, TopAt(3, 7)},
      // Bottom edge mirrored onto rows H-8..H-1: source row 0 on the last row.
      {"bottom edge, last row", 100, H - 1, TopAt(0, 0)},
      {"bottom edge, inner row", 100, H - 8, TopAt(0, 7)},
      {"above the bottom edge", 100, H - 9, lngGameBackColor},
      // Corners over the edges. Top-left from origin 18, width -18: columns 1..18, column 0 stays edge.
      {"top-left corner, origin column", 18, 0, CornerAt(0, 0)},
      {"top-left corner, far column", 1, 17, CornerAt(17, 17)},
      {"top-left corner leaves column 0", 0, 0, TopAt(0, 0)},
      {"top-right corner", W - 19, 0, CornerAt(0, 0)},
      {"top-right corner, last row", W - 2, 17, CornerAt(17, 17)},
      {"bottom-right corner, origin", W - 18, H - 1, CornerAt(0, 0)},
      {"bottom-right corner, top row", W - 18, H - 18, CornerAt(0, 17)},
      {"bottom-left corner, origin", 19, H - 1, CornerAt(0, 0)},
      {"bottom-left corner, top row", 19, H - 18, CornerAt(0, 17)},
  };
  for (const Probe& p : probes) EXPECT_EQ(t.Point(p.x, p.y), p.want) << p.what << " at " << p.x << "," << p.y;
}

TEST_F(GameBackTest, MissingPiecesSkipOnlyWhatDependsOnThem) {
  WriteFullSkin();
  const int W = 200, H = 150;  // smaller than the centre picture: it is centred at negative offsets
  platform::Surface& t = Table(W, H);

  QFile::remove(res_ + "GameBackVsBian.bmp");
  PaintGameBack();
  EXPECT_EQ(t.Point(0, 100), MidAt(50, 140)) << "no side edge";
  EXPECT_EQ(t.Point(100, 0), MidAt(150, 40)) << "no top edge without the side piece";
  EXPECT_EQ(t.Point(18, 0), CornerAt(0, 0)) << "corners still drawn";
  EXPECT_EQ(t.Point(W - 19, 0), CornerAt(0, 0));

  QFile::remove(res_ + "GameBackMid.bmp");
  QFile::remove(res_ + "GameBackJiao.bmp");
  platform::ProcessPendingEvents();  // a file is checked once per pass of the event loop
  PaintGameBack();
  for (auto [x, y] : {std::pair{0, 0}, {100, 75}, {W - 1, H - 1}}) EXPECT_EQ(t.Point(x, y), lngGameBackColor);
}

TEST_F(GameBackTest, EraseFillsBothCornersAndMidRepairRestoresOnlyInsideTheBox) {
  WriteFullSkin();
  platform::Surface& t = Table(400, 300);  // centre picture at (50, 35)

  t.Clear(kPaper);
  ClearGameBackRect(10, 20, 30, 40);
  EXPECT_EQ(t.Point(10, 20), lngGameBackColor);
  EXPECT_EQ(t.Point(40, 60), lngGameBackColor);
  EXPECT_EQ(t.Point(41, 60), kPaper);
  EXPECT_EQ(t.Point(40, 61), kPaper);
  EXPECT_EQ(t.Point(9, 20), kPaper);
  EXPECT_EQ(t.Point(10, 19), kPaper);

  struct Case {
    int x, y, w, h;
    std::vector<std::pair<int, int>> restored, untouched;
  };
  const Case cases[] = {
      // Box (10, 20)-(110, 120) overlaps the picture from (50, 35) on.
      {10, 20, 100, 100, {{50, 35}, {110, 120}, {80, 100}}, {{49, 35}, {111, 120}, {110, 121}, {50, 34}}},
      // Box inside the picture.
      {100, 100, 10, 10, {{100, 100}, {110, 110}}, {{99, 100}, {111, 110}, {100, 111}}},
      // Touching from the left only (x + width + 1 = 50): nothing.
      {0, 40, 49, 10, {}, {{49, 40}, {50, 40}, {0, 40}}},
      // Box reaching past the picture's bottom-right corner.
      {340, 260, 20, 20, {{349, 264}, {340, 260}}, {{350, 264}, {349, 265}}},
  };
  for (const Case& c : cases) {
    t.Clear(kPaper);
    PaintGameBackMidRect(c.x, c.y, c.w, c.h);
    for (auto [x, y] : c.restored) EXPECT_EQ(t.Point(x, y), MidAt(x - 50, y - 35)) << c.x << "," << c.y << " at " << x << "," << y;
    for (auto [x, y] : c.untouched) EXPECT_EQ(t.Point(x, y), kPaper) << c.x << "," << c.y << " at " << x << "," << y;
  }
}

// The box an erase reached: scans outward from a point inside it while the table colour holds.
struct Reach {
  int left, top, right, bottom;
};
Reach ErasedBox(const platform::Surface& t, int x, int y) {
  Reach r{x, y, x, y};
  while (t.Point(r.left - 1, y) == lngGameBackColor) --r.left;
  while (t.Point(r.right + 1, y) == lngGameBackColor) ++r.right;
  while (t.Point(x, r.top - 1) == lngGameBackColor) --r.top;
  while (t.Point(x, r.bottom + 1) == lngGameBackColor) ++r.bottom;
  return r;
}

TEST_F(GameBackTest, EmptySeatsDroppedMarksAndHandsEraseTheirBoxesOnlyAfterTheFirstFullRepaint) {
  platform::Surface& t = Table(1000, 700);
  // ptSeatPic: top (484, 9), left (9, 304), bottom (484, 658), right (950, 304);
  // ptSeatName right (940, 339): the right seat's box starts at the name's x.
  struct Case {
    const char* what;
    void (*paint)(uint8_t);
    uint8_t chair;  // chair = screen position with the identity mapping
    Reach want;
  };
  const Case cases[] = {
      {"top seat", PaintSeatUser, 0, {483, 8, 633, 42}},
      {"left seat", PaintSeatUser, 1, {8, 303, 60, 393}},
      {"bottom seat", PaintSeatUser, 2, {483, 657, 633, 691}},
      {"right seat", PaintSeatUser, 3, {939, 303, 991, 393}},
      {"top dropped mark", PaintSeatDropped, 0, {443, 8, 477, 42}},
      {"right dropped mark", PaintSeatDropped, 3, {949, 263, 983, 297}},
      {"bottom hand", PaintSeatHandUp, 2, {467, 617, 549, 654}},
      {"left hand", PaintSeatHandUp, 1, {58, 303, 140, 340}},
  };
  for (const Case& c : cases) {
    t.Clear(kPaper);
    blnTableDrawn = false;
    c.paint(c.chair);
    EXPECT_EQ(t.Point(c.want.left + 1, c.want.top + 1), kPaper) << c.what << ": erased before the first repaint";

    blnTableDrawn = true;
    c.paint(c.chair);
    Reach got = ErasedBox(t, c.want.left + 1, c.want.top + 1);
    EXPECT_EQ(got.left, c.want.left) << c.what;
    EXPECT_EQ(got.top, c.want.top) << c.what;
    EXPECT_EQ(got.right, c.want.right) << c.what;
    EXPECT_EQ(got.bottom, c.want.bottom) << c.what;
  }
}

TEST_F(GameBackTest, SeatPanelsDrawPictureNameMarkerAndHandAtTheChairsScreenPosition) {
  platform::Surface& t = Table(1000, 700);
  // A 32 x 32 user picture for icon 1005 ((1005 mod 1000) + 1 = 6).
  QImage icon(32, 32, QImage::Format_ARGB32);
  icon.fill(qRgb(0, 255, 0));
  ASSERT_TRUE(icon.save(QString::fromStdString(strLobbyPath) + "UserRes/LargeUser/6.ico", "ICO"));
  QImage hand(20, 10, QImage::Format_RGB32);
  hand.fill(qRgb(250, 200, 10));
  ASSERT_TRUE(hand.save(res_ + "Hand.bmp", "BMP"));
  EXPECT_EQ(SeatPictureFile(1005), strLobbyPath + "UserRes/LargeUser/6.ico");
  EXPECT_EQ(SeatPictureFile(-1), strLobbyPath + "UserRes/LargeUser/0.ico");  // no seat picture: sign kept

  // Chair 1 viewed: chair 1 at the bottom, 2 right, 3 top, 0 left.
  bteShowPos = {1, 2, 3, 0};
  udtSeat[1].strUserName = "Bob";
  udtSeat[1].lngIconNo = 1005;
  udtSeat[1].blnDropped = true;
  udtSeat[1].blnHandUp = true;
  udtSeat[2].strUserName = "NoPicture";
  udtSeat[2].lngIconNo = 7;  // 8.ico does not exist
  udtSeat[3].strUserName = "Broken";
  udtSeat[3].lngIconNo = 8;  // 9.ico is no picture
  {
    QFile broken(QString::fromStdString(strLobbyPath) + "UserRes/LargeUser/9.ico");
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not an icon");
  }

  t.Clear(kPaper);
  for (uint8_t c = 0; c < 4; ++c) {
    PaintSeatUser(c);
    PaintSeatDropped(c);
    PaintSeatHandUp(c);
  }
  EXPECT_EQ(t.Point(484, 658), RGB(0, 255, 0)) << "picture at the bottom seat";
  EXPECT_EQ(t.Point(515, 689), RGB(0, 255, 0));
  auto whiteIn = [&](int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) n += t.Point(x, y) == RGB(255, 255, 255);
    return n;
  };
  EXPECT_GT(whiteIn(519, 666, 560, 690), 0) << "name printed at the bottom seat's name point";
  EXPECT_EQ(whiteIn(930, 300, 999, 400), 0) << "no picture, so no name for the right seat";
  EXPECT_EQ(t.Point(950, 304), kPaper);
  EXPECT_EQ(whiteIn(480, 0, 560, 60), 0) << "an unreadable picture counts as missing: no name at the top seat";
  auto notPaperIn = [&](int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) n += t.Point(x, y) != kPaper;
    return n;
  };
  EXPECT_GT(notPaperIn(444, 658, 475, 689), 300) << "dropped marker at the bottom seat's marker point";
  EXPECT_EQ(notPaperIn(444, 690, 480, 699), 0) << "marker drawn at its own 32 x 32 size";
  EXPECT_EQ(t.Point(468, 618), kHand) << "ready hand";
  EXPECT_EQ(t.Point(487, 627), kHand);
  EXPECT_EQ(t.Point(488, 618), kPaper) << "hand drawn at its own size";

  PaintSeatUser(7);  // beyond the four chairs: nothing, no fault
}

TEST_F(GameBackTest, FullRepaintDrawsSeatsOnlyWithSomebodyShownAtTheBottom) {
  WriteFullSkin();
  QImage icon(32, 32, QImage::Format_ARGB32);
  icon.fill(qRgb(0, 255, 0));
  ASSERT_TRUE(icon.save(QString::fromStdString(strLobbyPath) + "UserRes/LargeUser/1.ico", "ICO"));
  frmGameMain& f = GameMain();
  platform::Surface& t = Table(1000, 700);
  udtSeat[0].strUserName = "Ann";
  udtSeat[0].lngIconNo = 0;
  bteShowPos = {2, 3, 0, 1};

  strViewUserName.clear();
  f.picGameBack_Paint();
  EXPECT_EQ(t.Point(490, 664), lngGameBackColor) << "no seat while nobody is shown at the bottom";
  EXPECT_EQ(t.Point(0, 0), TopAt(0, 0)) << "the background is drawn";
  EXPECT_TRUE(blnTableDrawn);

  strViewUserName = "Ann";
  f.picGameBack_Paint();
  EXPECT_EQ(t.Point(490, 664), RGB(0, 255, 0));
  EXPECT_TRUE(blnTableDrawn);
  strViewUserName.clear();
}

TEST_F(GameBackTest, FullRepaintLeavesEmptySpotsAloneWhereTheirBoxesCrossTheCentre) {
  // On a 400 x 300 table the centre picture (50, 35)-(349, 264) reaches under the erase boxes of empty
  // seats, clear markers and lowered hands: the repaint must not punch them out of the picture, even
  // when an earlier repaint left the table marked drawn.
  WriteFullSkin();
  frmGameMain& f = GameMain();
  Table(400, 300);
  const platform::Surface& t = f.picGameBack.Canvas();
  strViewUserName = "Ann";  // nobody seated: every seat is empty, undropped and unready
  blnTableDrawn = true;
  f.picGameBack_Paint();

  struct Probe {
    const char* box;
    int x, y;
  };
  const Probe probes[] = {
      {"left seat (8, 103)-(60, 193)", 55, 150},   {"left hand (58, 103)-(140, 140)", 100, 120},
      {"top seat (183, 8)-(333, 42)", 200, 40},    {"top marker (143, 8)-(177, 42)", 150, 40},
      {"bottom seat (183, 257)-(333, 291)", 200, 260},
  };
  for (const Probe& p : probes) EXPECT_EQ(t.Point(p.x, p.y), MidAt(p.x - 50, p.y - 35)) << p.box;
  EXPECT_TRUE(blnTableDrawn);

  PaintSeatUser(1);  // once drawn, an empty seat is erased
  EXPECT_EQ(t.Point(55, 150), lngGameBackColor);
  strViewUserName.clear();
}

TEST(PrintWrapTextTest, LinesHoldEightHalfWidthUnits) {
  struct Case {
    std::string text;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"", {}},
      {"abcdefghij", {"abcdefgh", "ij"}},
      {"一二三四五", {"一二三四", "五"}},
      {"abcdefg中x", {"abcdefg中", "x"}},  // the eighth unit reached by a wide character: 9 units
      {"ab中cdefgh", {"ab中cdef", "gh"}},
      {"ÿĀ", {"ÿĀ"}},  // code 255 counts one, 256 two
  };
  for (const Case& c : cases) EXPECT_EQ(WrapTextLines(c.text), c.lines) << c.text;
}

TEST_F(GameBackTest, WrappedLinesArePrinted12PixelsApartInWhite) {
  platform::Surface& t = Table(300, 200);
  t.Clear(kPaper);
  t.ForeColor = RGB(255, 0, 0);
  PrintWrapText(t, 20, 30, "WWWWWWWWWW");
  auto whiteRow = [&](int y) {
    for (int x = 0; x < 300; ++x)
      if (t.Point(x, y) == RGB(255, 255, 255)) return true;
    return false;
  };
  auto lastWhiteColumn = [&](int y0, int y1) {
    int last = -1;
    for (int y = y0; y <= y1; ++y)
      for (int x = 0; x < 300; ++x)
        if (t.Point(x, y) == RGB(255, 255, 255)) last = std::max(last, x);
    return last;
  };
  EXPECT_FALSE(whiteRow(29));
  EXPECT_TRUE(whiteRow(33));
  EXPECT_TRUE(whiteRow(45));
  EXPECT_GT(lastWhiteColumn(30, 41), lastWhiteColumn(42, 53)) << "eight letters above, two below";
  EXPECT_GE(lastWhiteColumn(42, 53), 20);
}

}  // namespace
