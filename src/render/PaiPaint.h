#pragma once
// Card pictures and the seats' hands: the bottom hand with its raised cards (drawn on the table and on
// its hidden copy alike), the partner's hand at the top, the backs of the other hands and the hands
// revealed at game over. Geometry comes from TableLayout, contents from the game state.
#include <cstdint>
#include <string>

#include "render/GameBack.h"
#include "rules/PaiList.h"

// Picture number of a card code: 255 (no picture) above 53.
uint8_t GetPaiPicNo(uint8_t bteCode);
// File of a card's face in a card folder ("Kt" + picture number + ".bmp").
std::string PaiFaceFile(const std::string& strFolder, uint8_t bteCode);

// One face-up row from (x, y): hand-card sizes with blnShouPai, played-card sizes without.
void PaintPaiList(const PaiList& bteList, int32_t x, int32_t y, bool blnShouPai);
// Erases and repaints the whole bottom hand on both surfaces; the hovered run becomes -1, -1 and the
// raised marks take the hand's length, keeping their flags.
void PaintCurUserShouPai();
// Erases the top hand area and paints the partner's hand there.
void PaintDuiJiaShouPai();
// (PaintUserShouPai, one chair's cards at its screen position, is declared with the full repaint's
// painters in GameBack.h.)

// The box the bottom hand's erase covers (x, y, width, height as ClearGameBackRect takes them): the
// widest dealt hand plus the raised band, widened to the hand's own row when it holds more cards.
struct PaiRect {
  int32_t x = 0, y = 0, w = 0, h = 0;
  bool operator==(const PaiRect&) const = default;
};
PaiRect CurUserShouPaiBox();

// A side seat's cards: column x, first card's top, step and count (0: nothing shown), whether they are
// the hand revealed at game over, and for backs the erase box's top and height.
struct SideColumn {
  int64_t x = 0, top = 0, step = 0, count = 0;
  bool revealed = false;
  int64_t eraseTop = 0, eraseHeight = 0;
};
SideColumn SideColumnOf(uint8_t bteChair);
// Draws again, without erasing, the side columns whose cards lie in the box (x1, y1)-(x2, y2).
void RedrawSideColumnsIn(int64_t x1, int64_t y1, int64_t x2, int64_t y2);
// Draws again on the table the parts of the bottom hand's cards inside the box (x1, y1)-(x2, y2).
void RedrawCurUserPaiIn(int64_t x1, int64_t y1, int64_t x2, int64_t y2);
// Draws again what an erase of the box (x1, y1)-(x2, y2) took of the hands: the bottom hand's cards
// inside it, and the side columns and the top row whose cards lie in it.
void RedrawHandsIn(int64_t x1, int64_t y1, int64_t x2, int64_t y2);
