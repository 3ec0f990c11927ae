// The ten game sounds, synthesised: 22050 Hz, 16-bit mono PCM in a RIFF/WAVE file.
#include "Paint.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace skin {

namespace {

constexpr int kRate = 22050;

using Wave = std::vector<double>;

// 0.01 s is 220 samples.
Wave silence(double seconds) { return Wave(size_t(seconds * kRate), 0.0); }

// A tone with a quick attack and an exponential fade; harmonics give it a bell or a buzz.
void addTone(Wave& w, double at, double seconds, double freq, double gain, double decay, int harmonics = 3,
             double glide = 0) {
  const size_t start = size_t(at * kRate), n = size_t(seconds * kRate);
  // The wave grows to fit the tone; samples already there are added to, not replaced.
  if (w.size() < start + n) w.resize(start + n, 0.0);
  double phase = 0;
  for (size_t i = 0; i < n; ++i) {
    const double t = double(i) / kRate;
    // Frequency moves linearly from freq to freq * (1 + glide) at the end: 70 Hz with glide -0.5
    // ends at 35 Hz. Accumulating phase keeps the slide free of jumps.
    const double f = freq * (1 + glide * t / seconds);
    phase += 2 * M_PI * f / kRate;
    double v = 0;
    // Harmonic h is weighted 1 / h², so the fundamental dominates.
    for (int h = 1; h <= harmonics; ++h) v += std::sin(phase * h) / (h * h);
    // 4 ms rise, exponential decay, and a 10 ms fall to zero at the end so the tone does not click
    // off.
    const double env = std::min(1.0, t / 0.004) * std::exp(-t * decay) * std::min(1.0, (seconds - t) / 0.01);
    w[start + i] += gain * v * env;
  }
}

void addNoise(Wave& w, double at, double seconds, double gain, double decay, double lowpass, uint32_t seed) {
  const size_t start = size_t(at * kRate), n = size_t(seconds * kRate);
  if (w.size() < start + n) w.resize(start + n, 0.0);
  Noise rnd(seed);
  double y = 0;
  for (size_t i = 0; i < n; ++i) {
    const double t = double(i) / kRate;
    // One-pole low-pass: lowpass near 1 keeps the noise bright, 0.06 leaves a rumble.
    y += lowpass * (rnd.signedUnit() - y);
    const double env = std::min(1.0, t / 0.002) * std::exp(-t * decay) * std::min(1.0, (seconds - t) / 0.01);
    w[start + i] += gain * y * env;
  }
}

std::vector<uint8_t> riff(const Wave& w) {
  // Starting above zero keeps a silent wave from dividing by zero.
  double peak = 1e-9;
  for (double v : w) peak = std::max(peak, std::fabs(v));
  // Normalised so the loudest sample reaches 0.8 of full scale.
  const double scale = 0.8 * 32767 / peak;
  const uint32_t dataBytes = uint32_t(w.size() * 2);
  std::vector<uint8_t> b;
  b.reserve(44 + w.size() * 2);
  auto s = [&](const char* t) { for (int i = 0; i < 4; ++i) b.push_back(uint8_t(t[i])); };
  auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i))); };
  auto u16 = [&](uint16_t v) { b.push_back(uint8_t(v)); b.push_back(uint8_t(v >> 8)); };
  s("RIFF");
  // RIFF size counts everything after this field: the 36 header bytes left plus the data.
  u32(36 + dataBytes);
  s("WAVE");
  s("fmt ");
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(kRate);
  // Bytes per second and per sample frame for 16-bit mono: 44100 and 2.
  u32(kRate * 2);
  u16(2);
  u16(16);
  s("data");
  u32(dataBytes);
  for (double v : w) u16(uint16_t(int16_t(std::lround(std::clamp(v * scale, -32767.0, 32767.0)))));
  return b;
}

}  // namespace

void writeSounds(Writer& w) {
  struct Sound {
    const char* name;
    std::function<void(Wave&)> make;
  };
  const Sound sounds[] = {
      {"Start", [](Wave& x) {  // cards riffled out for the deal
         for (int k = 0; k < 12; ++k) addNoise(x, k * 0.045, 0.05, 0.7, 70, 0.5, 11 + k);
         addTone(x, 0.56, 0.25, 660, 0.5, 10);
       }},
      {"Liang", [](Wave& x) { addTone(x, 0, 0.35, 1046, 0.6, 9, 4); addTone(x, 0.09, 0.4, 1568, 0.5, 8, 4); }},
      {"OutPai", [](Wave& x) {  // a card laid down
         addNoise(x, 0, 0.09, 1.0, 60, 0.35, 5);
         addTone(x, 0, 0.08, 140, 0.6, 50, 2);
       }},
      {"Pass", [](Wave& x) { addTone(x, 0, 0.14, 520, 0.6, 14, 2); addTone(x, 0.15, 0.2, 390, 0.6, 12, 2); }},
      {"Hong10", [](Wave& x) {  // a rising sparkle
         const double notes[] = {784, 988, 1175, 1568, 1976};
         for (int k = 0; k < 5; ++k) addTone(x, k * 0.06, 0.3, notes[k], 0.45, 10, 4);
         addNoise(x, 0, 0.4, 0.25, 8, 0.9, 17);
       }},
      {"ZhaDan", [](Wave& x) {  // the bomb: a deep boom with a rumble
         addNoise(x, 0, 0.9, 1.0, 5, 0.06, 23);
         addTone(x, 0, 0.6, 70, 0.9, 6, 2, -0.5);
       }},
      {"Warning", [](Wave& x) { for (int k = 0; k < 3; ++k) addTone(x, k * 0.16, 0.1, 880, 0.6, 4, 5); }},
      {"End", [](Wave& x) {  // a short fanfare
         const double notes[] = {523, 659, 784, 1046};
         for (int k = 0; k < 4; ++k) addTone(x, k * 0.13, k == 3 ? 0.6 : 0.16, notes[k], 0.55, k == 3 ? 4 : 10, 4);
       }},
      {"PangGuanIn", [](Wave& x) { addTone(x, 0, 0.25, 659, 0.55, 9, 3); addTone(x, 0.13, 0.35, 988, 0.55, 8, 3); }},
      {"PangGuanOut", [](Wave& x) { addTone(x, 0, 0.25, 988, 0.55, 9, 3); addTone(x, 0.13, 0.35, 659, 0.55, 8, 3); }},
  };
  for (const Sound& s : sounds) {
    // Each sound starts from 10 ms of silence and grows as its parts are added; each lands as
    // Res/Sound/name.wav in the program folder.
    Wave wave = silence(0.01);
    s.make(wave);
    w.raw(QString("Res/Sound/%1.wav").arg(s.name), riff(wave));
  }
}

}  // namespace skin
