#include "shared/UserSet.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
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

// One value of the file: a decimal number with blanks around it, stored in a byte as the original
// reader does (nearest whole number, halves to even); false for anything else.
bool ParseOption(std::string s, uint8_t& out) {
  size_t b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return false;
  size_t e = s.find_last_not_of(" \t");
  s = s.substr(b, e - b + 1);
  size_t i = 0;
  if (s[i] == '+' || s[i] == '-') ++i;
  size_t digits = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
  }
  if (digits == 0 || i != s.size()) return false;
  double v = vb::RoundHalfEven(vb::Val(s));
  if (!(v >= 0 && v <= 255)) return false;
  out = static_cast<uint8_t>(v);
  return true;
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
  std::string data;
  {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
      SetDefaultUserSet();
      return;
    }
    data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  uint8_t values[5];
  size_t pos = 0;
  for (uint8_t& v : values) {
    if (pos >= data.size()) {
      SetDefaultUserSet();
      return;
    }
    size_t end = data.find('\n', pos);
    if (end == std::string::npos) end = data.size();
    std::string line = data.substr(pos, end - pos);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    pos = end + 1;
    if (!ParseOption(line, v)) {
      SetDefaultUserSet();
      return;
    }
  }
  for (int i = 0; i < 5; ++i) *kOptions[i] = values[i];
}

void SaveUserSet() {
  namespace fs = std::filesystem;
  const std::string file = OptionsFile();
  const std::string temp = strAppPath + kFileName + ".new";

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
