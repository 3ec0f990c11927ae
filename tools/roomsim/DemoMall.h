#pragma once
// The demo room's item mall: the sample catalogue and owned items sent after the login, and the
// answer to each purchase.
#include <map>
#include <vector>

#include "Scenario.h"

namespace roomsim {

class DemoMall {
 public:
  // The catalogue (133/0) and the owned items (133/1).
  std::vector<Bytes> Opening() const;
  // For a buy request [133, 0] + id: a notice (133/2) and the owned list with that item once more.
  // False for any other message.
  bool Answer(const Bytes& msg, std::vector<Bytes>& out);

 private:
  Bytes OwnedList() const;
  std::map<int, int> owned_{{1001, 2}, {1002, 1}, {1005, 1}};
};

}  // namespace roomsim
