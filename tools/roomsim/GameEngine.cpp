/*
 * Runs one four-seat game. The constructor shuffles a seeded deck and deals each hand. Play checks
 * and applies each move, tracks the top play, round points, passes and finishing places, and
 * returns the relay message. EndIfDone closes the game. Choose picks a simulated seat's move by
 * checking each Candidates entry against the rules library. SeatScores and OverMsg report the
 * outcome.
 */
#include "GameEngine.h"

#include <algorithm>
#include <vector>

#include "rules/ArrangeByBomb.h"

namespace roomsim {

namespace {

// Compares per-value counts, so duplicates from several decks matter. Offering three copies of a
// card the hand holds twice fails.
bool Holds(const PaiList& hand, const PaiList& cards) {
  std::vector<int> have(256, 0);
  for (uint8_t c : hand) ++have[c];
  for (uint8_t c : cards)
    if (--have[c] < 0) return false;
  return true;
}

// A pass is exactly one card, 254; index 1 holds a PaiList's first card.
bool IsPass(const PaiList& cards) { return cards.Count() == 1 && cards[1] == 254; }

}  // namespace

// Layout: [20, 0, next, phase, place, chair, card count, cards...].
Bytes GameRelayMsg(int next, int phase, int place, int chair, const PaiList& cards) {
  Bytes m{20, 0, static_cast<uint8_t>(next), static_cast<uint8_t>(phase), static_cast<uint8_t>(place),
          static_cast<uint8_t>(chair), static_cast<uint8_t>(cards.Count())};
  m.insert(m.end(), cards.begin(), cards.end());
  return m;
}

Bytes GameReadyMsg(int chair) { return {18, static_cast<uint8_t>(chair)}; }

// Decks are clamped to 1..4 and `first` is masked to 0..3 (5 becomes 1). A given seed gives the
// same deal under the same standard library.
GameEngine::GameEngine(const GameConfig& cfg) : cfg_(cfg) {
  cfg_.decks = std::clamp(cfg_.decks, 1, 4);
  cfg_.first &= 3;
  std::vector<uint8_t> deck;
  for (int d = 0; d < cfg_.decks; ++d)
    for (int c = 0; c < 54; ++c) deck.push_back(static_cast<uint8_t>(c));
  std::mt19937 rng(cfg_.seed);
  std::shuffle(deck.begin(), deck.end(), rng);
  // With 4 decks each hand gets 54 cards and all 216 are dealt. With 1 deck each hand gets 13 and
  // two cards stay out.
  const int n = HandSize();
  for (int chair = 0; chair < 4; ++chair) {
    hands_[chair] = PaiList::FromCards(deck.data() + chair * n, static_cast<size_t>(n));
    ArrangeShouPaiByBomb(hands_[chair]);
  }
  cur_ = cfg_.first;
}

Bytes GameEngine::StartMsg() const {
  // All 15 bytes start at zero; only bytes 0, 3 and 11–14 are set.
  Bytes m(15, 0);
  m[0] = 17;
  m[3] = static_cast<uint8_t>(cfg_.limit);
  m[11] = static_cast<uint8_t>(cfg_.decks);
  m[12] = static_cast<uint8_t>(cfg_.backs);
  m[13] = static_cast<uint8_t>(cfg_.seconds);
  m[14] = static_cast<uint8_t>(cfg_.first);
  return m;
}

Bytes GameEngine::DealMsg(int viewChair) const {
  Bytes m{19, 0, static_cast<uint8_t>(cfg_.partnerHand ? 1 : 0)};
  const PaiList& own = hands_[viewChair & 3];
  m.insert(m.end(), own.begin(), own.end());
  if (cfg_.partnerHand) {
    const PaiList& partner = hands_[(viewChair + 2) & 3];
    m.insert(m.end(), partner.begin(), partner.end());
  }
  return m;
}

// The winner leads if it still holds cards, otherwise its partner, otherwise the next active chair
// in rising order. If nobody is active, the winner is returned.
int GameEngine::Leader(int winner) const {
  if (Active(winner)) return winner;
  if (Active((winner + 2) & 3)) return (winner + 2) & 3;
  for (int k = 1; k < 4; ++k)
    if (Active((winner + k) & 3)) return (winner + k) & 3;
  return winner;
}

bool GameEngine::Play(int chair, const PaiList& cards, Bytes& relay, std::string& why) {
  if (Over()) return why = "the game is over", false;
  if (chair != cur_) return why = "not this seat's turn", false;
  // Cleared before the card checks, so a play refused from here on also reports no bomb.
  lastBomb_ = 0;
  const bool pass = IsPass(cards);
  if (pass) {
    if (phase_ == 1) return why = "a lead cannot pass", false;
    out_[chair].Clear();
    ++passes_;
  } else {
    if (!Holds(hands_[chair], cards)) return why = "cards not held", false;
    std::string msg;
    uint8_t type = 0, value = 0, width = 1;
    PaiList sorted = cards;
    SortPaiDesc(sorted);
    // A lead is checked on its own; a follow is checked against `top_`.
    const bool ok = phase_ == 1 ? CheckLeadPai(sorted, msg, type, value, width)
                                : CheckFollowPai(sorted, top_, msg, type, value, width);
    if (!ok) return why = "not allowed: " + msg, false;
    RemovePaiFromShouPai(hands_[chair], cards);
    ArrangeShouPaiByBomb(hands_[chair]);
    round_ += GetPaiScore(sorted);
    top_ = OutPaiInfo{static_cast<uint8_t>(chair), type, value, static_cast<uint8_t>(sorted.Count()), width};
    hasTop_ = true;
    passes_ = 0;
    out_[chair] = cards;
    if (type == PaiTypeBomb) lastBomb_ = BombKind(value);
    // Places count up in finishing order: the first hand to empty gets 1.
    if (hands_[chair].Empty()) places_[chair] = ++placed_;
  }
  // Runs before the next seat is picked, so a finishing play can end the game on this relay.
  EndIfDone();
  int next = (chair + 1) & 3;
  if (Over()) {
    // The last relay: nobody moves any more.
  } else if (passes_ >= 3) {
    // Three passes after a top play close the round. The round's points go to the new leader's
    // team (chairs 0 and 2 form team 0). For example, chair 1 plays, then 2, 3 and 0 pass: chair 1
    // leads and team 1 gains the round's points.
    next = Leader(top_.bteSeat);
    team_[next % 2] += round_;
    round_ = 0;
    phase_ = 1;
    hasTop_ = false;
    passes_ = 0;
    for (auto& o : out_) o.Clear();
  } else {
    phase_ = 2;
  }
  cur_ = next;
  ++moves_;
  // The player's place so far, on each of its relays: the table keeps what the last one says.
  relay = GameRelayMsg(next, phase_, places_[chair], chair, cards);
  return true;
}

void GameEngine::EndIfDone() {
  // The game ends once both chairs of one team are out, or three places are given.
  const bool team0 = !Active(0) && !Active(2), team1 = !Active(1) && !Active(3);
  if (team0 || team1 || placed_ >= 3) {
    phase_ = 0;
    // Points still lying in the round go to the side of its top play.
    if (hasTop_) team_[top_.bteSeat % 2] += round_;
    round_ = 0;
  }
}

std::vector<PaiList> GameEngine::Candidates() const {
  std::vector<PaiList> cands;
  const PaiList& hand = hands_[cur_];
  if (hand.Empty()) return cands;
  std::vector<PaiGroup> groups;
  int n = 0;
  PaiList sorted = hand;
  SortPaiDesc(sorted);
  GroupPaiByRank(sorted, groups, n);
  // k cards of one rank: singles, pairs, more of a kind and the bombs among them.
  for (int g = n; g >= 1; --g)
    for (int k = 1; k <= groups[g].bteCount; ++k)
      cands.push_back(PaiList::FromCards(groups[g].bteCards.begin(), static_cast<size_t>(k)));
  // Runs: three or more neighbouring ranks (groups are highest first), w cards of each.
  for (int hi = 1; hi <= n; ++hi) {
    int width = groups[hi].bteCount;
    for (int lo = hi + 1; lo <= n; ++lo) {
      // Groups are neighbours when the earlier group's rank (card % 13) is one above the later
      // one's. A card of 52 or more ends the run. `width` is the smallest count seen, so groups of
      // 3, 2 and 2 cards give runs one and two cards wide.
      const uint8_t a = groups[lo - 1].bteCards[1], b = groups[lo].bteCards[1];
      if (a >= 52 || b >= 52 || a % 13 != b % 13 + 1) break;
      width = std::min(width, groups[lo].bteCount);
      if (lo - hi + 1 < 3) continue;
      for (int w = 1; w <= width; ++w) {
        PaiList run;
        for (int g = hi; g <= lo; ++g)
          for (int k = 1; k <= w; ++k) run.Push(groups[g].bteCards[k]);
        cands.push_back(run);
      }
    }
  }
  // Ranks 11 and 1 together: one of the first and two of the second.
  int r11 = 0, r1 = 0;
  for (int g = 1; g <= n; ++g) {
    const uint8_t c = groups[g].bteCards[1];
    if (c < 52 && c % 13 == 11) r11 = g;
    if (c < 52 && c % 13 == 1 && groups[g].bteCount >= 2) r1 = g;
  }
  if (r11 && r1) cands.push_back(PaiList{groups[r11].bteCards[1], groups[r1].bteCards[1], groups[r1].bteCards[2]});
  return cands;
}

PaiList GameEngine::Choose() const {
  // A seat with an empty hand can only pass.
  if (hands_[cur_].Empty()) return PaiList{254};
  // Never over the partner.
  if (phase_ != 1 && hasTop_ && ((top_.bteSeat + 2) & 3) == cur_) return PaiList{254};
  std::vector<PaiList> legal, bombs;
  std::string msg;
  uint8_t type = 0, value = 0, width = 1;
  for (PaiList& p : Candidates()) {
    PaiList sorted = p;
    SortPaiDesc(sorted);
    const bool ok = phase_ == 1 ? CheckLeadPai(sorted, msg, type, value, width)
                                : CheckFollowPai(sorted, top_, msg, type, value, width);
    // Only follows set bombs aside; a lead keeps them among the legal plays.
    if (ok) (phase_ != 1 && type == PaiTypeBomb ? bombs : legal).push_back(std::move(p));
  }
  // Following, a bomb only when nothing else beats the top.
  if (legal.empty()) legal.swap(bombs);
  if (legal.empty()) return PaiList{254};
  // A choice seeded by the game and the move: the same table state gives the same play.
  uint64_t h = (uint64_t{cfg_.seed} << 32) ^ static_cast<uint64_t>(moves_) ^ 0x9E3779B97F4A7C15ull;
  h = (h ^ (h >> 30)) * 0xBF58476D1CE4E5B9ull;
  h = (h ^ (h >> 27)) * 0x94D049BB133111EBull;
  h ^= h >> 31;
  return legal[h % legal.size()];
}

std::array<int32_t, 4> GameEngine::SeatScores() const {
  std::array<int32_t, 4> s{};
  const int32_t diff = team_[0] - team_[1];
  if (diff == 0) return s;
  // Team points of 85 against 40 give a diff of 45 and a win of 5: chairs 0 and 2 get +5, chairs 1
  // and 3 get −5.
  const int32_t win = 1 + std::abs(diff) / 10;
  for (int c = 0; c < 4; ++c) s[c] = ((c % 2 == 0) == (diff > 0)) ? win : -win;
  return s;
}

Bytes GameEngine::OverMsg() const {
  Bytes m{22, 1};
  // Writes each value as four big-endian bytes; −5 becomes FF FF FF FB.
  auto be32 = [&](int32_t v) {
    const uint32_t u = static_cast<uint32_t>(v);
    for (int k = 3; k >= 0; --k) m.push_back(static_cast<uint8_t>(u >> (8 * k)));
  };
  for (int32_t v : SeatScores()) be32(v);
  be32(team_[0]);
  be32(team_[1]);
  // Each chair adds one count byte followed by its remaining cards.
  for (const PaiList& h : hands_) {
    m.push_back(static_cast<uint8_t>(h.Count()));
    m.insert(m.end(), h.begin(), h.end());
  }
  return m;
}

}  // namespace roomsim
