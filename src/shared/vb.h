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

// target = a + b as the game's statements run it: the exact sum stored when it fits the target's type;
// otherwise the statement fails, false returned and the target left as it was.
template <class T, class A, class B>
bool SetSum(T& target, A a, B b) {
  T r;
  if (__builtin_add_overflow(a, b, &r)) return false;
  target = r;
  return true;
}
// target += v and target = v, failing alike.
template <class T, class V>
bool AddTo(T& target, V v) {
  return SetSum(target, target, v);
}
template <class T, class V>
bool SetValue(T& target, V v) {
  return SetSum(target, v, 0);
}

// Integer division truncating toward zero, and the remainder with the dividend's sign.
inline int64_t IntDiv(int64_t a, int64_t b) { return a / b; }
inline int64_t Mod(int64_t a, int64_t b) { return a % b; }

}  // namespace vb
