#pragma once
// The in-game handler: a game from the server's messages (start, deal, plays and passes with the
// round's top play, points and round ends, notices, a player's removal, the replacement of hands, the
// spectator's permission, the game's end), relayed chat and the item messages; and the turn state it
// brings the table's buttons and clock into line with after each change.
#include <cstdint>
#include <string>
#include <vector>

// Codes 0..94, 113 and 133 from the router.
void ProcGameMsg(const std::vector<uint8_t>& bteMsg);
// True for a code of ProcGameMsg's that moves the game on.
bool GameMsgMovesGameOn(const std::vector<uint8_t>& bteMsg);
// Option buttons, clock and the user's play buttons (or the hand-empty message) for the phase; the
// start button while waiting.
void RefreshTurnState();
// A game begins (a start message, a running game's snapshot): after a game over no turn starts before.
void BeginGameTurns();
// [2, 0, bteViewChair]
void SendHandEmpty();
// The hands of a hand replacement [2, 0, a, a cards, b, b cards], in the order sent; false (nothing
// changed) for a message shorter than that.
bool SetShouPaiFromMsg(const std::vector<uint8_t>& bteMsg);

// At most this many waits (boxes, pauses, frames) are open one inside another while messages are
// handled; further arrivals wait and are handled in order when a wait ends. A message that moves the
// game on ends the pauses open and, when the innermost wait is a pause, waits until it has returned.
constexpr int32_t kMaxNestedWaits = 32;
// Held messages past this many bytes (each counted with kHeldOverhead more for its keeping) pause the
// reading of the socket, so the server's sending waits; below half of it reading resumes.
constexpr size_t kHeldBound = 4u << 20;
constexpr size_t kHeldOverhead = 64;
// The router's arrivals: dispatched at once, or held and dispatched in their order as the waits allow.
void ArriveServerMsg(const std::vector<uint8_t>& bteMsg);
// Messages held back now, and what they take.
size_t HeldArrivalCount();
size_t HeldArrivalBytes();
// Drops whatever is held (room reset, tests).
void ClearHeldArrivals();
