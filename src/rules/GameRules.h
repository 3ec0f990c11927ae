#pragma once
// Card order, card types with bomb grades, lead/follow legality and points.
// Pure functions over card lists; nothing here keeps state.
#include <cstdint>
#include <string>
#include <vector>

#include "rules/PaiList.h"

// Card-type codes as the server sends them.
using PaiType = uint8_t;
constexpr PaiType PaiTypeSingle = 0;
constexpr PaiType PaiTypePair = 1;
constexpr PaiType PaiTypeSame = 2;
constexpr PaiType PaiTypeRun = 3;
constexpr PaiType PaiTypeBomb = 4;
constexpr PaiType PaiTypeUnknown = 100;

// A play as the table records it: the round's top play is one of these.
struct OutPaiInfo {
  uint8_t bteSeat = 0;
  uint8_t bteType = 0;
  uint8_t bteValue = 0;
  uint8_t bteNum = 0;    // card count
  uint8_t bteWidth = 0;  // cards per rank group, 1 except for runs
};

// One rank group of a sorted list: cards at bteCards[1..bteCount].
struct PaiGroup {
  PaiList bteCards;
  int bteCount = 0;
};

// The rule messages shown when a play is refused.
extern const char* const strPaiTypeWrong;     // no valid type
extern const char* const strPaiNumDiffer;     // card count differs from the top play
extern const char* const strPaiWidthDiffer;   // group width differs from the top play
extern const char* const strPaiNotBigger;     // does not beat the top play

bool IsPaiLower(uint8_t a, uint8_t b);
bool IsSamePai(uint8_t a, uint8_t b);

// Highest first, by the game's exchange order (not stable: suits of equal ranks land where it puts them).
void SortPaiDesc(PaiList& bteCards);

// Takes the first exact copy of each played card out of the hand; cards not held are ignored.
void RemovePaiFromShouPai(PaiList& bteShouPai, const PaiList& bteOutPai);

// Groups neighbouring cards of one rank; groups[1..lngGroupNum] on return, groups[0] unused.
// An empty list leaves both outputs untouched.
void GroupPaiByRank(const PaiList& bteCards, std::vector<PaiGroup>& udtGroups, int& lngGroupNum);

// Type of a set of cards, with its value (card code or bomb grade) and group width.
PaiType GetPaiType(const PaiList& bteCards, uint8_t& bteValue, uint8_t& bteWidth);

// 1 for the trios, 2 for four jokers, 3 for the rest; picks the bomb animation and sound.
int BombKind(uint8_t bteBombValue);

// Outputs are written only on success, the message only on failure.
bool CheckLeadPai(const PaiList& bteCards, std::string& strMsg, uint8_t& bteType, uint8_t& bteValue,
                  uint8_t& bteWidth);
bool CheckFollowPai(const PaiList& bteCards, const OutPaiInfo& udtMaxOutPai, std::string& strMsg,
                    uint8_t& bteType, uint8_t& bteValue, uint8_t& bteWidth);

int32_t GetPaiScore(const PaiList& bteCards);
