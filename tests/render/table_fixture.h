#pragma once
// A card table on the real main window's surfaces, built by direct calls on the game state, with a skin
// written by the test whose every pixel tells which picture, column and row it came from.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "bitmap_file.h"
#include "buildconfig.h"
#include "platform/EventLoop.h"
#include "platform/Surface.h"
#include "render/GameBack.h"
#include "render/HighLight.h"
#include "render/OutPai.h"
#include "render/PaiPaint.h"
#include "render/SelectPai.h"
#include "render/TableButtons.h"
#include "render/TableLayout.h"
#include "rules/GameData.h"
#include "shared/modPublicDefine.h"
#include "shell/frmGameMain.h"

namespace fixture {

using platform::Colour;
using platform::RGB;

constexpr Colour kTable = RGB(11, 72, 141);
constexpr Colour kCopyBack = RGB(0, 150, 0);  // the hidden copy's own back colour
constexpr int kBackPicture = 54;              // picture number the fixture gives the card back

// Card picture n (0..53, 54 the back) at column c, row r. Never black, never the table colour.
inline Colour CardAt(int n, int c, int r) { return RGB(100 + n, 1 + c, 1 + r); }
// The fixture mask lets the table through only at the three outer pixels of each 2 x 2 corner square.
inline bool CardCorner(int c, int r) {
  const int cx = c < 2 ? c : 61 - c, cy = r < 2 ? r : 89 - r;
  return cx < 2 && cy < 2 && cx + cy < 2;
}
// Cells of the other pieces: cell index, column and row inside the cell.
inline Colour CellAt(int cell, int c, int r) { return RGB(1 + 20 * cell, 1 + c, 1 + r); }
// Pieces with a mask are see-through in their own column 0.
inline Colour MidAt(int x, int y) { return RGB(x & 0xFF, y & 0xFF, 40 + 100 * (x >> 8)); }
inline Colour HeadAt(int c, int r) { return RGB(240, 1 + c, 1 + r); }
inline Colour EndAt(int c, int r) { return RGB(230, 1 + c, 1 + r); }

using testfiles::SaveBitmap;

inline Colour White() { return RGB(255, 255, 255); }
inline Colour Black() { return RGB(0, 0, 0); }

// Writes the fixture skin into a program folder's "Res/".
inline void WriteSkin(const QString& res) {
  QDir().mkpath(res + "ResKt");
  auto card = [](int n) {
    return [n](int c, int r) { return CardCorner(c, r) ? Black() : CardAt(n, c, r); };
  };
  for (int n = 0; n <= 53; ++n) SaveBitmap(res + QString("ResKt/Kt%1.bmp").arg(n), 62, 90, card(n));
  SaveBitmap(res + "KtBack.bmp", 62, 90, card(kBackPicture));
  SaveBitmap(res + "ResKt/KtMask.bmp", 62, 90, [](int c, int r) { return CardCorner(c, r) ? White() : Black(); });
  // Pass marker: picture on the left half, its mask on the right; column 0 is see-through.
  SaveBitmap(res + "BuChu.bmp", 134, 34, [](int x, int y) {
    const int c = x % 67;
    if (x >= 67) return c == 0 ? White() : Black();
    return c == 0 ? Black() : CellAt(10, c, y);
  });
  SaveBitmap(res + "MingCi.bmp", 144, 46, [](int x, int y) { return CellAt(x / 48, x % 48, y); });
  SaveBitmap(res + "UserOptBut.bmp", 176, 24, [](int x, int y) { return CellAt(x / 44, x % 44, y); });
  SaveBitmap(res + "UserOutBut.bmp", 427, 28, [](int x, int y) {
    const int cell = x / 61, c = x % 61;
    if (cell == 6) return c == 0 ? White() : Black();
    return c == 0 ? Black() : CellAt(cell, c, y);
  });
  SaveBitmap(res + "Clock.bmp", 279, 38, [](int x, int y) {
    const int cell = x / 31, c = x % 31;
    if (cell == 8) return c == 0 ? White() : Black();
    return c == 0 ? Black() : CellAt(cell, c, y);
  });
  SaveBitmap(res + "TimeBarHead.bmp", 52, 30, HeadAt);
  SaveBitmap(res + "TimeBarEnd.bmp", 10, 30, EndAt);
  SaveBitmap(res + "GameBackMid.bmp", 300, 230, MidAt);
}

// What a chair or the whole table holds, set on the game state by Apply.
struct Seat {
  std::string name;
  PaiList play, last, shown;
  uint8_t left = 0, place = 0;
};

class TableTest : public ::testing::Test {
 public:
  static void SetUpTestSuite() { GameMain(); }
  static void TearDownTestSuite() { ReleaseGameMain(); }

  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    ASSERT_NO_FATAL_FAILURE(testfiles::UseProgramFolder(dir_.path(), res_));
    InitGameData();
    bteShowPos = {0, 1, 2, 3};
    bteDeckNum = 4;
    bteShowPaiFace = 1;
    bteSeeDuiJiaPai = 0;
    blnTableDrawn = false;
    GameMain().YuClock.Tag = "100";
    lngClockTick = 0;
  }
  void TearDown() override {
    GameMain().YuClock.Stop();
    GameMain().YuClock.Tag = "100";
    blnTableDrawn = false;
    InitGameData();
    ResetTableLayout();
  }

  void UseFixtureSkin() { WriteSkin(res_); }
  // The program sees a skin file changed or removed from its next event on.
  static void NextEvent() { platform::ProcessPendingEvents(); }
  // The skin the build draws, by the program folder it sits in.
  void UseDefaultSkin() {
    strAppPath = std::string(KOVA_STAGE_APP) + "/";
    res_ = QString::fromStdString(strAppPath) + "Res/";
    ASSERT_TRUE(QFile::exists(res_ + "ResKt/KtMask.bmp")) << "the build draws the default skin first";
  }

  // Both table surfaces at W x H, the table colour, the layout for a screen of the given width.
  platform::Surface& Table(int w = 1000, int h = 700, int screenWidth = 1024) {
    frmGameMain& f = GameMain();
    f.picGameBack.Canvas().Resize(w, h);
    f.picCurUserShouPaiBk.Canvas().Resize(w, h);
    f.picGameBack.Canvas().Clear(kTable);
    f.picCurUserShouPaiBk.Canvas().Clear(kCopyBack);
    screen_ = screenWidth;
    SetGameBackLayoutFor(w, h, screenWidth);
    return f.picGameBack.Canvas();
  }
  // Lays the cards out again after the hand options changed.
  void Relayout() {
    const platform::Surface& t = T();
    SetGamePaiLayoutFor(t.Width(), t.Height(), screen_);
  }
  platform::Surface& T() { return GameMain().picGameBack.Canvas(); }
  platform::Surface& C() { return GameMain().picCurUserShouPaiBk.Canvas(); }

  // Bottom hand with raised marks ("" for none).
  static void SetHand(const std::vector<uint8_t>& codes, const std::vector<int>& raised = {}) {
    bteCurUserShouPai = PaiList::FromCards(codes.data(), codes.size());
    bteCurUserSelectPai.Clear();
    bteCurUserSelectPai.ReDim(static_cast<int>(codes.size()));
    for (int k : raised) bteCurUserSelectPai[k] = 1;
  }
  static std::vector<uint8_t> Codes(int n, int first = 0) {
    std::vector<uint8_t> v;
    for (int i = 0; i < n; ++i) v.push_back(static_cast<uint8_t>((first + i) % 54));
    return v;
  }

  // The pixels of a rectangle, to compare two states of a surface.
  static std::vector<uint8_t> Box(const platform::Surface& s, const PaiRect& r) {
    return s.GetPixels(r.x, r.y, r.w + 1, r.h + 1, false);
  }

  QTemporaryDir dir_;
  QString res_;
  int screen_ = 1024;
};

// Expected colour of the bottom hand at a pixel, by the cards' outlines: later cards over earlier
// ones, each opaque but for its corner pixels; the table colour where no card lies.
inline Colour ExpectedHandPixel(const PaiList& hand, const PaiList& marks, int px, int py, Colour under,
                                bool faces = true) {
  const int n = hand.Upper();
  const POINT a = ptShouPai[ShowPos::Bottom];
  const int s = lngPaiStepX, L = a.x - ((n - 1) * s + 62) / 2;
  Colour c = under;
  for (int k = 1; k <= n; ++k) {
    const bool up = k <= marks.Upper() && marks[k] != 0;
    const int x0 = L + (k - 1) * s, y0 = a.y - (up ? 24 : 0);
    const int cc = px - x0, rr = py - y0;
    if (cc < 0 || cc >= 62 || rr < 0 || rr >= 90 || CardCorner(cc, rr)) continue;
    c = CardAt(faces ? GetPaiPicNo(hand[k]) : kBackPicture, cc, rr);
  }
  return c;
}

}  // namespace fixture
