#pragma once
// Whole games against the connected client: the room seats it with three simulated players (or seats
// four and lets it watch one), deals, relays every play, ends each game with scores, and checks every
// message the client sends byte for byte against what the table expects of it at that moment.
#include <string>

#include "GameEngine.h"
#include "Runner.h"

namespace roomsim {

struct GameModeOptions {
  GameConfig game;
  int games = 1;            // 0: until the client leaves
  int seatWaitMs = 3000;    // the client's seat is played for it after this long
  int paceMs = 0;           // pause after each ordinary relay (to follow a game by eye)
  bool autoReady = false;   // start without the client's hand up or ready
  bool handsAfterUser = false;  // the simulated players raise their hands only after the client
  int spectate = -1;        // watch this chair's player instead of sitting
  bool seeChanges = false;  // spectating: the watched player allows and forbids the face-up hand
  bool notices = false;     // a notice box after each deal
  bool replace = false;     // the hand sent again in another order after each deal
  bool chat = false;        // a relayed chat line after each deal
  bool items = false;       // the item catalogue and owned items after seating
  bool removeSelf = false;  // after the games, the client's own seat is removed: it must leave
  bool waitPauses = true;   // wait out the client's pauses (a round's end, bomb frames, 5 s watching)
};

// 0 when the client did everything expected, 1 otherwise.
int RunGameMode(Wire& wire, const RunOptions& opt, const std::string& me, const GameModeOptions& gm);

}  // namespace roomsim
