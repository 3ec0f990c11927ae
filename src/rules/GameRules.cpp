#include "rules/GameRules.h"

#include <array>

const char* const strPaiTypeWrong = "出牌错误：牌型不对！";
const char* const strPaiNumDiffer = "出牌必须和上家的张数相同!";
const char* const strPaiWidthDiffer = "出牌必须和上家的牌型相同!";
const char* const strPaiNotBigger = "出牌错误：出牌必须比本轮最大出牌还要大！";

namespace {

// Order key of every byte: normal cards 0..12 by rank, jokers 13..25 above them. Equal keys are
// exactly the cards of one rank, so one table answers both comparisons for any code.
constexpr std::array<uint8_t, 256> MakeKeys() {
  std::array<uint8_t, 256> k{};
  for (int c = 0; c < 256; ++c) k[c] = static_cast<uint8_t>((c >= 52 ? 13 : 0) + c % 13);
  return k;
}
constexpr std::array<uint8_t, 256> kKey = MakeKeys();
constexpr int kKeyCount = 26;

inline int Suit(uint8_t c) { return c / 13; }
inline int Rank(uint8_t c) { return c % 13; }

// Grade of a trio by suit halves: all high, all low, or mixed (jokers belong to neither half).
uint8_t TrioValue(const uint8_t* c, int n, uint8_t mixed) {
  bool allHigh = true, allLow = true;
  for (int i = 0; i < n; ++i) {
    int s = Suit(c[i]);
    if (s != 2 && s != 3) allHigh = false;
    if (s != 0 && s != 1) allLow = false;
  }
  if (allHigh) return static_cast<uint8_t>(mixed + 2);
  if (allLow) return static_cast<uint8_t>(mixed + 1);
  return mixed;
}

}  // namespace

bool IsPaiLower(uint8_t a, uint8_t b) { return kKey[a] < kKey[b]; }

bool IsSamePai(uint8_t a, uint8_t b) { return kKey[a] == kKey[b]; }

void SortPaiDesc(PaiList& bteCards) {
  const int n = bteCards.Count();
  if (n < 2) return;
  uint8_t* c = bteCards.v.data();
  // Each pass carries the running highest card along and leaves the card it displaces behind. The
  // exchanges are data-dependent and unpredictable, so they are done with a mask, not a branch.
  for (int i = 1; i < n; ++i) {
    uint32_t ci = c[i];
    uint32_t ki = kKey[ci];
    for (int j = i + 1; j <= n; ++j) {
      const uint32_t cj = c[j];
      const uint32_t kj = kKey[cj];
      const uint32_t mask = 0u - static_cast<uint32_t>(ki < kj);
      const uint32_t dc = (ci ^ cj) & mask;
      c[j] = static_cast<uint8_t>(cj ^ dc);
      ci ^= dc;
      ki ^= (ki ^ kj) & mask;
    }
    c[i] = static_cast<uint8_t>(ci);
  }
}

void RemovePaiFromShouPai(PaiList& bteShouPai, const PaiList& bteOutPai) {
  if (bteShouPai.Count() < 1 || bteOutPai.Count() < 1) return;
  // A hand removed from itself must not read the list it is shrinking.
  const PaiList played = &bteShouPai == &bteOutPai ? bteOutPai : PaiList{};
  const PaiList& out = &bteShouPai == &bteOutPai ? played : bteOutPai;
  for (int k = 1; k <= out.Count(); ++k) {
    const int h = bteShouPai.Count();
    for (int j = 1; j <= h; ++j) {
      if (bteShouPai[j] == out[k]) {
        bteShouPai.v.erase(bteShouPai.v.begin() + j);
        break;
      }
    }
  }
}

void GroupPaiByRank(const PaiList& bteCards, std::vector<PaiGroup>& udtGroups, int& lngGroupNum) {
  const int n = bteCards.Count();
  if (n <= 0) return;
  udtGroups.clear();
  udtGroups.emplace_back();  // index 0 unused
  for (int i = 1; i <= n; ++i) {
    if (i == 1 || !IsSamePai(bteCards[i], udtGroups.back().bteCards[1])) udtGroups.emplace_back();
    PaiGroup& g = udtGroups.back();
    g.bteCards.Push(bteCards[i]);
    ++g.bteCount;
  }
  lngGroupNum = static_cast<int>(udtGroups.size()) - 1;
}

// Sorting and grouping only arrange equal keys side by side, so the type follows from how many cards
// each key has; the value card is the one the exchange sort brings to the front, which is the first
// card (in the given order) of the highest key.
PaiType GetPaiType(const PaiList& bteCards, uint8_t& bteValue, uint8_t& bteWidth) {
  bteWidth = 1;
  const int n = bteCards.Count();
  const uint8_t* c = bteCards.v.data() + 1;
  if (n == 1) {
    bteValue = c[0];
    return PaiTypeSingle;
  }
  if (n == 2) {
    if (!IsSamePai(c[0], c[1])) return PaiTypeUnknown;
    if (c[0] == 53) {
      bteValue = 59;
      return PaiTypeBomb;
    }
    if (c[0] == 52) {
      bteValue = 58;
      return PaiTypeBomb;
    }
    bteValue = c[0];
    return PaiTypePair;
  }
  if (n <= 0) return PaiTypeUnknown;

  std::array<int, kKeyCount> count{};
  int top = 0;  // index of the value card
  for (int i = 0; i < n; ++i) {
    const uint8_t k = kKey[c[i]];
    ++count[k];
    if (k > kKey[c[top]]) top = i;
  }
  const uint8_t first = c[top];
  const int topKey = kKey[first];
  int groups = 0;
  for (int k = 0; k < kKeyCount; ++k) groups += count[k] != 0;

  if (groups == 1) {
    if (first < 52) {
      const int r = Rank(first);
      if (n == 3 && (r == 9 || r == 3)) {
        bteValue = TrioValue(c, n, r == 9 ? 52 : 49);
        return PaiTypeBomb;
      }
      if (n == 6) {
        bool oneSuit = true;
        for (int i = 0; i < n; ++i) oneSuit = oneSuit && Suit(c[i]) == Suit(first);
        bteValue = static_cast<uint8_t>(60 + 3 * r + (oneSuit ? (Suit(first) <= 1 ? 1 : 2) : 0));
        return PaiTypeBomb;
      }
    } else if (n == 4 && (first == 53 || first == 52)) {
      bteValue = first == 53 ? 100 : 99;
      return PaiTypeBomb;
    }
    bteValue = first;
    return PaiTypeSame;
  }

  if (groups == 2) {
    if (n == 3 && Rank(first) == 11 && count[topKey] == 1) {
      int second = 0;
      for (int k = topKey - 1; k >= 0; --k)
        if (count[k] != 0) {
          second = k;
          break;
        }
      if (second % 13 == 1) {
        bteValue = TrioValue(c, n, 55);
        return PaiTypeBomb;
      }
    }
    return PaiTypeUnknown;
  }

  // Runs: consecutive normal ranks below 12, every rank with the same count.
  if (topKey >= 12) return PaiTypeUnknown;
  const int width = count[topKey];
  for (int k = topKey; k > topKey - groups; --k) {
    if (k < 0 || count[k] != width) return PaiTypeUnknown;
  }
  bteValue = first;
  bteWidth = static_cast<uint8_t>(width);
  return PaiTypeRun;
}

int BombKind(uint8_t bteBombValue) {
  if (bteBombValue < 58) return 1;
  if (bteBombValue > 98) return 2;
  return 3;
}

bool CheckLeadPai(const PaiList& bteCards, std::string& strMsg, uint8_t& bteType, uint8_t& bteValue,
                  uint8_t& bteWidth) {
  uint8_t v = 0, w = 1;
  const PaiType t = GetPaiType(bteCards, v, w);
  if (t > PaiTypeBomb) {
    strMsg = strPaiTypeWrong;
    return false;
  }
  bteType = t;
  bteValue = v;
  bteWidth = w;
  return true;
}

bool CheckFollowPai(const PaiList& bteCards, const OutPaiInfo& udtMaxOutPai, std::string& strMsg,
                    uint8_t& bteType, uint8_t& bteValue, uint8_t& bteWidth) {
  uint8_t v = 0, w = 1;
  const PaiType t = GetPaiType(bteCards, v, w);
  const bool topIsBomb = udtMaxOutPai.bteType == PaiTypeBomb;
  const char* refusal = nullptr;
  if (t > PaiTypeBomb) {
    refusal = strPaiTypeWrong;
  } else if (t == PaiTypeBomb) {
    if (topIsBomb && v <= udtMaxOutPai.bteValue) refusal = strPaiNotBigger;
  } else if (topIsBomb) {
    refusal = strPaiNotBigger;
  } else if (bteCards.Count() != udtMaxOutPai.bteNum) {
    refusal = strPaiNumDiffer;
  } else if (w != udtMaxOutPai.bteWidth) {
    refusal = strPaiWidthDiffer;
  } else if (!IsPaiLower(udtMaxOutPai.bteValue, v)) {
    refusal = strPaiNotBigger;
  }
  if (refusal) {
    strMsg = refusal;
    return false;
  }
  bteType = t;
  bteValue = v;
  bteWidth = w;
  return true;
}

int32_t GetPaiScore(const PaiList& bteCards) {
  int32_t score = 0;
  for (uint8_t c : bteCards) {
    if (c >= 52) continue;
    const int r = Rank(c);
    if (r == 2) score += 5;
    else if (r == 7 || r == 10) score += 10;
  }
  return score;
}
