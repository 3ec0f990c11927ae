#pragma once
// A card list as the game keeps it: codes from index 1 up, index 0 unused.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

struct PaiList {
  std::vector<uint8_t> v{0};

  PaiList() = default;
  // Cards given in play order; they land at indexes 1..n.
  PaiList(std::initializer_list<uint8_t> cards) {
    v.reserve(cards.size() + 1);
    v.insert(v.end(), cards.begin(), cards.end());
  }
  static PaiList FromCards(const uint8_t* cards, size_t n) {
    PaiList p;
    p.v.insert(p.v.end(), cards, cards + n);
    return p;
  }

  // Last index, which is the card count.
  int Upper() const { return static_cast<int>(v.size()) - 1; }
  int Count() const { return Upper(); }
  bool Empty() const { return v.size() <= 1; }

  uint8_t& operator[](int i) { return v[static_cast<size_t>(i)]; }
  uint8_t operator[](int i) const { return v[static_cast<size_t>(i)]; }

  // Indexes 0..upper, new entries 0; a negative upper leaves only index 0.
  void ReDim(int upper) { v.resize(static_cast<size_t>(upper < 0 ? 0 : upper) + 1, 0); }
  void Clear() { v.assign(1, 0); }
  void Push(uint8_t code) { v.push_back(code); }

  const uint8_t* begin() const { return v.data() + 1; }
  const uint8_t* end() const { return v.data() + v.size(); }
  uint8_t* begin() { return v.data() + 1; }
  uint8_t* end() { return v.data() + v.size(); }

  bool operator==(const PaiList& o) const { return v == o.v; }
};
