/*
 * Turns one `game` scenario line into the bytes of a server game message. BuildGameStep splits off
 * a trailing text=, reads the rest as a message name plus key=value fields, then lays the named
 * message out byte by byte. Small helpers read numbers, card lists and number lists from the
 * fields and append big-endian words. A bad value sets err and clears ok, but the message is still
 * finished, so the caller gets false with the last error seen.
 */
#include "GameSteps.h"

#include <cstdlib>
#include <map>
#include <sstream>

namespace roomsim {

namespace {

// Accepts decimal, 0x hex or leading-0 octal, as strtoll with base 0 does, and only when the whole
// string is consumed; a sign is allowed, so ranges are the caller's to check.
bool Number(const std::string& s, long long& v) {
  if (s.empty()) return false;
  char* end = nullptr;
  v = std::strtoll(s.c_str(), &end, 0);
  return end && *end == '\0';
}

}  // namespace

bool BuildGameStep(const std::string& fields, Bytes& out, std::string& err) {
  std::string rest = fields, text;
  bool hasText = false;
  // Everything after the first text= is the text, spaces included, so text= has to come last; a
  // field value containing text= would cut the line there.
  if (size_t t = rest.find("text="); t != std::string::npos) {
    text = rest.substr(t + 5);
    rest = rest.substr(0, t);
    hasText = true;
  }
  std::istringstream in(rest);
  std::string name, item;
  in >> name;
  std::map<std::string, std::string> f;
  while (in >> item) {
    size_t eq = item.find('=');
    if (eq == std::string::npos) return err = "not a field=value: " + item, false;
    // A repeated key keeps its last value.
    f[item.substr(0, eq)] = item.substr(eq + 1);
  }
  bool ok = true;
  // A missing field gives the default unchecked; a present one must lie in lo..hi, 0..255 unless
  // other bounds are given.
  auto num = [&](const char* key, long long def, long long lo = 0, long long hi = 255) {
    auto it = f.find(key);
    if (it == f.end()) return def;
    long long v = 0;
    if (!Number(it->second, v) || v < lo || v > hi) {
      err = std::string("bad ") + key + ": " + it->second;
      ok = false;
    }
    return v;
  };
  auto byte = [&](const char* key, long long def) { return static_cast<uint8_t>(num(key, def)); };
  auto cards = [&](const char* key) {
    Bytes c;
    auto it = f.find(key);
    // A missing field and "-" both give no cards; "1,,2" fails on its empty item.
    if (it == f.end() || it->second == "-") return c;
    std::stringstream ss(it->second);
    std::string one;
    while (std::getline(ss, one, ',')) {
      long long v = 0;
      if (!Number(one, v) || v < 0 || v > 255) {
        err = std::string("bad card in ") + key + ": " + one;
        ok = false;
      }
      c.push_back(static_cast<uint8_t>(v));
    }
    return c;
  };
  // Appends to out itself, so it may run only after the message head has been put in out.
  auto be32 = [&](long long v) {
    const uint32_t u = static_cast<uint32_t>(v);
    for (int k = 3; k >= 0; --k) out.push_back(static_cast<uint8_t>(u >> (8 * k)));
  };
  auto list = [&](const char* key, size_t n) {
    std::vector<long long> v;
    auto it = f.find(key);
    if (it != f.end()) {
      std::stringstream ss(it->second);
      std::string one;
      while (std::getline(ss, one, ',')) {
        long long x = 0;
        if (!Number(one, x)) {
          err = std::string("bad number in ") + key;
          ok = false;
        }
        v.push_back(x);
      }
    }
    // Fewer values are padded with zeros and extra ones dropped: scores=5 gives 5,0,0,0.
    v.resize(n, 0);
    return v;
  };
  auto withText = [&](Bytes head) {
    out = std::move(head);
    if (!EncodeGbk(text, out)) err = "text has no GBK form", ok = false;
  };

  out.clear();
  if (name == "start") {
    // Fifteen bytes, zero where no field sets them; byte 14, the first seat, is what
    // HandEmptyRepeats takes as the seat to move.
    out.assign(15, 0);
    out[0] = 17;
    out[3] = byte("limit", 3);
    out[11] = byte("decks", 4);
    out[12] = byte("backs", 1);
    out[13] = byte("seconds", 20);
    out[14] = byte("first", 0);
  } else if (name == "deal") {
    out = {19, 0, byte("partner", 0)};
    Bytes a = cards("cards"), b = cards("partnercards");
    out.insert(out.end(), a.begin(), a.end());
    out.insert(out.end(), b.begin(), b.end());
  } else if (name == "play") {
    Bytes c = cards("cards");
    out = {20, 0, byte("next", 0), byte("phase", 2), byte("place", 0), byte("chair", 0), static_cast<uint8_t>(c.size())};
    out.insert(out.end(), c.begin(), c.end());
  } else if (name == "over") {
    // Example: full=0 teams=10,20 with no hands gives 22 00, 00 00 00 0a, 00 00 00 14, then four
    // zero counts.
    out = {22, byte("full", 1)};
    // Only the full form carries the four seat scores; the table reads the team points next.
    if (out[1] == 1)
      for (long long s : list("scores", 4)) be32(s);
    for (long long s : list("teams", 2)) be32(s);
    for (const char* h : {"hand0", "hand1", "hand2", "hand3"}) {
      Bytes c = cards(h);
      out.push_back(static_cast<uint8_t>(c.size()));
      out.insert(out.end(), c.begin(), c.end());
    }
  } else if (name == "notice") {
    withText({21});
  } else if (name == "quit") {
    withText({5, 0, byte("chair", 0)});
  } else if (name == "ready") {
    out = {18, byte("chair", 0)};
  } else if (name == "allow-see") {
    out = {113, 0, byte("flag", 1)};
  } else if (name == "replace") {
    Bytes a = cards("cards"), b = cards("partnercards");
    out = {2, 0, static_cast<uint8_t>(a.size())};
    out.insert(out.end(), a.begin(), a.end());
    out.push_back(static_cast<uint8_t>(b.size()));
    out.insert(out.end(), b.begin(), b.end());
  } else if (name == "chat") {
    const std::string from = f.count("from") ? f["from"] : "小明", to = f.count("to") ? f["to"] : "所有人";
    text = from + "`" + to + "`" + from + "`" + to + "`12:00:00`#000080`9`0``" + text;
    withText({1});
  } else if (name == "item-list" || name == "my-items" || name == "item-notice") {
    withText({133, static_cast<uint8_t>(name == "item-list" ? 0 : name == "my-items" ? 1 : 2)});
  } else if (name == "item-use") {
    out = {133, 3, byte("from", 0), byte("to", 0)};
    // id takes signed or unsigned 32-bit values; -1 is sent as ff ff ff ff.
    be32(num("id", 0, INT32_MIN, UINT32_MAX));
  } else {
    return err = "unknown game message '" + name + "'", false;
  }
  // A text= on any kind other than notice, quit, chat and the item- names is refused after
  // building.
  if (hasText && out.size() > 0 && !(name == "notice" || name == "quit" || name == "chat" || name.rfind("item", 0) == 0 ||
                                     name == "my-items"))
    return err = name + " takes no text", false;
  return ok;
}

}  // namespace roomsim
