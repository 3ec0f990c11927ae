#pragma once
// The bottom hand's hit test and the repaint of the strips one raised or lowered card changes, on the
// table and on its hidden copy alike.
#include <cstdint>
#include <vector>

#include "rules/PaiList.h"

// Index 1..n of the card under (x, y) of the table, -1 for none. y is left unchanged.
int32_t GetCurUserPaiIdx(int32_t x, int32_t& y);

// Repaints after the raised mark of card bteIdx has changed (the mark says raise or lower).
void PaintCurUserSelectPai(uint8_t bteIdx);

// One step of that repaint: a strip of card `card` (source sx, sy, w, h of its picture drawn at x, y,
// mask then face, both surfaces), or an erase of the box (x, y)-(x2, y2), both corners included.
struct SelectPaiStep {
  enum Kind : uint8_t { Strip, Erase } kind = Strip;
  int32_t card = 0;  // strips only
  int32_t sx = 0, sy = 0, w = 0, h = 0;
  int32_t x = 0, y = 0;
  int32_t x2 = 0, y2 = 0;  // erases only
  // The tag of the table printed with the step ("R1".."R7", "L1".."L7").
  const char* tag = "";
  bool operator==(const SelectPaiStep& o) const {
    return kind == o.kind && card == o.card && sx == o.sx && sy == o.sy && w == o.w && h == o.h && x == o.x &&
           y == o.y && x2 == o.x2 && y2 == o.y2;
  }
};

// The ordered steps of the repaint of card i of a hand of n cards with these raised marks (a mark past
// their bound is not raised), the row centred on anchorX with unraised tops at anchorY; empty when i is
// outside 1..n or the step s is 0 or less. Pure.
std::vector<SelectPaiStep> CurUserSelectPaiSteps(const PaiList& marks, int32_t n, int32_t i, int32_t anchorX,
                                                 int32_t anchorY, int32_t cw, int32_t ch, int32_t s, int32_t e);
