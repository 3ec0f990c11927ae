// Whole seeded one-deck games of the simulator's engine through the in-game handler: after every
// relay the client's hands, counts, top play, round and team points are the engine's.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "GameEngine.h"
#include "game_fixture.h"
#include "rules/ArrangeByBomb.h"
#include "rules/GameRules.h"

namespace {

using roomtest::Bytes;

// An empty subclass, so the tests in this file form their own suite on the game fixture.
class GameReplay : public roomtest::GameFixture {};

// Sorts a copy taken by value, so two hands compare equal when they hold the same cards in any
// order.
PaiList Sorted(PaiList p) {
  std::sort(p.begin(), p.end());
  return p;
}

TEST_F(GameReplay, ClientFollowsEveryRelayOfSeededGames) {
  int relays = 0, roundEnds = 0, bombs = 0;
  std::map<int, int> tops;  // top plays by type
  for (uint32_t seed = 1; seed <= 12; ++seed) {
    // Each of the 12 seeds is played twice, without and with the partner's hand dealt, giving 24
    // games in all.
    for (bool partner : {false, true}) {
      SCOPED_TRACE(testing::Message() << "seed " << seed << (partner ? ", partner's hand" : ""));
      Fresh();
      roomsim::GameConfig cfg;
      cfg.decks = 1;
      cfg.seed = seed;
      cfg.first = static_cast<int>(seed % 4);
      cfg.partnerHand = partner;
      roomsim::GameEngine g(cfg);
      ProcGameMsg(g.StartMsg());
      ProcGameMsg(g.DealMsg(0));
      // The expected order of the user's hand: the engine's seat-0 hand, arranged by bombs the way
      // the client arranges it after the deal.
      PaiList arranged = g.Hand(0);
      ArrangeShouPaiByBomb(arranged);
      ASSERT_EQ(bteGameStatus, GameStatus::Lead);
      ASSERT_EQ(bteCurSeat, cfg.first);
      while (!g.Over()) {
        const int c = g.CurSeat();
        Bytes relay;
        std::string why;
        ASSERT_TRUE(g.Play(c, g.Choose(), relay, why)) << why;
        ProcGameMsg(relay);
        ++relays;
        roundEnds += g.Phase() == 1;
        bombs += g.LastBombKind() != 0;
        ASSERT_EQ(Sorted(bteCurUserShouPai), Sorted(g.Hand(0))) << "after relay " << relays;
        // Bombs first as the deal left it and after each of the user's own plays again.
        if (c == 0 && !(relay[6] == 1 && relay[7] == 254)) {
          // The relay's card count sits at byte 6 and its cards follow from byte 7; a relay with
          // count 1 and byte 7 equal to 254 is skipped here and leaves the expected hand
          // unchanged.
          RemovePaiFromShouPai(arranged, PaiList::FromCards(relay.data() + 7, relay[6]));
          ArrangeShouPaiByBomb(arranged);
        }
        ASSERT_EQ(bteCurUserShouPai, arranged) << "after relay " << relays;
        ASSERT_EQ(Sorted(bteDuiJiaShouPai), partner ? Sorted(g.Hand(2)) : PaiList{});
        for (int s = 0; s < 4; ++s) ASSERT_EQ(udtSeat[s].bteShouPaiNum, g.Count(s)) << "chair " << s;
        ASSERT_EQ(udtMaxOutPai.bteSeat, g.Top().bteSeat);
        ASSERT_EQ(udtMaxOutPai.bteType, g.Top().bteType);
        ASSERT_EQ(udtMaxOutPai.bteValue, g.Top().bteValue);
        ASSERT_EQ(udtMaxOutPai.bteNum, g.Top().bteNum);
        ASSERT_EQ(udtMaxOutPai.bteWidth, g.Top().bteWidth);
        if (g.HasTop()) ++tops[g.Top().bteType];
        // After the final relay these fields are not compared; the end message that follows
        // settles the team points instead.
        if (!g.Over()) {
          ASSERT_EQ(lngRoundScore, g.RoundScore());
          ASSERT_EQ(lngTeamScore, g.TeamScore());
          ASSERT_EQ(bteCurSeat, g.CurSeat());
          ASSERT_EQ(bteGameStatus, g.Phase());
        }
        for (int s = 0; s < 4; ++s) ASSERT_EQ(udtSeat[s].bteMingCi, g.Place(s));
      }
      ProcGameMsg(g.OverMsg());
      EXPECT_EQ(lngTeamScore, g.TeamScore());
      for (int s = 1; s < 4; ++s) EXPECT_EQ(Sorted(udtSeat[s].bteShowPai), Sorted(g.Hand(s)));
      EXPECT_TRUE(blnCanStart);
    }
  }
  // Totals over all 24 games, so the chosen seeds must reach a round end, a bomb and a top play of
  // each of the five types at least once.
  EXPECT_GT(roundEnds, 0);
  EXPECT_GT(bombs, 0);
  for (PaiType t : {PaiTypeSingle, PaiTypePair, PaiTypeSame, PaiTypeRun, PaiTypeBomb})
    EXPECT_GT(tops[t], 0) << "no top play of type " << int(t);
  std::printf("%d relays, %d round ends, %d bombs\n", relays, roundEnds, bombs);
}

}  // namespace
