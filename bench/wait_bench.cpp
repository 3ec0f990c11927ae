// Processor time a millisecond wait uses when nothing happens: the wait should sleep, not spin.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QApplication>
#include <chrono>
#include <cstdlib>

#include "shared/PublicTools.h"

namespace {

// Sums user and system time for the whole process, so work done on any of its threads during the
// wait is counted.
double ProcessCpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

void BM_IdleWait2000(benchmark::State& state) {
  double cpu = 0, wall = 0;
  for (auto _ : state) {
    double c0 = ProcessCpuSeconds();
    auto t0 = std::chrono::steady_clock::now();
    WaitMs(2000);
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    cpu += ProcessCpuSeconds() - c0;
  }
  // Average processor time per call, in milliseconds.
  state.counters["cpu_ms"] = benchmark::Counter(cpu * 1000 / state.iterations());
  // For example, 0.03 s of processor time over 6 s of wall time gives 0.5. A zero wall time
  // reports 0 instead of dividing by it.
  state.counters["cpu_percent_of_wall"] = benchmark::Counter(wall > 0 ? 100.0 * cpu / wall : 0);
}
BENCHMARK(BM_IdleWait2000)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
