#pragma once
// The user's side of a turn: raising and lowering cards, the hover run, the option and play buttons,
// the play and pass message, and the turn clock's warning, tick and time-out with the escape counter.
// The table's mouse handlers and the time bar's events are frmGameMain's (bodies in TurnFlow.cpp).
#include <cstdint>
#include <string>
#include <vector>

#include "rules/PaiList.h"

namespace PlayAction {
constexpr uint8_t Play = 0;
constexpr uint8_t Pass = 1;
}  // namespace PlayAction

// The raised cards in hand order, rebuilt by GetSelectPai before each play.
extern PaiList bteSelectPai;

// Rebuilds bteSelectPai from the hand and its raised marks.
void GetSelectPai();
// Plays the raised cards (after the rules check) or passes; only on the user's own turn.
void DoOutPai(uint8_t bteAction);
// Counts one automatic play and warns or ends the program at the limit.
void CheckAutoOutTimes();

// [20, 0, 0, 0, 0, chair, n, cards...]; empty when the list holds more than 255 cards.
std::vector<uint8_t> BuildOutPaiMsg(uint8_t bteChair, const PaiList& bteCards);

// The cards a click on card k raises when following: the group table over the top play, with the
// hovered run first..first + r - 1 (r = 1 when no run is stored). Indexes outside 1..n are left out.
std::vector<int32_t> FollowGroupIndexes(int32_t k, int32_t lngFirst, int32_t r, int32_t n);

// The two texts of the escape counter.
std::string AutoOutWarnText(int c);
std::string AutoOutEscapeText(int c);
