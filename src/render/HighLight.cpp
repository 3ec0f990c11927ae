/*
 * Tints the run of same-rank cards in the bottom hand. GetSamePaiRange finds the run and
 * GetCurUserPaiRect turns it into a table rectangle. PaintCurUserPaiHighLight copies that
 * rectangle from the hidden hand copy onto the table through clsGetAndPutPixel_DIB, tinted by
 * SetHighLightPixel, or plain to remove the tint. Pixel arrays hold 4 bytes per pixel (blue,
 * green, red, spare) with rows bottom-up, and every size passes PixelBytes first.
 */
#include "render/HighLight.h"

#include <algorithm>
#include <limits>

#include "render/PaiPaint.h"
#include "render/RenderTools.h"
#include "render/TableButtons.h"
#include "render/TableLayout.h"
#include "rules/GameData.h"

namespace {

// 4 x width x height bytes, or -1 when a side is 0 or less or the count does not fit 32 bits.
int64_t PixelBytes(int32_t w, int32_t h) {
  if (w <= 0 || h <= 0) return -1;
  const int64_t bytes = int64_t{4} * w * h;
  // Example: 30000 x 20000 gives 2 400 000 000 bytes, past the 32-bit limit, so -1.
  return bytes > std::numeric_limits<int32_t>::max() ? -1 : bytes;
}

int32_t Clamp32(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

}  // namespace

void GetSamePaiRange(int32_t lngIdx, int32_t& lngFirst, int32_t& lngLast) {
  const int32_t n = bteCurUserShouPai.Upper();
  if (lngIdx < 1 || lngIdx > n) {
    lngFirst = lngLast = -1;
    return;
  }
  lngFirst = lngLast = lngIdx;
  const uint8_t v = bteCurUserShouPai[lngIdx];
  // Values whose v / 13 is above 3 form their own group. A card matches only one of its own group
  // with the same v % 13, so 5 and 18 match but 0 and 52 do not.
  const bool normal = v / 13 <= 3;
  auto same = [&](uint8_t c) { return (c / 13 <= 3) == normal && c % 13 == v % 13; };
  // Both scans stop at the first card that does not match, so only the unbroken run around lngIdx
  // is taken.
  for (int32_t k = lngIdx - 1; k >= 1 && same(bteCurUserShouPai[k]); --k) lngFirst = k;
  for (int32_t k = lngIdx + 1; k <= n && same(bteCurUserShouPai[k]); ++k) lngLast = k;
}

void GetCurUserPaiRect(int32_t lngFirst, int32_t lngLast, int32_t& x, int32_t& y, int32_t& width, int32_t& height) {
  const int64_t n = bteCurUserShouPai.Upper(), s = lngPaiStepX, cw = lngPaiWidth;
  const POINT a = ptShouPai[ShowPos::Bottom];
  // The hand is centred on the anchor and spans n - 1 steps plus one full card. Example: n = 10,
  // step 20, card 70 and anchor 400 give a left edge of 275, and cards 3..5 start at 315 and are
  // 60 wide. The last card adds cw - s, so cards 9..10 are 90 wide and end at 525.
  x = Clamp32(a.x - ((n - 1) * s + cw) / 2 + (int64_t{lngFirst} - 1) * s);
  y = a.y;
  width = Clamp32((int64_t{lngLast} - lngFirst + 1) * s + (lngLast == n ? cw - s : 0));
  height = lngPaiHeight;
}

void SetHighLightPixel(std::vector<uint8_t>& btePixel, int32_t lngWidth, int32_t lngHeight) {
  if (lngWidth <= 0 || lngHeight <= 0) return;
  // Never past the array, whatever size the caller names.
  const size_t pixels = std::min(static_cast<size_t>(lngWidth) * static_cast<size_t>(lngHeight), btePixel.size() / 4);
  uint8_t* p = btePixel.data();
  for (size_t i = 0; i < pixels; ++i, p += 4) {
    // Each channel saturates: blue stops at 255, green and red at 0.
    p[0] = static_cast<uint8_t>(std::min(p[0] + 150, 255));
    p[1] = static_cast<uint8_t>(std::max(p[1] - 60, 0));
    p[2] = static_cast<uint8_t>(std::max(p[2] - 60, 0));
  }
}

void PaintCurUserPaiHighLight(int32_t lngFirst, int32_t lngLast, bool blnHighLight) {
  frmGameMain* f = GameMainLoaded();
  if (!f) return;
  int32_t x = 0, y = 0, w = 0, h = 0;
  GetCurUserPaiRect(lngFirst, lngLast, x, y, w, h);
  clsGetAndPutPixel_DIB dib;
  std::vector<uint8_t> pixels;
  if (!dib.DibGetPixel(f->picCurUserShouPaiBk.Canvas(), x, y, w, h, pixels)) return;
  if (blnHighLight) SetHighLightPixel(pixels, w, h);
  if (!dib.DibPutPixel(f->picGameBack.Canvas(), x, y, w, h, pixels, w, h, platform::SrcCopy)) return;
  // The copy holds no option buttons: those the run's box reached are drawn again under its cards,
  // which keep their tint.
  RepaintOptButsIn(x, y, int64_t{x} + w - 1, int64_t{y} + h - 1);
  // Only after the buttons are redrawn are the run's card pixels over either option button set
  // again one by one from the tinted array, so those buttons do not cover them. A pixel whose
  // hidden copy shows the table colour is skipped, leaving the button there.
  if (blnHighLight) {
    const platform::Surface& copy = f->picCurUserShouPaiBk.Canvas();
    platform::Surface& table = f->picGameBack.Canvas();
    for (int i = 0; i < 2; ++i) {
      const PaiRect b = OptButRect(i);
      const int64_t x1 = std::max<int64_t>(x, b.x), y1 = std::max<int64_t>(y, b.y);
      const int64_t x2 = std::min<int64_t>(int64_t{x} + w - 1, int64_t{b.x} + b.w - 1);
      const int64_t y2 = std::min<int64_t>(int64_t{y} + h - 1, int64_t{b.y} + b.h - 1);
      for (int64_t py = y1; py <= y2; ++py)
        for (int64_t px = x1; px <= x2; ++px) {
          if (copy.Point(static_cast<int>(px), static_cast<int>(py)) == lngGameBackColor) continue;
          // Rows are stored bottom-up, so table row py is array row h - 1 - (py - y).
          const size_t k = (static_cast<size_t>(h - 1 - (py - y)) * w + static_cast<size_t>(px - x)) * 4;
          if (k + 2 >= pixels.size()) continue;
          table.PSet(static_cast<int>(px), static_cast<int>(py), platform::RGB(pixels[k + 2], pixels[k + 1], pixels[k]));
        }
    }
  }
  f->picGameBack.Refresh();
}

bool clsGetAndPutPixel_DIB::DibGetPixel(const platform::Surface& hDCSrc, int32_t lngSrcX, int32_t lngSrcY,
                                        int32_t lngWidth, int32_t lngHeight, std::vector<uint8_t>& btePixel) {
  // The flag is cleared first and set only on success, so a failed read leaves it false.
  get_finish_ = false;
  if (PixelBytes(lngWidth, lngHeight) < 0) return false;
  btePixel = hDCSrc.GetPixels(lngSrcX, lngSrcY, lngWidth, lngHeight, true);
  get_finish_ = true;
  return true;
}

bool clsGetAndPutPixel_DIB::DibPutPixel(platform::Surface& hDCDst, int32_t lngDstX, int32_t lngDstY,
                                        int32_t lngDstWidth, int32_t lngDstHeight,
                                        const std::vector<uint8_t>& bteDibSrcPixel, int32_t lngDibSrcWidth,
                                        int32_t lngDibSrcHeight, uint32_t lngRop) {
  put_finish_ = false;
  const int64_t bytes = PixelBytes(lngDibSrcWidth, lngDibSrcHeight);
  // An array shorter than the named size is refused before anything is drawn.
  if (bytes < 0 || bteDibSrcPixel.size() < static_cast<size_t>(bytes)) return false;
  const platform::Picture pic = platform::Picture::FromPixels(bteDibSrcPixel, lngDibSrcWidth, lngDibSrcHeight, true);
  if (!pic) return false;
  hDCDst.PaintPicture(pic, lngDstX, lngDstY, lngDstWidth, lngDstHeight, 0, 0, lngDibSrcWidth, lngDibSrcHeight,
                      static_cast<platform::RasterOp>(lngRop));
  put_finish_ = true;
  return true;
}

void clsGetAndPutPixel_DIB::AllocDibPixelSpace(std::vector<uint8_t>& bteDibPixel, int32_t lngWidth, int32_t lngHeight) {
  const int64_t bytes = PixelBytes(lngWidth, lngHeight);
  // An invalid size leaves the array empty.
  bteDibPixel.assign(bytes < 0 ? 0 : static_cast<size_t>(bytes), 0);
}
