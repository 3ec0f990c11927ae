#pragma once
// Texts in order, each found by its key (the text up to the first backquote, or the whole text):
// adding at the end, finding, replacing and removing one, and reading by position all take a time
// that does not grow with the list (or grows by its logarithm), so a wave of leaves from a room of
// many thousands does not cost by the square of the room.
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform::maker {

class KeyedList {
 public:
  // Keys end at the first backquote when true, else the whole text is the key.
  explicit KeyedList(bool keyIsFirstField) : firstField_(keyIsFirstField) {}

  int Count() const { return live_; }
  bool Empty() const { return live_ == 0; }
  // Position of the text with that key, or -1.
  int Find(std::string_view key) const;
  // The text at a position 0..Count()-1.
  const std::string& At(int position) const;
  std::string_view KeyAt(int position) const { return KeyOf(At(position)); }
  // Adds at the end, or replaces the text of the same key in place; its position, and whether it was
  // added. A text with an empty key is refused (-1).
  int Put(std::string text, bool* added = nullptr);
  // Removes the text of that key; the position it had, or -1.
  int Erase(std::string_view key);
  void Clear();

  std::string_view KeyOf(const std::string& text) const;

 private:
  int SlotAt(int position) const;  // the slot of the position-th live text
  int Live(int slot) const;        // live texts in slots 0..slot
  void Add(int slot, int delta);
  void Compact();

  bool firstField_;
  std::deque<std::string> texts_;  // by slot; a deque keeps each text where it is, so keys may view it
  std::vector<std::uint8_t> live_slot_;
  std::vector<std::int32_t> tree_;  // Fenwick tree over the live flags, from index 1
  std::unordered_map<std::string_view, std::int32_t> index_;  // key to slot
  int live_ = 0;
};

}  // namespace platform::maker
