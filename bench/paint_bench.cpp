// One full table repaint of a 1000 x 700 table with four seated users, on the default skin; and the
// time from a process start to the main window shown (a child process that starts like the client).
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bench_support.h"
#include "buildconfig.h"
#include "platform/App.h"
#include "platform/EventLoop.h"
#include "platform/Screen.h"
#include "render/GameBack.h"
#include "render/TableLayout.h"
#include "rules/GameData.h"
#include "shared/modPublicDefine.h"
#include "shell/frmGameMain.h"

extern char** environ;

namespace {

// The parent and the spawned child read this same system-wide clock, so their readings can be
// subtracted.
int64_t MonotonicNs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return int64_t{ts.tv_sec} * 1000000000 + ts.tv_nsec;
}

void BM_FullTableRepaint(benchmark::State& state) {
  frmGameMain& f = bench::SeatedTable();
  // Chairs 0 and 2 are set hands up and chair 3 dropped, so the timed repaint also draws those
  // seat states.
  for (int c = 0; c < 4; ++c) {
    udtSeat[c].blnHandUp = c % 2 == 0;
    udtSeat[c].blnDropped = c == 3;
  }
  for (auto _ : state) {
    f.picGameBack_Paint();
    benchmark::DoNotOptimize(f.picGameBack.Canvas().Point(500, 350));
  }
  // Leaves no window or view user behind for the later benchmarks in this process.
  strViewUserName.clear();
  ReleaseGameMain();
}
BENCHMARK(BM_FullTableRepaint)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Child mode: start like the client (application, shared state, window loaded, placed and shown),
// then print the monotonic clock.
int StartupChild(int argc, char** argv) {
  platform::AppInit(argc, argv);
  bench::UseStagedSkin();
  InitPublicDefine();
  InitGameData();
  frmGameMain& f = GameMain();
  f.MoveOuter(0, 0, platform::Screen::WidthPixels(), platform::Screen::HeightPixels() - 32);
  f.Show();
  platform::ProcessPendingEvents();
  std::printf("%lld\n", static_cast<long long>(MonotonicNs()));
  std::fflush(stdout);
  ReleaseGameMain();
  return 0;
}

// Path of this program's own executable, set in main before any benchmark runs; the startup
// benchmark spawns it in child mode.
std::string g_self;

void BM_ProcessStartToWindowShown(benchmark::State& state) {
  for (auto _ : state) {
    int out[2];
    if (pipe(out) != 0) {
      state.SkipWithError("pipe");
      return;
    }
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    // The child's stdout becomes the pipe's write end, and the child does not keep the read end
    // open.
    posix_spawn_file_actions_adddup2(&fa, out[1], 1);
    posix_spawn_file_actions_addclose(&fa, out[0]);
    char arg0[] = "paint_bench", arg1[] = "--startup-child";
    char* args[] = {arg0, arg1, nullptr};
    pid_t pid = 0;
    // Taken just before the spawn, so the time covers process creation, loading and the child's
    // whole start.
    const int64_t t0 = MonotonicNs();
    int rc = posix_spawn(&pid, g_self.c_str(), &fa, nullptr, args, environ);
    posix_spawn_file_actions_destroy(&fa);
    // The parent must drop its write end, or the read loop below would never see end of file after
    // the child exits.
    close(out[1]);
    if (rc != 0) {
      close(out[0]);
      state.SkipWithError("spawn");
      return;
    }
    // Reads stop one byte short of the buffer, so it always stays null-terminated for atoll.
    char buf[64] = {};
    ssize_t n = 0, got = 0;
    while ((n = read(out[0], buf + got, sizeof buf - 1 - got)) > 0) got += n;
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // atoll yields 0 when the child printed no digits, which the check below turns into a skip.
    const long long shown = std::atoll(buf);
    if (shown <= 0) {
      state.SkipWithError("child printed no time");
      return;
    }
    // The child's teardown after printing is not counted, although the parent waits for it.
    state.SetIterationTime((shown - t0) / 1e9);
  }
}
BENCHMARK(BM_ProcessStartToWindowShown)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5)->Repetitions(3)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  bench::UseHeadlessPlatform();
  // Child mode does its own start through AppInit, so it returns before a QApplication is made
  // here.
  if (argc > 1 && std::strcmp(argv[1], "--startup-child") == 0) return StartupChild(argc, argv);
  char self[4096] = {};
  // readlink neither null-terminates nor succeeds always: the returned length is used, and argv[0]
  // stands in on failure.
  ssize_t len = readlink("/proc/self/exe", self, sizeof self - 1);
  g_self = len > 0 ? std::string(self, static_cast<size_t>(len)) : std::string(argv[0]);
  QApplication app(argc, argv);
  return bench::RunBenchmarks(argc, argv);
}
