#include "render/BombAnim.h"

#include <algorithm>

#include "platform/Files.h"
#include "render/TableLayout.h"
#include "rules/GameData.h"
#include "shared/GameWaits.h"
#include "shared/modPublicDefine.h"
#include "shell/frmGameMain.h"

const BombFrameSet udtBombFrames[4] = {
    {"", 0, 0, 0, 0, 0},
    {"Res/Bomb/b1/Blast0", 9, 180, 135, platform::RGB(0, 0, 0), 30},
    {"Res/Bomb/b2/Blast0", 15, 88, 80, platform::RGB(255, 255, 255), 40},
    {"Res/Bomb/b3/Blast0", 27, 78, 121, platform::RGB(0, 0, 0), 10},
};

std::string BombFrameFile(const std::string& strPrefix, int32_t i, const std::string& strExt) {
  return strPrefix + (i >= 0 && i < 10 ? "0" : "") + std::to_string(i) + strExt;
}

bool WaitTime(int32_t lngMs) { return GamePause(lngMs); }

bool BombOrigin(uint8_t bteChair, uint8_t bteBombKind, int32_t& X, int32_t& Y) {
  if (bteBombKind < 1 || bteBombKind > 3 || bteChair > 3) return false;
  const uint8_t p = bteShowPos[bteChair];
  if (p > 3) return false;
  const BombFrameSet& k = udtBombFrames[bteBombKind];
  const POINT at = ptOutPai[p];
  const int32_t n = udtSeat[bteChair].bteOutPai.Count();
  const int32_t RW = (n - 1) * lngPaiStepX + lngPaiWidth;
  const int32_t W = k.lngWidth;
  if (p == ShowPos::Left)
    X = at.x + RW / 2 - W / 2;
  else if (p == ShowPos::Right)
    X = at.x - RW / 2 - W / 2;
  else
    X = at.x - W / 2;
  if (p == ShowPos::Top || p == ShowPos::Bottom)
    Y = at.y + (bteBombKind == 1 ? -10 : bteBombKind == 2 ? 0 : 10);
  else
    Y = at.y - lngPaiWidth / 2 - (bteBombKind == 1 ? 20 : 0);
  return true;
}

void PaintBomb(uint8_t bteChair, uint8_t bteBombKind) {
  int32_t X = 0, Y = 0;
  if (!BombOrigin(bteChair, bteBombKind, X, Y)) return;
  frmGameMain* f = GameMainLoaded();
  if (!f) return;
  const BombFrameSet& k = udtBombFrames[bteBombKind];
  // Surfaces and painter of this animation alone: a bomb relayed during a frame wait plays inside
  // this one and must not overwrite its saved table.
  platform::Surface save, scratch;
  platform::Picture holder;
  const bool wasPlaying = blnBombPlaying;
  blnBombPlaying = true;
  PlayImageFrames(strAppPath + k.strPrefix, ".jpg", 1, k.lngFrames, k.lngWidth, k.lngHeight, k.lngKey, k.lngFrameMs,
                  f->picGameBack.Canvas(), X, Y, save, scratch, holder);
  blnBombPlaying = wasPlaying;
}

namespace {

// The frame player whose frame is on its target now; frame players nested inside another's wait
// stack up, the newest on top.
struct Playing {
  platform::Surface& target;
  platform::Surface& save;
  int32_t X, Y, W, H;
  bool frameOn = false;  // a frame lies over the saved table now
  bool stopped = false;
  Playing* under = nullptr;

  void PutBack() { target.PaintPicture(save.Image(), X, Y, W, H, 0, 0, W, H); }
  void Save() {
    save.Resize(W, H);
    save.Cls();
    save.PaintPicture(target.Image(), 0, 0, W, H, X, Y, W, H);
  }
  // Another handler is about to draw inside the rectangle: the table goes back under the frame first,
  // so what that handler draws lies on the table; the next frame saves the table with it.
  void Watch() {
    target.BeforeDraw = [this](int x, int y, int w, int h) {
      if (x < X + W && X < x + w && y < Y + H && Y < y + h) TakeOff();
    };
  }
  void Unwatch() { target.BeforeDraw = nullptr; }
  void TakeOff() {
    Unwatch();
    if (!frameOn) return;
    frameOn = false;
    PutBack();
  }
  void Stop() {
    stopped = true;
    TakeOff();
  }
};
Playing* playing = nullptr;

}  // namespace

bool PlayImageFrames(const std::string& strPrefix, const std::string& strExt, int32_t lngFirst, int32_t lngLast,
                     int32_t W, int32_t H, platform::Colour lngKey, int32_t lngFrameMs, platform::Surface& target,
                     int32_t X, int32_t Y, platform::Surface& save, platform::Surface& scratch,
                     platform::Picture& holder) {
  if (W <= 0 || H <= 0) return true;
  // An animation begun inside another's frame wait: the older one's frame must not be saved as table.
  if (playing) playing->Stop();
  Playing self{target, save, X, Y, W, H};
  self.under = playing;
  playing = &self;
  bool ok = true;
  {
    clsPaintImageByNullBack painter;
    for (int32_t i = lngFirst; i <= lngLast && !self.stopped; ++i) {
      const std::string file = BombFrameFile(strPrefix, i, strExt);
      if (!platform::FileExists(file)) continue;
      holder = platform::Picture::Load(file);
      if (!holder) {
        ok = false;
        break;
      }
      // Nothing of a frame larger than the rectangle may stay on the table after the restore.
      if (holder.Width() > W || holder.Height() > H) {
        platform::Surface crop(std::min(holder.Width(), W), std::min(holder.Height(), H));
        crop.PaintPicture(holder, 0, 0);
        holder = crop.Image();
      }
      self.Unwatch();
      if (self.frameOn)
        self.PutBack();
      else
        self.Save();  // the table as it is now, with whatever was drawn on it since the last frame
      painter.PictureBox_PaintImageByNullBack(target, holder, scratch, lngKey, X, Y);
      self.frameOn = true;
      self.Watch();
      if (!WaitTime(lngFrameMs)) break;
    }
  }
  self.TakeOff();
  playing = self.under;
  return ok;
}

clsPaintImageByNullBack::~clsPaintImageByNullBack() {
  imageMask_ = {};
  backMask_ = {};
}

void clsPaintImageByNullBack::CreateImageMask(platform::Surface& picTmp, const platform::Picture& ShowImage,
                                              platform::Colour key) {
  picTmp.SetPicture(ShowImage);
  picTmp.MakeKeyMask(key, true, intTolerance);
  imageMask_ = picTmp.Image();
}

void clsPaintImageByNullBack::CreateBackMask(platform::Surface& picTmp, const platform::Picture& ShowImage,
                                             platform::Colour key) {
  picTmp.SetPicture(ShowImage);
  picTmp.MakeKeyMask(key, false, intTolerance);
  backMask_ = picTmp.Image();
}

void clsPaintImageByNullBack::PaintOnto(platform::Surface& target, const platform::Picture& ShowImage,
                                        platform::Surface& picTmp, platform::Colour key, int32_t x, int32_t y) {
  if (!ShowImage) return;
  CreateImageMask(picTmp, ShowImage, key);
  CreateBackMask(picTmp, ShowImage, key);
  const int w = ShowImage.Width(), h = ShowImage.Height();
  picTmp.SetPicture(ShowImage);
  picTmp.PaintPicture(imageMask_, 0, 0, w, h, platform::SrcAnd);
  target.PaintPicture(backMask_, x, y, w, h, platform::SrcAnd);
  target.PaintPicture(picTmp.Image(), x, y, w, h, platform::SrcPaint);
  imageMask_ = {};
  backMask_ = {};
}

void clsPaintImageByNullBack::PictureBox_PaintImageByNullBack(platform::Surface& picBack,
                                                              const platform::Picture& ShowImage,
                                                              platform::Surface& picTmp,
                                                              platform::Colour lngShowImageBackColor, int32_t lngDstX,
                                                              int32_t lngDstY) {
  PaintOnto(picBack, ShowImage, picTmp, lngShowImageBackColor, lngDstX, lngDstY);
  picBack.Refresh();
}

void clsPaintImageByNullBack::Form_PaintImageByNullBack(platform::Form& FormBack, const platform::Picture& ShowImage,
                                                        platform::Surface& picTmp,
                                                        platform::Colour lngShowImageBackColor, int32_t lngDstX,
                                                        int32_t lngDstY) {
  PaintOnto(FormBack.Canvas(), ShowImage, picTmp, lngShowImageBackColor, lngDstX, lngDstY);
  FormBack.Refresh();
}
