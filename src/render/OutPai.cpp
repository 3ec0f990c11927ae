/*
 * Draws and erases each chair's played cards at its screen position: the card row with a count, or
 * the pass marker. PlaceOf gives where a play is drawn and PlayBox the box its erase clears. The
 * ...In functions draw again whatever crosses a box that another erase cleared, so painters can
 * clear locally and keep their neighbours whole. The place badges and the low-card label are drawn
 * here too. Each text painter saves the table's colour, size and weight and puts them back after
 * its own settings.
 */
#include "render/OutPai.h"

#include <algorithm>

#include "render/GameBack.h"
#include "render/PaiPaint.h"
#include "render/RenderTools.h"
#include "render/TableLayout.h"
#include "rules/GameData.h"
#include "shared/vb.h"

namespace {

constexpr uint8_t kPass = 254;
constexpr int kPassW = 67, kPassH = 34;

int32_t Clamp32(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

// A play that is exactly one card of value 254 is a pass.
bool IsPass(const PaiList& l) { return l.Upper() == 1 && l[1] == kPass; }

// Where one chair's play lies: its card row, count text and pass marker, by screen position.
struct Placement {
  int64_t rowX, rowY, textX, textY, passX, passY;
};

// RW is the row's width: n - 1 steps plus one full card. Top and bottom rows are centred on the
// anchor, the left row starts at it and the right row ends at it. Example: n = 3, step 20 and card
// 70 give RW = 110, so a top anchor at 400 puts the row at 345.
Placement PlaceOf(int p, int64_t n) {
  const POINT a = ptOutPai[p];
  const int64_t X = a.x, Y = a.y, H = lngOutPaiHeight, W = lngOutPaiWidth;
  const int64_t RW = (n - 1) * lngOutPaiStepX + W;
  switch (p) {
    case ShowPos::Top:
      return {X - RW / 2, Y, X - 20, Y + H + 2, X - kPassW / 2, Y + (H - kPassH) / 2};
    case ShowPos::Left:
      return {X, Y - H / 2, X + RW - 1, Y - 7, X + (W - kPassW) / 2 + 3, Y - kPassH / 2};
    case ShowPos::Bottom:
      return {X - RW / 2, Y, X - 20, Y - 17, X - kPassW / 2, Y + (H - kPassH) / 2};
    default:
      return {X - RW, Y - H / 2, X - RW - 42, Y - 7, X - (W - kPassW) / 2 - kPassW - 3, Y - kPassH / 2};
  }
}

// The font settings these painters change, kept to put back.
struct TextState {
  platform::Colour colour;
  double size;
  bool bold;
};
TextState Remember(const platform::Surface& t) {
  // The size is kept as a whole number, as the table's font sizes are.
  return {t.ForeColor, vb::RoundHalfEven(t.FontSize), t.FontBold};
}
void Restore(platform::Surface& t, const TextState& s) {
  t.ForeColor = s.colour;
  t.FontSize = s.size;
  t.FontBold = s.bold;
}

void PrintAt(platform::Surface& t, int64_t x, int64_t y, const std::string& text) {
  // Coordinates that render::OnPlane rejects skip the text, so the narrowing cast only sees
  // accepted values.
  if (!render::OnPlane(x) || !render::OnPlane(y)) return;
  t.PrintAt(static_cast<int>(x), static_cast<int>(y), text);
}

// One chair's play in the current text settings: the pass marker, or the row and its count.
void DrawPlay(platform::Surface& t, uint8_t chair, const PaiList& play) {
  const int p = render::ScreenPosOf(chair);
  if (p < 0 || play.Empty()) return;
  const Placement at = PlaceOf(p, play.Upper());
  // A pass shows only the marker, with no count.
  if (IsPass(play)) {
    PaintBuChu(Clamp32(at.passX), Clamp32(at.passY));
    return;
  }
  PaintPaiList(play, Clamp32(at.rowX), Clamp32(at.rowY), false);
  PrintAt(t, at.textX, at.textY, std::to_string(play.Upper()) + " 张");
}

void SetPlayText(platform::Surface& t) {
  t.FontSize = 12;
  t.FontBold = true;
  t.ForeColor = platform::RGB(255, 255, 0);
}

}  // namespace

void PaintBuChu(int32_t X, int32_t Y) {
  platform::Surface* t = render::TableSurface();
  if (!t) return;
  const platform::Picture pic = render::SkinPicture("Res/BuChu.bmp");
  if (!pic) return;
  // The picture holds the image at x 0 and its mask kPassW to the right. The mask is ANDed and the
  // image ORed, so only the marker's shape covers the table.
  t->PaintPicture(pic, X, Y, kPassW, kPassH, kPassW, 0, kPassW, kPassH, platform::SrcAnd);
  t->PaintPicture(pic, X, Y, kPassW, kPassH, 0, 0, kPassW, kPassH, platform::SrcPaint);
}

void PaintAllOutPai(bool blnLast) {
  platform::Surface* t = render::TableSurface();
  if (!t) return;
  const int64_t x1 = ptOutPai[ShowPos::Left].x, y1 = ptOutPai[ShowPos::Top].y;
  const int64_t x2 = int64_t{ptOutPai[ShowPos::Right].x} + 1,
                y2 = int64_t{ptOutPai[ShowPos::Bottom].y} + lngOutPaiHeight + 1;
  // The erase spans from the left anchor to one past the right anchor. Vertically it runs from the
  // top anchor to one past the foot of the bottom row.
  ClearGameBackRect(Clamp32(x1), Clamp32(y1), Clamp32(x2 - x1), Clamp32(y2 - y1));
  // The centre picture is redrawn whole, as the erase may have cut into it.
  if (const platform::Picture mid = render::SkinPicture("Res/GameBackMid.bmp"))
    t->PaintPicture(mid, (t->Width() - lngGameBackMidWidth) / 2, (t->Height() - lngGameBackMidHeight) / 2);
  // A hand raised beside the plays stays: it is the seat's, not the round's.
  PaintSeatHandUpsIn(x1, y1, x2 - 1, y2 - 1);

  const TextState kept = Remember(*t);
  SetPlayText(*t);
  for (uint8_t chair = 0; chair < 4; ++chair)
    DrawPlay(*t, chair, blnLast ? udtSeat[chair].bteLastOutPai : udtSeat[chair].bteOutPai);
  Restore(*t, kept);
}

void PaintUserOutPai(uint8_t bteChair) {
  platform::Surface* t = render::TableSurface();
  if (!t || bteChair > 3) return;
  const TextState kept = Remember(*t);
  SetPlayText(*t);
  // Nothing is erased first: the play is drawn over whatever the box holds.
  DrawPlay(*t, bteChair, udtSeat[bteChair].bteOutPai);
  Restore(*t, kept);
}

namespace {

// The box a chair's current play owns (cards and count text, or the marker): left, top, width,
// height; false when it has none.
bool PlayBox(uint8_t bteChair, int64_t& l, int64_t& t, int64_t& w, int64_t& h) {
  const int p = render::ScreenPosOf(bteChair);
  if (p < 0) return false;
  const PaiList& play = udtSeat[bteChair].bteOutPai;
  if (play.Empty()) return false;
  const int64_t n = play.Upper();
  const POINT a = ptOutPai[p];
  const int64_t X = a.x, Y = a.y, H = lngOutPaiHeight, W = lngOutPaiWidth;
  const int64_t RW = (n - 1) * lngOutPaiStepX + W;
  if (IsPass(play)) {
    const Placement at = PlaceOf(p, n);
    l = at.passX, t = at.passY, w = kPassW, h = kPassH;
  } else {
    switch (p) {
      // Each box includes its count text, which lies below the top row, right of the left row,
      // above the bottom row and left of the right row. That is why these boxes are wider or
      // taller than the row itself.
      case ShowPos::Top: l = X - RW / 2, t = Y, w = RW, h = H + 20; break;
      case ShowPos::Left: l = X, t = Y - H / 2, w = RW + 45, h = H; break;
      case ShowPos::Bottom: l = X - RW / 2, t = Y - 22, w = RW, h = H + 22; break;
      default: l = X - RW - 47, t = Y - H / 2, w = RW + 47, h = H; break;
    }
  }
  return true;
}

}  // namespace

void ClearUserOutPai(uint8_t bteChair) {
  int64_t l = 0, t = 0, w = 0, h = 0;
  if (!PlayBox(bteChair, l, t, w, h)) return;
  // ClearGameBackRect includes both corners, so w - 1 and h - 1 clear exactly w x h pixels. The
  // centre picture and the raised hands in the box are drawn again after the erase, so it does not
  // remove them.
  ClearGameBackRect(Clamp32(l), Clamp32(t), Clamp32(w - 1), Clamp32(h - 1));
  PaintGameBackMidRect(Clamp32(l), Clamp32(t), Clamp32(w), Clamp32(h));
  PaintSeatHandUpsIn(l, t, l + w - 2, t + h - 2);
}

void PaintUserOutPaiIn(int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
  for (uint8_t c = 0; c < 4; ++c) {
    int64_t l = 0, t = 0, w = 0, h = 0;
    // Each chair whose current play's box crosses the given box is drawn again, in the settings
    // PaintUserOutPai sets.
    if (PlayBox(c, l, t, w, h) && render::Crosses(x1, y1, x2, y2, l, t, l + w - 1, t + h - 1)) PaintUserOutPai(c);
  }
}

namespace {

// Where the chair's badge lies (48 x 46); false when it has none to show.
bool MingCiAt(const platform::Surface& t, uint8_t bteChair, int64_t& x, int64_t& y) {
  const int p = render::ScreenPosOf(bteChair);
  if (p < 0) return false;
  const int place = udtSeat[bteChair].bteMingCi;
  // Only places 1 to 3 have a badge; 0 and anything above show none.
  if (place == 0 || place > 3) return false;
  const POINT a = ptSeatPic[p];
  x = a.x, y = a.y;
  switch (p) {
    case ShowPos::Top:
    case ShowPos::Bottom: x -= 95, y += 3; break;
    case ShowPos::Left: y -= 70; break;
    default: x -= 10, y -= 70; break;
  }
  // A badge that would cross the frame moves inward just enough.
  x = std::max<int64_t>(std::min<int64_t>(x, int64_t{t.Width()} - kFrameEdge - 48), kFrameEdge);
  y = std::max<int64_t>(std::min<int64_t>(y, int64_t{t.Height()} - kFrameEdge - 46), kFrameEdge);
  return render::OnPlane(x) && render::OnPlane(y);
}

}  // namespace

void PaintUserMingCi(uint8_t bteChair) {
  platform::Surface* t = render::TableSurface();
  int64_t x = 0, y = 0;
  if (!t || !MingCiAt(*t, bteChair, x, y)) return;
  const platform::Picture pic = render::SkinPicture("Res/MingCi.bmp");
  if (!pic) return;
  const int place = udtSeat[bteChair].bteMingCi;
  // The badge picture is a strip of 48-pixel cells, so place 2 takes source x 48.
  t->PaintPicture(pic, static_cast<int>(x), static_cast<int>(y), 48, 46, (place - 1) * 48, 0, 48, 46);
}

void PaintUserMingCiIn(int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
  platform::Surface* t = render::TableSurface();
  if (!t) return;
  for (uint8_t c = 0; c < 4; ++c) {
    int64_t x = 0, y = 0;
    // The badge box runs from (x, y) to (x + 47, y + 45), both corners included.
    if (MingCiAt(*t, c, x, y) && render::Crosses(x1, y1, x2, y2, x, y, x + 47, y + 45)) PaintUserMingCi(c);
  }
}

void PaintUserLeftPai(uint8_t bteChair) {
  platform::Surface* t = render::TableSurface();
  const int p = render::ScreenPosOf(bteChair);
  if (!t || p < 0) return;
  const POINT a = ptSeatPic[p];
  int64_t x = a.x, y = a.y;
  switch (p) {
    case ShowPos::Top: x -= 16, y += 38; break;
    case ShowPos::Left: y += 70; break;
    case ShowPos::Bottom: x += 136, y += 5; break;
    default: x -= 20, y += 70; break;
  }
  const TextState kept = Remember(*t);
  // The erase covers the text the label may hold, in the fonts it is printed in, at least the box the
  // label owns; what it crossed of a column is drawn again over the new text.
  auto label = [&] {
    t->ForeColor = platform::RGB(0, 180, 200);
    t->FontSize = 11;
    t->FontBold = false;
  };
  auto count = [&] {
    t->ForeColor = platform::RGB(250, 0, 200);
    t->FontSize = 13;
    t->FontBold = true;
  };
  label();
  // The erase is at least x .. x + 63 by y .. y + 13. It is widened to the label's measured text
  // and to a count printed 40 to the right and 3 higher. Only 0 and 1 are ever printed, so their
  // widths bound the count.
  int64_t x2 = std::max<int64_t>(x + 63, x + t->TextWidth("余牌:") + 1);
  int64_t y2 = std::max<int64_t>(y + 13, y + t->TextHeight("余牌:") - 1);
  count();
  x2 = std::max<int64_t>(x2, x + 40 + std::max(t->TextWidth("0"), t->TextWidth("1")) + 1);
  y2 = std::max<int64_t>(y2, y - 3 + t->TextHeight("0") - 1);
  const int64_t y1 = y - 3;
  ClearGameBackRect(Clamp32(x), Clamp32(y1), Clamp32(x2 - x), Clamp32(y2 - y1));
  const uint8_t left = udtSeat[bteChair].bteShouPaiNum;
  // The label and count appear only with one card or none left; a larger count leaves the spot
  // erased.
  if (left <= 1) {
    label();
    PrintAt(*t, x, y, "余牌:");
    count();
    PrintAt(*t, x + 40, y - 3, std::to_string(left));
  }
  Restore(*t, kept);
  RedrawSideColumnsIn(x, y1, x2, y2);
}
