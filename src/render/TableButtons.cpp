#include "render/TableButtons.h"

int32_t lngClockTick = 0;

int32_t GetUserOptButIdx(int32_t, int32_t) { return -1; }
int32_t GetUserOutButIdx(int32_t, int32_t) { return -1; }
void ShowUserOutBut(bool) {}
void StartUserClock(uint8_t) {}
void StopUserClock() {}
void PaintTimeBar() {}
void PaintUserOptBut(int32_t) {}
void PaintUserOutBut(int32_t) {}
void PaintUserClock(bool) {}
