#include "render/OutPai.h"

void PaintBuChu(int32_t, int32_t) {}
void PaintAllOutPai(bool) {}
void ClearUserOutPai(uint8_t) {}
void PaintUserOutPai(uint8_t) {}
void PaintUserMingCi(uint8_t) {}
void PaintUserLeftPai(uint8_t) {}
