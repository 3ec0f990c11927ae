#pragma once
// The panel at the end of a game, centred on the table: a framed box with the draw notice, or the
// title with the four players' names and scores in chair order. The frame is drawn from the pieces
// of "Res/ModeMsg.bmp": masked corners, tiled edges, the right side mirrored, a filled interior.
#include <array>
#include <cstdint>

#include "platform/Surface.h"

// Interior colour of the framed box.
constexpr platform::Colour kModeMsgBack = platform::RGB(247, 207, 156);

// A framed box with its outer top-left corner at (X, Y), W x H pixels, on the table surface.
void PaintModeMsgBox(int32_t X, int32_t Y, int32_t W, int32_t H);
// The same on a given surface.
void PaintModeMsgBoxOn(platform::Surface& target, int32_t X, int32_t Y, int32_t W, int32_t H);

// The draw notice when chair 0 scored 0, else the result with every seat's score. Leaves the table's
// font at 9 point "宋体", not bold, and its text colour blue.
void PaintGameResult(const std::array<int32_t, 4>& lngScore);
