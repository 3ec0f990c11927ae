#include "render/HighLight.h"

#include <algorithm>

#include "render/TableLayout.h"
#include "rules/GameData.h"

void GetSamePaiRange(int32_t lngIdx, int32_t& lngFirst, int32_t& lngLast) {
  lngFirst = lngLast = -1;
}
void GetCurUserPaiRect(int32_t, int32_t, int32_t& x, int32_t& y, int32_t& width, int32_t& height) {
  x = y = width = height = 0;
}
void SetHighLightPixel(std::vector<uint8_t>&, int32_t, int32_t) {}
void PaintCurUserPaiHighLight(int32_t, int32_t, bool) {}

bool clsGetAndPutPixel_DIB::DibGetPixel(const platform::Surface&, int32_t, int32_t, int32_t, int32_t,
                                        std::vector<uint8_t>&) {
  get_finish_ = false;
  return false;
}
bool clsGetAndPutPixel_DIB::DibPutPixel(platform::Surface&, int32_t, int32_t, int32_t, int32_t,
                                        const std::vector<uint8_t>&, int32_t, int32_t, uint32_t) {
  put_finish_ = false;
  return false;
}
void clsGetAndPutPixel_DIB::AllocDibPixelSpace(std::vector<uint8_t>& bteDibPixel, int32_t, int32_t) {
  bteDibPixel.clear();
}
