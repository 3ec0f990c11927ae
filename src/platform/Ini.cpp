#include "platform/Ini.h"

#include <fcntl.h>
#include <iconv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unordered_map>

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
inline bool IsBlank(char c) { return c == ' ' || c == '\t'; }
inline bool IsBreak(char c) { return c == '\r' || c == '\n'; }

// ASCII letters in lower case, the second byte of a double-byte character as is: two names are equal
// but for letter case exactly when their folded forms are equal.
std::string Fold(const std::string& s) {
  std::string out = s;
  for (size_t i = 0; i < out.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(out[i]);
    if (IsLead(c) && i + 1 < out.size()) {
      ++i;
      continue;
    }
    if (c >= 'A' && c <= 'Z') out[i] = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

std::string Trim(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && IsBlank(s[b])) ++b;
  while (e > b && IsBlank(s[e - 1])) --e;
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

// The blank-trimmed text of one piece of a line (a header's name, a key or a value), fed a byte at a
// time: keeps its first `cap` bytes, its whole length and its last byte, so that any length of line
// costs no more than `cap` bytes.
class LinePiece {
 public:
  void Reset(size_t cap) {
    cap_ = cap;
    kept_.clear();
    length_ = pending_ = 0;
    last_ = 0;
  }
  void Add(char c) {
    if (IsBlank(c)) {
      if (length_) ++pending_;  // inner blanks count once something follows them
      return;
    }
    for (; pending_; --pending_, ++length_)
      if (kept_.size() < cap_) kept_ += ' ';
    if (kept_.size() < cap_) kept_ += c;
    ++length_;
    last_ = c;
  }
  bool Whole() const { return length_ == kept_.size(); }
  const std::string& Kept() const { return kept_; }
  size_t Length() const { return length_; }
  char Last() const { return last_; }

 private:
  std::string kept_;
  size_t cap_ = 0, length_ = 0, pending_ = 0;
  char last_ = 0;
};

class Reader {
 public:
  Reader(const std::vector<std::string>& wanted, const std::string& key, size_t limit)
      : key_(Fold(key)), limit_(limit) {
    for (const std::string& name : wanted) {
      auto [it, fresh] = slots_.try_emplace(Fold(name), slots_.size());
      if (fresh) {
        // A name no header can hold is settled from the start.
        const bool possible = name.find_first_of("\r\n]") == std::string::npos;
        state_.push_back(possible ? Unseen : Closed);
        value_.emplace_back();
        left_ += possible;
        if (possible) maxName_ = std::max(maxName_, it->first.size());
      }
      of_.push_back(it->second);
    }
    open_ = state_.size();
  }

  bool Done() const { return left_ == 0; }

  void Feed(const char* p, const char* end) {
    while (p < end && !Done()) {
      switch (mode_) {
        case LineStart:
          while (p < end && (IsBlank(*p) || IsBreak(*p))) ++p;
          if (p == end) return;
          if (*p == '[') {
            ++p;
            piece_.Reset(maxName_ + 1);
            mode_ = Header;
          } else if (open_ < state_.size()) {
            piece_.Reset(key_.size() + 1);
            mode_ = Key;
          } else {
            mode_ = Skip;
          }
          break;
        case Skip:
          p = SkipLine(p, end);
          if (p < end) mode_ = LineStart;  // which passes over the break itself
          break;
        case Header:
          for (; p < end; ++p) {
            if (IsBreak(*p) || *p == ']') {
              EndHeader();
              mode_ = *p == ']' ? Skip : LineStart;
              ++p;
              break;
            }
            piece_.Add(*p);
          }
          break;
        case Key:
          for (; p < end; ++p) {
            if (IsBreak(*p)) {
              mode_ = LineStart;  // no "=": not a key line
              ++p;
              break;
            }
            if (*p == '=') {
              ++p;
              if (piece_.Whole() && Fold(piece_.Kept()) == key_) {
                piece_.Reset(limit_ + 2);
                mode_ = Value;
              } else {
                mode_ = Skip;
              }
              break;
            }
            piece_.Add(*p);
          }
          break;
        case Value:
          for (; p < end; ++p) {
            if (IsBreak(*p)) {
              EndValue();
              ++p;
              break;
            }
            piece_.Add(*p);
          }
          break;
      }
    }
  }

  // The end of the file ends the line that is open.
  void Finish() {
    if (mode_ == Header) EndHeader();
    else if (mode_ == Value) EndValue();
    mode_ = LineStart;
  }

  std::vector<std::string> Results(const std::string& def) {
    std::vector<std::string> out(of_.size());
    for (size_t i = 0; i < of_.size(); ++i) out[i] = state_[of_[i]] == Found ? value_[of_[i]] : def;
    return out;
  }

 private:
  enum Mode { LineStart, Skip, Header, Key, Value };
  enum SlotState { Unseen, Open, Closed, Found };

  static const char* SkipLine(const char* p, const char* end) {
    const size_t n = static_cast<size_t>(end - p);
    const void* lf = std::memchr(p, '\n', n);
    const char* stop = lf ? static_cast<const char*>(lf) : end;
    const void* cr = std::memchr(p, '\r', static_cast<size_t>(stop - p));
    if (cr) stop = static_cast<const char*>(cr);
    return stop;
  }

  void Close() {
    if (open_ < state_.size()) {
      state_[open_] = Closed;
      --left_;
    }
    open_ = state_.size();
  }

  void EndHeader() {
    Close();
    if (!piece_.Whole()) return;
    auto it = slots_.find(Fold(piece_.Kept()));
    // Only the first section of a name is read.
    if (it != slots_.end() && state_[it->second] == Unseen) {
      state_[it->second] = Open;
      open_ = it->second;
    }
  }

  void EndValue() {
    mode_ = LineStart;
    const std::string& kept = piece_.Kept();
    const size_t length = piece_.Length();
    std::string value = kept;
    if (length >= 2 && (kept[0] == '"' || kept[0] == '\'') && piece_.Last() == kept[0])
      value = kept.substr(1, length <= kept.size() ? length - 2 : std::string::npos);
    std::string out;
    if (!Convert("UTF-8", "GBK", CutGbk(value, limit_), out)) out.clear();
    value_[open_] = std::move(out);
    state_[open_] = Found;
    open_ = state_.size();
    --left_;
  }

  std::string key_;
  size_t limit_;
  std::unordered_map<std::string, size_t> slots_;  // folded section name -> slot
  std::vector<size_t> of_;                         // wanted section -> slot
  std::vector<SlotState> state_;
  std::vector<std::string> value_;
  size_t maxName_ = 0, open_ = 0, left_ = 0;
  Mode mode_ = LineStart;
  LinePiece piece_;
};

// A descriptor for a regular file only; anything else (a folder, a pipe, a device) counts as missing,
// and the open never waits for a writer.
int OpenRegular(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return -1;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

std::vector<std::string> IniReadStrings(const std::string& file, const std::vector<std::string>& sections,
                                        const std::string& key, const std::string& def, std::size_t bufferSize) {
  const size_t limit = bufferSize == 0 ? 0 : bufferSize - 1;
  std::vector<std::string> out(sections.size(), def);
  if (sections.empty()) return out;

  std::string wantKey;
  if (!Convert("GBK", "UTF-8", Trim(key), wantKey)) return out;
  // A section name that has no GBK form matches nothing.
  std::vector<std::string> wanted(sections.size());
  for (size_t i = 0; i < sections.size(); ++i)
    if (!Convert("GBK", "UTF-8", Trim(sections[i]), wanted[i])) wanted[i] = "\n";

  const int fd = OpenRegular(ResolvePath(file));
  if (fd < 0) return out;
  Reader reader(wanted, wantKey, limit);
  char buf[64 * 1024];
  while (!reader.Done()) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    reader.Feed(buf, buf + n);
  }
  ::close(fd);
  reader.Finish();
  return reader.Results(def);
}

std::string IniReadString(const std::string& file, const std::string& section, const std::string& key,
                          const std::string& def, std::size_t bufferSize) {
  return IniReadStrings(file, {section}, key, def, bufferSize).front();
}

}  // namespace platform
