#pragma once
// The main window's pane splitters: the vertical one between the table and the right column (its
// painter, its drag band and its fold), and the ends of the two horizontal splitters' moves.
#include <cstdint>

#include "render/TableLayout.h"

// The pointer's place inside the vertical splitter at the press (only x is used).
extern int32_t lngSplitDownX;
extern int32_t lngSplitDownY;
// Where the drag band was last drawn, and the place the drag proposes, in window pixels.
extern POINT ptSplitOld;
extern POINT ptSplitNew;

// Paints the vertical splitter from its skin pictures; the arrow points left while folded.
void PaintVSplitter();
// Draws the drag band at (x, y) in screen pixels: columns x .. x + w + 1, rows y .. y + h - 1; drawn
// again at the same place it is gone.
void DrawSplitterDragBar(int32_t x, int32_t y, int32_t w, int32_t h);
// True while a drag band is on the screen (tests).
bool SplitterDragBarShown();
// The splitter's left edge bounded as its drag bounds it, for a window scaleWidth wide: at most 100 px
// left of the right edge (folded, at its folded place there), never left of 650.
int32_t BoundSplitX(int32_t x, int32_t scaleWidth, bool folded);
