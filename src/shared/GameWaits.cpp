#include "shared/GameWaits.h"

#include <vector>

#include "shared/PublicTools.h"

namespace {
std::vector<OpenWait*> waits;  // outermost first
std::vector<WaitRest*> rests;  // oldest first
int64_t cutPauses = 0;
}  // namespace

std::function<void(bool)> OnOpenWaitClosed;
std::function<void()> OnPauseOpened;
std::function<void(int32_t)> GamePauseHook;

OpenWait::OpenWait(bool blnPause) : pause_(blnPause) { waits.push_back(this); }

OpenWait::~OpenWait() {
  std::erase(waits, this);
  if (cut_) ++cutPauses;
  if (OnOpenWaitClosed) {
    auto run = OnOpenWaitClosed;  // the handler may be replaced while it runs
    run(cut_);
  }
}

int32_t OpenWaitCount() { return static_cast<int32_t>(waits.size()); }

bool CutOpenPauses() {
  for (OpenWait* w : waits)
    if (w->pause_) w->cut_ = true;
  return !waits.empty() && waits.back()->pause_;
}

bool InnermostWaitIsCutPause() { return !waits.empty() && waits.back()->Cut(); }

int64_t CutPauseCount() { return cutPauses; }

bool GamePause(int32_t lngMs) {
  OpenWait open(true);
  if (OnPauseOpened) {
    auto run = OnPauseOpened;
    run();
  }
  if (!open.Cut()) {
    if (GamePauseHook) {
      auto hook = GamePauseHook;
      hook(lngMs);
    } else {
      WaitMs(lngMs, [&open] { return open.Cut(); });
    }
  }
  return !open.Cut();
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
