#pragma once
// Waits inside the game's handlers (message boxes, the pauses after a round and a game, the frames of
// a bomb): how many are open one inside another, so that arriving messages can be held back while
// too many are, and a hook that lets tests cut the pauses short.
#include <cstdint>
#include <functional>

// Marks one wait as open for its lifetime.
class OpenWait {
 public:
  OpenWait();
  ~OpenWait();
  OpenWait(const OpenWait&) = delete;
  OpenWait& operator=(const OpenWait&) = delete;
};

// Waits open now, one inside another.
int32_t OpenWaitCount();

// Runs after each wait has closed (with the count already lowered); the in-game handler hands on
// the messages it held back.
extern std::function<void()> OnOpenWaitClosed;

// When set, GamePause calls it instead of waiting (tests; the frame player and pauses then return
// without their delay).
extern std::function<void(int32_t lngMs)> GamePauseHook;

// WaitMs (events keep running, the program ends at once while closing), counted as an open wait.
void GamePause(int32_t lngMs);
