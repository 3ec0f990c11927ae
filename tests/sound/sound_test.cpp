// The wave player against SDL's disk driver, which writes what reaches the output to a file: a new
// sound cuts the one in play off, sample for sample.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "wave_file.h"
#include "platform/Sound.h"

namespace fs = std::filesystem;

namespace {

// Chosen before main, so the first sound of this program opens the disk driver.
const std::string kOutput = [] {
  std::string out = (fs::temp_directory_path() / ("kova-sound-" + std::to_string(getpid()) + ".raw")).string();
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
  return out;
}();

// A mono 16-bit wave of one constant level, so every sample of it is known after any conversion.
void WriteLevel(const std::string& path, int ms, int16_t level) {
  testfiles::WriteMonoWave(path, 22050, ms, [level](uint32_t) { return level; });
}

std::vector<int16_t> Output() {
  std::ifstream in(kOutput, std::ios::binary);
  std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<int16_t> out(raw.size() / 2);
  for (size_t i = 0; i < out.size(); ++i)
    out[i] = static_cast<int16_t>(static_cast<uint8_t>(raw[2 * i]) | static_cast<uint8_t>(raw[2 * i + 1]) << 8);
  return out;
}

bool Near(int16_t v, int level) { return std::abs(v - level) < level / 10; }

TEST(WavePlayer, TheNextSoundCutsTheLastOffAtTheOutput) {
  const fs::path dir = fs::temp_directory_path() / ("kova-sound-" + std::to_string(getpid()));
  fs::create_directories(dir);
  const std::string longSound = (dir / "long.wav").string(), shortSound = (dir / "short.wav").string();
  constexpr int kLong = 8000, kShort = 3000;
  WriteLevel(longSound, 3000, kLong);
  WriteLevel(shortSound, 300, kShort);

  ASSERT_TRUE(platform::SoundDeviceAvailable()) << "SDL's disk audio driver";
  ASSERT_TRUE(platform::PlayWave(longSound));
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  ASSERT_TRUE(platform::PlayWave(shortSound));
  std::this_thread::sleep_for(std::chrono::milliseconds(900));
  EXPECT_FALSE(platform::SoundPlaying());

  const std::vector<int16_t> out = Output();
  size_t firstShort = out.size(), longBefore = 0, longAfter = 0, shortCount = 0, lastShort = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    if (Near(out[i], kShort)) {
      if (firstShort == out.size()) firstShort = i;
      ++shortCount;
      lastShort = i;
    } else if (Near(out[i], kLong)) {
      ++(firstShort == out.size() ? longBefore : longAfter);
    }
  }
  EXPECT_GT(longBefore, 0u) << "the long sound reached the output";
  EXPECT_GT(shortCount, 0u) << "the short sound reached the output";
  EXPECT_EQ(longAfter, 0u) << "none of the long sound after the short one began";
  // The short one ended, then silence (after the resampler's last few samples): the long one does
  // not come back.
  ASSERT_GT(out.size(), lastShort + 2000);
  for (size_t i = lastShort + 200; i < out.size(); ++i) ASSERT_EQ(out[i], 0) << "sample " << i;

  platform::StopSound();
  fs::remove_all(dir);
  fs::remove(kOutput);
}

}  // namespace
