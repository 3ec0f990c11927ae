/*
 * Paints and hit-tests the table's two option buttons, the play row under the bottom seat's played
 * cards, the time bar and the turn clock, all placed from TableLayout's values. Each button
 * picture is a skin bitmap laid out as one cell per state and index. The play buttons and the
 * clock are drawn as a mask ANDed, then a face ORed over it, so the table shows around them. The
 * clock's chair is kept as text in YuClock's Tag, and lngClockTick picks both its frame and the
 * seconds shown. Erasing a part redraws the badges and card columns that lay under it.
 */
#include "render/TableButtons.h"

#include <algorithm>

#include "platform/Cursor.h"
#include "render/OutPai.h"
#include "render/PaiPaint.h"
#include "render/RenderTools.h"
#include "render/TableLayout.h"
#include "rules/GameData.h"
#include "shared/vb.h"

// Picks the clock frame and the number shown (bteTurnSeconds minus ticks); StartUserClock sets it
// back to 0.
int32_t lngClockTick = 0;

namespace {

// Cell sizes and pitches in the skin bitmaps: option buttons are 44 x 24, stacked 29 apart; play
// buttons are 61 x 28, placed 69 apart, with their mask cell at x 366.
constexpr int kOptW = 44, kOptH = 24, kOptPitch = 29;
constexpr int kOutW = 61, kOutH = 28, kOutPitch = 69, kOutMaskX = 366;
constexpr int kClockW = 31, kClockH = 38, kClockMaskX = 248;

// Saturates to the int32 range instead of wrapping, so an oversized layout value gives an edge
// coordinate.
int32_t Clamp32(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

// Buttons the phase offers in the play row: one when leading, two when following, none otherwise.
int OutButtonsOfPhase() { return bteGameStatus == GameStatus::Lead ? 1 : bteGameStatus == GameStatus::Follow ? 2 : 0; }

// Centres the 28-high row on a card's height at the bottom played-card anchor: with 90-high cards
// the row sits 31 below it.
int64_t OutRowTop() { return int64_t{ptOutPai[ShowPos::Bottom].y} + (int64_t{lngPaiHeight} - kOutH) / 2; }
// The row of n buttons is 69n - 8 wide (61-wide buttons, 8 apart), centred on the anchor: n = 2
// starts 65 left of it, n = 1 starts 30 left.
int64_t OutRowLeft(int n) { return int64_t{ptOutPai[ShowPos::Bottom].x} - (int64_t{kOutPitch} * n - 8) / 2; }

// The chair YuClock's Tag names, -1 when it names none.
int ClockChair(const frmGameMain& f) {
  const int64_t v = vb::ValRounded(f.YuClock.Tag, -1, 4);
  // Anything outside 0..3, such as the "100" that StopUserClock writes, means no clock.
  return v >= 0 && v <= 3 ? static_cast<int>(v) : -1;
}

}  // namespace

void PaintUserOptBut(int32_t lngIdx) {
  platform::Surface* t = render::TableSurface();
  if (!t || lngIdx < 0 || lngIdx > 1) return;
  const int state = bteOptButState[static_cast<size_t>(lngIdx)];
  if (state == ButState::Hidden || state > ButState::Hover) return;
  const platform::Picture pic = render::SkinPicture("Res/UserOptBut.bmp");
  if (!pic) return;
  // Each visible state takes two cells, one per button: state s and button i use cell (s - 1) * 2
  // + i, so state 2, button 1 reads from x 132.
  const int cell = (state - 1) * 2 + lngIdx;
  const int64_t y = int64_t{lngOptButY} + kOptPitch * lngIdx;
  // A coordinate off the drawing plane skips the paint rather than being truncated.
  if (!render::OnPlane(lngOptButX) || !render::OnPlane(y)) return;
  t->PaintPicture(pic, lngOptButX, static_cast<int>(y), kOptW, kOptH, cell * kOptW, 0, kOptW, kOptH);
  // The bottom hand lies over the buttons where a long row reaches them on a narrow table.
  RedrawCurUserPaiIn(lngOptButX, y, int64_t{lngOptButX} + kOptW - 1, y + kOptH - 1);
}

PaiRect OptButRect(int32_t lngIdx) {
  // A hidden button, or an index other than 0 or 1, gives an all-zero rectangle.
  if (lngIdx < 0 || lngIdx > 1 || bteOptButState[static_cast<size_t>(lngIdx)] == ButState::Hidden) return {0, 0, 0, 0};
  return {lngOptButX, Clamp32(int64_t{lngOptButY} + kOptPitch * lngIdx), kOptW, kOptH};
}

void RepaintOptButsIn(int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
  for (int i = 0; i < 2; ++i) {
    const int64_t top = int64_t{lngOptButY} + kOptPitch * i;
    // Inclusive overlap of the box with each button's rectangle; only the buttons it touches are
    // repainted.
    if (x1 <= int64_t{lngOptButX} + kOptW - 1 && lngOptButX <= x2 && y1 <= top + kOptH - 1 && top <= y2)
      PaintUserOptBut(i);
  }
}

int32_t GetUserOptButIdx(int32_t x, int32_t y) {
  // Only button 0's state gates the test; button 1 is tested whenever button 0 shows.
  if (bteOptButState[0] == ButState::Hidden) return -1;
  for (int i = 0; i < 2; ++i) {
    const int64_t left = lngOptButX, top = int64_t{lngOptButY} + kOptPitch * i;
    // Strict comparisons leave out the border pixels: an x equal to the left edge misses.
    if (left < x && x < left + kOptW && top < y && y < top + kOptH) return i;
  }
  return -1;
}

void PaintUserOutBut(int32_t lngIdx) {
  platform::Surface* t = render::TableSurface();
  const int n = OutButtonsOfPhase();
  // Only the indices the current phase offers are painted, so button 1 is skipped while leading.
  if (!t || lngIdx < 0 || lngIdx >= n) return;
  const int state = bteOutButState[static_cast<size_t>(lngIdx)];
  if (state == ButState::Hidden || state > ButState::Hover) return;
  const platform::Picture pic = render::SkinPicture("Res/UserOutBut.bmp");
  if (!pic) return;
  // Three cells per state here, one per index, with the mask cell after them.
  const int cell = (state - 1) * 3 + lngIdx;
  const int64_t x = OutRowLeft(n) + int64_t{kOutPitch} * lngIdx, y = OutRowTop();
  if (!render::OnPlane(x) || !render::OnPlane(y)) return;
  const int ix = static_cast<int>(x), iy = static_cast<int>(y);
  t->PaintPicture(pic, ix, iy, kOutW, kOutH, kOutMaskX, 0, kOutW, kOutH, platform::SrcAnd);
  t->PaintPicture(pic, ix, iy, kOutW, kOutH, cell * kOutW, 0, kOutW, kOutH, platform::SrcPaint);
}

int32_t GetUserOutButIdx(int32_t x, int32_t y) {
  if (bteOutButState[0] == ButState::Hidden) return -1;
  const int n = OutButtonsOfPhase();
  const int64_t top = OutRowTop();
  for (int i = 0; i < n; ++i) {
    const int64_t left = OutRowLeft(n) + int64_t{kOutPitch} * i;
    if (left < x && x < left + kOutW && top < y && y < top + kOutH) return i;
  }
  return -1;
}

void ShowUserOutBut(bool blnShow) {
  // Both start hidden, so any phase other than leading or following shows nothing.
  bteOutButState = {ButState::Hidden, ButState::Hidden};
  if (blnShow) {
    if (bteGameStatus == GameStatus::Lead) {
      bteOutButState[0] = ButState::Normal;
    } else if (bteGameStatus == GameStatus::Follow) {
      bteOutButState = {ButState::Normal, ButState::Normal};
    }
    // A pointer already resting on a button hovers it, as a move there would: a click then plays.
    if (bteOutButState[0] != ButState::Hidden)
      if (frmGameMain* f = GameMainLoaded(); f && f->picGameBack.Visible()) {
        int px = 0, py = 0;
        platform::GetCursorPos(px, py);
        f->picGameBack.ScreenToClient(px, py);
        const int32_t i = GetUserOutButIdx(px, py);
        // GetUserOutButIdx reads the states just set, so it tests the row this phase shows.
        if (i >= 0) bteOutButState[static_cast<size_t>(i)] = ButState::Hover;
      }
    // Both are asked for; PaintUserOutBut ignores the index the phase does not offer.
    PaintUserOutBut(0);
    PaintUserOutBut(1);
    return;
  }
  // The strip of both buttons, 130 x 28 pixels; what it crossed is drawn again.
  const int32_t x = Clamp32(int64_t{ptOutPai[ShowPos::Bottom].x} - 65), y = Clamp32(OutRowTop());
  ClearGameBackRect(x, y, 129, 27);
  PaintGameBackMidRect(x, y, 129, 27);
  PaintUserOutPaiIn(x, y, int64_t{x} + 129, int64_t{y} + 27);
  RedrawSideColumnsIn(x, y, int64_t{x} + 129, int64_t{y} + 27);
}

void StopUserClock() {
  frmGameMain* f = GameMainLoaded();
  if (!f) return;
  f->YuClock.Stop();
  PaintUserClock(false);
  // The erase in PaintUserClock finds its chair from the Tag, so the Tag is cleared only after it.
  f->YuClock.Tag = "100";
}

void StartUserClock(uint8_t bteChair) {
  frmGameMain* f = GameMainLoaded();
  if (!f || bteChair > 3) return;
  // Erases any clock at the previous chair before the Tag moves to the new one.
  StopUserClock();
  // In phase None the clock stays stopped and erased.
  if (bteGameStatus == GameStatus::None) return;
  f->YuClock.Tag = std::to_string(bteChair);
  lngClockTick = 0;
  f->YuClock.Start(bteTurnSeconds, 5);
}

void PaintTimeBar() {
  platform::Surface* t = render::TableSurface();
  if (!t) return;
  if (const platform::Picture head = render::SkinPicture("Res/TimeBarHead.bmp"))
    t->PaintPicture(head, lngTimeBarX, lngTimeBarY);
  // The end piece sits 52 past the head plus the bar's length: with x 15 and length 120 it is
  // drawn at x 187.
  const int64_t endX = int64_t{lngTimeBarX} + 52 + lngTimeBarLen;
  if (const platform::Picture end = render::SkinPicture("Res/TimeBarEnd.bmp"))
    if (render::OnPlane(endX)) t->PaintPicture(end, static_cast<int>(endX), lngTimeBarY);
}

void PaintUserClock(bool blnShow) {
  frmGameMain* f = GameMainLoaded();
  if (!f || bteGameStatus == GameStatus::None) return;
  const int chair = ClockChair(*f);
  if (chair < 0) return;
  const int p = render::ScreenPosOf(static_cast<uint8_t>(chair));
  if (p < 0) return;
  platform::Surface& t = f->picGameBack.Canvas();
  const POINT a = ptSeatPic[p];
  int64_t x = a.x, y = a.y;
  // Offsets from the seat picture: top and bottom put the clock 85 to its left, left and right
  // (the default) put it 80 above.
  switch (p) {
    case ShowPos::Top: x -= 85, y -= 2; break;
    case ShowPos::Left: y -= 80; break;
    case ShowPos::Bottom: x -= 85, y -= 4; break;
    default: y -= 80; break;
  }
  if (!render::OnPlane(x) || !render::OnPlane(y)) return;
  const int ix = static_cast<int>(x), iy = static_cast<int>(y);
  // The seconds box is 29 x 29, 45 right and 15 down from the time bar's origin; with the layout's
  // 15, 15 that is 60, 30.
  const int32_t numX = Clamp32(int64_t{lngTimeBarX} + 45), numY = Clamp32(int64_t{lngTimeBarY} + 15);
  // The erases keep a column's cards whole.
  auto repair = [&] {
    RedrawSideColumnsIn(ix, iy, int64_t{ix} + kClockW, int64_t{iy} + kClockH);
    RedrawSideColumnsIn(numX, numY, int64_t{numX} + 29, int64_t{numY} + 29);
  };
  if (!blnShow) {
    ClearGameBackRect(ix, iy, kClockW, kClockH);
    ClearGameBackRect(numX, numY, 29, 29);
    // A badge the erase crossed comes back whole; the clock, drawn later, lies over it.
    PaintUserMingCiIn(ix, iy, int64_t{ix} + kClockW, int64_t{iy} + kClockH);
    PaintUserMingCiIn(numX, numY, int64_t{numX} + 29, int64_t{numY} + 29);
    repair();
    return;
  }
  if (const platform::Picture clock = render::SkinPicture("Res/Clock.bmp")) {
    // The tick picks one of eight frames laid left to right in the bitmap, each 31 wide.
    const int frame = static_cast<int>(vb::Mod(lngClockTick, 8));
    t.PaintPicture(clock, ix, iy, kClockW, kClockH, kClockMaskX, 0, kClockW, kClockH, platform::SrcAnd);
    t.PaintPicture(clock, ix, iy, kClockW, kClockH, frame * kClockW, 0, kClockW, kClockH, platform::SrcPaint);
  }
  // The old number is erased before the new one is printed in its place.
  ClearGameBackRect(numX, numY, 29, 29);
  t.ForeColor = platform::RGB(255, 255, 0);
  t.FontBold = true;
  t.FontSize = 9;
  t.FontName = "黑体";
  t.PrintAt(numX, numY, std::to_string(int64_t{bteTurnSeconds} - lngClockTick));
  // Puts the canvas back to the non-bold font for later text drawn on it.
  t.FontBold = false;
  t.FontSize = 9;
  t.FontName = "宋体";
  repair();
}
