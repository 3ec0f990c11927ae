#pragma once
// A clean room before each test: shared and game state reset, own name "me", no dialog loaded.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "dialogs/frmGameSet.h"
#include "room/GameMsg.h"
#include "room/RoomMsg.h"
#include "rules/GameData.h"
#include "shared/Codec.h"
#include "shared/modPublicDefine.h"

namespace roomtest {

using Bytes = std::vector<uint8_t>;

// Header bytes, then a UTF-8 text in GBK.
inline Bytes Msg(std::initializer_list<uint8_t> head, const std::string& text = "") {
  Bytes out(head);
  if (!text.empty()) BuildMsg(text, out, static_cast<uint8_t>(head.size()), Bytes(head));
  return out;
}

// A UserInfo row of 16 fields: name, watched player, icon, chair; the rest plain numbers.
inline std::string Row(const std::string& name, const std::string& watched, const std::string& icon,
                       const std::string& chair, const std::string& ready = "0", const std::string& dropped = "0") {
  return name + "`10001`120`120`" + watched + "`35`54`2`19`14`2`0`" + icon + "`" + chair + "`" + ready + "`" +
         dropped;
}

class RoomFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    InitPublicDefine();
    InitGameData();
    UnloadGameSet();
    strMyUserName = "me";
    bteGameRunning = 0;
    blnCanStart = false;
  }
  void TearDown() override { UnloadGameSet(); }

  static void Seat(int chair, const std::string& name) { udtSeat[chair].strUserName = name; }
  static std::vector<std::string> SeatNames() {
    std::vector<std::string> n;
    for (const PlayerInfo& s : udtSeat) n.push_back(s.strUserName);
    return n;
  }
};

}  // namespace roomtest
