#include "render/PaiPaint.h"

#include <algorithm>

#include "render/HighLight.h"
#include "render/RenderTools.h"
#include "render/TableLayout.h"
#include "rules/GameData.h"

namespace {

using render::DrawMasked;
using render::LoadIfExists;

int32_t Clamp32(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

// Width of a row of k cards and height of a column of k cards.
int64_t RowWidth(int64_t k) { return (k - 1) * lngPaiStepX + lngPaiWidth; }
int64_t ColumnHeight(int64_t k) { return (k - 1) * lngPaiStepY + lngPaiHeight; }

// Cards each player is dealt; a longer hand (a replacement, a snapshot) sizes its own erase box.
int64_t DealtCards() { return int64_t{bteDeckNum} * 54 / 4; }
int64_t EraseCount(int64_t n) { return std::max(DealtCards(), n); }

void Erase(int64_t x, int64_t y, int64_t w, int64_t h) {
  ClearGameBackRect(Clamp32(x), Clamp32(y), Clamp32(w), Clamp32(h));
}

platform::Picture Mask() { return LoadIfExists(strPaiPath + "KtMask.bmp"); }

// A card's face, null for codes without a picture.
platform::Picture Face(const std::string& folder, uint8_t code) {
  if (GetPaiPicNo(code) == 255) return {};
  return LoadIfExists(PaiFaceFile(folder, code));
}

// A whole card of the hand size at (x, y).
void DrawCard(platform::Surface& s, const platform::Picture& mask, const platform::Picture& pic, int64_t x, int64_t y) {
  DrawMasked(s, mask, pic, x, y, 0, 0, lngPaiWidth, lngPaiHeight);
}

// A row of n backs from x at y (top), or a column from y at x (sides).
void DrawBacks(platform::Surface& s, const platform::Picture& mask, const platform::Picture& back, int64_t x,
               int64_t y, int64_t n, bool column) {
  for (int64_t i = 0; i < n; ++i) {
    DrawCard(s, mask, back, x, y);
    (column ? y : x) += column ? lngPaiStepY : lngPaiStepX;
  }
}

}  // namespace

uint8_t GetPaiPicNo(uint8_t bteCode) {
  if (bteCode > 53) return 255;
  if (bteCode >= 52) return bteCode;
  return static_cast<uint8_t>(((bteCode / 13 + 1) % 4) * 13 + ((bteCode % 13 + 2) % 13));
}

std::string PaiFaceFile(const std::string& strFolder, uint8_t bteCode) {
  return strFolder + "Kt" + std::to_string(GetPaiPicNo(bteCode)) + ".bmp";
}

void PaintPaiList(const PaiList& bteList, int32_t x, int32_t y, bool blnShouPai) {
  platform::Surface* t = render::TableSurface();
  if (!t) return;
  const int w = blnShouPai ? lngPaiWidth : lngOutPaiWidth;
  const int h = blnShouPai ? lngPaiHeight : lngOutPaiHeight;
  const int step = blnShouPai ? lngPaiStepX : lngOutPaiStepX;
  const std::string& folder = blnShouPai ? strPaiPath : strOutPaiPath;
  const platform::Picture mask = Mask();
  if (bteList.Upper() < 1) return;
  int64_t cx = x;
  for (int i = 1; i <= bteList.Upper(); ++i) {
    const platform::Picture face = Face(folder, bteList[i]);
    if (!face) continue;
    DrawMasked(*t, mask, face, cx, y, 0, 0, w, h);
    cx += step;
  }
}

PaiRect CurUserShouPaiBox() {
  const int64_t n = bteCurUserShouPai.Upper();
  const int64_t w = RowWidth(EraseCount(n));
  const POINT a = ptShouPai[ShowPos::Bottom];
  return {Clamp32(a.x - w / 2), Clamp32(int64_t{a.y} - 24), Clamp32(w + 1), Clamp32(int64_t{lngPaiHeight} + 25)};
}

void PaintCurUserShouPai() {
  lngSelPaiFirst = -1;
  lngSelPaiLast = -1;
  platform::Surface* t = render::TableSurface();
  platform::Surface* c = render::HandCopySurface();
  if (!t || !c) return;

  const PaiRect box = CurUserShouPaiBox();
  ClearGameBackRect(box.x, box.y, box.w, box.h);
  c->Cls();
  c->FillBox(box.x, box.y, Clamp32(int64_t{box.x} + box.w), Clamp32(int64_t{box.y} + box.h), lngGameBackColor);

  const platform::Picture mask = Mask();
  if (!mask) return;
  const int n = bteCurUserShouPai.Upper();
  if (n <= 0) return;
  if (bteCurUserSelectPai.Upper() != n) bteCurUserSelectPai.ReDim(n);

  const POINT a = ptShouPai[ShowPos::Bottom];
  int64_t x = a.x - RowWidth(n) / 2;
  auto top = [&](int i) { return bteCurUserSelectPai[i] != 0 ? int64_t{a.y} - 24 : int64_t{a.y}; };
  if (bteShowPaiFace != 0) {
    for (int i = 1; i <= n; ++i) {
      const platform::Picture face = Face(strPaiPath, bteCurUserShouPai[i]);
      if (!face) continue;
      DrawCard(*t, mask, face, x, top(i));
      DrawCard(*c, mask, face, x, top(i));
      x += lngPaiStepX;
    }
  } else {
    const platform::Picture back = LoadIfExists(strPaiBackFile);
    if (!back) return;
    for (int i = 1; i <= n; ++i) {
      DrawCard(*t, mask, back, x, top(i));
      DrawCard(*c, mask, back, x, top(i));
      x += lngPaiStepX;
    }
  }
}

void PaintDuiJiaShouPai() {
  platform::Surface* t = render::TableSurface();
  if (!t) return;
  const POINT a = ptShouPai[ShowPos::Top];
  const int n = bteDuiJiaShouPai.Upper();
  const int64_t wide = RowWidth(EraseCount(n));
  Erase(a.x - wide / 2 - 1, int64_t{a.y} - 1, wide + 2, int64_t{lngPaiHeight} + 2);
  if (n <= 0) return;
  const platform::Picture mask = Mask();
  if (!mask) return;
  int64_t x = a.x - RowWidth(n) / 2;
  if (bteShowPaiFace != 0) {
    for (int i = 1; i <= n; ++i) {
      const platform::Picture face = Face(strPaiPath, bteDuiJiaShouPai[i]);
      if (!face) continue;
      DrawCard(*t, mask, face, x, a.y);
      x += lngPaiStepX;
    }
  } else {
    const platform::Picture back = LoadIfExists(strPaiBackFile);
    if (!back) return;
    DrawBacks(*t, mask, back, x, a.y, n, false);
  }
}

void PaintUserShouPai(uint8_t bteChair) {
  platform::Surface* t = render::TableSurface();
  const int p = render::ScreenPosOf(bteChair);
  if (!t || p < 0) return;
  if (p == ShowPos::Bottom) {
    PaintCurUserShouPai();
    return;
  }
  const platform::Picture back = LoadIfExists(strPaiBackFile);
  const platform::Picture mask = Mask();
  if (!back || !mask) return;

  const PlayerInfo& seat = udtSeat[bteChair];
  const POINT a = ptShouPai[p];
  const int shown = seat.bteShowPai.Upper();
  const int64_t m = seat.bteShouPaiNum;
  if (p == ShowPos::Top) {
    if (shown >= 1) {
      PaintPaiList(seat.bteShowPai, Clamp32(a.x - RowWidth(shown) / 2), a.y, true);
    } else if (bteSeeDuiJiaPai != 0) {
      PaintDuiJiaShouPai();
    } else if (bteShowPaiBack != 0) {
      const int64_t wide = RowWidth(EraseCount(m));
      Erase(a.x - wide / 2 - 1, int64_t{a.y} - 1, wide + 2, int64_t{lngPaiHeight} + 2);
      if (m >= 1) DrawBacks(*t, mask, back, a.x - RowWidth(m) / 2, a.y, m, false);
    }
    return;
  }
  // Left and right: columns.
  if (shown >= 1) {
    int64_t y = a.y - ColumnHeight(shown) / 2;
    for (int i = 1; i <= shown; ++i) {
      // The place of a face that does not load stays empty, its mask drawn.
      const platform::Picture face = Face(strPaiPath, seat.bteShowPai[i]);
      if (render::OnPlane(y)) {
        t->PaintPicture(mask, a.x, static_cast<int>(y), lngPaiWidth, lngPaiHeight, 0, 0, lngPaiWidth, lngPaiHeight,
                        platform::SrcAnd);
        if (face) DrawMasked(*t, {}, face, a.x, y, 0, 0, lngPaiWidth, lngPaiHeight);
      }
      y += lngPaiStepY + 5;
    }
  } else if (bteShowPaiBack != 0) {
    const int64_t tall = ColumnHeight(EraseCount(m));
    Erase(int64_t{a.x} - 1, a.y - tall / 2 - 1, int64_t{lngPaiWidth} + 2, tall + 2);
    if (m >= 1) DrawBacks(*t, mask, back, a.x, a.y - ColumnHeight(m) / 2, m, true);
  }
}
