// A pointer move over a 54-card bottom hand on a 1000 x 700 table, delivered to the table surface as
// a mouse event and followed by the surface's repaint: moves that stay within one same-rank run (no
// drawing) and moves that change the run (the old run put back, the new one tinted, the label moved).
// Besides the mean per move, the first move and the slowest later one of each run are reported.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>

#include "bench_support.h"
#include "buildconfig.h"
#include "platform/Screen.h"
#include "render/PaiPaint.h"
#include "render/TableLayout.h"
#include "rules/GameData.h"
#include "shared/modPublicDefine.h"
#include "shell/frmGameMain.h"

namespace {

frmGameMain& HandTable() {
  bench::UseStagedSkin();
  platform::Screen::OverrideSize(1280, 1024);
  InitGameData();
  frmGameMain& f = GameMain();
  f.MoveOuter(0, 0, 1280, 992);
  f.Show();
  QApplication::processEvents();
  f.picGameBack.Canvas().Resize(1000, 700);
  f.picCurUserShouPaiBk.Canvas().Resize(1000, 700);
  const char* names[] = {"me", "甲", "乙", "丙"};
  for (int c = 0; c < 4; ++c) udtSeat[c].strUserName = names[c];
  strViewUserName = strMyUserName = "me";
  InitViewChair();
  blnGameDataReset = false;
  bteDeckNum = 4;
  SetGameBackLayoutFor(1000, 700, 1280);
  // Runs of three cards of a rank, eighteen of them.
  bteCurUserShouPai.Clear();
  for (int i = 0; i < 54; ++i) bteCurUserShouPai.Push(static_cast<uint8_t>((i / 3) % 13 + 13 * (i % 3)));
  bteCurUserSelectPai.ReDim(54);
  bteGameStatus = GameStatus::Follow;
  PaintCurUserShouPai();
  return f;
}

int CardX(int k) {
  return ptShouPai[ShowPos::Bottom].x - (53 * lngPaiStepX + lngPaiWidth) / 2 + (k - 1) * lngPaiStepX + 2;
}

void Hover(benchmark::State& state, int k1, int k2) {
  frmGameMain& f = HandTable();
  QWidget* table = f.picGameBack.widget();
  const int y = ptShouPai[ShowPos::Bottom].y + 40;
  const QPoint points[2] = {{CardX(k1), y}, {CardX(k2), y}};
  double slowest = 0, first = -1;
  int i = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    const QPoint p = points[i++ & 1];
    QMouseEvent e(QEvent::MouseMove, QPointF(p), QPointF(table->mapToGlobal(p)), Qt::NoButton, Qt::NoButton,
                  Qt::NoModifier);
    QApplication::sendEvent(table, &e);
    QApplication::processEvents();  // the repaint the move scheduled
    const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
    if (first < 0)
      first = us;
    else
      slowest = std::max(slowest, us);
  }
  // The first move of a run pays for warming up (pictures decoded, the label laid out); kept apart.
  state.counters["first_us"] = benchmark::Counter(first);
  state.counters["slowest_us"] = benchmark::Counter(slowest);
  ReleaseGameMain();
}

// Cards 25 and 27 lie in one run; 25 and 29 in two runs.
void BM_HoverWithinRun(benchmark::State& state) { Hover(state, 25, 27); }
void BM_HoverChangingRun(benchmark::State& state) { Hover(state, 25, 29); }
BENCHMARK(BM_HoverWithinRun)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(BM_HoverChangingRun)->Unit(benchmark::kMicrosecond)->Repetitions(5);

}  // namespace
