// The bomb animation on the real table surface: where each kind lands for each seat, which files it
// reads, what the colour key lets through, that the table comes back exactly (missing, broken,
// oversized frames, a bomb inside a bomb) and how long the frames last. Frames are written as bitmaps
// under the ".jpg" names, so their pixels are exact; the picture loader reads them by content.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

#include "bitmap_file.h"
#include "render/BombAnim.h"
#include "render/TableLayout.h"
#include "rules/GameData.h"
#include "shared/GameWaits.h"
#include "shared/modPublicDefine.h"
#include "shell/frmGameMain.h"

namespace {

using platform::Colour;
using platform::RGB;

QRgb Q(Colour c) { return qRgb(platform::ColourRed(c), platform::ColourGreen(c), platform::ColourBlue(c)); }
Colour TableAt(int x, int y) { return RGB(x & 0xFF, y & 0xFF, (x >> 8) * 40 + 7); }

class BombTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { GameMain(); }
  static void TearDownTestSuite() { ReleaseGameMain(); }

  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    strAppPath = dir_.path().toStdString() + "/KOVA/";
    for (const char* k : {"b1", "b2", "b3"}) ASSERT_TRUE(QDir(dir_.path()).mkpath(QString("KOVA/Res/Bomb/") + k));
    InitGameData();
    bteShowPos = {0, 1, 2, 3};
    platform::Surface& t = Table();
    t.Resize(1024, 700);
    for (int y = 0; y < 700; ++y)
      for (int x = 0; x < 1024; ++x) t.PSet(x, y, TableAt(x, y));
    SetGameBackLayoutFor(1024, 700, 1024);
    for (auto& s : udtSeat) s.bteOutPai = PaiList{3, 16, 29, 42, 4, 17};  // six cards
  }
  void TearDown() override {
    GamePauseHook = nullptr;
    InitGameData();
  }

  static platform::Surface& Table() { return GameMain().picGameBack.Canvas(); }

  QString Frame(int kind, int i) const {
    return QString::fromStdString(BombFrameFile(strAppPath + udtBombFrames[kind].strPrefix, i, ".jpg"));
  }
  // A frame of w x h pixels, every pixel from `at`.
  void WriteFrame(int kind, int i, int w, int h, const std::function<Colour(int, int)>& at) const {
    testfiles::SaveBitmap(Frame(kind, i), w, h, at);
  }
  void WriteSolidFrame(int kind, int i, Colour c) const {
    const BombFrameSet& k = udtBombFrames[kind];
    WriteFrame(kind, i, k.lngWidth, k.lngHeight, [c](int, int) { return c; });
  }

  QTemporaryDir dir_;
};

TEST_F(BombTest, EachSeatAndKindLandsOverThePlayedRow) {
  // Six cards at step 13, width 62: the row is 127 wide.
  struct Case {
    uint8_t pos;
    uint8_t kind;
    int dx, dy;  // from the played-card anchor
  };
  const Case cases[] = {
      {ShowPos::Top, 1, -90, -10},     {ShowPos::Top, 2, -44, 0},     {ShowPos::Top, 3, -39, 10},
      {ShowPos::Left, 1, -27, -51},    {ShowPos::Left, 2, 19, -31},   {ShowPos::Left, 3, 24, -31},
      {ShowPos::Bottom, 1, -90, -10},  {ShowPos::Bottom, 2, -44, 0},  {ShowPos::Bottom, 3, -39, 10},
      {ShowPos::Right, 1, -153, -51},  {ShowPos::Right, 2, -107, -31}, {ShowPos::Right, 3, -102, -31},
  };
  const Colour marker = RGB(250, 20, 200);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "position " << int(c.pos) << " kind " << int(c.kind));
    const BombFrameSet& k = udtBombFrames[c.kind];
    WriteFrame(c.kind, 1, k.lngWidth, k.lngHeight, [&](int x, int y) { return x == 0 && y == 0 ? marker : RGB(90, 90, 90); });
    bteShowPos = {3, 0, 1, 2};
    const uint8_t chair = static_cast<uint8_t>((c.pos + 1) % 4);  // chair whose position is c.pos
    const POINT at = ptOutPai[c.pos];
    int seen = 0;
    GamePauseHook = [&](int32_t) {
      ++seen;
      const platform::Surface& t = Table();
      EXPECT_EQ(t.Point(at.x + c.dx, at.y + c.dy), marker);
      EXPECT_EQ(t.Point(at.x + c.dx - 1, at.y + c.dy), TableAt(at.x + c.dx - 1, at.y + c.dy));
      EXPECT_EQ(t.Point(at.x + c.dx + k.lngWidth, at.y + c.dy + 1),
                TableAt(at.x + c.dx + k.lngWidth, at.y + c.dy + 1));
      EXPECT_TRUE(blnBombPlaying);
    };
    PaintBomb(chair, c.kind);
    EXPECT_EQ(seen, 1);
    EXPECT_FALSE(blnBombPlaying);
    QFile::remove(Frame(c.kind, 1));
  }
}

TEST_F(BombTest, FrameNumbersHaveTwoDigits) {
  const struct {
    uint8_t kind;
    int frame;
    const char* file;
  } cases[] = {{1, 9, "Res/Bomb/b1/Blast009.jpg"}, {2, 10, "Res/Bomb/b2/Blast010.jpg"},
               {3, 27, "Res/Bomb/b3/Blast027.jpg"}};
  for (const auto& c : cases) {
    EXPECT_EQ(Frame(c.kind, c.frame).toStdString(), strAppPath + c.file);
    WriteSolidFrame(c.kind, c.frame, RGB(1, 200, 3));
    int32_t X = 0, Y = 0;
    ASSERT_TRUE(BombOrigin(0, c.kind, X, Y));
    std::vector<int32_t> waits;
    GamePauseHook = [&](int32_t ms) {
      waits.push_back(ms);
      EXPECT_EQ(Table().Point(X + 5, Y + 5), RGB(1, 200, 3));
    };
    PaintBomb(0, c.kind);
    EXPECT_EQ(waits, std::vector<int32_t>{udtBombFrames[c.kind].lngFrameMs}) << c.file << " is the only frame shown";
    QFile::remove(Frame(c.kind, c.frame));
  }
}

// Both public operations of the painter, over a frame whose pixels step away from the key.
TEST_F(BombTest, KeyColourWithinToleranceLeavesTheTargetAlone) {
  struct Probe {
    Colour pixel;
    bool keyed;
  };
  const struct {
    Colour key;
    std::vector<Probe> probes;
  } cases[] = {
      {RGB(0, 0, 0),
       {{RGB(0, 0, 0), true}, {RGB(32, 0, 0), true}, {RGB(32, 32, 32), true}, {RGB(33, 0, 0), false},
        {RGB(0, 0, 33), false}, {RGB(200, 10, 10), false}}},
      {RGB(255, 255, 255),
       {{RGB(255, 255, 255), true}, {RGB(223, 255, 223), true}, {RGB(255, 222, 255), false}, {RGB(1, 2, 3), false}}},
  };
  for (const auto& c : cases) {
    const int n = static_cast<int>(c.probes.size());
    QImage img(n, 1, QImage::Format_RGB32);
    for (int i = 0; i < n; ++i) img.setPixel(i, 0, Q(c.probes[i].pixel));
    const platform::Picture frame = platform::Picture::FromQImage(img);
    platform::Surface scratch;
    auto check = [&](const platform::Surface& t, const char* op) {
      for (int i = 0; i < n; ++i)
        EXPECT_EQ(t.Point(10 + i, 20), c.probes[i].keyed ? TableAt(10 + i, 20) : c.probes[i].pixel)
            << op << " pixel " << i << " key " << c.key;
    };
    {
      clsPaintImageByNullBack painter;
      platform::Surface t(64, 64);
      for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) t.PSet(x, y, TableAt(x, y));
      painter.PictureBox_PaintImageByNullBack(t, frame, scratch, c.key, 10, 20);
      check(t, "picture box");
    }
    {
      clsPaintImageByNullBack painter;
      platform::Form form;
      form.SetAutoRedraw(true);
      platform::Surface& t = form.Canvas();
      t.Resize(64, 64);
      for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) t.PSet(x, y, TableAt(x, y));
      painter.Form_PaintImageByNullBack(form, frame, scratch, c.key, 10, 20);
      check(t, "form");
    }
  }
}

TEST_F(BombTest, TableComesBackExactlyWhateverTheFramesDo) {
  const platform::Picture before = Table().Image();
  auto expectRestored = [&](const char* what) {
    int differ = 0;
    for (int y = 0; y < 700; ++y)
      for (int x = 0; x < 1024; ++x) differ += Table().Point(x, y) != before.Pixel(x, y);
    EXPECT_EQ(differ, 0) << what;
  };
  int waits = 0;
  GamePauseHook = [&](int32_t) { ++waits; };

  // Some frames missing; one larger than the rectangle (its overhang must not stay).
  WriteSolidFrame(1, 2, RGB(200, 60, 60));
  WriteFrame(1, 5, 240, 200, [](int, int) { return RGB(60, 200, 60); });
  PaintBomb(1, 1);
  EXPECT_EQ(waits, 2);
  expectRestored("missing and oversized frames");

  // A frame that exists but does not load ends the frames.
  QFile broken(Frame(1, 7));
  ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
  broken.write("not a picture");
  broken.close();
  WriteSolidFrame(1, 8, RGB(9, 9, 200));
  waits = 0;
  PaintBomb(2, 1);
  EXPECT_EQ(waits, 2) << "frames 2 and 5 only";
  expectRestored("broken frame");

  // A bomb relayed during a frame wait ends the first one, whose table it then plays over.
  for (int i = 1; i <= 15; ++i) WriteSolidFrame(2, i, RGB(10, 10, 10 + i));
  waits = 0;
  bool nested = false, playingAfterInner = false;
  GamePauseHook = [&](int32_t ms) {
    ++waits;
    if (ms == 30 && !nested) {
      nested = true;
      PaintBomb(3, 2);
      playingAfterInner = blnBombPlaying;
    }
  };
  PaintBomb(0, 1);
  EXPECT_TRUE(nested);
  EXPECT_TRUE(playingAfterInner) << "the inner bomb puts the outer one's flag back";
  EXPECT_FALSE(blnBombPlaying);
  EXPECT_EQ(waits, 1 + 15) << "the first bomb shows no frame after the second began";
  expectRestored("nested bomb");
}

// Each frame is drawn over the table, not over the frame before: where the second frame is keyed the
// table shows again although the first had colour there.
TEST_F(BombTest, TheTableIsWipedBetweenFrames) {
  const BombFrameSet& k = udtBombFrames[1];
  WriteSolidFrame(1, 1, RGB(200, 60, 60));
  WriteFrame(1, 2, k.lngWidth, k.lngHeight, [&](int x, int) { return x < k.lngWidth / 2 ? k.lngKey : RGB(60, 60, 200); });
  int32_t X = 0, Y = 0;
  ASSERT_TRUE(BombOrigin(0, 1, X, Y));
  int frame = 0;
  GamePauseHook = [&](int32_t) {
    if (++frame != 2) return;
    EXPECT_EQ(Table().Point(X + 2, Y + 5), TableAt(X + 2, Y + 5)) << "keyed half";
    EXPECT_EQ(Table().Point(X + k.lngWidth - 2, Y + 5), RGB(60, 60, 200));
  };
  PaintBomb(0, 1);
  EXPECT_EQ(frame, 2);
}

TEST_F(BombTest, OtherKindsAndChairsDoNothing) {
  for (int i = 1; i <= 9; ++i) WriteSolidFrame(1, i, RGB(200, 0, 0));
  const platform::Picture before = Table().Image();
  int waits = 0;
  GamePauseHook = [&](int32_t) { ++waits; };
  for (bool playing : {false, true}) {
    blnBombPlaying = playing;
    PaintBomb(0, 0);
    PaintBomb(0, 4);
    PaintBomb(4, 1);
    EXPECT_EQ(blnBombPlaying, playing);
  }
  EXPECT_EQ(waits, 0);
  EXPECT_EQ(Table().Point(500, 500), before.Pixel(500, 500));
}

TEST_F(BombTest, EachKindLastsAtLeastItsFrameTimes) {
  const int least[4] = {0, 270, 600, 270};
  for (int kind = 1; kind <= 3; ++kind) {
    for (int i = 1; i <= udtBombFrames[kind].lngFrames; ++i) WriteFrame(kind, i, 8, 8, [](int, int) { return RGB(99, 99, 99); });
    QElapsedTimer t;
    t.start();
    PaintBomb(2, static_cast<uint8_t>(kind));
    EXPECT_GE(t.elapsed(), least[kind]) << "kind " << kind;
  }
}

}  // namespace
