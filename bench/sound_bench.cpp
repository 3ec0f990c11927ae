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

#include "platform/Sound.h"
#include "shared/UserSet.h"

namespace fs = std::filesystem;

namespace {

// A mono 16-bit wave of a tone, like the game's own sounds.
void WriteTone(const std::string& path, uint32_t rate, int ms) {
  const uint32_t samples = rate * static_cast<uint32_t>(ms) / 1000, dataBytes = samples * 2;
  std::vector<uint8_t> b;
  auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i))); };
  auto u16 = [&](uint16_t v) { b.push_back(static_cast<uint8_t>(v)); b.push_back(static_cast<uint8_t>(v >> 8)); };
  auto tag = [&](const char* t) { for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(t[i])); };
  tag("RIFF"); u32(36 + dataBytes); tag("WAVE");
  tag("fmt "); u32(16); u16(1); u16(1); u32(rate); u32(rate * 2); u16(2); u16(16);
  tag("data"); u32(dataBytes);
  for (uint32_t i = 0; i < samples; ++i) u16(static_cast<uint16_t>((i % 50) < 25 ? 6000 : -6000));
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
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
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
