// Time on the calling thread of PlayWaveFile while another sound plays: each call cuts the last
// sound off and starts the next one, as every play and pass does at the table.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "wave_file.h"
#include "bench_support.h"
#include "platform/Sound.h"
#include "shared/UserSet.h"

namespace fs = std::filesystem;

namespace {

// A mono 16-bit wave of a tone, like the game's own sounds.
void WriteTone(const std::string& path, uint32_t rate, int ms) {
  testfiles::WriteMonoWave(path, rate, ms, [](uint32_t i) { return (i % 50) < 25 ? 6000 : -6000; });
}

void BM_PlayWaveFileWhileASoundPlays(benchmark::State& state) {
  const fs::path dir = fs::temp_directory_path() / ("kova-sound-bench-" + std::to_string(getpid()));
  fs::create_directories(dir);
  const std::string a = (dir / "OutPai.wav").string(), b = (dir / "Pass.wav").string();
  // Both at the rate given: the skin's sounds are 22,050 Hz; the device runs at 44,100 Hz.
  const uint32_t rate = static_cast<uint32_t>(state.range(0));
  WriteTone(a, rate, 600);
  WriteTone(b, rate, 400);
  if (!platform::SoundDeviceAvailable()) {
    state.SkipWithError("no audio device");
    return;
  }
  PlayWaveFile(a);
  bool flip = false;
  for (auto _ : state) {
    PlayWaveFile(flip ? a : b);
    flip = !flip;
  }
  state.counters["still_playing"] = platform::SoundPlaying();
  platform::StopSound();
  fs::remove_all(dir);
}
BENCHMARK(BM_PlayWaveFileWhileASoundPlays)->Arg(22050)->Arg(44100)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  bench::UseHeadlessPlatform();
  return bench::RunBenchmarks(argc, argv);
}
