/*
 * Tests the card-rule helpers: ordering and equality by rank, descending sort, removing played
 * cards, grouping by rank, classifying a play into type, value and width, bomb kinds, lead and
 * follow checks, and point counting. RefLower, RefSame, RefSort and RefType restate the rules with
 * plain loops, and the exhaustive and randomized tests require the library functions to give the
 * same answers. Card lists are indexed from 1, so loops run from 1 to Count(). A card code is suit
 * times 13 plus rank, and 52 and 53 are the jokers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "rules/GameRules.h"

namespace {

// Card code from suit index and rank index.
constexpr uint8_t C(int suit, int rank) { return static_cast<uint8_t>(suit * 13 + rank); }
// As jokers, 52 mod 13 = 0 and 53 mod 13 = 1, which orders the small one below the big one.
constexpr uint8_t kSmall = 52, kBig = 53;

// Lists the codes space-separated for failure messages.
std::string Show(const PaiList& p) {
  std::string s;
  for (uint8_t c : p) s += std::to_string(c) + " ";
  return s;
}

// The card order and the type analysis written out step by step, kept here to hold the faster
// library versions to the same answers.
bool RefLower(uint8_t a, uint8_t b) {
  // Any code of 52 or more ranks above every normal card, and two such codes compare by code mod
  // 13: 53 is index 1, 254 is index 7 and 255 is index 8, so 53 < 254 < 255. Normal cards compare
  // by rank alone, ignoring suit.
  int ra = a % 13, rb = b % 13;
  if (a >= 52 && b >= 52) return ra < rb;
  if (a >= 52) return false;
  if (b >= 52) return true;
  return ra < rb;
}
// Equal means the same code mod 13 on the same side of 52, so 65 matches the small joker (both
// index 0) while code 0 does not.
bool RefSame(uint8_t a, uint8_t b) {
  if (a >= 52 && b >= 52) return a % 13 == b % 13;
  if (a >= 52 || b >= 52) return false;
  return a % 13 == b % 13;
}
// An exchange sort into descending order, where each position i takes any later card ranking above
// it. It is not stable: for 0, 13, 1 the first pass swaps 0 with 1, giving 1, 13, 0.
void RefSort(PaiList& p) {
  int n = p.Count();
  for (int i = 1; i <= n - 1; ++i)
    for (int j = i + 1; j <= n; ++j)
      if (RefLower(p[i], p[j])) std::swap(p[i], p[j]);
}

// Width is set to 1 before anything else, while value is written only when a type is recognized.
PaiType RefType(const PaiList& cards, uint8_t& value, uint8_t& width) {
  width = 1;
  PaiList p = cards;
  int n = p.Count();
  if (n == 1) {
    value = p[1];
    return PaiTypeSingle;
  }
  // Two cards are judged unsorted: joker pairs become bombs 59 and 58, and any other equal-rank
  // pair takes its first card as value.
  if (n == 2) {
    if (!RefSame(p[1], p[2])) return PaiTypeUnknown;
    if (p[1] == 53) { value = 59; return PaiTypeBomb; }
    if (p[1] == 52) { value = 58; return PaiTypeBomb; }
    value = p[1];
    return PaiTypePair;
  }
  // From three cards on, sorting descending puts equal ranks together with the highest rank first.
  RefSort(p);
  // groups as (first position, count)
  std::vector<std::pair<int, int>> g;
  for (int i = 1; i <= n; ++i) {
    if (g.empty() || !RefSame(p[i], p[g.back().first])) g.push_back({i, 0});
    ++g.back().second;
  }
  // Adds 2 when all cards are in suits 2 and 3, 1 when all are in suits 0 and 1, and 0 for a mix;
  // the rank 9 trio in suits 1, 0, 1 gives 52 + 1 = 53.
  auto halves = [&](int base) {
    bool hi = true, lo = true;
    for (int i = 1; i <= n; ++i) {
      int s = p[i] / 13;
      hi = hi && (s == 2 || s == 3);
      lo = lo && (s == 0 || s == 1);
    }
    return static_cast<uint8_t>(hi ? base + 2 : lo ? base + 1 : base);
  };
  // Rank 9 and rank 3 trios, sixes, and four of one joker are bombs; every other single-rank play,
  // jokers included, is a plain same-rank play valued by its first card.
  if (g.size() == 1) {
    int r = p[1] % 13, s = p[1] / 13;
    if (p[1] < 52) {
      if (n == 3 && r == 9) { value = halves(52); return PaiTypeBomb; }
      if (n == 3 && r == 3) { value = halves(49); return PaiTypeBomb; }
      if (n == 6) {
        bool one = true;
        for (int i = 1; i <= 6; ++i) one = one && p[i] / 13 == s;
        // 60 + 3 × rank when the suits differ, one more if all six share a suit from 0 or 1, two
        // more if they share a suit from 2 or 3; rank 12 all in suit 1 gives 61 + 36 = 97.
        value = static_cast<uint8_t>(!one ? 60 + 3 * r : s <= 1 ? 61 + 3 * r : 62 + 3 * r);
        return PaiTypeBomb;
      }
    } else if (n == 4 && p[1] == 53) {
      value = 100;
      return PaiTypeBomb;
    } else if (n == 4 && p[1] == 52) {
      value = 99;
      return PaiTypeBomb;
    }
    value = p[1];
    return PaiTypeSame;
  }
  // Two ranks make a bomb only as one rank-11 card over two rank-1 cards; after the sort the
  // rank-11 card leads, so g[1] must be the pair.
  if (g.size() == 2) {
    if (n == 3 && p[1] % 13 == 11 && p[2] % 13 == 1 && g[1].second == 2) {
      value = halves(55);
      return PaiTypeBomb;
    }
    return PaiTypeUnknown;
  }
  // A run needs no code of 52 or more and no rank 12, groups of equal size, and each group exactly
  // one rank below the previous, so nothing wraps from 12 to 0.
  if (n < 3 || g.size() < 3) return PaiTypeUnknown;
  for (int i = 1; i <= n; ++i)
    if (p[i] >= 52 || p[i] % 13 == 12) return PaiTypeUnknown;
  for (size_t k = 1; k < g.size(); ++k) {
    if (g[k].second != g[0].second) return PaiTypeUnknown;
    if (p[g[k].first] % 13 != p[g[k - 1].first] % 13 - 1) return PaiTypeUnknown;
  }
  // Value is the first card of the highest group and width is the cards per rank; three pairs of
  // ranks 4 to 6 give C(2, 6) and width 2.
  value = p[1];
  width = static_cast<uint8_t>(g[0].second);
  return PaiTypeRun;
}

}  // namespace

// The listed cases pin the joker and odd-code rules, then the double loop compares all 65,536
// ordered byte pairs against the reference.
TEST(CardOrder, ComparesByRankThenJokers) {
  struct Case { uint8_t a, b; bool lower, same; };
  const Case cases[] = {
      {kSmall, kBig, true, false},  {kBig, kSmall, false, false},
      {C(3, 12), kSmall, true, false}, {kSmall, C(0, 12), false, false},
      {C(0, 5), C(3, 5), false, true}, {C(3, 5), C(0, 5), false, true},
      {C(2, 4), C(0, 5), true, false}, {C(0, 12), C(1, 0), false, false},
      {kBig, kBig, false, true},
      // Codes above 53 count as jokers of rank index code mod 13.
      {65, kSmall, false, true},       {C(3, 12), 254, true, false},
      {254, kBig, false, false},       {255, 254, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsPaiLower(c.a, c.b), c.lower) << int(c.a) << " " << int(c.b);
    EXPECT_EQ(IsSamePai(c.a, c.b), c.same) << int(c.a) << " " << int(c.b);
  }
  for (int a = 0; a < 256; ++a)
    for (int b = 0; b < 256; ++b) {
      ASSERT_EQ(IsPaiLower(a, b), RefLower(a, b)) << a << " " << b;
      ASSERT_EQ(IsSamePai(a, b), RefSame(a, b)) << a << " " << b;
    }
}

// The first case follows the exchange: 0, 13, 1 becomes 1, 13, 0, with the two rank-0 cards
// reversed.
TEST(CardOrder, SortKeepsTheExchangeOrderOfEqualRanks) {
  struct Case { PaiList in, out; };
  const Case cases[] = {
      // A stable sort would give 1 0 13 and 1 13 0 26 respectively.
      {{C(0, 0), C(1, 0), C(0, 1)}, {C(0, 1), C(1, 0), C(0, 0)}},
      {{C(1, 0), C(0, 0), C(2, 0), C(0, 1)}, {C(0, 1), C(0, 0), C(2, 0), C(1, 0)}},
      {{C(0, 12), kSmall, C(1, 3), kBig}, {kBig, kSmall, C(0, 12), C(1, 3)}},
      {{}, {}},
      {{7}, {7}},
  };
  for (const Case& c : cases) {
    PaiList p = c.in;
    SortPaiDesc(p);
    EXPECT_EQ(p, c.out) << Show(c.in);
  }
  // With a fixed seed, 500 random lists of up to 119 cards; odd rounds draw only codes below 54
  // and even rounds any byte.
  std::mt19937 rng(11);
  for (int t = 0; t < 500; ++t) {
    PaiList p;
    int n = static_cast<int>(rng() % 120);
    for (int i = 0; i < n; ++i) p.Push(static_cast<uint8_t>(rng() % (t % 2 ? 54 : 256)));
    PaiList ref = p;
    RefSort(ref);
    SortPaiDesc(p);
    ASSERT_EQ(p, ref);
  }
}

// Each played code removes the first card with exactly that code, and codes not found in the hand
// are skipped.
TEST(CardLists, RemovesFirstExactCopyOfEachPlayedCard) {
  struct Case { PaiList hand, played, left; };
  const Case cases[] = {
      {{C(0, 5), C(1, 5), C(0, 5), C(2, 9)}, {C(0, 5)}, {C(1, 5), C(0, 5), C(2, 9)}},
      {{C(0, 5), C(1, 5), C(0, 5)}, {C(0, 5), C(0, 5)}, {C(1, 5)}},
      // A card of the same rank in another suit is not the played card.
      {{C(0, 5), C(2, 9)}, {C(3, 5)}, {C(0, 5), C(2, 9)}},
      {{C(0, 5)}, {C(0, 5), C(0, 5)}, {}},
      {{C(0, 5)}, {}, {C(0, 5)}},
      {{}, {C(0, 5)}, {}},
  };
  for (const Case& c : cases) {
    PaiList hand = c.hand;
    RemovePaiFromShouPai(hand, c.played);
    EXPECT_EQ(hand, c.left) << Show(c.hand) << "- " << Show(c.played);
  }
  // Passing the same list as both hand and played cards must still empty it.
  PaiList self{C(0, 1), C(0, 2), C(0, 1)};
  RemovePaiFromShouPai(self, self);
  EXPECT_TRUE(self.Empty());
}

// Groups start at index 1, so six slots hold five groups; only adjacent equal ranks merge, so the
// C(0, 7) after C(1, 2) forms its own group.
TEST(CardLists, GroupsOnlyNeighbouringEqualRanks) {
  std::vector<PaiGroup> g;
  int num = 0;
  GroupPaiByRank({kBig, kBig, kSmall, C(3, 7), C(0, 7), C(1, 2), C(0, 7)}, g, num);
  ASSERT_EQ(num, 5);
  ASSERT_EQ(g.size(), 6u);
  const std::vector<PaiList> want = {{kBig, kBig}, {kSmall}, {C(3, 7), C(0, 7)}, {C(1, 2)}, {C(0, 7)}};
  for (int i = 1; i <= num; ++i) {
    EXPECT_EQ(g[i].bteCards, want[i - 1]) << i;
    EXPECT_EQ(g[i].bteCount, want[i - 1].Count()) << i;
  }
  // Five decks give twenty cards of one rank: one group holds them all.
  PaiList many;
  for (int i = 0; i < 20; ++i) many.Push(C(i % 4, 6));
  GroupPaiByRank(many, g, num);
  EXPECT_EQ(num, 1);
  EXPECT_EQ(g[1].bteCount, 20);
  // An empty list leaves the previous answer alone.
  GroupPaiByRank(PaiList{}, g, num);
  EXPECT_EQ(num, 1);
  EXPECT_EQ(g[1].bteCount, 20);
}

// A value of -1 marks a case whose value is not checked, because unknown plays set none.
TEST(PaiTypes, GradesEveryKindOfPlay) {
  struct Case { const char* name; PaiList cards; PaiType type; int value, width; };
  const Case cases[] = {
      {"single", {C(2, 4)}, PaiTypeSingle, C(2, 4), 1},
      {"pair keeps the first card", {C(0, 6), C(3, 6)}, PaiTypePair, C(0, 6), 1},
      {"pair of other ranks", {C(0, 6), C(3, 7)}, PaiTypeUnknown, -1, 1},
      {"big joker pair", {kBig, kBig}, PaiTypeBomb, 59, 1},
      {"small joker pair", {kSmall, kSmall}, PaiTypeBomb, 58, 1},
      {"small with big joker", {kSmall, kBig}, PaiTypeUnknown, -1, 1},
      {"joker with a card", {kBig, C(3, 1)}, PaiTypeUnknown, -1, 1},
      {"rank 3 trio mixed", {C(0, 3), C(1, 3), C(2, 3)}, PaiTypeBomb, 49, 1},
      {"rank 3 trio low", {C(0, 3), C(1, 3), C(0, 3)}, PaiTypeBomb, 50, 1},
      {"rank 3 trio high", {C(2, 3), C(3, 3), C(3, 3)}, PaiTypeBomb, 51, 1},
      {"rank 9 trio mixed", {C(3, 9), C(3, 9), C(0, 9)}, PaiTypeBomb, 52, 1},
      {"rank 9 trio low", {C(1, 9), C(0, 9), C(1, 9)}, PaiTypeBomb, 53, 1},
      {"rank 9 trio high", {C(2, 9), C(2, 9), C(3, 9)}, PaiTypeBomb, 54, 1},
      {"trio of another rank", {C(0, 5), C(3, 5), C(1, 5)}, PaiTypeSame, C(0, 5), 1},
      {"rank 11 and two rank 1 mixed", {C(1, 1), C(2, 11), C(0, 1)}, PaiTypeBomb, 55, 1},
      {"rank 11 and two rank 1 low", {C(0, 1), C(1, 1), C(0, 11)}, PaiTypeBomb, 56, 1},
      {"rank 11 and two rank 1 high", {C(3, 11), C(2, 1), C(3, 1)}, PaiTypeBomb, 57, 1},
      {"rank 11 and two rank 2", {C(3, 11), C(2, 2), C(3, 2)}, PaiTypeUnknown, -1, 1},
      {"two rank 11 and one rank 1", {C(3, 11), C(2, 11), C(3, 1)}, PaiTypeUnknown, -1, 1},
      {"four of a rank", {C(0, 8), C(1, 8), C(2, 8), C(3, 8)}, PaiTypeSame, C(0, 8), 1},
      {"six mixed suits", {C(0, 4), C(1, 4), C(2, 4), C(3, 4), C(0, 4), C(1, 4)}, PaiTypeBomb, 72, 1},
      {"six of rank 0", {C(0, 0), C(1, 0), C(2, 0), C(3, 0), C(0, 0), C(1, 0)}, PaiTypeBomb, 60, 1},
      {"six of one low suit", {C(1, 12), C(1, 12), C(1, 12), C(1, 12), C(1, 12), C(1, 12)},
       PaiTypeBomb, 97, 1},
      {"six of one high suit", {C(2, 12), C(2, 12), C(2, 12), C(2, 12), C(2, 12), C(2, 12)},
       PaiTypeBomb, 98, 1},
      {"six of one half, two suits", {C(2, 5), C(3, 5), C(2, 5), C(3, 5), C(2, 5), C(3, 5)},
       PaiTypeBomb, 75, 1},
      {"seven of a rank", {C(0, 4), C(1, 4), C(2, 4), C(3, 4), C(0, 4), C(1, 4), C(2, 4)}, PaiTypeSame,
       C(0, 4), 1},
      {"four big jokers", {kBig, kBig, kBig, kBig}, PaiTypeBomb, 100, 1},
      {"four small jokers", {kSmall, kSmall, kSmall, kSmall}, PaiTypeBomb, 99, 1},
      {"two of each joker", {kBig, kSmall, kBig, kSmall}, PaiTypeUnknown, -1, 1},
      {"three big jokers", {kBig, kBig, kBig}, PaiTypeSame, kBig, 1},
      {"straight", {C(0, 9), C(3, 11), C(2, 10)}, PaiTypeRun, C(3, 11), 1},
      {"straight into rank 12", {C(0, 10), C(0, 11), C(0, 12)}, PaiTypeUnknown, -1, 1},
      {"straight with a joker", {C(0, 10), C(0, 11), kSmall}, PaiTypeUnknown, -1, 1},
      {"straight with a gap", {C(0, 4), C(0, 5), C(0, 7)}, PaiTypeUnknown, -1, 1},
      {"no wrap-around", {C(0, 11), C(0, 12), C(0, 0)}, PaiTypeUnknown, -1, 1},
      {"three pairs", {C(0, 4), C(1, 4), C(0, 5), C(1, 5), C(2, 6), C(0, 6)}, PaiTypeRun, C(2, 6), 2},
      {"two pairs", {C(0, 4), C(1, 4), C(0, 5), C(1, 5)}, PaiTypeUnknown, -1, 1},
      {"pairs and a trio", {C(0, 4), C(1, 4), C(0, 5), C(1, 5), C(0, 6), C(1, 6), C(2, 6)},
       PaiTypeUnknown, -1, 1},
      {"run of trios", {C(0, 0), C(1, 0), C(2, 0), C(0, 1), C(1, 1), C(2, 1), C(0, 2), C(1, 2), C(3, 2)},
       PaiTypeRun, C(0, 2), 3},
      {"nothing", {}, PaiTypeUnknown, -1, 1},
  };
  for (const Case& c : cases) {
    // Seeding 222 shows that width is always written, as 1 for unknown plays.
    uint8_t value = 222, width = 222;
    const PaiList before = c.cards;
    EXPECT_EQ(GetPaiType(c.cards, value, width), c.type) << c.name;
    if (c.value >= 0) {
      EXPECT_EQ(value, c.value) << c.name;
    }
    EXPECT_EQ(width, c.width) << c.name;
    // Classifying must not reorder the caller's list.
    EXPECT_EQ(c.cards, before) << c.name;
  }
  // Nine consecutive ranks of three cards each: a 27-card run.
  PaiList run;
  // Ranks 8 down to 0 in suits 0 to 2 give nine groups of three, so value C(0, 8) = 8 and width 3.
  for (int r = 8; r >= 0; --r)
    for (int s = 0; s < 3; ++s) run.Push(C(s, r));
  uint8_t value = 0, width = 0;
  EXPECT_EQ(GetPaiType(run, value, width), PaiTypeRun);
  EXPECT_EQ(value, C(0, 8));
  EXPECT_EQ(width, 3);
}

TEST(PaiTypes, MatchesTheStepByStepAnalysis) {
  // Plays drawn from a few neighbouring ranks (plus jokers and stray codes) so that trios, sixes,
  // runs and near misses all come up often.
  std::mt19937 rng(7);
  // 200,000 draws of 0 to 9 cards: about one card in 20 is a joker, one in 20 a code from 54 to
  // 255, and one in 20 a rank 1 or 11 to reach the mixed rank-11 bomb. The rest fall between low
  // and low plus span, capped at 12.
  for (int t = 0; t < 200000; ++t) {
    PaiList p;
    const int n = static_cast<int>(rng() % 10);
    const int low = static_cast<int>(rng() % 12);
    const int span = 1 + static_cast<int>(rng() % 4);
    for (int i = 0; i < n; ++i) {
      const unsigned pick = rng() % 20;
      if (pick == 0) p.Push(static_cast<uint8_t>(kSmall + rng() % 2));
      else if (pick == 1) p.Push(static_cast<uint8_t>(54 + rng() % 202));
      else if (pick == 2) p.Push(static_cast<uint8_t>(C(rng() % 4, (rng() % 2) ? 1 : 11)));
      else p.Push(C(static_cast<int>(rng() % 4), std::min(12, low + static_cast<int>(rng() % span))));
    }
    uint8_t v1 = 0, w1 = 0, v2 = 0, w2 = 0;
    const PaiType t1 = GetPaiType(p, v1, w1);
    const PaiType t2 = RefType(p, v2, w2);
    ASSERT_EQ(t1, t2) << Show(p);
    ASSERT_EQ(w1, w2) << Show(p);
    // Value is compared only for recognized types, since unknown plays leave it unset.
    if (t1 != PaiTypeUnknown) {
      ASSERT_EQ(v1, v2) << Show(p);
    }
  }
}

// The cases sit at the band edges: 49 and 57 give kind 1, 58 to 98 kind 3, and 99 and 100 kind 2.
TEST(PaiTypes, BombKindByValue) {
  struct Case { int value, kind; };
  for (const Case& c : {Case{49, 1}, Case{57, 1}, Case{58, 3}, Case{59, 3}, Case{60, 3}, Case{98, 3},
                        Case{99, 2}, Case{100, 2}}) {
    EXPECT_EQ(BombKind(c.value), c.kind) << c.value;
  }
}

// On success the message is left alone and the outputs describe the play; on failure only the
// message is set, and the outputs keep their 9s.
TEST(PlayChecks, LeadNeedsAValidType) {
  std::string msg = "untouched";
  uint8_t type = 9, value = 9, width = 9;
  EXPECT_TRUE(CheckLeadPai({C(0, 4), C(1, 4), C(0, 5), C(1, 5), C(0, 6), C(1, 6)}, msg, type, value,
                           width));
  EXPECT_EQ(msg, "untouched");
  EXPECT_EQ(type, PaiTypeRun);
  EXPECT_EQ(value, C(0, 6));
  EXPECT_EQ(width, 2);

  type = value = width = 9;
  EXPECT_FALSE(CheckLeadPai({C(0, 4), C(1, 5)}, msg, type, value, width));
  EXPECT_EQ(msg, "出牌错误：牌型不对！");
  EXPECT_EQ(type, 9);
  EXPECT_EQ(value, 9);
  EXPECT_EQ(width, 9);
}

// The messages show the order of the checks. An invalid type fails first, a bomb beats any plain
// play whatever its count, then count, then width (reported with the shape message), then value.
// An equal rank in a higher suit is not higher.
TEST(PlayChecks, FollowAgainstTheTopPlay) {
  const std::string ok, wrong = "出牌错误：牌型不对！", count = "出牌必须和上家的张数相同!",
                        shape = "出牌必须和上家的牌型相同!",
                        lower = "出牌错误：出牌必须比本轮最大出牌还要大！";
  // Every top play comes from seat 1, so the cases differ only in type, value, count and width.
  auto top = [](PaiType type, uint8_t value, uint8_t num, uint8_t width) {
    return OutPaiInfo{1, type, value, num, width};
  };
  const OutPaiInfo trio5 = top(PaiTypeSame, C(0, 5), 3, 1);
  const OutPaiInfo pair8 = top(PaiTypePair, C(2, 8), 2, 1);
  const OutPaiInfo pairs456 = top(PaiTypeRun, C(0, 6), 6, 2);
  const OutPaiInfo trio11 = top(PaiTypeBomb, 57, 3, 1);
  const OutPaiInfo six = top(PaiTypeBomb, 60, 6, 1);
  struct Case { const char* name; PaiList cards; OutPaiInfo top; std::string msg; };
  const Case cases[] = {
      {"straight over a trio", {C(0, 6), C(1, 7), C(2, 8)}, trio5, ok},
      {"higher trio", {C(0, 7), C(1, 7), C(3, 7)}, trio5, ok},
      {"equal rank is not higher", {C(3, 5), C(1, 5), C(2, 5)}, trio5, lower},
      {"lower trio", {C(0, 4), C(1, 4), C(2, 4)}, trio5, lower},
      {"trio on a pair", {C(0, 5), C(1, 5), C(2, 5)}, pair8, count},
      {"invalid type first", {C(0, 5), C(1, 9)}, pair8, wrong},
      {"six singles on three pairs", {C(0, 3), C(0, 4), C(0, 5), C(0, 6), C(0, 7), C(0, 8)}, pairs456,
       shape},
      // Count and width both differ: the count is checked first.
      {"three singles on three pairs", {C(0, 7), C(1, 8), C(2, 9)}, pairs456, count},
      {"higher three pairs", {C(0, 5), C(1, 5), C(0, 6), C(1, 6), C(2, 7), C(0, 7)}, pairs456, ok},
      {"bomb on any plain play", {C(0, 3), C(1, 3), C(2, 3)}, pairs456, ok},
      {"bomb on a single", {kBig, kBig}, top(PaiTypeSingle, kBig, 1, 1), ok},
      {"six beats rank 11 trio", {C(0, 0), C(1, 0), C(2, 0), C(3, 0), C(0, 0), C(1, 0)}, trio11, ok},
      {"equal bomb does not beat", {C(3, 11), C(2, 1), C(3, 1)}, trio11, lower},
      {"lower bomb", {C(2, 9), C(2, 9), C(3, 9)}, trio11, lower},
      {"plain play on a bomb", {C(0, 12)}, trio11, lower},
      {"plain six cards on a six bomb", {C(0, 3), C(0, 4), C(0, 5), C(0, 6), C(0, 7), C(0, 8)}, six,
       lower},
      {"four big jokers on a six", {kBig, kBig, kBig, kBig}, six, ok},
  };
  for (const Case& c : cases) {
    std::string msg = "untouched";
    uint8_t type = 9, value = 9, width = 9;
    const bool legal = CheckFollowPai(c.cards, c.top, msg, type, value, width);
    // An empty expected message means the play must be legal, and then the outputs must match
    // GetPaiType's answer.
    EXPECT_EQ(legal, c.msg.empty()) << c.name;
    if (legal) {
      uint8_t v = 0, w = 0;
      EXPECT_EQ(msg, "untouched") << c.name;
      EXPECT_EQ(type, GetPaiType(c.cards, v, w)) << c.name;
      EXPECT_EQ(value, v) << c.name;
      EXPECT_EQ(width, w) << c.name;
    } else {
      EXPECT_EQ(msg, c.msg) << c.name;
      EXPECT_EQ(type, 9) << c.name;
      EXPECT_EQ(value, 9) << c.name;
      EXPECT_EQ(width, 9) << c.name;
    }
  }
}

// The first list, ranks 2, 7, 10 and 12, scores 25 in all; codes 54, 59 and 62 have the same
// indices 2, 7 and 10 mod 13 yet score 0.
TEST(Points, CountsFivesTensAndKings) {
  struct Case { PaiList cards; int score; };
  const Case cases[] = {
      {{C(0, 2), C(1, 7), C(2, 10), C(3, 12)}, 25},
      {{kSmall, kBig}, 0},
      // Codes above 53 with the point ranks are no normal cards.
      {{54, 59, 62}, 0},
      {{}, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(GetPaiScore(c.cards), c.score) << Show(c.cards);
}
