/*
 * Builds the demo mall's byte messages, each [133, sub-code] followed by GBK text. Opening sends
 * the catalogue and owned list once, and Answer handles every purchase. `owned_` holds the item
 * counts; Answer raises them and OwnedList reports them.
 */
#include "DemoMall.h"

#include <iterator>
#include <string>

namespace roomsim {

namespace {

struct Offer {
  int id, type;
  const char* name;
  const char* fields;  // pieces, hours, four prices, use target
};

// The ids of the default skin's sample items, in three tabs.
const Offer kOffers[] = {
    {1001, 0, "小喇叭", "1`24`10`8`9`7`1"},        {1004, 0, "护身符", "1`168`200`180`190`150`1"},
    {1002, 1, "鲜花", "5`720`5`4`5`3`0"},          {1003, 1, "臭鸡蛋", "5`720`5`4`5`3`0"},
    {1005, 2, "双倍积分卡", "1`12`50`40`45`30`1"}, {1006, 2, "负分清零卡", "1`24`100`90`95`80`1"},
};

// The two header bytes come first, then EncodeGbk appends the encoded text.
Bytes Msg(uint8_t sub, const std::string& text) {
  Bytes b{133, sub};
  EncodeGbk(text, b);
  return b;
}

}  // namespace

Bytes DemoMall::OwnedList() const {
  std::string s;
  // Each entry is id:count:2030123123, joined by colons in ascending id order from the map. For
  // example, {1001:2, 1002:1} gives "1001:2:2030123123:1002:1:2030123123".
  for (const auto& [id, count] : owned_) s += (s.empty() ? "" : ":") + std::to_string(id) + ":" + std::to_string(count) + ":2030123123";
  return Msg(1, s);
}

std::vector<Bytes> DemoMall::Opening() const {
  // The header is the tab count 3, the three tab names, then the offer count (6), followed by five
  // fields per offer.
  std::string s = "3`功能道具`礼物`积分卡`" + std::to_string(std::size(kOffers));
  for (const Offer& o : kOffers)
    s += "`" + std::to_string(o.id) + "`" + std::to_string(o.type) + "`" + o.name + "`" + o.fields;
  return {Msg(0, s), OwnedList()};
}

bool DemoMall::Answer(const Bytes& msg, std::vector<Bytes>& out) {
  if (msg.size() < 3 || msg[0] != 133 || msg[1] != 0) return false;
  int id = 0;
  // Reads decimal digits from byte 2 to byte 11; any non-digit rejects the message. For example,
  // [133, 0, '1', '0', '0', '5'] gives 1005.
  for (size_t i = 2; i < msg.size() && i < 12; ++i) {
    if (msg[i] < '0' || msg[i] > '9') return false;
    id = id * 10 + (msg[i] - '0');
  }
  // Any id is counted, including one missing from the catalogue; an id new to the map goes from 0
  // to 1.
  ++owned_[id];
  out.push_back(Msg(2, "购买成功：道具 " + std::to_string(id) + " 已放入你的道具栏。"));
  out.push_back(OwnedList());
  return true;
}

}  // namespace roomsim
