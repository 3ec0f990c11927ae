// The table in play, on the default skin at 1000 x 700: one full repaint with four hands of 54 (bottom
// and partner face up, the sides as backs), a play at every seat (one a pass), three badges, both
// button groups and the clock, beside a plain fill and a memcpy of the same surface; and the strip
// repaint of raising and of lowering a middle card among raised neighbours in a 54-card hand.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench_support.h"
#include "buildconfig.h"
#include "platform/EventLoop.h"
#include "render/GameBack.h"
#include "render/OutPai.h"
#include "render/PaiPaint.h"
#include "render/SelectPai.h"
#include "render/TableButtons.h"
#include "render/TableLayout.h"
#include "rules/GameData.h"
#include "shared/modPublicDefine.h"
#include "shell/frmGameMain.h"

namespace {

PaiList Cards(int n, int first) {
  PaiList l;
  for (int i = 0; i < n; ++i) l.Push(static_cast<uint8_t>((first + i) % 54));
  return l;
}

frmGameMain& GameTable() {
  bench::UseStagedSkin();
  InitGameData();
  frmGameMain& f = GameMain();
  f.picGameBack.Canvas().Resize(1000, 700);
  f.picCurUserShouPaiBk.Canvas().Resize(1000, 700);
  const char* names[] = {"东风", "南风玩家", "West", "北方的牌手"};
  for (int c = 0; c < 4; ++c) {
    udtSeat[c].strUserName = names[c];
    udtSeat[c].lngIconNo = 1000 + c;
    udtSeat[c].bteShouPaiNum = 54;
  }
  strViewUserName = strMyUserName = names[0];
  InitViewChair();
  blnGameDataReset = false;
  bteDeckNum = 4;
  bteShowPaiFace = 1;
  bteShowPaiBack = 1;
  bteSeeDuiJiaPai = 1;
  SetGameBackLayoutFor(1000, 700, 1280);
  bteCurUserShouPai = Cards(54, 0);
  bteCurUserSelectPai.ReDim(54);
  for (int k : {3, 4, 20, 26, 28, 40}) bteCurUserSelectPai[k] = 1;
  bteDuiJiaShouPai = Cards(54, 10);
  udtSeat[0].bteOutPai = Cards(5, 3);
  udtSeat[1].bteOutPai = PaiList{254};
  udtSeat[2].bteOutPai = Cards(2, 30);
  udtSeat[3].bteOutPai = Cards(8, 40);
  udtSeat[1].bteMingCi = 1;
  udtSeat[2].bteMingCi = 2;
  udtSeat[3].bteMingCi = 3;
  bteGameStatus = GameStatus::Follow;
  bteOptButState = {ButState::Normal, ButState::Hover};
  bteOutButState = {ButState::Hover, ButState::Normal};
  f.YuClock.Tag = "1";
  lngClockTick = 5;
  return f;
}

// A plain copy of the table's pixels, the yardstick of the full repaint.
double MemcpyOfTheTableSeconds(const platform::Surface& t) {
  const size_t bytes = static_cast<size_t>(t.Width()) * t.Height() * 4;
  std::vector<char> from(bytes, 1), to(bytes, 2);
  std::vector<double> runs;
  for (int i = 0; i < 31; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::ClobberMemory();
    runs.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  }
  std::nth_element(runs.begin(), runs.begin() + 15, runs.end());
  return runs[15];
}

// Each repaint in a pass of its own, as a paint event: every picture's file is checked again.
void BM_GameTableRepaint(benchmark::State& state) {
  frmGameMain& f = GameTable();
  const double copyBefore = MemcpyOfTheTableSeconds(f.picGameBack.Canvas());
  double spent = 0;
  for (auto _ : state) {
    state.PauseTiming();
    platform::ProcessPendingEvents();
    state.ResumeTiming();
    const auto t0 = std::chrono::steady_clock::now();
    f.picGameBack_Paint();
    benchmark::DoNotOptimize(f.picGameBack.Canvas().Point(500, 600));
    spent += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  // The repaint as a multiple of a memcpy of the table, measured just before and after it.
  const double copy = (copyBefore + MemcpyOfTheTableSeconds(f.picGameBack.Canvas())) / 2;
  state.counters["memcpy_us"] = 1e6 * copy;
  state.counters["x_memcpy"] = spent / static_cast<double>(state.iterations()) / copy;
  ReleaseGameMain();
}
BENCHMARK(BM_GameTableRepaint)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_PlainFillOfTheTable(benchmark::State& state) {
  frmGameMain& f = GameTable();
  platform::Surface& t = f.picGameBack.Canvas();
  bool odd = false;
  for (auto _ : state) {
    // Another colour each time: a clear in the colour it already has writes nothing.
    odd = !odd;
    t.Clear(odd ? lngGameBackColor : platform::RGB(1, 2, 3));
    benchmark::DoNotOptimize(t.Point(500, 600));
  }
  ReleaseGameMain();
}
BENCHMARK(BM_PlainFillOfTheTable)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Card 27 of 54 with cards 26 and 28 raised.
void ToggleMiddleCard(benchmark::State& state, bool raise) {
  frmGameMain& f = GameTable();
  PaintCurUserShouPai();
  for (auto _ : state) {
    state.PauseTiming();
    bteCurUserSelectPai[27] = raise ? 0 : 1;
    PaintCurUserSelectPai(27);
    platform::ProcessPendingEvents();  // each step a mouse press of its own
    state.ResumeTiming();
    bteCurUserSelectPai[27] = raise ? 1 : 0;
    PaintCurUserSelectPai(27);
    benchmark::DoNotOptimize(f.picGameBack.Canvas().Point(500, 600));
  }
  ReleaseGameMain();
}
void BM_RaiseMiddleCard(benchmark::State& state) { ToggleMiddleCard(state, true); }
void BM_LowerMiddleCard(benchmark::State& state) { ToggleMiddleCard(state, false); }
BENCHMARK(BM_RaiseMiddleCard)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_LowerMiddleCard)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// One card face from its file while the file is unchanged, and one card drawn with its mask.
void BM_CardPictureLoad(benchmark::State& state) {
  GameTable();
  const std::string face = PaiFaceFile(strPaiPath, 17);
  for (auto _ : state) benchmark::DoNotOptimize(platform::Picture::Load(face).Width());
  ReleaseGameMain();
}
BENCHMARK(BM_CardPictureLoad)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_CardDrawWithMask(benchmark::State& state) {
  frmGameMain& f = GameTable();
  const platform::Picture face = platform::Picture::Load(PaiFaceFile(strPaiPath, 17));
  const platform::Picture mask = platform::Picture::Load(strPaiPath + "KtMask.bmp");
  platform::Surface& t = f.picGameBack.Canvas();
  for (auto _ : state) {
    t.PaintPicture(mask, 300, 300, 62, 90, 0, 0, 62, 90, platform::SrcAnd);
    t.PaintPicture(face, 300, 300, 62, 90, 0, 0, 62, 90, platform::SrcPaint);
    benchmark::DoNotOptimize(t.Point(330, 330));
  }
  ReleaseGameMain();
}
BENCHMARK(BM_CardDrawWithMask)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
