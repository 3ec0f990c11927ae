// Raising and lowering a card as the user sees it: the strip repaint of a middle card of a 54-card hand
// among raised neighbours in its own pass of the event loop, then the window shown again on a real X
// server, up to the server's answer to a round trip. The program starts an Xvfb of its own (it must be
// installed); the counter gives the pixels painted on screen per step.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QPaintEvent>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench_support.h"
#include "platform/EventLoop.h"
#include "platform/Screen.h"
#include "render/PaiPaint.h"
#include "render/SelectPai.h"

extern char** environ;

namespace {

PaiList Cards(int n, int first) {
  PaiList l;
  for (int i = 0; i < n; ++i) l.Push(static_cast<uint8_t>((first + i) % 54));
  return l;
}

// Sums the area of every paint event of one widget.
class PaintArea : public QObject {
 public:
  long long pixels = 0;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::Paint)
      for (const QRect& r : static_cast<QPaintEvent*>(e)->region()) pixels += static_cast<long long>(r.width()) * r.height();
    return QObject::eventFilter(o, e);
  }
};

frmGameMain& ShownTable() {
  bench::UseStagedSkin();
  strGameCaption = "升级";
  platform::Screen::OverrideSize(1280, 800);
  InitGameData();
  const char* names[] = {"东风", "南风玩家", "West", "北方的牌手"};
  for (int c = 0; c < 4; ++c) {
    udtSeat[c].strUserName = names[c];
    udtSeat[c].lngIconNo = 1000 + c;
    udtSeat[c].bteShouPaiNum = 54;
  }
  strViewUserName = strMyUserName = names[0];
  InitViewChair();
  frmGameMain& f = GameMain();
  f.SetQuitOnUnload(false);
  blnGameDataReset = false;
  bteDeckNum = 4;
  bteShowPaiFace = 1;
  bteShowPaiBack = 1;
  bteSeeDuiJiaPai = 1;
  bteCurUserShouPai = Cards(54, 0);
  bteCurUserSelectPai.ReDim(54);
  for (int k : {3, 4, 20, 26, 28, 40}) bteCurUserSelectPai[k] = 1;
  bteDuiJiaShouPai = Cards(54, 10);
  bteGameStatus = GameStatus::Follow;
  f.MoveOuter(0, 0, 1280, 800 - 32);
  f.Show();
  platform::ProcessPendingEvents();
  f.picGameBack_Paint();
  platform::ProcessPendingEvents();
  QGuiApplication::sync();
  return f;
}

// Card 27 of 54 with cards 26 and 28 raised.
void ToggleOnScreen(benchmark::State& state, bool raise) {
  frmGameMain& f = ShownTable();
  PaintArea area;
  f.picGameBack.widget()->installEventFilter(&area);
  for (auto _ : state) {
    bteCurUserSelectPai[27] = raise ? 0 : 1;
    PaintCurUserSelectPai(27);
    platform::ProcessPendingEvents();
    QGuiApplication::sync();
    const long long before = area.pixels;
    const auto t0 = std::chrono::steady_clock::now();
    bteCurUserSelectPai[27] = raise ? 1 : 0;
    PaintCurUserSelectPai(27);
    platform::ProcessPendingEvents();
    QGuiApplication::sync();
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    state.counters["painted_px"] = static_cast<double>(area.pixels - before);
  }
  f.picGameBack.widget()->removeEventFilter(&area);
  ReleaseGameMain();
  platform::ProcessPendingEvents();
  platform::Screen::OverrideSize(0, 0);
  strViewUserName.clear();
}
void BM_RaiseOnScreen(benchmark::State& state) { ToggleOnScreen(state, true); }
void BM_LowerOnScreen(benchmark::State& state) { ToggleOnScreen(state, false); }
BENCHMARK(BM_RaiseOnScreen)->Unit(benchmark::kMicrosecond)->UseManualTime()->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_LowerOnScreen)->Unit(benchmark::kMicrosecond)->UseManualTime()->Repetitions(5)->ReportAggregatesOnly(true);

// The same pass of the event loop and round trip to the server with nothing drawn: the share of the
// steps above that is the server's and the machine's.
void BM_RoundTripOnly(benchmark::State& state) {
  ShownTable();
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    platform::ProcessPendingEvents();
    QGuiApplication::sync();
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  }
  ReleaseGameMain();
  platform::ProcessPendingEvents();
  platform::Screen::OverrideSize(0, 0);
  strViewUserName.clear();
}
BENCHMARK(BM_RoundTripOnly)->Unit(benchmark::kMicrosecond)->UseManualTime()->Repetitions(5)->ReportAggregatesOnly(true);

// An Xvfb of this program's own on a display number it picks itself; its pid, or 0.
pid_t StartXvfb(std::string& display) {
  int fds[2];
  if (pipe(fds) != 0) return 0;
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  // The read end is closed first: it may be descriptor 3 itself.
  posix_spawn_file_actions_addclose(&fa, fds[0]);
  posix_spawn_file_actions_adddup2(&fa, fds[1], 3);
  char a0[] = "Xvfb", a1[] = "-displayfd", a2[] = "3", a3[] = "-screen", a4[] = "0", a5[] = "1280x1024x24",
       a6[] = "-nolisten", a7[] = "tcp";
  char* args[] = {a0, a1, a2, a3, a4, a5, a6, a7, nullptr};
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, "Xvfb", &fa, nullptr, args, environ);
  posix_spawn_file_actions_destroy(&fa);
  close(fds[1]);
  if (rc != 0) {
    close(fds[0]);
    return 0;
  }
  char buf[32] = {};
  ssize_t got = 0, n = 0;
  while (got < static_cast<ssize_t>(sizeof buf) - 1 && (n = read(fds[0], buf + got, sizeof buf - 1 - got)) > 0) {
    got += n;
    if (buf[got - 1] == '\n') break;
  }
  close(fds[0]);
  if (got <= 0) {
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    return 0;
  }
  display = ":" + std::string(buf, static_cast<size_t>(got - 1));
  return pid;
}

}  // namespace

int main(int argc, char** argv) {
  std::string display;
  const pid_t xvfb = StartXvfb(display);
  if (!xvfb) {
    std::fprintf(stderr, "table_screen_bench: Xvfb did not start\n");
    return 1;
  }
  setenv("DISPLAY", display.c_str(), 1);
  setenv("QT_QPA_PLATFORM", "xcb", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  int rc = 0;
  {
    QApplication app(argc, argv);
    rc = bench::RunBenchmarks(argc, argv);
  }
  kill(xvfb, SIGTERM);
  waitpid(xvfb, nullptr, 0);
  return rc;
}
