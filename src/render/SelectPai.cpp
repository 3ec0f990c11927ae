#include "render/SelectPai.h"

int32_t GetCurUserPaiIdx(int32_t, int32_t&) { return -1; }
void PaintCurUserSelectPai(uint8_t) {}
std::vector<SelectPaiStep> CurUserSelectPaiSteps(const PaiList&, int32_t, int32_t, int32_t, int32_t, int32_t,
                                                 int32_t, int32_t) {
  return {};
}
