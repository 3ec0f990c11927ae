/*
 * Reads scenario text into Steps and supplies the byte helpers the rest of the tool uses.
 * ParseScenario walks the text line by line: it trims, skips blanks and # comments, substitutes
 * ${name} values, handles set and default itself, and turns every other line into one Step whose
 * bytes come from ParsePattern, ParseHexRun or BuildGameStep. EncodeGbk converts UTF-8 text to GBK
 * through iconv, and Hex renders bytes for reports and logs.
 */
#include "Scenario.h"

#include "GameSteps.h"

#include <iconv.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace roomsim {

namespace {

// Trims spaces, tabs and carriage returns, so CRLF files read like LF ones.
std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return "";
  size_t b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Spaces and tabs between digits are ignored, so "41 4 2" gives 41 42; the digit count must be
// even.
bool ParseHexRun(const std::string& s, Bytes& out, std::string& err) {
  std::string digits;
  for (char c : s) {
    if (c == ' ' || c == '\t') continue;
    if (HexDigit(c) < 0) {
      err = "not a hex digit: '" + std::string(1, c) + "'";
      return false;
    }
    digits += c;
  }
  if (digits.size() % 2 != 0) {
    err = "odd number of hex digits";
    return false;
  }
  for (size_t i = 0; i < digits.size(); i += 2)
    out.push_back(static_cast<uint8_t>(HexDigit(digits[i]) * 16 + HexDigit(digits[i + 1])));
  return true;
}

// errno catches values outside long long; as with strtoll base 0, 0x10, 020 and 16 all read as
// sixteen.
bool ParseInt(const std::string& s, long long& v) {
  if (s.empty()) return false;
  char* end = nullptr;
  errno = 0;
  v = std::strtoll(s.c_str(), &end, 0);
  return errno == 0 && end && *end == '\0';
}

// Escapes of text: items; raw bytes (\xHH) go in as they are, the rest is encoded to GBK.
bool ParseText(const std::string& s, Bytes& out, std::string& err) {
  std::string run;
  // Plain text is gathered and encoded in one go, flushed before each raw byte so the bytes stay
  // in order.
  auto flush = [&]() {
    if (run.empty()) return true;
    if (!EncodeGbk(run, out)) {
      err = "text has no GBK form: " + run;
      return false;
    }
    run.clear();
    return true;
  };
  for (size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    // A backslash as the last character is kept as a literal backslash.
    if (c != '\\' || i + 1 == s.size()) {
      run += c;
      continue;
    }
    char e = s[++i];
    if (e == 'n') run += '\n';
    else if (e == 't') run += '\t';
    else if (e == '\\') run += '\\';
    else if (e == 'x' && i + 2 < s.size() && HexDigit(s[i + 1]) >= 0 && HexDigit(s[i + 2]) >= 0) {
      if (!flush()) return false;
      out.push_back(static_cast<uint8_t>(HexDigit(s[i + 1]) * 16 + HexDigit(s[i + 2])));
      i += 2;
    } else {
      // A \x not followed by two hex digits lands here too.
      err = std::string("unknown escape \\") + e;
      return false;
    }
  }
  return flush();
}

// Substituted values are not expanded again, and a $ not followed by { stays as it is; the first
// unknown or unclosed ${ ends the line with an error.
std::string Expand(const std::string& line, const std::map<std::string, std::string>& vars, std::string& err) {
  std::string out;
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '$' && i + 1 < line.size() && line[i + 1] == '{') {
      size_t close = line.find('}', i + 2);
      if (close == std::string::npos) {
        err = "unclosed ${";
        return "";
      }
      std::string name = line.substr(i + 2, close - i - 2);
      auto it = vars.find(name);
      if (it == vars.end()) {
        err = "unknown value ${" + name + "}";
        return "";
      }
      out += it->second;
      i = close;
    } else {
      out += line[i];
    }
  }
  return out;
}

}  // namespace

bool EncodeGbk(const std::string& utf8, Bytes& out) {
  if (utf8.empty()) return true;
  iconv_t cd = iconv_open("GBK", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  std::string in = utf8;
  char* inp = in.data();
  size_t inleft = in.size();
  // GBK needs at most two bytes per character and UTF-8 uses at least one, so twice the input plus
  // slack is enough room.
  std::string buf(in.size() * 2 + 8, '\0');
  char* outp = buf.data();
  size_t outleft = buf.size();
  size_t r = iconv(cd, &inp, &inleft, &outp, &outleft);
  iconv_close(cd);
  // An unconvertible character returns false with out untouched; nothing partial is appended.
  if (r == static_cast<size_t>(-1) || inleft != 0) return false;
  out.insert(out.end(), buf.data(), outp);
  return true;
}

bool ParsePattern(const std::string& pattern, Bytes& out, std::string& err) {
  size_t i = 0;
  const std::string& s = pattern;
  while (i < s.size()) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    if (i >= s.size()) break;
    // text: takes the rest of the pattern, spaces and all, so it must be the last item.
    if (s.compare(i, 5, "text:") == 0) return ParseText(s.substr(i + 5), out, err);
    size_t j = s.find_first_of(" \t", i);
    std::string item = s.substr(i, j == std::string::npos ? std::string::npos : j - i);
    i = (j == std::string::npos) ? s.size() : j;
    long long v = 0;
    if (item.rfind("hex:", 0) == 0) {
      if (!ParseHexRun(item.substr(4), out, err)) return false;
    } else if (item.rfind("be16:", 0) == 0) {
      if (!ParseInt(item.substr(5), v) || v < 0 || v > 0xFFFF) {
        err = "bad be16 value: " + item;
        return false;
      }
      // be16:300 gives 01 2c.
      out.push_back(static_cast<uint8_t>(v >> 8));
      out.push_back(static_cast<uint8_t>(v));
    } else if (item.rfind("be32:", 0) == 0) {
      // Signed or unsigned 32-bit values both fit: -1 and 4294967295 are both written as ff ff ff
      // ff.
      if (!ParseInt(item.substr(5), v) || v < -2147483648LL || v > 0xFFFFFFFFLL) {
        err = "bad be32 value: " + item;
        return false;
      }
      uint32_t u = static_cast<uint32_t>(v);
      for (int k = 3; k >= 0; --k) out.push_back(static_cast<uint8_t>(u >> (8 * k)));
    } else if (ParseInt(item, v) && v >= 0 && v <= 255) {
      out.push_back(static_cast<uint8_t>(v));
    } else {
      err = "not a byte or item: " + item;
      return false;
    }
  }
  return true;
}

// vars is a copy: set and default made by one scenario do not reach the caller.
bool ParseScenario(const std::string& text, Scenario& out, std::string& err,
                   std::map<std::string, std::string> vars) {
  std::istringstream in(text);
  std::string raw;
  int lineNo = 0;
  auto fail = [&](const std::string& why) {
    err = "line " + std::to_string(lineNo) + ": " + why;
    return false;
  };
  while (std::getline(in, raw)) {
    // Counted before blanks and comments are skipped, so errors and step reports name the file's
    // own line.
    ++lineNo;
    std::string line = Trim(raw);
    if (line.empty() || line[0] == '#') continue;
    std::string xerr;
    // Expansion comes before the first word is split off, so a value can even supply the step
    // word.
    std::string expanded = Expand(line, vars, xerr);
    if (!xerr.empty()) return fail(xerr);
    size_t sp = expanded.find_first_of(" \t");
    std::string word = expanded.substr(0, sp);
    std::string rest = sp == std::string::npos ? "" : Trim(expanded.substr(sp + 1));
    if (word == "set" || word == "default") {
      size_t s2 = rest.find_first_of(" \t");
      if (rest.empty()) return fail(word + " needs a name");
      std::string name = rest.substr(0, s2);
      // set always overwrites; default only fills a name still unknown, such as one the caller did
      // not pass in.
      if (word == "set" || !vars.count(name))
        vars[name] = s2 == std::string::npos ? "" : Trim(rest.substr(s2 + 1));
      continue;
    }
    Step st;
    st.line = lineNo;
    st.text = expanded;
    std::string perr;
    auto number = [&](int& v) {
      long long n = 0;
      // Millisecond arguments run from 0 to one hour.
      if (!ParseInt(rest, n) || n < 0 || n > 3600000) return false;
      v = static_cast<int>(n);
      return true;
    };
    if (word == "accept") {
      st.op = Op::Accept;
    } else if (word == "timeout" || word == "wait" || word == "expect-none") {
      st.op = word == "timeout" ? Op::Timeout : word == "wait" ? Op::Wait : Op::ExpectNone;
      if (!number(st.ms)) return fail(word + " needs milliseconds");
    } else if (word == "send" || word == "expect" || word == "expect-prefix" || word == "skip-until") {
      st.op = word == "send" ? Op::Send : word == "expect" ? Op::Expect
            : word == "expect-prefix" ? Op::ExpectPrefix : Op::SkipUntil;
      if (!ParsePattern(rest, st.bytes, perr)) return fail(perr);
    } else if (word == "sendhex" || word == "expecthex") {
      st.op = word == "sendhex" ? Op::Send : Op::Expect;
      if (!ParseHexRun(rest, st.bytes, perr)) return fail(perr);
    } else if (word == "game") {
      st.op = Op::Send;
      if (!BuildGameStep(rest, st.bytes, perr)) return fail(perr);
    } else if (word == "send-empty") {
      // send-empty is the one way to send a zero-length message; the check below refuses an empty
      // send from every other word.
      st.op = Op::Send;
    } else if (word == "sendraw") {
      st.op = Op::SendRaw;
      if (!ParseHexRun(rest, st.bytes, perr) || st.bytes.empty()) return fail(perr.empty() ? "no bytes" : perr);
    } else if (word == "expect-closed") {
      st.op = Op::ExpectClosed;
    } else if (word == "echo") {
      st.op = Op::Echo;
      st.text = rest;
    } else if (word == "close") {
      st.op = Op::Close;
    } else {
      return fail("unknown step '" + word + "'");
    }
    // The client never passes an empty message on, so expecting one could never hold.
    if ((st.op == Op::Expect || st.op == Op::SkipUntil || (st.op == Op::Send && word != "send-empty")) &&
        st.bytes.empty())
      return fail("empty message");
    out.steps.push_back(std::move(st));
  }
  return true;
}

std::string Hex(const Bytes& b, size_t limit) {
  std::string s;
  char buf[4];
  for (size_t i = 0; i < b.size() && i < limit; ++i) {
    // An empty input reads (empty); past limit the rest is replaced by the total byte count.
    std::snprintf(buf, sizeof buf, i ? " %02x" : "%02x", b[i]);
    s += buf;
  }
  if (b.size() > limit) s += " ... (" + std::to_string(b.size()) + " bytes)";
  if (b.empty()) s = "(empty)";
  return s;
}

}  // namespace roomsim
