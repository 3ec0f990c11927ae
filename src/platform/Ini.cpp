#include "platform/Ini.h"

#include <iconv.h>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/Files.h"

namespace platform {

namespace {

bool Convert(const char* to, const char* from, const std::string& in, std::string& out) {
  out.clear();
  if (in.empty()) return true;
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  std::vector<char> buf(in.size() * 4 + 16);
  char* src = const_cast<char*>(in.data());
  size_t srcLeft = in.size();
  char* dst = buf.data();
  size_t dstLeft = buf.size();
  size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
  bool ok = r != static_cast<size_t>(-1) && srcLeft == 0;
  iconv_close(cd);
  if (ok) out.assign(buf.data(), buf.size() - dstLeft);
  return ok;
}

inline bool IsLead(unsigned char c) { return c >= 0x81 && c <= 0xFE; }

// Equal but for the case of ASCII letters; the second byte of a double-byte character is compared as is.
bool EqualNoCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (IsLead(x) && i + 1 < a.size()) {
      if (x != y || a[i + 1] != b[i + 1]) return false;
      ++i;
      continue;
    }
    if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

std::string Trim(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
  return s.substr(b, e - b);
}

// Cuts to at most n bytes without splitting a double-byte character.
std::string CutGbk(const std::string& s, size_t n) {
  if (s.size() <= n) return s;
  size_t i = 0;
  while (i < n) {
    size_t len = IsLead(static_cast<unsigned char>(s[i])) ? 2 : 1;
    if (i + len > n) break;
    i += len;
  }
  return s.substr(0, i);
}

}  // namespace

std::string IniReadString(const std::string& file, const std::string& section, const std::string& key,
                          const std::string& def, std::size_t bufferSize) {
  const size_t limit = bufferSize == 0 ? 0 : bufferSize - 1;
  std::string wantSection, wantKey;
  std::string defOut = def;
  if (!Convert("GBK", "UTF-8", Trim(section), wantSection) || !Convert("GBK", "UTF-8", Trim(key), wantKey))
    return defOut;

  std::ifstream in(ResolvePath(file), std::ios::binary);
  if (!in) return defOut;
  std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

  bool inSection = false, sectionSeen = false;
  size_t pos = 0;
  while (pos < data.size()) {
    size_t end = data.find_first_of("\r\n", pos);
    if (end == std::string::npos) end = data.size();
    std::string line = Trim(data.substr(pos, end - pos));
    pos = end + 1;
    if (line.empty()) continue;
    if (line.front() == '[') {
      if (sectionSeen) break;  // only the first section of that name is read
      size_t close = line.find(']');
      std::string name = Trim(line.substr(1, close == std::string::npos ? std::string::npos : close - 1));
      inSection = EqualNoCase(name, wantSection);
      sectionSeen = inSection;
      continue;
    }
    if (!inSection) continue;
    size_t eq = line.find('=');
    if (eq == std::string::npos || !EqualNoCase(Trim(line.substr(0, eq)), wantKey)) continue;
    std::string value = Trim(line.substr(eq + 1));
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
      value = value.substr(1, value.size() - 2);
    std::string out;
    if (!Convert("UTF-8", "GBK", CutGbk(value, limit), out)) return "";
    return out;
  }
  return defOut;
}

}  // namespace platform
