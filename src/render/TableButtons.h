#pragma once
// The table's owner-drawn option buttons (sort, previous round) and play buttons (play, pass), and the
// turn clock beside the seat to move. Button states live in the game state (bteOptButState,
// bteOutButState); PaintUserOptBut, PaintUserOutBut, PaintTimeBar and PaintUserClock are declared with
// the full repaint's painters in GameBack.h.
#include <cstdint>

#include "render/GameBack.h"

// Ticks of the time bar since the current turn began.
extern int32_t lngClockTick;

// Where an option button lies (x, y, width, height); empty while the buttons are hidden.
struct PaiRect;
PaiRect OptButRect(int32_t lngIdx);
// Paints again the option buttons that lie in the box (x1, y1)-(x2, y2).
void RepaintOptButsIn(int64_t x1, int64_t y1, int64_t x2, int64_t y2);
// Option button under (x, y), bounds excluded; -1 while button 0 is hidden.
int32_t GetUserOptButIdx(int32_t x, int32_t y);
// Play button under (x, y) in the current phase's row, bounds excluded; -1 while button 0 is hidden.
int32_t GetUserOutButIdx(int32_t x, int32_t y);
// Shows the play buttons the phase offers, or hides both and clears their strip.
void ShowUserOutBut(bool blnShow);
// Starts the turn clock at a chair (not in phase 0); stops any running one first.
void StartUserClock(uint8_t bteChair);
// Stops the time bar, erases the clock and marks no chair ("100").
void StopUserClock();
