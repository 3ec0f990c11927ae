#include "render/PaiPaint.h"

#include <QImage>
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "render/HighLight.h"
#include "render/RenderTools.h"
#include "render/TableButtons.h"
#include "render/TableLayout.h"
#include "rules/GameData.h"

namespace {

using render::Crosses;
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

// Per row of a card of the hand size, the longest run [lo, hi) of columns where the mask keeps nothing
// of what lies below: there a card drawn over another shows its own picture alone. Empty without a
// mask of that size.
struct OpaqueRuns {
  std::vector<int> lo, hi;
  // What stays in sight of a card under another, by the other's offset: a hand has few offsets.
  struct Piece {
    int sx, sy, w, h;
  };
  struct Seen {
    int64_t dx, dy;
    std::vector<Piece> pieces;
  };
  std::vector<Seen> seen;
};

// Kept for the last mask and card size asked: a repaint asks for the same one at every hand.
OpaqueRuns& OpaqueRunsOf(const platform::Picture& mask) {
  static OpaqueRuns o;
  static qint64 key = 0;
  static int kw = 0, kh = 0;
  const int w = lngPaiWidth, h = lngPaiHeight;
  if (!mask || w <= 0 || h <= 0 || mask.Width() < w || mask.Height() < h) {
    static OpaqueRuns none;
    return none;
  }
  const QImage& m = mask.qimage();
  if (m.format() != QImage::Format_RGB32 && m.format() != QImage::Format_ARGB32) {
    static OpaqueRuns none;
    return none;
  }
  if (!o.lo.empty() && key == m.cacheKey() && kw == w && kh == h) return o;
  key = m.cacheKey(), kw = w, kh = h;
  o.seen.clear();
  o.lo.assign(static_cast<size_t>(h), 0);
  o.hi.assign(static_cast<size_t>(h), 0);
  for (int r = 0; r < h; ++r) {
    const QRgb* row = reinterpret_cast<const QRgb*>(m.constScanLine(r));
    for (int c = 0; c < w;) {
      if ((row[c] & 0x00FFFFFFu) != 0) {
        ++c;
        continue;
      }
      int e = c;
      while (e < w && (row[e] & 0x00FFFFFFu) == 0) ++e;
      if (e - c > o.hi[r] - o.lo[r]) o.lo[r] = c, o.hi[r] = e;
      c = e;
    }
  }
  return o;
}

// Whether a card picture is drawn whole at (x, y) by DrawCard.
bool DrawnWhole(const platform::Picture& pic, int64_t x, int64_t y) {
  return pic && pic.Width() >= lngPaiWidth && pic.Height() >= lngPaiHeight && render::OnPlane(x) &&
         render::OnPlane(y);
}

// The rectangles of a card left in sight by the next card at offset (dx, dy), in bands of rows alike.
const std::vector<OpaqueRuns::Piece>& PiecesInSight(OpaqueRuns& o, int64_t dx, int64_t dy) {
  for (const OpaqueRuns::Seen& k : o.seen)
    if (k.dx == dx && k.dy == dy) return k.pieces;
  if (o.seen.size() >= 8) o.seen.clear();
  o.seen.push_back({dx, dy, {}});
  std::vector<OpaqueRuns::Piece>& out = o.seen.back().pieces;
  const int w = lngPaiWidth, h = lngPaiHeight;
  // Row r of this card: columns [a, b) are covered.
  auto covered = [&](int r, int& a, int& b) {
    a = b = 0;
    const int64_t rn = r - dy;
    if (rn < 0 || rn >= h) return;
    const int64_t lo = std::max<int64_t>(dx + o.lo[rn], 0), hi = std::min<int64_t>(dx + o.hi[rn], w);
    if (lo < hi) a = static_cast<int>(lo), b = static_cast<int>(hi);
  };
  int r = 0;
  while (r < h) {
    int a, b;
    covered(r, a, b);
    int e = r + 1;
    for (int a2, b2; e < h; ++e) {
      covered(e, a2, b2);
      if (a2 != a || b2 != b) break;
    }
    if (a >= b) {
      out.push_back({0, r, w, e - r});
    } else {
      if (a > 0) out.push_back({0, r, a, e - r});
      if (b < w) out.push_back({b, r, w - b, e - r});
    }
    r = e;
  }
  return out;
}

// A card at (x, y) that the next card, drawn whole right after it on the same surface at (nx, ny), will
// partly cover: only what stays in sight is drawn.
void DrawCardUnder(platform::Surface& s, const platform::Picture& mask, const platform::Picture& pic, int64_t x,
                   int64_t y, OpaqueRuns& o, int64_t nx, int64_t ny) {
  if (o.lo.empty() || !render::OnPlane(x) || !render::OnPlane(y) || std::abs(nx - x) >= lngPaiWidth ||
      std::abs(ny - y) >= lngPaiHeight)
    return DrawCard(s, mask, pic, x, y);
  for (const OpaqueRuns::Piece& p : PiecesInSight(o, nx - x, ny - y))
    DrawMasked(s, mask, pic, x + p.sx, y + p.sy, p.sx, p.sy, p.w, p.h);
}

// Cards in drawing order, each drawn over the one before.
struct Placed {
  platform::Picture pic;
  int64_t x, y;
};

void DrawPlaced(platform::Surface& s, const platform::Picture& mask, const std::vector<Placed>& cards) {
  OpaqueRuns& o = OpaqueRunsOf(mask);
  for (size_t i = 0; i < cards.size(); ++i) {
    const Placed& p = cards[i];
    if (i + 1 < cards.size() && DrawnWhole(cards[i + 1].pic, cards[i + 1].x, cards[i + 1].y))
      DrawCardUnder(s, mask, p.pic, p.x, p.y, o, cards[i + 1].x, cards[i + 1].y);
    else
      DrawCard(s, mask, p.pic, p.x, p.y);
  }
}

// A row of n backs from x at y.
void DrawBacks(platform::Surface& s, const platform::Picture& mask, const platform::Picture& back, int64_t x,
               int64_t y, int64_t n) {
  std::vector<Placed> cards;
  for (int64_t i = 0; i < n; ++i, x += lngPaiStepX) cards.push_back({back, x, y});
  DrawPlaced(s, mask, cards);
}

// Rows a side column may use: below the top row's erase box, above the bottom hand's.
int64_t RoomTop() { return int64_t{ptShouPai[ShowPos::Top].y} + lngPaiHeight + 2; }
int64_t RoomBottom() { return int64_t{ptShouPai[ShowPos::Bottom].y} - 25; }
int64_t Tall(int64_t k, int64_t step) { return (k - 1) * step + lngPaiHeight; }

// The step of a column of backs: the layout's while the erase box of a full hand fits the room, else
// the largest that fits, at least 1.
int64_t BackStep(int64_t Y, int64_t full) {
  int64_t t = lngPaiStepY;
  for (; t > 1; --t) {
    const int64_t h = Tall(full, t), top = Y - h / 2 - 1;
    if (top >= RoomTop() && top + h + 2 <= RoomBottom()) break;
  }
  return std::max<int64_t>(t, 1);
}

// Where a side chair's cards lie; no cards when the chair shows none.
SideColumn ColumnOf(int p, const PlayerInfo& seat) {
  SideColumn c;
  const POINT a = ptShouPai[p];
  c.x = a.x;
  const int shown = seat.bteShowPai.Upper();
  if (shown >= 1) {
    c.revealed = true;
    c.count = shown;
    c.step = lngPaiStepY + 5;
    c.top = a.y - ColumnHeight(shown) / 2;
    if (c.top >= RoomTop() && c.top + Tall(shown, c.step) - 1 <= RoomBottom()) return c;
    for (c.step = lngPaiStepY + 4; c.step > 1; --c.step) {
      c.top = a.y - Tall(shown, c.step) / 2;
      if (c.top >= RoomTop() && c.top + Tall(shown, c.step) - 1 <= RoomBottom()) return c;
    }
    c.step = std::max<int64_t>(c.step, 1);
    c.top = a.y - Tall(shown, c.step) / 2;
    return c;
  }
  if (bteShowPaiBack == 0) return c;
  const int64_t full = EraseCount(seat.bteShouPaiNum);
  c.step = BackStep(a.y, full);
  c.eraseTop = a.y - Tall(full, c.step) / 2 - 1;
  c.eraseHeight = Tall(full, c.step) + 2;
  c.count = seat.bteShouPaiNum;
  c.top = a.y - Tall(c.count, c.step) / 2;
  return c;
}

// The chair seated at a screen position, -1 for none.
int ChairAt(int p) {
  for (uint8_t c = 0; c < 4; ++c)
    if (render::ScreenPosOf(c) == p) return c;
  return -1;
}

// A side column's cards, drawn over what lies there.
void DrawColumn(platform::Surface& t, const SideColumn& col, const PlayerInfo& seat, const platform::Picture& mask,
                const platform::Picture& back) {
  int64_t y = col.top;
  if (!col.revealed) {
    std::vector<Placed> cards;
    for (int64_t i = 1; i <= col.count; ++i, y += col.step) cards.push_back({back, col.x, y});
    return DrawPlaced(t, mask, cards);
  }
  for (int64_t i = 1; i <= col.count; ++i, y += col.step) {
    // The place of a face that does not load stays empty, its mask drawn.
    const platform::Picture face = Face(strPaiPath, seat.bteShowPai[static_cast<int>(i)]);
    if (render::OnPlane(y) && render::OnPlane(col.x)) {
      t.PaintPicture(mask, static_cast<int>(col.x), static_cast<int>(y), lngPaiWidth, lngPaiHeight, 0, 0,
                     lngPaiWidth, lngPaiHeight, platform::SrcAnd);
      if (face) DrawMasked(t, {}, face, col.x, y, 0, 0, lngPaiWidth, lngPaiHeight);
    }
  }
}

}  // namespace

SideColumn SideColumnOf(uint8_t bteChair) {
  const int p = render::ScreenPosOf(bteChair);
  if (p != ShowPos::Left && p != ShowPos::Right) return {};
  return ColumnOf(p, udtSeat[bteChair]);
}

void RedrawSideColumnsIn(int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
  platform::Surface* t = render::TableSurface();
  if (!t) return;
  for (int p : {int{ShowPos::Left}, int{ShowPos::Right}}) {
    const int chair = ChairAt(p);
    if (chair < 0) continue;
    const SideColumn col = ColumnOf(p, udtSeat[chair]);
    if (col.count < 1) continue;
    const int64_t bottom = col.top + Tall(col.count, col.step) - 1;
    if (!Crosses(x1, y1, x2, y2, col.x, col.top, col.x + lngPaiWidth - 1, bottom)) continue;
    const platform::Picture back = LoadIfExists(strPaiBackFile);
    const platform::Picture mask = Mask();
    if (!back || !mask) continue;
    DrawColumn(*t, col, udtSeat[chair], mask, back);
  }
}

void RedrawCurUserPaiIn(int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
  platform::Surface* t = render::TableSurface();
  const int n = bteCurUserShouPai.Upper();
  if (!t || n <= 0 || x1 > x2 || y1 > y2) return;
  const platform::Picture mask = Mask();
  if (!mask) return;
  const platform::Picture back = bteShowPaiFace != 0 ? platform::Picture{} : LoadIfExists(strPaiBackFile);
  if (bteShowPaiFace == 0 && !back) return;
  const POINT a = ptShouPai[ShowPos::Bottom];
  int64_t x = a.x - RowWidth(n) / 2;
  for (int i = 1; i <= n; ++i) {
    const bool up = i <= bteCurUserSelectPai.Upper() && bteCurUserSelectPai[i] != 0;
    const int64_t y = up ? int64_t{a.y} - 24 : int64_t{a.y};
    platform::Picture face;
    if (bteShowPaiFace != 0) {
      face = Face(strPaiPath, bteCurUserShouPai[i]);
      if (!face) continue;
    }
    const int64_t cx1 = std::max(x, x1), cy1 = std::max(y, y1);
    const int64_t cx2 = std::min(x + lngPaiWidth - 1, x2), cy2 = std::min(y + lngPaiHeight - 1, y2);
    if (cx1 <= cx2 && cy1 <= cy2)
      DrawMasked(*t, mask, bteShowPaiFace != 0 ? face : back, cx1, cy1, static_cast<int>(cx1 - x),
                 static_cast<int>(cy1 - y), static_cast<int>(cx2 - cx1 + 1), static_cast<int>(cy2 - cy1 + 1));
    x += lngPaiStepX;
  }
}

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

  // The repaint drops the hovered run, and its count label with it.
  if (frmGameMain* f = GameMainLoaded()) f->labSelectPaiNum.SetVisible(false);
  const PaiRect box = CurUserShouPaiBox();
  ClearGameBackRect(box.x, box.y, box.w, box.h);
  RepaintOptButsIn(box.x, box.y, int64_t{box.x} + box.w, int64_t{box.y} + box.h);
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
  std::vector<Placed> cards;
  if (bteShowPaiFace != 0) {
    for (int i = 1; i <= n; ++i) {
      platform::Picture face = Face(strPaiPath, bteCurUserShouPai[i]);
      if (!face) continue;
      cards.push_back({std::move(face), x, top(i)});
      x += lngPaiStepX;
    }
  } else {
    const platform::Picture back = LoadIfExists(strPaiBackFile);
    if (!back) return;
    for (int i = 1; i <= n; ++i) {
      cards.push_back({back, x, top(i)});
      x += lngPaiStepX;
    }
  }
  DrawPlaced(*t, mask, cards);
  DrawPlaced(*c, mask, cards);
}

namespace {

// The box a redraw looks at, corners included.
struct Within {
  int64_t x1, y1, x2, y2;
};

// Whether a top-row card row of n cards from x lies in the box; always true without one.
bool RowIn(const Within* in, int64_t x, int64_t n) {
  const int64_t y = ptShouPai[ShowPos::Top].y;
  return !in || Crosses(in->x1, in->y1, in->x2, in->y2, x, y, x + RowWidth(n) - 1, y + lngPaiHeight - 1);
}

// The partner's hand in the top row: erased and drawn; or, with a box, drawn again over what lies there
// when its cards lie in the box.
void DuiJiaRow(const Within* in) {
  platform::Surface* t = render::TableSurface();
  if (!t) return;
  const POINT a = ptShouPai[ShowPos::Top];
  const int n = bteDuiJiaShouPai.Upper();
  const int64_t wide = RowWidth(EraseCount(n));
  if (!in) Erase(a.x - wide / 2 - 1, int64_t{a.y} - 1, wide + 2, int64_t{lngPaiHeight} + 2);
  if (n <= 0) return;
  int64_t x = a.x - RowWidth(n) / 2;
  if (!RowIn(in, x, n)) return;
  const platform::Picture mask = Mask();
  if (!mask) return;
  if (bteShowPaiFace != 0) {
    std::vector<Placed> cards;
    for (int i = 1; i <= n; ++i) {
      platform::Picture face = Face(strPaiPath, bteDuiJiaShouPai[i]);
      if (!face) continue;
      cards.push_back({std::move(face), x, a.y});
      x += lngPaiStepX;
    }
    DrawPlaced(*t, mask, cards);
  } else {
    const platform::Picture back = LoadIfExists(strPaiBackFile);
    if (!back) return;
    DrawBacks(*t, mask, back, x, a.y, n);
  }
}

// The top seat's cards: the hand revealed at game over (drawn over what lies there), else the partner's
// hand or the backs, erased first; with a box, only a row whose cards lie in it, drawn again unerased.
void TopRow(const PlayerInfo& seat, const platform::Picture& mask, const platform::Picture& back, const Within* in) {
  platform::Surface* t = render::TableSurface();
  if (!t) return;
  const POINT a = ptShouPai[ShowPos::Top];
  const int shown = seat.bteShowPai.Upper();
  const int64_t m = seat.bteShouPaiNum;
  if (shown >= 1) {
    if (RowIn(in, a.x - RowWidth(shown) / 2, shown))
      PaintPaiList(seat.bteShowPai, Clamp32(a.x - RowWidth(shown) / 2), a.y, true);
  } else if (bteSeeDuiJiaPai != 0) {
    DuiJiaRow(in);
  } else if (bteShowPaiBack != 0) {
    const int64_t wide = RowWidth(EraseCount(m));
    if (!in) Erase(a.x - wide / 2 - 1, int64_t{a.y} - 1, wide + 2, int64_t{lngPaiHeight} + 2);
    if (m >= 1 && RowIn(in, a.x - RowWidth(m) / 2, m)) DrawBacks(*t, mask, back, a.x - RowWidth(m) / 2, a.y, m);
  }
}

}  // namespace

void PaintDuiJiaShouPai() { DuiJiaRow(nullptr); }

void RedrawHandsIn(int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
  RedrawCurUserPaiIn(x1, y1, x2, y2);
  // The run under the pointer keeps its tint.
  if (lngSelPaiFirst >= 1 && lngSelPaiFirst <= lngSelPaiLast && lngSelPaiLast <= bteCurUserShouPai.Upper()) {
    int32_t x = 0, y = 0, w = 0, h = 0;
    GetCurUserPaiRect(lngSelPaiFirst, lngSelPaiLast, x, y, w, h);
    if (Crosses(x1, y1, x2, y2, x, y, int64_t{x} + w - 1, int64_t{y} + h - 1))
      PaintCurUserPaiHighLight(lngSelPaiFirst, lngSelPaiLast, true);
  }
  RedrawSideColumnsIn(x1, y1, x2, y2);
  const int chair = ChairAt(ShowPos::Top);
  if (chair < 0) return;
  const platform::Picture back = LoadIfExists(strPaiBackFile);
  const platform::Picture mask = Mask();
  if (!back || !mask) return;
  const Within in{x1, y1, x2, y2};
  TopRow(udtSeat[chair], mask, back, &in);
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
  if (p == ShowPos::Top) {
    TopRow(seat, mask, back, nullptr);
    return;
  }
  // Left and right: columns, fitted to the room between the top row and the bottom hand.
  const SideColumn col = ColumnOf(p, seat);
  if (!col.revealed && bteShowPaiBack == 0) return;
  if (!col.revealed) Erase(int64_t{a.x} - 1, col.eraseTop, int64_t{lngPaiWidth} + 2, col.eraseHeight);
  DrawColumn(*t, col, seat, mask, back);
}
