#include "shared/Codec.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <utility>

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

// The pairs that code page 936 decodes and glibc's GBK table rejects: the three user-defined areas
// and the symbol slots GBK left open. GB18030 gives each of them a character of its own (the
// user-defined areas the private-use ones); the table maps pair to character and back.
class ExtraPairs {
 public:
  static const ExtraPairs& Get() {
    static const ExtraPairs table;
    return table;
  }

  // The character of a pair, or 0 when GBK has it or nothing does.
  uint32_t Decode(uint8_t lead, uint8_t trail) const {
    const int k = Index(lead, trail);
    return k < 0 ? 0 : decode_[static_cast<size_t>(k)];
  }
  // The pair of a character, lead byte high, or 0.
  uint16_t Encode(uint32_t cp) const {
    auto it = std::lower_bound(encode_.begin(), encode_.end(), std::pair<uint32_t, uint16_t>(cp, 0));
    return it != encode_.end() && it->first == cp ? it->second : 0;
  }

 private:
  static int Index(uint8_t lead, uint8_t trail) {
    if (lead < 0x81 || lead > 0xFE || trail < 0x40 || trail > 0xFE || trail == 0x7F) return -1;
    return (lead - 0x81) * 191 + (trail - 0x40);
  }

  ExtraPairs() : decode_(126 * 191, 0) {
    iconv_t gbk = iconv_open("UTF-32LE", "GBK");
    iconv_t gb18030 = iconv_open("UTF-32LE", "GB18030");
    if (gbk == reinterpret_cast<iconv_t>(-1) || gb18030 == reinterpret_cast<iconv_t>(-1)) {
      if (gbk != reinterpret_cast<iconv_t>(-1)) iconv_close(gbk);
      if (gb18030 != reinterpret_cast<iconv_t>(-1)) iconv_close(gb18030);
      return;
    }
    auto one = [](iconv_t cd, uint8_t lead, uint8_t trail) -> uint32_t {
      char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
      unsigned char out[8];
      char* ip = in;
      char* op = reinterpret_cast<char*>(out);
      size_t il = 2, ol = sizeof out;
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
      if (iconv(cd, &ip, &il, &op, &ol) == static_cast<size_t>(-1) || il != 0 || sizeof out - ol != 4) return 0;
      return static_cast<uint32_t>(out[0] | out[1] << 8 | out[2] << 16 | out[3] << 24);
    };
    for (int lead = 0x81; lead <= 0xFE; ++lead)
      for (int trail = 0x40; trail <= 0xFE; ++trail) {
        const int k = Index(static_cast<uint8_t>(lead), static_cast<uint8_t>(trail));
        if (k < 0 || one(gbk, static_cast<uint8_t>(lead), static_cast<uint8_t>(trail))) continue;
        const uint32_t cp = one(gb18030, static_cast<uint8_t>(lead), static_cast<uint8_t>(trail));
        if (cp == 0 || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) continue;
        decode_[static_cast<size_t>(k)] = cp;
        encode_.emplace_back(cp, static_cast<uint16_t>(lead << 8 | trail));
      }
    iconv_close(gbk);
    iconv_close(gb18030);
    std::sort(encode_.begin(), encode_.end());
  }

  std::vector<uint32_t> decode_;
  std::vector<std::pair<uint32_t, uint16_t>> encode_;  // sorted by character
};

// The code point of the UTF-8 character of n bytes at p (n from Utf8Length).
uint32_t Utf8Decode(const char* p, size_t n) {
  const auto b = [p](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(p[i])); };
  switch (n) {
    case 2: return (b(0) & 0x1F) << 6 | (b(1) & 0x3F);
    case 3: return (b(0) & 0x0F) << 12 | (b(1) & 0x3F) << 6 | (b(2) & 0x3F);
    case 4: return (b(0) & 0x07) << 18 | (b(1) & 0x3F) << 12 | (b(2) & 0x3F) << 6 | (b(3) & 0x3F);
    default: return b(0);
  }
}

void Utf8Append(uint32_t cp, char*& dst) {
  if (cp < 0x80) {
    *dst++ = static_cast<char>(cp);
  } else if (cp < 0x800) {
    *dst++ = static_cast<char>(0xC0 | cp >> 6);
    *dst++ = static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    *dst++ = static_cast<char>(0xE0 | cp >> 12);
    *dst++ = static_cast<char>(0x80 | (cp >> 6 & 0x3F));
    *dst++ = static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    *dst++ = static_cast<char>(0xF0 | cp >> 18);
    *dst++ = static_cast<char>(0x80 | (cp >> 12 & 0x3F));
    *dst++ = static_cast<char>(0x80 | (cp >> 6 & 0x3F));
    *dst++ = static_cast<char>(0x80 | (cp & 0x3F));
  }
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
      // A character GBK has no code for (or broken UTF-8): the pair code page 936 gives it, else one
      // "?" in its place, as the system did.
      const size_t skip = Utf8Length(strText, strText.size() - inLeft);
      const uint16_t pair = skip > 1 ? ExtraPairs::Get().Encode(Utf8Decode(in, skip)) : 0;
      in += skip;
      inLeft -= skip;
      if (pair) {
        *dst++ = static_cast<char>(pair >> 8);
        *dst++ = static_cast<char>(pair & 0xFF);
        dstLeft -= 2;
      } else {
        *dst++ = '?';
        --dstLeft;
      }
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
  std::string text(inSize * 2 + 4, '\0');  // a pair becomes at most four UTF-8 bytes
  char* in = reinterpret_cast<char*>(const_cast<uint8_t*>(bteMsg.data() + start));
  size_t inLeft = inSize;
  char* dst = text.data();
  size_t dstLeft = text.size();
  while (iconv(cd, &in, &inLeft, &dst, &dstLeft) == static_cast<size_t>(-1)) {
    // The scan above leaves the converter stopped only at a pair; one that GBK lacks may still be
    // code page 936's.
    if (errno != EILSEQ || inLeft < 2) return {};
    const uint32_t cp = ExtraPairs::Get().Decode(static_cast<uint8_t>(in[0]), static_cast<uint8_t>(in[1]));
    if (cp == 0) return {};
    char* before = dst;
    Utf8Append(cp, dst);
    dstLeft -= static_cast<size_t>(dst - before);
    in += 2;
    inLeft -= 2;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  if (inLeft != 0) return {};
  text.resize(text.size() - dstLeft);
  return text;
}
