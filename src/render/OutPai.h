#pragma once
// What lies between the hands: each seat's play or pass marker, the previous round, finishing-place
// badges and remaining-card labels. (PaintAllOutPai, PaintUserMingCi and PaintUserLeftPai are
// declared with the full repaint's painters in GameBack.h.)
#include <cstdint>

#include "render/GameBack.h"

// The pass marker with its top-left corner at (X, Y).
void PaintBuChu(int32_t X, int32_t Y);
// Erases the chair's current play (cards and count text, or the marker) and restores the centre.
void ClearUserOutPai(uint8_t bteChair);
// Draws the chair's current play without erasing first.
void PaintUserOutPai(uint8_t bteChair);
// Draws again, without erasing, every current play whose box lies in (x1, y1)-(x2, y2).
void PaintUserOutPaiIn(int64_t x1, int64_t y1, int64_t x2, int64_t y2);
// Draws again every finishing-place badge that crosses (x1, y1)-(x2, y2).
void PaintUserMingCiIn(int64_t x1, int64_t y1, int64_t x2, int64_t y2);
