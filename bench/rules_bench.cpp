/*
 * Times the rule functions on fixed inputs. GetPaiType classifies plays of 1, 3, 6 and 27 cards.
 * CheckFollowPai checks a six-card play against a given top play. ArrangeShouPaiByBomb sorts
 * random 54-card hands drawn from four decks.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

#include "rules/ArrangeByBomb.h"
#include "rules/GameRules.h"

namespace {

// A card is suit times 13 plus rank, for example C(3, 9) = 48.
constexpr uint8_t C(int suit, int rank) { return static_cast<uint8_t>(suit * 13 + rank); }

PaiList Play(int cards) {
  switch (cards) {
    case 1: return {C(2, 7)};
    case 3: return {C(1, 9), C(3, 9), C(0, 9)};                               // rank-9 trio bomb
    case 6: return {C(0, 4), C(1, 4), C(0, 5), C(1, 5), C(2, 6), C(0, 6)};  // three pairs
    // Any other argument, here 27, gives ranks 0 to 8 in suits 0 to 2.
    default: {
      PaiList run;  // nine ranks of three
      for (int r = 0; r < 9; ++r)
        for (int s = 0; s < 3; ++s) run.Push(C(s, r));
      return run;
    }
  }
}

void BM_GetPaiType(benchmark::State& state) {
  const PaiList p = Play(static_cast<int>(state.range(0)));
  uint8_t value = 0, width = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(GetPaiType(p, value, width));
    benchmark::DoNotOptimize(value);
    benchmark::DoNotOptimize(width);
  }
}
BENCHMARK(BM_GetPaiType)->Arg(1)->Arg(3)->Arg(6)->Arg(27);

void BM_CheckFollowPai(benchmark::State& state) {
  const PaiList p{C(0, 5), C(1, 5), C(0, 6), C(1, 6), C(2, 7), C(0, 7)};
  const OutPaiInfo top{1, PaiTypeRun, C(0, 6), 6, 2};
  std::string msg;
  uint8_t type = 0, value = 0, width = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(CheckFollowPai(p, top, msg, type, value, width));
    benchmark::DoNotOptimize(value);
  }
}
BENCHMARK(BM_CheckFollowPai);

// Random 54-card hands from four decks; the copy back into the working hand is part of each call.
void BM_ArrangeShouPaiByBomb(benchmark::State& state) {
  // A fixed seed makes every run arrange the same 256 hands.
  std::mt19937 rng(5);
  std::vector<uint8_t> pool;
  for (int d = 0; d < 4; ++d)
    for (int c = 0; c < 54; ++c) pool.push_back(static_cast<uint8_t>(c));
  std::vector<PaiList> hands;
  for (int i = 0; i < 256; ++i) {
    std::shuffle(pool.begin(), pool.end(), rng);
    hands.push_back(PaiList::FromCards(pool.data(), 54));
  }
  PaiList work;
  size_t i = 0;
  for (auto _ : state) {
    // Masking with 255 cycles through the 256 hands. The copy gives each call an unarranged hand,
    // since the call changes the hand it is given.
    work = hands[i++ & 255];
    ArrangeShouPaiByBomb(work);
    benchmark::DoNotOptimize(work.v.data());
  }
}
BENCHMARK(BM_ArrangeShouPaiByBomb);

}  // namespace

BENCHMARK_MAIN();
