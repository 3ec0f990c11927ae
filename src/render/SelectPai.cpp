/*
 * Finds which bottom-hand card lies under a point, and repaints one card's move between the raised
 * and lowered rows without repainting the whole hand. GetCurUserPaiIdx hit-tests the same centred
 * row that PaintCurUserShouPai draws. CurUserSelectPaiSteps turns the raised marks into an ordered
 * list of masked strips and erases. That list puts card i in the row its current mark gives, so
 * the mark must be set before the call, and it restores the neighbours that card overlaps.
 * PaintCurUserSelectPai runs the list on the table and on its hidden hand copy, then repaints the
 * option buttons under the erases.
 */
#include "render/SelectPai.h"

#include <algorithm>

#include "render/PaiPaint.h"
#include "render/RenderTools.h"
#include "render/TableButtons.h"
#include "render/TableLayout.h"
#include "rules/GameData.h"

namespace {

// Raised cards sit this many pixels above the hand's row, matching the a.y - 24 that PaiPaint
// draws with.
constexpr int64_t kRaise = 24;

// An index outside 1..Upper counts as lowered, so the neighbour scans may step past either end.
bool Raised(const PaiList& marks, int64_t k) { return k >= 1 && k <= marks.Upper() && marks[static_cast<int>(k)] != 0; }

int32_t Clamp32(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

}  // namespace

// Picks the topmost card under the point. Each card covers the right part of the one before, so
// the column's own card k is tried first. Where k leaves that band empty, the nearest earlier card
// whose picture still reaches the column is taken. Returns -1 off the hand.
int32_t GetCurUserPaiIdx(int32_t x, int32_t& y) {
  const int64_t n = bteCurUserShouPai.Upper();
  const int64_t s = lngPaiStepX, cw = lngPaiWidth, ch = lngPaiHeight;
  if (n < 1 || s <= 0) return -1;
  const POINT a = ptShouPai[ShowPos::Bottom];
  // L and r are the row's left edge and width. U is a raised card's top, B a raised card's bottom,
  // and T..B is the band both rows share.
  const int64_t r = (n - 1) * s + cw, L = a.x - r / 2, T = a.y, U = T - kRaise, B = T + ch - kRaise;
  const int64_t px = x, py = y;
  if (px < L || px > L + r || py < U || py > T + ch) return -1;
  // Column by step, with the last card taking the rest of its width; with s = 20, a point 45 right
  // of L gives k = 3.
  const int64_t k = std::min((px - L) / s + 1, n);
  const PaiList& marks = bteCurUserSelectPai;
  // Steps a picture spans: with cw = 71 and s = 20 it is 3, so a card reaches two columns past its
  // own.
  const int64_t reach = cw / s;
  // Only raised cards show above T. Example: k = 5 lowered, card 3 raised, reach 3: 5 - 3 = 2 < 3,
  // so card 3 is hit.
  if (py < T) {
    if (Raised(marks, k)) return static_cast<int32_t>(k);
    for (int64_t j = k - 1; j >= 1; --j)
      if (Raised(marks, j)) return k - j < reach ? static_cast<int32_t>(j) : -1;
    return -1;
  }
  // Both rows cover T..B, and card k is drawn last there.
  if (py < B) return static_cast<int32_t>(k);
  // Only lowered cards show below B; this mirrors the raised search.
  if (!Raised(marks, k)) return static_cast<int32_t>(k);
  for (int64_t j = k - 1; j >= 1; --j)
    if (!Raised(marks, j)) return k - j < reach ? static_cast<int32_t>(j) : -1;
  return -1;
}

// Later strips overwrite earlier ones, so the order is part of the result. A Strip copies (sx, sy,
// w, h) of a card's face to (x, y); an Erase clears from (x, y) to (x2, y2). Empty for a
// non-positive step or for i outside 1..n.
std::vector<SelectPaiStep> CurUserSelectPaiSteps(const PaiList& marks, int32_t n32, int32_t i32, int32_t anchorX,
                                                 int32_t anchorY, int32_t cw32, int32_t ch32, int32_t s32,
                                                 int32_t e32) {
  std::vector<SelectPaiStep> out;
  const int64_t n = n32, i = i32, cw = cw32, ch = ch32, s = s32, e = e32;
  if (s <= 0 || n < 1 || i < 1 || i > n) return out;
  const int64_t r = (n - 1) * s + cw, L = anchorX - r / 2, T = anchorY, U = T - kRaise, B = T + ch - kRaise;
  auto X = [&](int64_t k) { return L + (k - 1) * s; };
  auto raised = [&](int64_t k) { return Raised(marks, k); };
  auto strip = [&](const char* tag, int64_t k, int64_t sx, int64_t sy, int64_t w, int64_t h, int64_t x, int64_t y) {
    SelectPaiStep st;
    st.kind = SelectPaiStep::Strip;
    st.tag = tag;
    st.card = Clamp32(k);
    st.sx = Clamp32(sx), st.sy = Clamp32(sy), st.w = Clamp32(w), st.h = Clamp32(h);
    st.x = Clamp32(x), st.y = Clamp32(y);
    out.push_back(st);
  };
  auto erase = [&](const char* tag, int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
    SelectPaiStep st;
    st.kind = SelectPaiStep::Erase;
    st.tag = tag;
    st.x = Clamp32(x1), st.y = Clamp32(y1), st.x2 = Clamp32(x2), st.y2 = Clamp32(y2);
    out.push_back(st);
  };
  const int64_t xi = X(i);

  // i is raised. j is the next raised card to the right; q is the next lowered card to the right
  // (n if none); p is the nearest lowered card to the left.
  if (raised(i)) {
    int64_t j = 0, q = n, p = 0;
    for (int64_t k = i + 1; k <= n; ++k)
      if (raised(k)) {
        j = k;
        break;
      }
    for (int64_t k = i + 1; k <= n; ++k)
      if (!raised(k)) {
        q = k;
        break;
      }
    for (int64_t k = i - 1; k >= 1; --k)
      if (!raised(k)) {
        p = k;
        break;
      }
    const int64_t lo = i > 1 && raised(i - 1) ? i - 1 : i;
    // How much of i's top band shows before raised j covers it. With s = 20, cw = 71 and j = i +
    // 1, t = 20, so R1 is t + e wide and R2 redraws j's left edge over it.
    const int64_t t = j && (j - i) * s < cw ? (j - i) * s : cw;
    const int64_t m = i == n ? cw : (raised(i + 1) ? s : s + e);
    const bool qLower = q > i && !raised(q);
    // Width of the freed bottom band, reaching lowered q or the row's end.
    const int64_t d = qLower ? (q - i) * s : (i < n ? (n - i - 1) * s + cw : 2 * cw - s);
    const int64_t d2 = d < cw ? d + e : d;

    strip("R1", i, 0, 0, t < cw ? t + e : cw, kRaise, xi, U);
    if (t < cw) strip("R2", j, 0, 0, e, kRaise, X(j), U);
    strip("R3", i, 0, kRaise, m, ch - kRaise, xi, T);
    if (i < n && !raised(i + 1)) strip("R4", i + 1, 0, 0, e, ch - kRaise, xi + s, T);
    erase("R5", xi, B - e, xi + d2 - 1, T + ch);
    // A lowered card to the left whose picture reaches under i shows again where i's bottom was.
    if (p && (i - p) * s < cw) {
      const int64_t c = (i - p) * s;
      strip("R6", p, c, ch - kRaise - e, std::min(cw - c, d) + e, kRaise + e, xi, B - e);
    }
    // Bottom strips are redrawn left to right, so each card covers the one before again.
    for (int64_t k = lo; k <= q; ++k) {
      if (raised(k))
        strip("R7", k, 0, ch - e, k == n ? cw : s + e, e, X(k), B - e);
      else
        strip("R7", k, 0, ch - kRaise - e, s, kRaise + e, X(k), B - e);
    }
    return out;
  }

  // i is lowered. p and q are the nearest raised cards on each side; q2 is the first lowered card
  // to the right (n if none).
  int64_t p = 0, q = 0, q2 = n;
  for (int64_t k = i - 1; k >= 1; --k)
    if (raised(k)) {
      p = k;
      break;
    }
  for (int64_t k = i + 1; k <= n; ++k)
    if (raised(k)) {
      q = k;
      break;
    }
  for (int64_t k = i + 1; k <= n; ++k)
    if (!raised(k)) {
      q2 = k;
      break;
    }
  const int64_t lo = std::max<int64_t>(i - 1, 1), hi = std::min<int64_t>(i + 1, n);
  // Width of i's old top band to clear, stopping at raised q plus its edge.
  const int64_t u = q ? ((q - i) * s < cw ? (q - i) * s + e : (q - i) * s) : cw;
  const bool q2Lower = q2 > i && !raised(q2);
  const int64_t b = q2Lower ? std::min((q2 - i) * s, cw) : cw;
  auto wk = [&](int64_t k, int64_t last) { return k == n ? cw : (k == last ? e : s + e); };

  erase("L1", xi, U, xi + u - 1, T - 1);
  if (p && (i - p) * s < cw) {
    const int64_t c = (i - p) * s;
    strip("L2", p, c, 0, std::min(cw - c, u), kRaise, xi, U);
  }
  if (q && (q - i) * s < cw) strip("L3", q, 0, 0, e, kRaise, X(q), U);
  strip("L4", i, 0, 0, i == n ? cw : s, ch - kRaise, xi, T);
  // Cards i-1..i+1 get their e-high band at T redrawn, with the row's outer corners cleared at
  // either end.
  for (int64_t k = lo; k <= hi; ++k) {
    if (k == 1) erase("L5", X(1), T, X(1) + e, T + e - 1);
    if (k == n) erase("L5", X(n) + cw - e, T, X(n) + cw, T + e - 1);
    if (raised(k))
      strip("L5", k, 0, kRaise, wk(k, hi), e, X(k), T);
    else
      strip("L5", k, 0, 0, wk(k, hi), e, X(k), T);
  }
  strip("L6", i, 0, ch - kRaise - e, b + e, kRaise + e, xi, B - e);
  // Cards after i up to q2 get their bottom strips back over i's, as in a full paint.
  for (int64_t k = i + 1; k <= q2; ++k) {
    if (raised(k))
      strip("L7", k, 0, ch - e, wk(k, q2), e, X(k), B - e);
    else
      strip("L7", k, 0, ch - kRaise - e, wk(k, q2), kRaise + e, X(k), B - e);
  }
  return out;
}

void PaintCurUserSelectPai(uint8_t bteIdx) {
  platform::Surface* t = render::TableSurface();
  platform::Surface* c = render::HandCopySurface();
  const int n = bteCurUserShouPai.Upper();
  const int i = bteIdx;
  // Without both surfaces, or for an index outside the hand, nothing is drawn.
  if (!t || !c || i < 1 || i > n || lngPaiStepX <= 0) return;

  const platform::Picture mask = render::LoadIfExists(strPaiPath + "KtMask.bmp");
  auto face = [](int k) -> platform::Picture {
    const uint8_t code = bteCurUserShouPai[k];
    if (GetPaiPicNo(code) == 255) return {};
    return render::LoadIfExists(PaiFaceFile(strPaiPath, code));
  };
  // If card i's face does not load, the hand stays as it was.
  if (!face(i)) return;

  const POINT a = ptShouPai[ShowPos::Bottom];
  const std::vector<SelectPaiStep> steps =
      CurUserSelectPaiSteps(bteCurUserSelectPai, n, i, a.x, a.y, lngPaiWidth, lngPaiHeight, lngPaiStepX, lngPaiEdge);
  // The option buttons an erase touched are drawn again once the strips are down.
  auto buttons = [&] {
    for (const SelectPaiStep& st : steps)
      if (st.kind == SelectPaiStep::Erase) RepaintOptButsIn(st.x, st.y, st.x2, st.y2);
  };
  for (const SelectPaiStep& st : steps) {
    if (st.kind == SelectPaiStep::Erase) {
      // The same box is cleared on the table and filled with the back colour on the hand copy,
      // keeping the two alike.
      ClearGameBackRect(st.x, st.y, Clamp32(int64_t{st.x2} - st.x), Clamp32(int64_t{st.y2} - st.y));
      c->FillBox(st.x, st.y, st.x2, st.y2, lngGameBackColor);
      continue;
    }
    const platform::Picture pic = face(st.card);
    // A face that fails to load ends the run, but the buttons under every erase step are still
    // repainted.
    if (!pic) return buttons();
    render::DrawMasked(*t, mask, pic, st.x, st.y, st.sx, st.sy, st.w, st.h);
    render::DrawMasked(*c, mask, pic, st.x, st.y, st.sx, st.sy, st.w, st.h);
  }
  buttons();
}
