#include "shared/Codec.h"

#include <iconv.h>

#include <cerrno>

namespace {

// One converter per direction for the life of the thread; opening one per message costs more than
// converting a whole text.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (ok()) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
  iconv_t get() {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);  // back to the initial state
    return cd_;
  }

 private:
  iconv_t cd_;
};

Converter& ToGbk() {
  thread_local Converter c("GBK", "UTF-8");
  return c;
}

Converter& FromGbk() {
  thread_local Converter c("UTF-8", "GBK");
  return c;
}

// Bytes taken by the UTF-8 character at s[i]; a broken sequence counts one byte, so what follows
// it is still read.
size_t Utf8Length(std::string_view s, size_t i) {
  const unsigned char c = static_cast<unsigned char>(s[i]);
  const size_t n = c < 0xC2 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : c < 0xF5 ? 4 : 1;
  if (n == 1 || i + n > s.size()) return 1;
  for (size_t k = 1; k < n; ++k)
    if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 1;
  return n;
}

}  // namespace

bool BuildMsg(std::string_view strText, std::vector<uint8_t>& bteOut, uint8_t bteHeadLen,
              const std::vector<uint8_t>& bteHead) {
  if (strText.empty()) return false;

  std::vector<uint8_t> out(bteHeadLen, 0);
  for (size_t i = 0; i < bteHeadLen && i < bteHead.size(); ++i) out[i] = bteHead[i];

  Converter& conv = ToGbk();
  if (!conv.ok()) {
    // No GBK converter on this system: ASCII still goes through, everything else becomes "?".
    for (size_t i = 0; i < strText.size(); i += Utf8Length(strText, i))
      out.push_back(static_cast<unsigned char>(strText[i]) < 0x80 ? static_cast<uint8_t>(strText[i]) : '?');
    bteOut = std::move(out);
    return true;
  }

  iconv_t cd = conv.get();
  const size_t base = out.size();
  out.resize(base + strText.size() * 2 + 4);  // GBK never takes more than two bytes per character
  char* in = const_cast<char*>(strText.data());
  size_t inLeft = strText.size();
  char* dst = reinterpret_cast<char*>(out.data() + base);
  size_t dstLeft = out.size() - base;
  while (inLeft > 0) {
    if (iconv(cd, &in, &inLeft, &dst, &dstLeft) != static_cast<size_t>(-1)) break;
    if (errno == EILSEQ || errno == EINVAL) {
      // A character GBK has no code for (or broken UTF-8): one "?" in its place, as the system did.
      const size_t skip = Utf8Length(strText, strText.size() - inLeft);
      in += skip;
      inLeft -= skip;
      *dst++ = '?';
      --dstLeft;
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
    } else {
      break;  // E2BIG cannot happen with the room reserved above
    }
  }
  out.resize(out.size() - dstLeft);
  bteOut = std::move(out);
  return true;
}

std::string MsgText(const std::vector<uint8_t>& bteMsg, uint8_t bteStart) {
  const size_t start = bteStart;
  if (start >= bteMsg.size()) return {};

  // Every byte of 128 or more opens a pair; its trail must exist and the pair must be a GBK
  // character. 128 and 255 never lead in GBK, though the converter reads 128 as a single byte.
  for (size_t i = start; i < bteMsg.size();) {
    uint8_t b = bteMsg[i];
    if (b < 0x80) {
      ++i;
      continue;
    }
    if (b == 0x80 || b == 0xFF || i + 1 >= bteMsg.size()) return {};
    i += 2;
  }

  Converter& conv = FromGbk();
  if (!conv.ok()) return {};
  iconv_t cd = conv.get();
  const size_t inSize = bteMsg.size() - start;
  std::string text(inSize * 3 / 2 + 4, '\0');  // a GBK pair becomes at most three UTF-8 bytes
  char* in = reinterpret_cast<char*>(const_cast<uint8_t*>(bteMsg.data() + start));
  size_t inLeft = inSize;
  char* dst = text.data();
  size_t dstLeft = text.size();
  if (iconv(cd, &in, &inLeft, &dst, &dstLeft) == static_cast<size_t>(-1) || inLeft != 0) return {};
  text.resize(text.size() - dstLeft);
  return text;
}
