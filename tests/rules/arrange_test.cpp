/*
 * Checks ArrangeShouPaiByBomb, which reorders a hand in place so that bomb groups come first and
 * the other cards follow in descending order. Fixed cases pin exact outputs. Random deals from
 * four and eight decks are compared both with RefArrange, a step-by-step rewrite of the
 * arrangement, and with the input as a multiset. Hands with codes above 53 or the code 255, which
 * RefArrange cannot handle, are only checked for keeping every card exactly once. Show and
 * SameCards format and compare hands for the failure messages.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "rules/ArrangeByBomb.h"
#include "rules/GameRules.h"

namespace {

std::string Show(const PaiList& p) {
  std::string s;
  for (uint8_t c : p) s += std::to_string(c) + " ";
  return s;
}

// The arrangement written out as the game first did it, with 255 written over every taken card.
// It is only right for hands without code 255, and it is what the library must reproduce there.
PaiList RefArrange(const PaiList& in) {
  const uint8_t kTaken = 255;
  const int n = in.Count();
  // An empty hand comes back unchanged.
  if (n <= 0) return in;
  PaiList hand = in;
  SortPaiDesc(hand);
  std::vector<PaiGroup> g;
  int gn = 0;
  // The groups are 1-based and in sorted order, so g[1] is the big-joker group when the hand holds
  // any.
  GroupPaiByRank(hand, g, gn);
  PaiList out;
  // Codes below 52 are split by c / 13 into a high class (2 and 3) and a low class (0 and 1);
  // jokers belong to neither.
  auto high = [](uint8_t c) { return c / 13 == 2 || c / 13 == 3; };
  auto low = [](uint8_t c) { return c / 13 == 0 || c / 13 == 1; };

  // Only exactly four big jokers, not more, lead the hand.
  if (g[1].bteCards[1] == 53 && g[1].bteCount == 4)
    for (int i = 0; i < 4; ++i) out.Push(53);
  // Only the joker groups at the front are scanned, looking for exactly four small jokers.
  for (int i = 1; i <= gn && g[i].bteCards[1] >= 52; ++i)
    if (g[i].bteCards[1] == 52 && g[i].bteCount == 4) {
      for (int k = 0; k < 4; ++k) out.Push(52);
      break;
    }
  for (int i = 1; i <= gn; ++i) {
    PaiGroup& grp = g[i];
    // Groups of six or more yield sixes: six high cards if six are high, then six low, then six of
    // whatever is left. hi and lo are counted before any card is taken. For example, three 33s and
    // three 46s of rank 7 make one high six.
    if (grp.bteCount < 6) continue;
    int hi = 0, lo = 0;
    for (int k = 1; k <= grp.bteCount; ++k) {
      hi += high(grp.bteCards[k]);
      lo += low(grp.bteCards[k]);
    }
    auto six = [&](auto pred) {
      int got = 0;
      for (int k = 1; k <= grp.bteCount && got < 6; ++k)
        if (grp.bteCards[k] != kTaken && pred(grp.bteCards[k])) {
          out.Push(grp.bteCards[k]);
          grp.bteCards[k] = kTaken;
          ++got;
        }
    };
    if (hi >= 6) six(high);
    if (lo >= 6) six(low);
    int left = 0;
    for (int k = 1; k <= grp.bteCount; ++k) left += grp.bteCards[k] != kTaken;
    if (left >= 6) six([](uint8_t) { return true; });
  }

  // Each pushed card strikes one matching copy from the sorted hand, so duplicate codes are
  // removed once per push.
  for (int k = 1; k <= out.Count(); ++k)
    for (int j = 1; j <= n; ++j)
      if (hand[j] == out[k]) {
        hand[j] = kTaken;
        break;
      }
  // The leftovers keep their descending order and are regrouped for the pair and trio passes.
  PaiList rest;
  for (int j = 1; j <= n; ++j)
    if (hand[j] != kTaken) rest.Push(hand[j]);
  const int m = rest.Count();
  std::vector<PaiGroup> rg;
  int rgn = 0;
  GroupPaiByRank(rest, rg, rgn);

  // Because the leftovers are sorted, two big jokers must sit at rest[1] and rest[2].
  if (rgn >= 1 && rg[1].bteCards[1] == 53 && rg[1].bteCount >= 2) {
    out.Push(53);
    out.Push(53);
    rest[1] = rest[2] = kTaken;
  }
  // For a small-joker pair, the first two 52s found in the leading joker run are struck.
  for (int i = 1; i <= rgn && rg[i].bteCards[1] >= 52; ++i)
    if (rg[i].bteCards[1] == 52 && rg[i].bteCount >= 2) {
      out.Push(52);
      out.Push(52);
      for (int twice = 0; twice < 2; ++twice)
        for (int j = 1; j <= m && rest[j] >= 52; ++j)
          if (rest[j] == 52) {
            rest[j] = kTaken;
            break;
          }
      break;
    }

  // list returns the indices of untaken non-joker cards in rest order. A struck 255 also fails the
  // < 52 test, so taken cards drop out of every later call.
  auto list = [&](auto pred) {
    std::vector<int> l;
    for (int j = 1; j <= m; ++j)
      if (rest[j] < 52 && pred(rest[j])) l.push_back(j);
    return l;
  };
  auto take = [&](int j) {
    out.Push(rest[j]);
    rest[j] = kTaken;
  };
  auto rank = [](int r) { return [r](uint8_t c) { return c % 13 == r; }; };
  auto both = [](auto a, auto b) { return [a, b](uint8_t c) { return a(c) && b(c); }; };
  // splitTrios takes up to eight trios, each one card from a and two from b, and stops when either
  // list runs short.
  auto splitTrios = [&](std::vector<int> a, std::vector<int> b) {
    size_t x = 0, y = 0;
    for (int t = 0; t < 8 && x + 1 <= a.size() && y + 2 <= b.size(); ++t) {
      take(a[x++]);
      take(b[y++]);
      take(b[y++]);
    }
  };
  // trios takes up to three trios of three cards from a single list.
  auto trios = [&](std::vector<int> a) {
    size_t x = 0;
    for (int t = 0; t < 3 && x + 3 <= a.size(); ++t) {
      take(a[x++]);
      take(a[x++]);
      take(a[x++]);
    }
  };

  // Trios of one rank-11 card and two rank-1 cards are taken high-only first, then low-only, then
  // mixed. In the "high and low rank-11 trios" case, 37 goes with 27 and 40, 11 goes with 1 and
  // 14, and the mixed pass finds only one rank-1 card left.
  if (list(rank(11)).size() >= 1 && list(rank(1)).size() >= 2) {
    auto h11 = list(both(rank(11), high)), h1 = list(both(rank(1), high));
    auto l11 = list(both(rank(11), low)), l1 = list(both(rank(1), low));
    splitTrios(h11, h1);
    splitTrios(l11, l1);
    auto a11 = list(rank(11)), a1 = list(rank(1));
    if (a11.size() >= 1 && a1.size() >= 2) splitTrios(a11, a1);
  }
  // Ranks 9 and then 3 form plain trios, again high, then low, then mixed.
  for (int r : {9, 3}) {
    auto h = list(both(rank(r), high)), l = list(both(rank(r), low));
    trios(h);
    trios(l);
    trios(list(rank(r)));
  }
  // Whatever remains follows in descending order.
  for (int j = 1; j <= m; ++j)
    if (rest[j] != kTaken) out.Push(rest[j]);
  // result starts as a copy of in so it has n slots to overwrite with out.
  PaiList result = in;
  for (int i = 1; i <= n; ++i) result[i] = out[i];
  return result;
}

bool SameCards(PaiList a, PaiList b) {
  std::sort(a.begin(), a.end());
  std::sort(b.begin(), b.end());
  return a == b;
}

// A hand of `n` cards dealt from `decks` full decks, or only from the given codes when `only` is set.
PaiList Deal(std::mt19937& rng, int decks, int n, const std::vector<uint8_t>& only = {}) {
  // The pool holds `decks` copies of all 54 codes, or of `only`. If n is larger than the pool, the
  // whole pool is returned.
  std::vector<uint8_t> pool;
  for (int d = 0; d < decks; ++d) {
    if (only.empty())
      for (int c = 0; c < 54; ++c) pool.push_back(static_cast<uint8_t>(c));
    else
      pool.insert(pool.end(), only.begin(), only.end());
  }
  std::shuffle(pool.begin(), pool.end(), rng);
  pool.resize(std::min<size_t>(pool.size(), static_cast<size_t>(n)));
  return PaiList::FromCards(pool.data(), pool.size());
}

}  // namespace

TEST(ArrangeByBomb, PutsBombsFirstStrongestFirst) {
  struct Case { const char* name; PaiList in, out; };
  const Case cases[] = {
      {"big joker pair and a high rank-9 trio", {5, 35, 53, 25, 48, 52, 35, 53},
       {53, 53, 35, 35, 48, 52, 25, 5}},
      {"high six of rank 7 and a small joker pair", {7, 33, 46, 20, 33, 46, 33, 46, 12, 53, 52, 52},
       {33, 46, 33, 46, 33, 46, 52, 52, 53, 12, 7, 20}},
      {"high and low rank-11 trios", {11, 24, 37, 50, 1, 14, 27, 40, 27, 3, 16},
       {37, 27, 40, 11, 1, 14, 24, 50, 3, 16, 27}},
      {"nine of rank 9: a mixed six and a mixed trio", {9, 22, 35, 48, 9, 22, 35, 48, 9, 3},
       {9, 22, 35, 48, 9, 22, 35, 48, 9, 3}},
      {"four jokers of each kind", {52, 0, 53, 52, 53, 52, 53, 52, 53},
       {53, 53, 53, 53, 52, 52, 52, 52, 0}},
      {"three small jokers", {52, 4, 52, 52, 30}, {52, 52, 52, 4, 30}},
      {"no bombs", {0, 40, 13, 25, 52, 12}, {52, 25, 12, 40, 13, 0}},
      {"empty", {}, {}},
  };
  for (const Case& c : cases) {
    PaiList p = c.in;
    ArrangeShouPaiByBomb(p);
    EXPECT_EQ(p, c.out) << c.name << ": " << Show(p);
  }
  // Without bombs the arrangement is just SortPaiDesc, checked here on the same hand.
  PaiList plain{0, 40, 13, 25, 52, 12};
  SortPaiDesc(plain);
  EXPECT_EQ(plain, (PaiList{52, 25, 12, 40, 13, 0}));
}

TEST(ArrangeByBomb, EqualsTheFirstOrderAndKeepsEveryCard) {
  std::mt19937 rng(1234);
  // Bomb ranks only, so that sixes and every trio pass come up in most hands.
  const std::vector<uint8_t> bombRanks = {1, 14, 27, 40, 3, 16, 29, 42, 9, 22, 35, 48,
                                          11, 24, 37, 50, 52, 53, 7, 46};
  struct Kind { const char* name; int decks, cards; std::vector<uint8_t> only; };
  const Kind kinds[] = {
      {"four decks", 4, 54, {}},
      {"four decks, bomb ranks", 4, 54, bombRanks},
      {"eight decks, 108 cards", 8, 108, {}},
      {"eight decks, bomb ranks", 8, 108, bombRanks},
      {"short hands", 4, 9, bombRanks},
  };
  for (const Kind& k : kinds) {
    // Each of the 1500 hands per kind must keep its cards and match RefArrange exactly.
    for (int t = 0; t < 1500; ++t) {
      const PaiList in = Deal(rng, k.decks, k.cards, k.only);
      PaiList p = in;
      ArrangeShouPaiByBomb(p);
      ASSERT_TRUE(SameCards(p, in)) << k.name << ": " << Show(in);
      ASSERT_EQ(p, RefArrange(in)) << k.name << ": " << Show(in);
    }
  }
}

TEST(ArrangeByBomb, NeverLosesOrRepeatsStrayCodes) {
  // Codes above 53 look like jokers to the card order (65 ranks with the small joker, 66 with the
  // big one); 255 is the very code a taken card was once marked with.
  const PaiList fixed[] = {
      {255, 255, 5, 255},
      {53, 66, 66, 66, 1},
      {52, 65, 65, 65, 78, 52, 9},
      {53, 66, 52, 65, 52},
      {255, 255, 255, 255, 255, 255, 255, 9, 22, 35},
  };
  // Only the multiset of cards is checked here, because RefArrange marks taken cards with 255.
  for (const PaiList& in : fixed) {
    PaiList p = in;
    ArrangeShouPaiByBomb(p);
    EXPECT_TRUE(SameCards(p, in)) << Show(in) << "-> " << Show(p);
  }
  std::mt19937 rng(99);
  for (int t = 0; t < 3000; ++t) {
    PaiList in;
    const int n = static_cast<int>(rng() % 80);
    for (int i = 0; i < n; ++i)
      in.Push(static_cast<uint8_t>(rng() % 3 ? rng() % 256 : 52 + 13 * (rng() % 16) + rng() % 2));
    PaiList p = in;
    ArrangeShouPaiByBomb(p);
    ASSERT_TRUE(SameCards(p, in)) << Show(in);
  }
}
