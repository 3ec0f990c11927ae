#pragma once
// The same-rank hover highlight of the bottom hand and the 32-bit pixel accessor it uses.
#include <cstdint>
#include <vector>

#include "platform/Surface.h"

// The hovered run: first and last hand index, -1 when none (defined with the main window).
extern int32_t lngSelPaiFirst;
extern int32_t lngSelPaiLast;

// The run of adjacent cards of card lngIdx's rank (or joker kind); -1, -1 for an index outside 1..n.
void GetSamePaiRange(int32_t lngIdx, int32_t& lngFirst, int32_t& lngLast);
// The rectangle cards lngFirst..lngLast cover at the height of cards that are not raised.
void GetCurUserPaiRect(int32_t lngFirst, int32_t lngLast, int32_t& x, int32_t& y, int32_t& width, int32_t& height);
// Blue up 150, green and red down 60, in place, over width x height pixels.
void SetHighLightPixel(std::vector<uint8_t>& btePixel, int32_t lngWidth, int32_t lngHeight);
// Draws (true) or removes (false) the highlight of cards lngFirst..lngLast, copying from the hidden copy.
void PaintCurUserPaiHighLight(int32_t lngFirst, int32_t lngLast, bool blnHighLight);

// Reads a rectangle of a surface into bottom-up 32-bit pixel bytes and draws such bytes back.
class clsGetAndPutPixel_DIB {
 public:
  bool blnGetPixelFinish() const { return get_finish_; }
  bool blnPutPixelFinish() const { return put_finish_; }

  // Fills btePixel with the rectangle (rows bottom-up, blue, green, red, 0); pixels off the surface read 0.
  bool DibGetPixel(const platform::Surface& hDCSrc, int32_t lngSrcX, int32_t lngSrcY, int32_t lngWidth,
                   int32_t lngHeight, std::vector<uint8_t>& btePixel);
  // Draws the whole array, stretched to the destination rectangle, with a raster operation.
  bool DibPutPixel(platform::Surface& hDCDst, int32_t lngDstX, int32_t lngDstY, int32_t lngDstWidth,
                   int32_t lngDstHeight, const std::vector<uint8_t>& bteDibSrcPixel, int32_t lngDibSrcWidth,
                   int32_t lngDibSrcHeight, uint32_t lngRop);
  // Sizes the array to 4 x width x height bytes, discarding its content.
  void AllocDibPixelSpace(std::vector<uint8_t>& bteDibPixel, int32_t lngWidth, int32_t lngHeight);

 private:
  bool get_finish_ = true;
  bool put_finish_ = true;
};
