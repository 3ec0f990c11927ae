/*
 * Val reads optional blanks and a sign, then digits with an optional fraction, and stops at the
 * first other character, so " -2.5x" gives -2.5 and "x" gives 0. ValRounded rounds that value half
 * to even, then clamps it.
 */
#include "shared/vb.h"

#include <algorithm>
#include <cctype>

namespace vb {

double Val(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  bool neg = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    neg = s[i] == '-';
    ++i;
  }
  double v = 0;
  bool any = false;
  while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
    v = v * 10 + (s[i] - '0');
    ++i;
    any = true;
  }
  if (i < s.size() && s[i] == '.') {
    ++i;
    double scale = 0.1;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
      v += (s[i] - '0') * scale;
      scale /= 10;
      ++i;
      any = true;
    }
  }
  if (!any) return 0;
  return neg ? -v : v;
}

// "2.5" rounds to 2 and "3.5" to 4; "300" with bounds 0 and 255 gives 255.
int64_t ValRounded(std::string_view s, int64_t lo, int64_t hi) {
  double r = RoundHalfEven(Val(s));
  if (std::isnan(r)) return 0;
  if (r < static_cast<double>(lo)) return lo;
  if (r > static_cast<double>(hi)) return hi;
  return static_cast<int64_t>(r);
}

}  // namespace vb
