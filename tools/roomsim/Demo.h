#pragma once
// The demo table's users: three simulated players beside the client.
#include <string>

namespace roomsim {

// The four rows of the demo table, seat by seat, with `me` at chair 0 (UserInfo texts, UTF-8).
std::string DemoUserRow(int chair, const std::string& me, bool ready);

}  // namespace roomsim
