#include "shared/PublicTools.h"

#include "platform/EventLoop.h"
#include "shared/modPublicDefine.h"

namespace {
void ExitIfClosing() {
  if (blnExiting) platform::ExitProcessNow(0);
}
}  // namespace

void PumpEventsCheckExit() {
  platform::ProcessPendingEvents();
  ExitIfClosing();
}

void WaitMs(int32_t lngMs) {
  if (lngMs <= 0) return;
  uint32_t t0 = platform::TickCount();
  // The first poll runs before any sleep, so a wait begun while closing ends the program at once.
  PumpEventsCheckExit();
  uint32_t spent = platform::TickCount() - t0;  // modulo 2^32, as the tick counter wraps
  platform::RunEventsFor(static_cast<int64_t>(lngMs) - static_cast<int64_t>(spent), ExitIfClosing);
}
