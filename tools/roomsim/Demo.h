#pragma once
// A room for a person to look at: seats the client with three simulated users and keeps the
// connection open, answering the few room messages a waiting table sends, until the client leaves.
#include <string>

#include "Runner.h"

namespace roomsim {

// The four rows of the demo table, seat by seat, with `me` at chair 0 (UserInfo texts, UTF-8).
std::string DemoUserRow(int chair, const std::string& me, bool ready);

int RunDemo(Wire& wire, const RunOptions& opt, const std::string& me);

}  // namespace roomsim
