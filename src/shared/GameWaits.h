#pragma once
// Waits inside the game's handlers (message boxes, the pauses after a round and a game, the frames of
// a bomb): how many are open one inside another, so that arriving messages can be held back while
// too many are; the pauses that a message moving the game on ends early; and a hook that lets tests
// cut the pauses short.
#include <cstdint>
#include <functional>

// Marks one wait as open for its lifetime. A pause is a wait of the handler's own (no box the user
// answers): a message that moves the game on ends it early.
class OpenWait {
 public:
  explicit OpenWait(bool blnPause = false);
  ~OpenWait();
  OpenWait(const OpenWait&) = delete;
  OpenWait& operator=(const OpenWait&) = delete;
  // True once a message that moves the game on has ended this pause.
  bool Cut() const { return cut_; }

 private:
  friend bool CutOpenPauses();
  bool pause_;
  bool cut_ = false;
};

// Waits open now, one inside another.
int32_t OpenWaitCount();

// Ends every pause open now (each returns as soon as its loop runs again). True when the innermost
// wait is a pause, so what ended them must wait until they have returned.
bool CutOpenPauses();
// True while the innermost wait is a pause that has been ended but has not returned yet.
bool InnermostWaitIsCutPause();
// Pauses ended early so far (tests).
int64_t CutPauseCount();

// Runs after each wait has closed (with the count already lowered), told whether it was a pause ended
// early; the in-game handler hands on the messages it held back.
extern std::function<void(bool blnCut)> OnOpenWaitClosed;
// Runs as each pause opens, before it waits: messages held back meanwhile come in as if they arrived
// inside it.
extern std::function<void()> OnPauseOpened;

// When set, GamePause calls it instead of waiting (tests; the frame player and pauses then return
// without their delay).
extern std::function<void(int32_t lngMs)> GamePauseHook;

// WaitMs (events keep running, the program ends at once while closing), counted as an open pause.
// False when a message that moved the game on ended it early.
bool GamePause(int32_t lngMs);

// What a handler that waits still has to do once its wait is over. A message that moves the game on,
// arriving inside the wait, first has every waiting handler's rest run (oldest first), so it finds the
// state and the table that it would find had it come after the waits.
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
