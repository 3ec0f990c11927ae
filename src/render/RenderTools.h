#pragma once
// Small pieces the table painters share: the two table surfaces, skin pictures loaded for one step, a
// chair's screen position and the card drawing with the mask.
#include <cstdint>
#include <limits>
#include <string>

#include "platform/Files.h"
#include "platform/Picture.h"
#include "platform/Surface.h"
#include "shared/modPublicDefine.h"
#include "shell/frmGameMain.h"

namespace render {

// The table surface, nullptr while no main window is loaded.
inline platform::Surface* TableSurface() {
  frmGameMain* f = GameMainLoaded();
  return f ? &f->picGameBack.Canvas() : nullptr;
}
// The table's hidden copy of the bottom hand.
inline platform::Surface* HandCopySurface() {
  frmGameMain* f = GameMainLoaded();
  return f ? &f->picCurUserShouPaiBk.Canvas() : nullptr;
}

// A picture file loaded for this one step; the null picture when missing or unreadable.
inline platform::Picture LoadIfExists(const std::string& path) {
  // Load itself gives the null picture for a file that is not there.
  return platform::Picture::Load(path);
}
inline platform::Picture SkinPicture(const std::string& name) { return LoadIfExists(strAppPath + name); }

// The chair's screen position, or -1 for a chair or a mapping outside 0..3.
inline int ScreenPosOf(uint8_t chair) {
  if (chair > 3) return -1;
  const uint8_t p = bteShowPos[chair];
  return p > 3 ? -1 : p;
}

// Whether the boxes (ax1, ay1)-(ax2, ay2) and (bx1, by1)-(bx2, by2), corners included, share a pixel.
inline bool Crosses(int64_t ax1, int64_t ay1, int64_t ax2, int64_t ay2, int64_t bx1, int64_t by1, int64_t bx2,
                    int64_t by2) {
  return ax1 <= bx2 && bx1 <= ax2 && ay1 <= by2 && by1 <= ay2;
}

// A position computed in 64 bits fits the surface's int coordinates (anything farther is off the table).
inline bool OnPlane(int64_t v) { return v > -(int64_t{1} << 30) && v < (int64_t{1} << 30); }

// The rectangle (sx, sy, w, h) of a card picture drawn unscaled at (x, y): the mask with AND (skipped
// without a mask), then the picture with OR.
inline void DrawMasked(platform::Surface& s, const platform::Picture& mask, const platform::Picture& pic, int64_t x,
                       int64_t y, int sx, int sy, int w, int h) {
  if (!OnPlane(x) || !OnPlane(y) || w <= 0 || h <= 0) return;
  s.PaintMasked(mask, pic, static_cast<int>(x), static_cast<int>(y), w, h, sx, sy);
}

}  // namespace render
