#include "shared/GameWaits.h"

#include "shared/PublicTools.h"

namespace {
int32_t openWaits = 0;
}

std::function<void()> OnOpenWaitClosed;
std::function<void(int32_t)> GamePauseHook;

OpenWait::OpenWait() { ++openWaits; }

OpenWait::~OpenWait() {
  --openWaits;
  if (OnOpenWaitClosed) {
    auto run = OnOpenWaitClosed;  // the handler may be replaced while it runs
    run();
  }
}

int32_t OpenWaitCount() { return openWaits; }

void GamePause(int32_t lngMs) {
  OpenWait open;
  if (GamePauseHook) {
    auto hook = GamePauseHook;
    hook(lngMs);
  } else {
    WaitMs(lngMs);
  }
}
