#include "rules/ArrangeByBomb.h"

#include <vector>

#include "rules/GameRules.h"

// Taken cards are flagged beside the lists rather than overwritten with a marker code, so a hand that
// holds that code (or codes that look alike to the rank tests) never loses or repeats a card.

namespace {

inline bool IsHigh(uint8_t c) { return c < 52 && c / 13 >= 2; }
inline bool IsLow(uint8_t c) { return c < 52 && c / 13 <= 1; }
inline bool IsNormalOfRank(uint8_t c, int r) { return c < 52 && c % 13 == r; }

struct Arranger {
  PaiList sorted;
  std::vector<uint8_t> used;    // per sorted position: given to the output by a bomb step
  std::vector<uint8_t> rest;    // rest list, from index 1
  std::vector<uint8_t> taken;   // per rest position
  std::vector<uint8_t> out;
  std::vector<int> listA, listB;

  // Rest positions, in rest order, of untaken cards that pass the test.
  template <class Pred>
  void List(std::vector<int>& l, Pred pred) {
    l.clear();
    for (int i = 1; i < static_cast<int>(rest.size()); ++i)
      if (!taken[i] && pred(rest[i])) l.push_back(i);
  }

  void Take(int restPos) {
    out.push_back(rest[restPos]);
    taken[restPos] = 1;
  }

  // Trios of one card from listA with the next two from listB.
  void TakeSplitTrios(int maxTrios) {
    size_t a = 0, b = 0;
    for (int t = 0; t < maxTrios && a + 1 <= listA.size() && b + 2 <= listB.size(); ++t) {
      Take(listA[a++]);
      Take(listB[b++]);
      Take(listB[b++]);
    }
  }

  // Trios of three consecutive entries of listA.
  void TakeTrios(int maxTrios) {
    size_t a = 0;
    for (int t = 0; t < maxTrios && a + 3 <= listA.size(); ++t) {
      Take(listA[a++]);
      Take(listA[a++]);
      Take(listA[a++]);
    }
  }

  void RankTrios(int r) {
    List(listA, [r](uint8_t c) { return IsNormalOfRank(c, r) && IsHigh(c); });
    TakeTrios(3);
    List(listA, [r](uint8_t c) { return IsNormalOfRank(c, r) && IsLow(c); });
    TakeTrios(3);
    List(listA, [r](uint8_t c) { return IsNormalOfRank(c, r); });
    TakeTrios(3);
  }

  void Run(PaiList& hand) {
    const int n = hand.Count();
    sorted = hand;
    SortPaiDesc(sorted);
    used.assign(n + 1, 0);
    out.clear();
    out.reserve(n);

    // Rank groups of the sorted hand as [start, end) ranges of positions.
    std::vector<int> starts;
    for (int i = 1; i <= n; ++i)
      if (i == 1 || !IsSamePai(sorted[i], sorted[starts.back()])) starts.push_back(i);
    const int groups = static_cast<int>(starts.size());
    starts.push_back(n + 1);

    // A card given out by a bomb step takes the first untaken copy of its code out of the hand
    // (which copy goes decides the order of the rest); that copy lies in the card's own group.
    auto give = [&](int groupStart, uint8_t code) {
      out.push_back(code);
      for (int j = groupStart; j <= n; ++j)
        if (!used[j] && sorted[j] == code) {
          used[j] = 1;
          break;
        }
    };
    auto giveGroup = [&](int g) {
      for (int j = starts[g]; j < starts[g + 1]; ++j) give(starts[g], sorted[j]);
    };

    // Four big jokers, then four small jokers.
    if (groups >= 1 && sorted[1] == 53 && starts[1] - starts[0] == 4) giveGroup(0);
    for (int g = 0; g < groups && sorted[starts[g]] >= 52; ++g) {
      if (sorted[starts[g]] == 52 && starts[g + 1] - starts[g] == 4) {
        giveGroup(g);
        break;
      }
    }

    // Sixes: one all-high, one all-low and one of any suits per rank at most.
    std::vector<uint8_t> inSix(n + 1, 0);
    for (int g = 0; g < groups; ++g) {
      const int b = starts[g], e = starts[g + 1];
      if (e - b < 6) continue;
      int high = 0, low = 0;
      for (int j = b; j < e; ++j) {
        high += IsHigh(sorted[j]);
        low += IsLow(sorted[j]);
      }
      auto takeSix = [&](auto pred) {
        int got = 0;
        for (int j = b; j < e && got < 6; ++j)
          if (!inSix[j] && pred(sorted[j])) {
            inSix[j] = 1;
            ++got;
            give(b, sorted[j]);
          }
      };
      if (high >= 6) takeSix(IsHigh);
      if (low >= 6) takeSix(IsLow);
      int left = 0;
      for (int j = b; j < e; ++j) left += !inSix[j];
      if (left >= 6) takeSix([](uint8_t) { return true; });
    }

    rest.assign(1, 0);
    for (int j = 1; j <= n; ++j)
      if (!used[j]) rest.push_back(sorted[j]);
    const int m = static_cast<int>(rest.size()) - 1;
    taken.assign(m + 1, 0);

    // Joker pairs from the rest: big, then small.
    if (m >= 2 && rest[1] == 53 && IsSamePai(rest[2], rest[1])) {
      Take(1);
      Take(2);
    }
    for (int b = 1; b <= m && rest[b] >= 52;) {
      int e = b + 1;
      while (e <= m && IsSamePai(rest[e], rest[b])) ++e;
      if (rest[b] == 52 && e - b >= 2) {
        Take(b);
        Take(b + 1);
        break;
      }
      b = e;
    }

    // One rank-11 card with two rank-1 cards: all high, all low, then mixed.
    int c11 = 0, c1 = 0;
    for (int i = 1; i <= m; ++i) {
      if (taken[i]) continue;
      c11 += IsNormalOfRank(rest[i], 11);
      c1 += IsNormalOfRank(rest[i], 1);
    }
    if (c11 >= 1 && c1 >= 2) {
      List(listA, [](uint8_t c) { return IsNormalOfRank(c, 11) && IsHigh(c); });
      List(listB, [](uint8_t c) { return IsNormalOfRank(c, 1) && IsHigh(c); });
      TakeSplitTrios(8);
      List(listA, [](uint8_t c) { return IsNormalOfRank(c, 11) && IsLow(c); });
      List(listB, [](uint8_t c) { return IsNormalOfRank(c, 1) && IsLow(c); });
      TakeSplitTrios(8);
      List(listA, [](uint8_t c) { return IsNormalOfRank(c, 11); });
      List(listB, [](uint8_t c) { return IsNormalOfRank(c, 1); });
      TakeSplitTrios(8);
    }
    RankTrios(9);
    RankTrios(3);

    for (int i = 1; i <= m; ++i)
      if (!taken[i]) out.push_back(rest[i]);
    for (int i = 1; i <= n; ++i) hand[i] = out[static_cast<size_t>(i - 1)];
  }
};

}  // namespace

void ArrangeShouPaiByBomb(PaiList& bteCards) {
  if (bteCards.Count() <= 0) return;
  Arranger a;
  a.Run(bteCards);
}
