// The main window's frame: processor time of an idle shown window (the 100 ms poll running), one step
// of the vertical splitter's drag band, and one resize step (pane layout, frame and table repaint) at
// 1280 x 768, on the default skin.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <string>

#include "bench_support.h"
#include "buildconfig.h"
#include "platform/EventLoop.h"
#include "platform/Screen.h"
#include "rules/GameData.h"
#include "shared/modPublicDefine.h"
#include "shell/frmGameMain.h"

namespace {

double CpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + ts.tv_nsec / 1e9;
}

frmGameMain& OpenTable(int sw, int sh) {
  bench::UseStagedSkin();
  strGameCaption = "升级";
  platform::Screen::OverrideSize(sw, sh);
  InitGameData();
  const char* names[] = {"东风", "南风玩家", "West", "北方的牌手"};
  for (int c = 0; c < 4; ++c) {
    udtSeat[c].strUserName = names[c];
    udtSeat[c].lngIconNo = 1000 + c;
  }
  strViewUserName = names[0];
  strMyUserName = names[0];
  InitViewChair();
  frmGameMain& f = GameMain();
  f.SetQuitOnUnload(false);
  f.MoveOuter(0, 0, sw, sh - 32);
  f.Show();
  platform::ProcessPendingEvents();
  return f;
}

void Close() {
  ReleaseGameMain();
  platform::ProcessPendingEvents();
  platform::Screen::OverrideSize(0, 0);
  strViewUserName.clear();
}

void BM_IdleWindowCpuShare(benchmark::State& state) {
  OpenTable(1024, 768);
  for (auto _ : state) {
    const double cpu0 = CpuSeconds();
    const auto t0 = std::chrono::steady_clock::now();
    platform::RunEventsFor(10000);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.SetIterationTime(wall);
    state.counters["cpu_percent"] = 100.0 * (CpuSeconds() - cpu0) / wall;
  }
  Close();
}
BENCHMARK(BM_IdleWindowCpuShare)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1);

// One pointer move of a drag: the old band erased, the new one drawn, and the window shown again.
void BM_SplitterBandStep(benchmark::State& state) {
  frmGameMain& f = OpenTable(1280, 768);
  f.picSplitter_MouseDown(1, 0, 6, 100);
  int dx = 0;
  for (auto _ : state) {
    dx = dx == -40 ? 0 : dx - 1;
    f.picSplitter_MouseMove(1, 0, 6 + dx, 100);
    platform::ProcessPendingEvents();
  }
  f.picSplitter_MouseUp(1, 0, 6, 100);
  Close();
}
BENCHMARK(BM_SplitterBandStep)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// One size change of the window by a few pixels: the pane layout, the frame repaint and the table's
// layout and full repaint.
void BM_ResizeStep(benchmark::State& state) {
  frmGameMain& f = OpenTable(1280, 768);
  bool small = false;
  for (auto _ : state) {
    small = !small;
    f.MoveOuter(0, 0, small ? 1272 : 1280, small ? 730 : 736);
    platform::ProcessPendingEvents();
  }
  Close();
}
BENCHMARK(BM_ResizeStep)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
