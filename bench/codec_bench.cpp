/*
 * Times BuildMsg turning about 1 KiB of mixed Chinese and ASCII text into a message with a
 * two-byte header, and MsgText reading the text back out of such a message. Each reports bytes per
 * second over the whole message size.
 */
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "shared/Codec.h"

namespace {

// About 1 KiB of GBK: chat-like lines of Chinese mixed with ASCII names and numbers.
std::string MixedText() {
  const std::string line = "玩家Zhang3出了一对大王！Score=300，剩余12张牌。";
  std::string text;
  std::vector<uint8_t> gbk;
  // Adds one line at a time and builds each longer text. It stops as soon as the built message
  // passes 1024 bytes, keeping the text from before that line.
  while (true) {
    std::string next = text + line;
    BuildMsg(next, gbk, 0, {});
    if (gbk.size() > 1024) break;
    text = std::move(next);
  }
  return text;
}

void BM_BuildMsg(benchmark::State& state) {
  const std::string text = MixedText();
  std::vector<uint8_t> out;
  for (auto _ : state) {
    BuildMsg(text, out, 2, {40, 1});
    benchmark::DoNotOptimize(out.data());
  }
  // Throughput counts the built message, header bytes included, not the source text.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * out.size()));
}

void BM_MsgText(benchmark::State& state) {
  std::vector<uint8_t> msg;
  BuildMsg(MixedText(), msg, 2, {40, 1});
  for (auto _ : state) {
    std::string text = MsgText(msg, 2);
    benchmark::DoNotOptimize(text.data());
  }
  // Counts the whole message, header included, so the two benchmarks' byte rates refer to the same
  // kind of size.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * msg.size()));
}

}  // namespace

// Repetitions give the median among the aggregates.
BENCHMARK(BM_BuildMsg)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_MsgText)->Repetitions(9)->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
