#pragma once
// Number conventions the game's texts and arithmetic follow throughout.
#include <cmath>
#include <cstdint>
#include <string_view>

namespace vb {

// The decimal number at the start of a text (leading blanks skipped), 0 when there is none.
double Val(std::string_view s);

// Nearest integer, halves to even.
inline double RoundHalfEven(double v) {
  double r = std::nearbyint(v);  // default rounding mode is to-nearest-even
  return r;
}

// Val rounded half to even and clamped into [lo, hi]; NaN gives 0.
int64_t ValRounded(std::string_view s, int64_t lo, int64_t hi);

// Integer division truncating toward zero, and the remainder with the dividend's sign.
inline int64_t IntDiv(int64_t a, int64_t b) { return a / b; }
inline int64_t Mod(int64_t a, int64_t b) { return a % b; }

}  // namespace vb
