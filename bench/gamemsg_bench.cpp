// One relayed play through the in-game handler with all its repaints, on the default skin and a
// 1000 x 700 table (no pause: a following play): three cards by a side seat at four decks with backs,
// a pass, and the bottom player's own play from a hand of 27 and of 54 cards.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>

#include "bench_support.h"
#include "buildconfig.h"
#include "render/TableLayout.h"
#include "room/GameMsg.h"
#include "rules/ArrangeByBomb.h"
#include "rules/GameData.h"
#include "shared/GameWaits.h"
#include "shared/modPublicDefine.h"
#include "shell/frmGameMain.h"

namespace {

using Bytes = std::vector<uint8_t>;

void Table(uint8_t decks) {
  frmGameMain& f = bench::SeatedTable();
  GamePauseHook = [](int32_t) {};
  ProcGameMsg(Bytes{17, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, decks, 1, 20, 1});
  const size_t n = decks * 54 / 4;
  Bytes deal{19, 0, 0};
  for (size_t i = 0; i < n; ++i) deal.push_back(static_cast<uint8_t>(i % 54));
  ProcGameMsg(deal);
  f.picGameBack_Paint();
}

void BM_RelaySideSeatThreeCards(benchmark::State& state) {
  Table(4);
  const Bytes relay{20, 0, 2, 2, 0, 1, 3, 5, 18, 31};  // three of rank 5 by chair 1 (the right seat)
  for (auto _ : state) {
    udtSeat[1].bteShouPaiNum = 54;
    ProcGameMsg(relay);
  }
}
BENCHMARK(BM_RelaySideSeatThreeCards)->Unit(benchmark::kMicrosecond);

void BM_RelayPass(benchmark::State& state) {
  Table(4);
  const Bytes relay{20, 0, 2, 2, 0, 1, 1, 254};
  for (auto _ : state) ProcGameMsg(relay);
}
BENCHMARK(BM_RelayPass)->Unit(benchmark::kMicrosecond);

void BM_RelayBottomPlay(benchmark::State& state) {
  const uint8_t decks = static_cast<uint8_t>(state.range(0));
  Table(decks);
  const PaiList hand = bteCurUserShouPai;
  const Bytes relay{20, 0, 1, 2, 0, 0, 1, hand[hand.Count()]};
  for (auto _ : state) {
    bteCurUserShouPai = hand;
    udtSeat[0].bteShouPaiNum = static_cast<uint8_t>(hand.Count());
    ProcGameMsg(relay);
  }
  state.SetLabel(std::to_string(hand.Count()) + " cards");
}
BENCHMARK(BM_RelayBottomPlay)->Arg(2)->Arg(4)->Unit(benchmark::kMicrosecond);

}  // namespace
