/*
 * Keeps texts in slots that stay put until compaction. A hash map from key views into those texts
 * gives a text's slot. A Fenwick tree over the per-slot live flags turns a slot into a position
 * (live slots up to it, minus one) and a position back into a slot. Erasing only clears a flag, so
 * later positions move down without shifting any text.
 */
#include "platform/maker/KeyedList.h"

namespace platform::maker {

std::string_view KeyedList::KeyOf(const std::string& text) const {
  std::string_view v(text);
  return firstField_ ? v.substr(0, v.find('`')) : v;
}

int KeyedList::Live(int slot) const {
  int sum = 0;
  // Live(-1) is 0, because the loop starts at index 0 and never runs.
  for (int i = slot + 1; i > 0; i -= i & -i) sum += tree_[i];
  return sum;
}

void KeyedList::Add(int slot, int delta) {
  for (int i = slot + 1; i < static_cast<int>(tree_.size()); i += i & -i) tree_[i] += delta;
}

// Example: live flags 1,0,1 give tree 1,1,1 at indices 1..3. For position 1, step 2 takes
// tree[2]=1 and leaves 0 to find, step 1 rejects tree[3]=1, so the result is slot 2.
int KeyedList::SlotAt(int position) const {
  // Descends the tree to the slot before which exactly `position` live texts lie.
  const int n = static_cast<int>(tree_.size()) - 1;
  int step = 1;
  while (step * 2 <= n) step *= 2;
  int at = 0, left = position;
  for (; step > 0; step /= 2) {
    if (at + step <= n && tree_[at + step] <= left) {
      at += step;
      left -= tree_[at];
    }
  }
  return at;  // 1-based index at+1, slot at
}

int KeyedList::Find(std::string_view key) const {
  auto it = index_.find(key);
  return it == index_.end() ? -1 : Live(it->second) - 1;
}

const std::string& KeyedList::At(int position) const { return texts_[SlotAt(position)]; }

int KeyedList::Put(std::string text, bool* added) {
  if (added) *added = false;
  if (KeyOf(text).empty()) return -1;
  auto it = index_.find(KeyOf(text));
  if (it != index_.end()) {
    const int slot = it->second;
    index_.erase(it);
    texts_[slot] = std::move(text);
    // The old key view pointed into the replaced text, so the entry is made again from the stored
    // text.
    index_.emplace(KeyOf(texts_[slot]), slot);
    return Live(slot) - 1;
  }
  if (tree_.empty()) tree_.push_back(0);
  const int slot = static_cast<int>(texts_.size());
  texts_.push_back(std::move(text));
  live_slot_.push_back(1);
  // The new node covers the slots (i - lowbit(i), i]: its own one and the live ones before it.
  const int i = slot + 1;
  // Example: slot 3 gives i=4 with a low bit of 4, so the node holds 1 plus Live(2) minus
  // Live(-1).
  tree_.push_back(1 + Live(slot - 1) - Live(i - (i & -i) - 1));
  index_.emplace(KeyOf(texts_[slot]), slot);
  ++live_;
  if (added) *added = true;
  return live_ - 1;
}

int KeyedList::Erase(std::string_view key) {
  auto it = index_.find(key);
  if (it == index_.end()) return -1;
  const int slot = it->second;
  const int position = Live(slot) - 1;
  index_.erase(it);
  live_slot_[slot] = 0;
  Add(slot, -1);
  std::string().swap(texts_[slot]);
  --live_;
  const int dead = static_cast<int>(texts_.size()) - live_;
  // Compacting happens only when more than 4096 slots are dead and they outnumber the live ones.
  // Put re-adds the survivors in slot order, so positions keep their order.
  if (dead > 4096 && dead > live_) Compact();
  return position;
}

void KeyedList::Clear() {
  texts_.clear();
  live_slot_.clear();
  tree_.clear();
  index_.clear();
  live_ = 0;
}

void KeyedList::Compact() {
  std::deque<std::string> old;
  old.swap(texts_);
  std::vector<std::uint8_t> flags;
  flags.swap(live_slot_);
  Clear();
  for (std::size_t s = 0; s < old.size(); ++s)
    if (flags[s]) Put(std::move(old[s]));
}

}  // namespace platform::maker
