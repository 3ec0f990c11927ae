// The simulator's game engine: deals of one to four decks, whole seeded games played by its simulated
// players with every relay checked against the rules, refused plays, and the readable game steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>

#include "GameEngine.h"
#include "GameSteps.h"
#include "rules/GameRules.h"

namespace {

using roomsim::Bytes;
using roomsim::GameConfig;
using roomsim::GameEngine;

TEST(GameEngine, DealsAQuarterOfTheDecksAndKeepsTheRestOut) {
  for (int decks = 1; decks <= 4; ++decks) {
    GameConfig cfg;
    cfg.decks = decks;
    cfg.seed = 7;
    GameEngine a(cfg), b(cfg);
    // Integer division gives each seat a quarter of the cards. One deck gives 54 / 4 = 13 with two
    // cards left out, three decks give 162 / 4 = 40 with two left out, and two or four decks
    // divide evenly.
    const int n = decks * 54 / 4;
    const int sizes[] = {13, 27, 40, 54};
    EXPECT_EQ(a.HandSize(), sizes[decks - 1]);
    std::map<int, int> seen;
    for (int c = 0; c < 4; ++c) {
      ASSERT_EQ(a.Count(c), n);
      EXPECT_EQ(a.Hand(c), b.Hand(c)) << "same seed, same deal";
      for (uint8_t card : a.Hand(c)) {
        ASSERT_LE(card, 53);
        ++seen[card];
      }
    }
    // Across the four hands a code can repeat only once per deck, so with one deck every dealt
    // card is distinct.
    for (auto [card, times] : seen) EXPECT_LE(times, decks) << int(card);
    cfg.seed = 8;
    // Changing only the seed must change at least seat 0's hand.
    EXPECT_NE(GameEngine(cfg).Hand(0), a.Hand(0));
    const Bytes deal = a.DealMsg(1);
    // A deal message is three leading bytes followed by the seat's n cards. Byte 2 is the partner
    // flag, as in the deal step of the GameSteps test, and it is zero by default.
    ASSERT_EQ(deal.size(), size_t(n) + 3);
    EXPECT_EQ(deal[2], 0);
    cfg.partnerHand = true;
    // With partnerHand set, the partner's n cards follow the seat's own, so one deck gives 2 * 13
    // + 3 = 29 bytes.
    EXPECT_EQ(GameEngine(cfg).DealMsg(1).size(), size_t(2 * n) + 3);
  }
}

// Whole games: every relay a legal play of the seat to move, phases and places as the table reads
// them, the points all accounted for, and the end with its scores.
TEST(GameEngine, SeededGamesRunToTheirEndWithConsistentRelays) {
  // These counters are summed over all 48 games (12 seeds for each deck count), so each check
  // after the loop needs only one game to show the case.
  int bombs = 0, roundEnds = 0, mixedBombs = 0;
  std::map<int, int> types;  // plays by type over all the games
  for (int decks = 1; decks <= 4; ++decks)
    for (uint32_t seed = 1; seed <= 12; ++seed) {
      SCOPED_TRACE(testing::Message() << decks << " decks, seed " << seed);
      GameConfig cfg;
      cfg.decks = decks;
      cfg.seed = seed;
      // Seeds 1 to 12 taken mod 4 give every seat the first lead in some games.
      cfg.first = static_cast<int>(seed % 4);
      GameEngine g(cfg);
      // The message ends with the deck count, 1, 20 and the first seat. The 20 sits in the byte
      // that seconds=15 fills in the GameSteps start case.
      EXPECT_EQ(g.StartMsg(), (Bytes{17, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, uint8_t(decks), 1, 20, uint8_t(seed % 4)}));
      int32_t pointsPlayed = 0, lastPlace = 0;
      int steps = 0;
      while (!g.Over()) {
        // The step cap turns a game that never ends into a failure instead of a hang.
        ASSERT_LT(++steps, 4000);
        const int c = g.CurSeat();
        // The phase is read before Choose and Play change it; phase 1 means the seat is leading.
        const bool lead = g.Phase() == 1;
        const PaiList play = g.Choose();
        // PaiList indexes from 1, so play[1] is the first card; a pass is the single code 254.
        const bool pass = play.Count() == 1 && play[1] == 254;
        if (lead) ASSERT_FALSE(pass) << "a lead is never a pass";
        if (!pass) {
          uint8_t v = 0, w = 0;
          PaiList sorted = play;
          // GetPaiType takes the play in descending order, and the v it returns is what the
          // mixed-rank count below tests.
          SortPaiDesc(sorted);
          const PaiType t = GetPaiType(sorted, v, w);
          // Types above PaiTypeBomb are not plays.
          ASSERT_LE(t, PaiTypeBomb);
          ++types[t];
          mixedBombs += t == PaiTypeBomb && v >= 55 && v <= 57;
          pointsPlayed += GetPaiScore(play);
        }
        Bytes relay;
        std::string why;
        ASSERT_TRUE(g.Play(c, play, relay, why)) << why;
        // A relay is six header bytes, a count byte, then the cards: byte 2 is the next seat, 3
        // the phase, 4 the place and 5 the chair, matching the play step in the GameSteps test.
        ASSERT_EQ(relay.size(), size_t(play.Count()) + 7);
        EXPECT_EQ(relay[5], c);
        EXPECT_EQ(relay[2], g.CurSeat());
        EXPECT_EQ(relay[3], g.Phase());
        // A phase of 1 after a play means the round ended and a new lead is due.
        roundEnds += g.Phase() == 1;
        bombs += g.LastBombKind() != 0;
        EXPECT_EQ(relay[4], g.Place(c)) << "the player's place on each of its relays";
        // A place above the last one seen must be exactly the next number, and that seat must have
        // just emptied its hand.
        if (relay[4] > lastPlace) {
          EXPECT_EQ(relay[4], ++lastPlace) << "places in finishing order";
          EXPECT_EQ(g.Count(c), 0);
        }
        if (g.Phase() == 1) EXPECT_GT(g.Count(g.CurSeat()), 0) << "the leader holds cards";
      }
      EXPECT_GE(lastPlace, 2);
      EXPECT_LE(lastPlace, 3);
      // The team scores add up to exactly the points of the cards played, so none are lost or
      // counted twice.
      EXPECT_EQ(g.TeamScore()[0] + g.TeamScore()[1], pointsPlayed);
      const auto s = g.SeatScores();
      // A tie leaves every seat at zero; otherwise seats 0 and 2 share a nonzero score and seat 1
      // gets its negative.
      if (g.TeamScore()[0] == g.TeamScore()[1])
        EXPECT_EQ(s, (std::array<int32_t, 4>{}));
      else
        EXPECT_NE(s[0], 0);
      EXPECT_EQ(s[0], s[2]);
      EXPECT_EQ(s[1], -s[0]);
      const Bytes over = g.OverMsg();
      // In the full over message the hands start at byte 26, after the type, the full flag, four
      // 4-byte seat scores and two 4-byte team scores. Each hand is a count byte followed by its
      // cards, so k must land exactly on the end.
      size_t k = 26;
      for (int c = 0; c < 4; ++c) {
        ASSERT_LT(k, over.size());
        EXPECT_EQ(over[k], g.Count(c));
        k += 1 + over[k];
      }
      EXPECT_EQ(k, over.size());
    }
  EXPECT_GT(bombs, 0);
  EXPECT_GT(roundEnds, 0);
  // The simulated players play every type they hold.
  for (PaiType t : {PaiTypeSingle, PaiTypePair, PaiTypeSame, PaiTypeRun, PaiTypeBomb})
    EXPECT_GT(types[t], 0) << "type " << int(t);
  EXPECT_GT(mixedBombs, 0) << "the mixed-rank trio";
  std::printf("plays by type: %d %d %d %d %d, %d mixed-rank trios\n", types[0], types[1], types[2], types[3],
              types[4], mixedBombs);
}

TEST(GameEngine, RefusesPlaysTheTableWouldNot) {
  GameConfig cfg;
  cfg.decks = 1;
  cfg.first = 2;
  // Seat 2 leads, so seat 1 is out of turn and seat 2's first play is a lead.
  GameEngine g(cfg);
  Bytes relay;
  std::string why;
  const PaiList& hand = g.Hand(2);
  EXPECT_FALSE(g.Play(1, PaiList{hand[1]}, relay, why));
  EXPECT_EQ(why, "not this seat's turn");
  EXPECT_FALSE(g.Play(2, PaiList{254}, relay, why));
  EXPECT_EQ(why, "a lead cannot pass");
  uint8_t notHeld = 0;
  while (std::find(hand.begin(), hand.end(), notHeld) != hand.end()) ++notHeld;
  EXPECT_FALSE(g.Play(2, PaiList{notHeld}, relay, why));
  EXPECT_EQ(why, "cards not held");
  // Two cards of different ranks are no play.
  PaiList two{hand[1], hand[hand.Count()]};
  uint8_t v = 0, w = 0;
  // The check runs only when GetPaiType rejects the pair, so a deal whose first and last cards do
  // form a play skips it.
  if (GetPaiType(two, v, w) > PaiTypeBomb) {
    EXPECT_FALSE(g.Play(2, two, relay, why));
    // An rfind at position 0 checks that why starts with "not allowed".
    EXPECT_EQ(why.rfind("not allowed", 0), 0u) << why;
  }
  // The refused plays left all 13 cards in seat 2's hand, and one legal single lead brings it to
  // 12.
  EXPECT_TRUE(g.Play(2, PaiList{hand[1]}, relay, why)) << why;
  EXPECT_EQ(g.Count(2), 12);
}

// Numbers are written as 4-byte big-endian values: teams=300 becomes 0,0,1,44 and id=258 becomes
// 0,0,1,2. A "-" is an empty list, written as count 0. With full=0 the over message drops the seat
// scores.
TEST(GameSteps, ReadableFieldsBuildTheGameMessages) {
  struct Case {
    const char* fields;
    Bytes want;
  } cases[] = {
      {"start decks=1 first=2 seconds=15", {17, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 1, 1, 15, 2}},
      {"deal partner=1 cards=1,2 partnercards=3,4", {19, 0, 1, 1, 2, 3, 4}},
      {"play next=3 phase=1 place=2 chair=2 cards=254", {20, 0, 3, 1, 2, 2, 1, 254}},
      {"over full=1 scores=1,-1 teams=0,300 hand0=5 hand1=- hand2=6,7 hand3=-",
       {22, 1, 0, 0, 0, 1, 255, 255, 255, 255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 44, 1, 5, 0, 2, 6, 7, 0}},
      {"over full=0 scores=9 teams=1,2 hand2=3", {22, 0, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 1, 3, 0}},
      {"ready chair=3", {18, 3}},
      {"allow-see flag=0", {113, 0, 0}},
      {"replace cards=9,8 partnercards=-", {2, 0, 2, 9, 8, 0}},
      {"quit chair=1 text=ab", {5, 0, 1, 'a', 'b'}},
      {"notice text=hi there", {21, 'h', 'i', ' ', 't', 'h', 'e', 'r', 'e'}},
      {"item-use from=1 to=2 id=258", {133, 3, 1, 2, 0, 0, 1, 2}},
  };
  for (const Case& c : cases) {
    Bytes got;
    std::string err;
    ASSERT_TRUE(roomsim::BuildGameStep(c.fields, got, err)) << c.fields << ": " << err;
    EXPECT_EQ(got, c.want) << c.fields;
  }
  Bytes got;
  std::string err;
  // Malformed input fails: a card that is not a number, an unknown step name, and a deck count too
  // big for its byte.
  EXPECT_FALSE(roomsim::BuildGameStep("play cards=1,x", got, err));
  EXPECT_FALSE(roomsim::BuildGameStep("frobnicate", got, err));
  EXPECT_FALSE(roomsim::BuildGameStep("start decks=300", got, err));
}

}  // namespace
