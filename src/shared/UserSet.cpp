#include "shared/UserSet.h"

#include <cstdint>
#include <cstdio>
#include <system_error>
#include <filesystem>
#include <vector>

#include "platform/Files.h"
#include "platform/Sound.h"
#include "shared/modPublicDefine.h"
#include "shared/vb.h"

namespace {

constexpr const char* kFileName = "UserSet.ini";

uint8_t* const kOptions[5] = {&bteAllowPangGuanSeePai, &bteSoundOn, &bteShowInOutMsg, &bteForceQuitPrompt,
                              &bteOutPaiErrPrompt};

std::string OptionsFile() { return platform::ResolvePath(strAppPath + kFileName); }

// Reads the five lines a byte at a time and stops after the fifth, or at the first byte that cannot
// belong to a valid line: a long or damaged file costs no more than its first lines. A line is a
// decimal number with blanks around it, a CR before its LF being dropped; its value is taken as Val
// takes it and stored in a byte as the original reader does (nearest whole number, halves to even).
class OptionReader {
 public:
  explicit OptionReader(std::FILE* f) : f_(f) {}

  bool Read(uint8_t (&values)[5]) {
    for (uint8_t& v : values)
      if (!Line(v)) return false;
    return true;
  }

 private:
  int Next() {
    if (pos_ == len_) {
      len_ = std::fread(buf_, 1, sizeof buf_, f_);
      pos_ = 0;
      if (len_ == 0) return EOF;
    }
    return static_cast<unsigned char>(buf_[pos_++]);
  }

  bool Line(uint8_t& out) {
    enum { Lead, Number, Fraction, Trail } state = Lead;
    bool neg = false, digits = false;
    double v = 0, scale = 0.1;
    int c = Next();
    if (c == EOF) return false;  // no such line
    for (;; c = Next()) {
      if (c == '\n' || c == EOF) break;
      if (c == '\r') {
        // Only the CR that ends the line is dropped.
        c = Next();
        if (c != '\n' && c != EOF) return false;
        break;
      }
      const bool blank = c == ' ' || c == '\t';
      const bool digit = c >= '0' && c <= '9';
      if (blank) {
        if (state != Lead) state = Trail;
      } else if (state == Trail) {
        return false;
      } else if (digit) {
        if (state == Fraction) {
          v += (c - '0') * scale;
          scale /= 10;
        } else {
          v = v * 10 + (c - '0');
          state = Number;
        }
        digits = true;
      } else if (c == '.' && state != Fraction) {
        state = Fraction;
      } else if ((c == '+' || c == '-') && state == Lead) {
        neg = c == '-';
        state = Number;
      } else {
        return false;
      }
    }
    if (!digits) return false;
    const double r = vb::RoundHalfEven(neg ? -v : v);
    if (!(r >= 0 && r <= 255)) return false;
    out = static_cast<uint8_t>(r);
    return true;
  }

  std::FILE* f_;
  char buf_[4096];
  size_t pos_ = 0, len_ = 0;
};

// Where a save must land: the file a chain of links ends at (the link itself stays).
std::filesystem::path SaveTarget(const std::string& file) {
  namespace fs = std::filesystem;
  fs::path p = file;
  std::error_code ec;
  for (int hops = 0; hops < 40 && fs::is_symlink(p, ec); ++hops) {
    fs::path to = fs::read_symlink(p, ec);
    if (ec) break;
    p = to.is_absolute() ? to : p.parent_path() / to;
  }
  return p;
}

}  // namespace

void SetDefaultUserSet() {
  bteAllowPangGuanSeePai = 0;
  bteSoundOn = 1;
  bteShowInOutMsg = 1;
  bteForceQuitPrompt = 1;
  bteOutPaiErrPrompt = 1;
}

void LoadUserSet() {
  const std::string file = OptionsFile();
  if (!platform::FileExists(file)) {
    SetDefaultUserSet();
    return;
  }
  std::FILE* f = std::fopen(file.c_str(), "rb");
  if (!f) {
    SetDefaultUserSet();
    return;
  }
  uint8_t values[5];
  const bool ok = OptionReader(f).Read(values);
  std::fclose(f);
  if (!ok) {
    SetDefaultUserSet();
    return;
  }
  for (int i = 0; i < 5; ++i) *kOptions[i] = values[i];
}

void SaveUserSet() {
  namespace fs = std::filesystem;
  // A link is written through: the new file is staged beside its target and renamed over it.
  const fs::path file = SaveTarget(OptionsFile());
  const std::string temp = file.string() + ".new";

  std::string text;
  for (uint8_t* v : kOptions) text += std::to_string(*v) + "\r\n";

  std::FILE* f = std::fopen(temp.c_str(), "wb");
  if (!f) return;
  bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  ok = std::fflush(f) == 0 && ok;
  ok = std::fclose(f) == 0 && ok;
  std::error_code ec;
  if (ok) fs::rename(temp, file, ec);
  if (!ok || ec) fs::remove(temp, ec);
}

void PlayWaveFile(const std::string& strFile) {
  if (!platform::FileExists(strFile)) return;
  if (!platform::SoundDeviceAvailable()) return;
  platform::PlayWave(strFile);
}
