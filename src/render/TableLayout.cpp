/*
 * Computes every coordinate of the card table from the surface size and the screen width, and
 * stores it in the globals TableLayout.h declares. The seat pictures are placed first; names,
 * dropped markers, hands, card anchors and played-card anchors are then offsets from them. The
 * card layout therefore has to follow a seat layout, and SetGameBackLayoutFor always ends by
 * running it. The played-card anchors also depend on bteShowPaiBack and bteSeeDuiJiaPai, so the
 * card layout has to be run again when those change. All arithmetic is done in 64 bits, and Set
 * drops any result that does not fit.
 */
#include "render/TableLayout.h"

#include <limits>

#include "platform/Screen.h"
#include "rules/GameData.h"
#include "shared/modPublicDefine.h"
#include "shell/frmGameMain.h"

int32_t lngGameBackMidWidth = 0;
int32_t lngGameBackMidHeight = 0;
std::array<POINT, 4> ptSeatPic{};
std::array<POINT, 4> ptSeatName{};
std::array<POINT, 4> ptSeatDropped{};
std::array<POINT, 4> ptSeatHand{};

int32_t lngPaiWidth = 0;
int32_t lngPaiHeight = 0;
int32_t lngPaiStepX = 0;
int32_t lngPaiStepY = 0;
int32_t lngPaiEdge = 0;
std::string strPaiPath;
std::string strPaiBackFile;
int32_t lngOutPaiWidth = 0;
int32_t lngOutPaiHeight = 0;
int32_t lngOutPaiStepX = 0;
std::string strOutPaiPath;
std::array<POINT, 4> ptShouPai{};
std::array<POINT, 4> ptOutPai{};
int32_t lngOptButX = 0;
int32_t lngOptButY = 0;
int32_t lngTimeBarX = 0;
int32_t lngTimeBarY = 0;
int32_t lngTimeBarLen = 0;

namespace {

// A value that does not fit 32 bits leaves the old one in place; the rest of the layout goes on.
void Set(int32_t& dst, int64_t v) {
  if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max())
    dst = static_cast<int32_t>(v);
}
void Set(POINT& dst, int64_t x, int64_t y) {
  Set(dst.x, x);
  Set(dst.y, y);
}

}  // namespace

void SetGameBackLayoutFor(int32_t W, int32_t H, int32_t screenWidth) {
  // The centre area is a fixed 300 x 230 whatever the surface size.
  lngGameBackMidWidth = 300;
  lngGameBackMidHeight = 230;
  const int64_t w = W, h = H;
  auto& P = ptSeatPic;
  // (w - 32) / 2 centres a 32-wide box, so W = 800 gives x 384. Left and right share one y, 30
  // above the middle, and the bottom seat sits 42 above the lower edge.
  Set(P[ShowPos::Top], (w - 32) / 2, 9);
  Set(P[ShowPos::Left], 9, (h - 32) / 2 - 30);
  Set(P[ShowPos::Bottom], (w - 32) / 2, h - 42);
  Set(P[ShowPos::Right], w - 50, int64_t{P[ShowPos::Left].y});

  // Later offsets are read back from the stored seat anchors, so a seat whose Set failed keeps
  // feeding its old value into them.
  auto at = [&](int p) { return std::pair<int64_t, int64_t>{P[p].x, P[p].y}; };
  auto [tx, ty] = at(ShowPos::Top);
  auto [lx, ly] = at(ShowPos::Left);
  auto [bx, by] = at(ShowPos::Bottom);
  auto [rx, ry] = at(ShowPos::Right);

  Set(ptSeatName[ShowPos::Top], tx + 35, ty + 8);
  Set(ptSeatName[ShowPos::Left], lx, ly + 35);
  Set(ptSeatName[ShowPos::Bottom], bx + 35, by + 8);
  Set(ptSeatName[ShowPos::Right], rx - 10, ry + 35);

  Set(ptSeatDropped[ShowPos::Top], tx - 40, ty);
  Set(ptSeatDropped[ShowPos::Left], lx, ly - 40);
  Set(ptSeatDropped[ShowPos::Bottom], bx - 40, by);
  Set(ptSeatDropped[ShowPos::Right], rx, ry - 40);

  Set(ptSeatHand[ShowPos::Top], tx - 16, ty + 40);
  Set(ptSeatHand[ShowPos::Left], lx + 50, ly);
  Set(ptSeatHand[ShowPos::Bottom], bx - 16, by - 40);
  Set(ptSeatHand[ShowPos::Right], rx - 100, ry);

  // The card layout reads ptSeatPic, so it must come after the seats above.
  SetGamePaiLayoutFor(W, H, screenWidth);
}

void SetGamePaiLayoutFor(int32_t W, int32_t H, int32_t screenWidth) {
  // Screens up to 800 pixels wide take the tighter steps, 11 x 17 instead of 13 x 20.
  const bool narrow = screenWidth <= 800;

  lngPaiWidth = 62;
  lngPaiHeight = 90;
  lngOutPaiWidth = 62;
  lngOutPaiHeight = 90;
  lngPaiEdge = 2;
  lngTimeBarLen = 120;
  strPaiPath = strAppPath + "Res/ResKt/";
  strOutPaiPath = strPaiPath;
  strPaiBackFile = strAppPath + "Res/KtBack.bmp";
  lngPaiStepX = narrow ? 11 : 13;
  lngOutPaiStepX = lngPaiStepX;
  lngPaiStepY = narrow ? 17 : 20;

  const int64_t cw = lngPaiWidth, ch = lngPaiHeight;
  auto px = [](int p) { return int64_t{ptSeatPic[p].x}; };
  auto py = [](int p) { return int64_t{ptSeatPic[p].y}; };
  // The bottom hand's top is a card height plus 6 above its seat; the right hand lies a card width
  // plus 15 to the left of its seat.
  Set(ptShouPai[ShowPos::Top], px(0) + 16, py(0) + 57);
  Set(ptShouPai[ShowPos::Left], px(1) + 50, py(1) + 16);
  Set(ptShouPai[ShowPos::Bottom], px(2) + 16, py(2) - ch - 6);
  Set(ptShouPai[ShowPos::Right], px(3) - 15 - cw, py(3) + 16);

  auto sx = [](int p) { return int64_t{ptShouPai[p].x}; };
  auto sy = [](int p) { return int64_t{ptShouPai[p].y}; };
  enum Layout { Backs, Partner, Plain };
  // Shown backs take priority over the partner's view; only with neither is the layout plain.
  const Layout layout = bteShowPaiBack != 0 ? Backs : (bteSeeDuiJiaPai != 0 ? Partner : Plain);

  // One row of the six layouts: top y, left x, left y, bottom y, right x, right y.
  int64_t topY, leftX, leftY, bottomY, rightX, rightY;
  if (narrow) {
    topY = layout == Plain ? sy(0) + ch / 2 - 30 : sy(0) + ch + 2;
    leftX = layout == Backs ? sx(1) + cw + 2 : sx(1) + cw / 2;
    leftY = layout == Plain ? sy(1) - 20 : sy(1) + 25;
    // On a narrow table with 90-high cards, the bottom played row's top is 116 above the bottom
    // hand's top in every layout.
    bottomY = sy(2) - ch - 26;
    rightX = layout == Backs ? sx(3) - 3 : sx(3) + cw / 2;
    rightY = layout == Plain ? sy(3) - 20 : sy(3) + 25;
  } else {
    topY = layout == Plain ? sy(0) + ch / 2 - 15 : sy(0) + ch + 5;
    leftX = layout == Backs ? sx(1) + cw + 10 : sx(1) + cw / 2 + 10;
    leftY = layout == Plain ? sy(1) - 20 : sy(1) + 30;
    bottomY = layout == Plain ? sy(2) - ch - 34 : sy(2) - ch - 32;
    rightX = layout == Backs ? sx(3) - 10 : sx(3) + cw / 2 - 10;
    rightY = layout == Plain ? sy(3) - 20 : sy(3) + 30;
  }
  Set(ptOutPai[ShowPos::Top], sx(0), topY);
  Set(ptOutPai[ShowPos::Left], leftX, leftY);
  Set(ptOutPai[ShowPos::Bottom], sx(2), bottomY);
  Set(ptOutPai[ShowPos::Right], rightX, rightY);

  const int64_t optButtons = static_cast<int64_t>(bteOptButState.size());  // upper bound + 1
  // The option buttons sit 54 from the right edge (44 wide plus 10) and stack upward from the
  // bottom: with a state array of size 2 and H = 600, the top one is at y 535.
  Set(lngOptButX, int64_t{W} - 44 - 10);
  Set(lngOptButY, int64_t{H} - optButtons * 29 - 7);

  // The time bar is fixed at 15, 15 in the upper left, whatever the surface size.
  lngTimeBarX = 15;
  lngTimeBarY = 15;
}

void ResetTableLayout() {
  lngGameBackMidWidth = lngGameBackMidHeight = 0;
  ptSeatPic = ptSeatName = ptSeatDropped = ptSeatHand = {};
  lngPaiWidth = lngPaiHeight = lngPaiStepX = lngPaiStepY = lngPaiEdge = 0;
  strPaiPath.clear();
  strPaiBackFile.clear();
  strOutPaiPath.clear();
  lngOutPaiWidth = lngOutPaiHeight = lngOutPaiStepX = 0;
  ptShouPai = ptOutPai = {};
  lngOptButX = lngOptButY = lngTimeBarX = lngTimeBarY = lngTimeBarLen = 0;
}

namespace {

// Screen width in pixels as the layout tests it: twips over twips per pixel.
int32_t ScreenWidthForLayout() { return platform::Screen::Width() / platform::Screen::TwipsPerPixelX(); }

}  // namespace

void SetGameBackLayout() {
  // Without a table surface there is nothing to measure: the values stay as they are.
  frmGameMain* f = GameMainLoaded();
  if (!f) return;
  SetGameBackLayoutFor(f->picGameBack.ScaleWidth(), f->picGameBack.ScaleHeight(), ScreenWidthForLayout());
}

// Uses whatever seat anchors the last seat layout left.
void SetGamePaiLayout() {
  frmGameMain* f = GameMainLoaded();
  if (!f) return;
  SetGamePaiLayoutFor(f->picGameBack.ScaleWidth(), f->picGameBack.ScaleHeight(), ScreenWidthForLayout());
}
