#include "shared/PublicTools.h"

#include <chrono>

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

void WaitMs(int32_t lngMs, const std::function<bool()>& stop) {
  if (lngMs <= 0) return;
  // One clock for the whole wait: a second, coarser reading could end it up to a millisecond early.
  using namespace std::chrono;
  const auto deadline = steady_clock::now() + milliseconds(lngMs);
  // The first poll runs before any sleep, so a wait begun while closing ends the program at once.
  PumpEventsCheckExit();
  if (stop && stop()) return;
  platform::RunEventsFor(ceil<milliseconds>(deadline - steady_clock::now()).count(), ExitIfClosing, stop);
}
