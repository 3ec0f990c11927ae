#include "shared/GameWaits.h"

#include <vector>

#include "shared/PublicTools.h"

namespace {
int32_t openWaits = 0;
std::vector<WaitRest*> rests;  // oldest first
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

WaitRest::WaitRest(std::function<void()> rest) : rest_(std::move(rest)) { rests.push_back(this); }

WaitRest::~WaitRest() { std::erase(rests, this); }

void WaitRest::Run() {
  if (done_) return;
  done_ = true;  // first, so a rest asked for again while it runs still runs once
  if (rest_) rest_();
}

void RunWaitingRests() {
  // By index: the list may change while one runs.
  for (size_t i = 0; i < rests.size(); ++i) rests[i]->Run();
}
