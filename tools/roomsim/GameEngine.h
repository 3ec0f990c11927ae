#pragma once
// The simulated table's game: a seeded deal of N decks, whose turn it is, legal plays checked with the
// client's own rules library, rounds with their points, finishing places and the game's end; and the
// server's game messages that tell a client all of it.
#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "Scenario.h"
#include "rules/GameRules.h"

namespace roomsim {

struct GameConfig {
  int decks = 4;           // 1..4; each hand holds decks * 54 / 4 cards, the rest stays out
  uint32_t seed = 1;
  int limit = 3;           // automatic plays before the client escapes (B(3) of the start)
  int backs = 1;           // other hands drawn as backs with their count
  int seconds = 20;        // turn time
  int first = 0;           // chair that leads the first round
  bool partnerHand = false;  // the deal also sends the viewed player's partner's hand
};

class GameEngine {
 public:
  explicit GameEngine(const GameConfig& cfg);

  const GameConfig& Config() const { return cfg_; }
  int HandSize() const { return cfg_.decks * 54 / 4; }
  const PaiList& Hand(int chair) const { return hands_[chair & 3]; }
  int Count(int chair) const { return hands_[chair & 3].Count(); }
  int CurSeat() const { return cur_; }
  // 1 lead, 2 follow, 0 once the game is over.
  int Phase() const { return phase_; }
  bool Over() const { return phase_ == 0; }
  bool HasTop() const { return hasTop_; }
  const OutPaiInfo& Top() const { return top_; }
  int32_t RoundScore() const { return round_; }
  const std::array<int32_t, 2>& TeamScore() const { return team_; }
  int Place(int chair) const { return places_[chair & 3]; }
  // The last real play of each seat in the current round (empty after a round's end or a pass).
  const PaiList& OutPai(int chair) const { return out_[chair & 3]; }

  // [17, ...] of 15 bytes.
  Bytes StartMsg() const;
  // [19, 0, partner flag, the viewed chair's hand, and the partner's with the flag].
  Bytes DealMsg(int viewChair) const;

  // The seat to move plays `cards` ({254} is a pass). False with the reason when it is not that seat's
  // turn, the cards are not held, or the play is not allowed; otherwise relay is the [20, ...] message.
  bool Play(int chair, const PaiList& cards, Bytes& relay, std::string& why);
  // What a simulated player at the seat to move plays: a seeded choice among the legal plays of every
  // type it holds (a bomb over a top play only when nothing else beats it), a pass ({254}) when none
  // beats or the top play is the partner's.
  PaiList Choose() const;
  // The plays the seat to move could make from its hand, legal or not: each rank's cards, runs, the
  // mixed-rank trio.
  std::vector<PaiList> Candidates() const;
  // Bomb animation kind (0 none) of the last relayed play.
  int LastBombKind() const { return lastBomb_; }

  // Seat scores: zero for all on a draw of team points, else the winners' margin, chair 0's never 0.
  std::array<int32_t, 4> SeatScores() const;
  // [22, 1, seat scores, team points, each chair's count and remaining cards].
  Bytes OverMsg() const;

 private:
  bool Active(int chair) const { return !hands_[chair].Empty(); }
  int Leader(int winner) const;
  void EndIfDone();

  GameConfig cfg_;
  std::array<PaiList, 4> hands_;
  std::array<PaiList, 4> out_;
  std::array<int, 4> places_{};
  int placed_ = 0;
  int cur_ = 0;
  int phase_ = 1;
  bool hasTop_ = false;
  OutPaiInfo top_{};
  int passes_ = 0;
  int32_t round_ = 0;
  std::array<int32_t, 2> team_{};
  int lastBomb_ = 0;
  int moves_ = 0;  // plays and passes so far
};

// Readable builders of the server's game messages (also the scenario's `game` steps).
// place: the player's finishing place so far (0 while still playing).
Bytes GameRelayMsg(int next, int phase, int place, int chair, const PaiList& cards);
Bytes GameReadyMsg(int chair);

}  // namespace roomsim
