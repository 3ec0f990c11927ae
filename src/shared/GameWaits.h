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

// What a handler that waits still has to do once its wait is over. A message that changes the game or
// the table, handled inside the wait, first has every waiting handler's rest run (oldest first), so it
// finds the state and the table that it would find had it come after the waits.
class WaitRest {
 public:
  explicit WaitRest(std::function<void()> rest);
  ~WaitRest();  // leaves a rest that has not run unrun
  WaitRest(const WaitRest&) = delete;
  WaitRest& operator=(const WaitRest&) = delete;
  // Runs the rest unless it has run already.
  void Run();
  bool Done() const { return done_; }

 private:
  std::function<void()> rest_;
  bool done_ = false;
};

// Runs the rest of every handler still waiting, oldest first.
void RunWaitingRests();
