#pragma once
// The bomb animation over a played bomb, and the colour-key painter that draws its frames: the table
// under the animation is saved, the frames are shown one after another with the key colour see-
// through, and the saved table is put back, so the animation leaves no trace.
#include <cstdint>
#include <string>

#include "platform/Form.h"
#include "platform/Surface.h"

// Frames of one bomb kind (1, 2 or 3; index 0 unused).
struct BombFrameSet {
  const char* strPrefix;  // under the program folder
  int32_t lngFrames;
  int32_t lngWidth;
  int32_t lngHeight;
  platform::Colour lngKey;
  int32_t lngFrameMs;
};
extern const BombFrameSet udtBombFrames[4];

// A frame pixel this close to the key in every channel counts as the key (the frames are JPEG files).
constexpr int kBombKeyTolerance = 32;

// Plays the animation of a bomb kind (1, 2 or 3) over the chair's current play; returns when it has
// ended. Another kind, or a chair above 3, does nothing. blnBombPlaying is true meanwhile and gets its
// earlier value back afterwards.
void PaintBomb(uint8_t bteChair, uint8_t bteBombKind);

// Top-left corner of a kind's animation for the chair's play (computed as PaintBomb places it).
// False for a kind or chair PaintBomb does not draw.
bool BombOrigin(uint8_t bteChair, uint8_t bteBombKind, int32_t& X, int32_t& Y);

// File of frame i: prefix, two-digit number, extension.
std::string BombFrameFile(const std::string& strPrefix, int32_t i, const std::string& strExt);

// Shows frames first..last at (X, Y) of the target, each within the W x H rectangle, which is saved
// first and put back after every frame and at the end. A missing frame is skipped without a wait; a
// frame that does not load ends the frames (the rectangle is still put back). Returns false then.
// Another handler drawing inside the rectangle meanwhile finds the table there and keeps what it drew:
// the frames go on over it. A message that moves the game on ends the frames.
bool PlayImageFrames(const std::string& strPrefix, const std::string& strExt, int32_t lngFirst, int32_t lngLast,
                     int32_t W, int32_t H, platform::Colour lngKey, int32_t lngFrameMs, platform::Surface& target,
                     int32_t X, int32_t Y, platform::Surface& save, platform::Surface& scratch,
                     platform::Picture& holder);

// Waits lngMs milliseconds while events run (GamePause); 0 returns at once. False when a message that
// moved the game on ended the wait early.
bool WaitTime(int32_t lngMs);

// Paints a picture with one colour see-through: the scratch surface builds the two masks, then the
// target is ANDed with the background mask and ORed with the image whose key pixels were blacked.
class clsPaintImageByNullBack {
 public:
  ~clsPaintImageByNullBack();
  void PictureBox_PaintImageByNullBack(platform::Surface& picBack, const platform::Picture& ShowImage,
                                       platform::Surface& picTmp, platform::Colour lngShowImageBackColor,
                                       int32_t lngDstX, int32_t lngDstY);
  // The same onto a window's own surface; a window that keeps no drawings is refreshed.
  void Form_PaintImageByNullBack(platform::Form& FormBack, const platform::Picture& ShowImage,
                                 platform::Surface& picTmp, platform::Colour lngShowImageBackColor,
                                 int32_t lngDstX, int32_t lngDstY);

  // Key pixels within this many steps count as the key.
  int intTolerance = kBombKeyTolerance;

 private:
  // Image mask: key pixels black, the rest white. Background mask: the reverse.
  void CreateImageMask(platform::Surface& picTmp, const platform::Picture& ShowImage, platform::Colour key);
  void CreateBackMask(platform::Surface& picTmp, const platform::Picture& ShowImage, platform::Colour key);
  void PaintOnto(platform::Surface& target, const platform::Picture& ShowImage, platform::Surface& picTmp,
                 platform::Colour key, int32_t x, int32_t y);
  // Held only during one paint.
  platform::Picture imageMask_;
  platform::Picture backMask_;
};
