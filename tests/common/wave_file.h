#pragma once
// Wave files written by tests and benchmarks, so what the player reads is known to the sample.
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace testfiles {

// A mono 16-bit PCM wave of ms milliseconds at rate samples a second, sample i from sample(i).
template <class SampleAt>
void WriteMonoWave(const std::string& path, uint32_t rate, int ms, SampleAt sample) {
  const uint32_t samples = rate * static_cast<uint32_t>(ms) / 1000, dataBytes = samples * 2;
  std::vector<uint8_t> b;
  auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i))); };
  auto u16 = [&](uint16_t v) { b.push_back(static_cast<uint8_t>(v)); b.push_back(static_cast<uint8_t>(v >> 8)); };
  auto tag = [&](const char* t) { for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(t[i])); };
  tag("RIFF"); u32(36 + dataBytes); tag("WAVE");
  tag("fmt "); u32(16); u16(1); u16(1); u32(rate); u32(rate * 2); u16(2); u16(16);
  tag("data"); u32(dataBytes);
  for (uint32_t i = 0; i < samples; ++i) u16(static_cast<uint16_t>(sample(i)));
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

}  // namespace testfiles
