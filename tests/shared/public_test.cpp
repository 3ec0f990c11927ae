/*
 * Checks the shared public state: how InitPublicDefine resets per-game fields and finds the
 * program and lobby folders, how level text is parsed and looked up, how member kinds get their
 * names, and how InitViewChair places the four seats around the viewed player. Each test reads and
 * writes the module's globals directly. The fixture clears the level text, the level table and the
 * exiting flag on both sides of every test, so no test sees another's table.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "rules/GameData.h"
#include "shared/modPublicDefine.h"

namespace {

class PublicState : public ::testing::Test {
 protected:
  // The level text is cleared before InitPublicDefine runs, so the table starts empty and a lookup
  // gives "未知级别" until a test parses text.
  void SetUp() override {
    strLevelInfo.clear();
    udtLevel.clear();
    blnExiting = false;
    strMyUserName.clear();
    InitGameData();
    InitPublicDefine();
  }
  void TearDown() override {
    strLevelInfo.clear();
    udtLevel.clear();
    blnExiting = false;
  }
};

// Only the user names of the four seats are written; other seat fields keep whatever earlier tests
// left.
void SeatNames(const std::array<std::string, 4>& names) {
  for (int c = 0; c < 4; ++c) udtSeat[c].strUserName = names[c];
}

}  // namespace

// Every field is set away from its reset value first, so each expectation shows the reset really
// wrote it; the exiting flag and the caption must come through unchanged.
TEST_F(PublicState, InitResetsStateAndFindsFolders) {
  bteShowPos = {3, 3, 3, 3};
  blnCanStart = true;
  bteGameRunning = 1;
  varMemberKindName = {"x"};
  blnExiting = true;
  strGameCaption = "牌局";
  InitPublicDefine();

  EXPECT_EQ(bteShowPos, (std::array<uint8_t, 4>{0, 0, 0, 0}));
  EXPECT_FALSE(blnCanStart);
  EXPECT_EQ(bteGameRunning, 0);
  EXPECT_EQ(varMemberKindName, (std::vector<std::string>{"普通用户", "普通会员", "蓝钻会员", "红钻会员", "绿钻会员"}));
  EXPECT_TRUE(blnExiting) << "closing, once begun, is never undone";
  EXPECT_EQ(strGameCaption, "牌局");

  // /proc/self/exe names the running test binary. For /x/y/test the program folder is "/x/y/", and
  // the lobby is the folder above it, "/x/".
  const std::string exeDir = std::filesystem::read_symlink("/proc/self/exe").parent_path().string() + "/";
  EXPECT_EQ(strAppPath, exeDir);
  EXPECT_EQ(strLobbyPath, std::filesystem::path(exeDir).parent_path().parent_path().string() + "/");
}

TEST(LobbyFolder, IsTheParentWithSeparator) {
  const std::pair<std::string, std::string> cases[] = {
      {"/opt/lobby/KOVA/", "/opt/lobby/"},
      {"/KOVA/", "/"},
      {"/", "/"},
  };
  // The last folder is dropped and the separator kept; "/" has no parent, so it maps to itself.
  for (const auto& [app, lobby] : cases) EXPECT_EQ(LobbyFolderOf(app), lobby) << app;
}

// Thresholds are compared entry by entry in text order. For 350 in 甲_0`乙_300`丙_100`丁_400 the
// answer is 丙: its 100 is reached and the next threshold, 400, is not. A value below every
// threshold still gets a name, never "未知级别".
TEST_F(PublicState, LevelLookup) {
  struct Case {
    const char* text;
    int32_t value;
    const char* expected;
  };
  const Case cases[] = {
      {"新手_0`熟手_100`高手_200", -5, "新手"},
      {"新手_0`熟手_100`高手_200", 0, "新手"},
      {"新手_0`熟手_100`高手_200", 99, "新手"},
      {"新手_0`熟手_100`高手_200", 100, "熟手"},  // a threshold reached is that entry's
      {"新手_0`熟手_100`高手_200", 150, "熟手"},
      {"新手_0`熟手_100`高手_200", 200, "高手"},
      {"新手_0`熟手_100`高手_200", 1000, "高手"},
      // Used in the order given, never sorted.
      {"甲_0`乙_300`丙_100`丁_400", 200, "甲"},
      {"甲_0`乙_300`丙_100`丁_400", 350, "丙"},
      // The first entry is tried before the last.
      {"a_100`b_0", 50, "a"},
      {"独_50", -1, "独"},
      {"独_50", 51, "独"},
  };
  for (const Case& c : cases) {
    ParseLevelInfo(c.text);
    EXPECT_EQ(GetLevelName(c.value), c.expected) << c.text << " @ " << c.value;
  }
}

// These cases pin down the parse. Backquotes split entries, empty pieces included. The name runs
// up to the first underscore. The number takes the leading digits after it, and a fraction rounds
// half to even: 1.5 and 2.5 both give 2. A value that does not start with a number, or lies
// outside int32, gives 0.
TEST_F(PublicState, LevelEntriesParse) {
  struct Case {
    const char* text;
    std::vector<std::pair<std::string, int32_t>> entries;
  };
  const Case cases[] = {
      {"无下划线", {{"无下划线", 0}}},
      {"a_12_34", {{"a", 12}}},
      {"a_1.5`b_2.5`c_-0.5", {{"a", 2}, {"b", 2}, {"c", 0}}},
      {"a_x9`b_`c_7级", {{"a", 0}, {"b", 0}, {"c", 7}}},
      {"a_2147483647`b_2147483648`c_-2147483648`d_-9999999999", {{"a", INT32_MAX}, {"b", 0}, {"c", INT32_MIN}, {"d", 0}}},
      {"a_1``b_2`", {{"a", 1}, {"", 0}, {"b", 2}, {"", 0}}},
      {"_5", {{"", 5}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ParseLevelInfo(c.text);
    ASSERT_EQ(udtLevel.size(), c.entries.size());
    for (size_t i = 0; i < udtLevel.size(); ++i) {
      EXPECT_EQ(udtLevel[i].strLevelName, c.entries[i].first) << i;
      EXPECT_EQ(udtLevel[i].lngMinValue, c.entries[i].second) << i;
    }
  }
}

TEST_F(PublicState, EmptyLevelTextKeepsTable) {
  EXPECT_EQ(GetLevelName(10), "未知级别");
  ParseLevelInfo("一_0`二_10");
  // Empty text leaves the old table in place rather than clearing it.
  ParseLevelInfo("");
  ASSERT_EQ(udtLevel.size(), 2u);
  EXPECT_EQ(GetLevelName(10), "二");

  // A room reset rebuilds the table from the launch text.
  strLevelInfo = "三_0";
  // InitPublicDefine parses strLevelInfo again, replacing the two entries with one.
  InitPublicDefine();
  ASSERT_EQ(udtLevel.size(), 1u);
  EXPECT_EQ(GetLevelName(10), "三");
}

TEST_F(PublicState, MemberKindNames) {
  const std::pair<int64_t, const char*> cases[] = {
      {0, "普通用户"}, {1, "普通会员"}, {2, "蓝钻会员"}, {3, "红钻会员"}, {4, "绿钻会员"}, {5, "未知身份"}, {-1, "未知身份"}};
  // Kinds 0 to 4 index the name list; any other value, negative included, gives "未知身份".
  for (const auto& [kind, name] : cases) EXPECT_EQ(GetMemberKindName(kind), name) << kind;
}

// The viewed chair is the first seat whose name matches the view name exactly, case included. Each
// chair's position is (chair − viewed + 2) mod 4: with chair 3 viewed, chair 0 gets (0 − 3 + 2)
// mod 4 = 3. The spectator flag is set whenever the view name differs from the player's own.
TEST_F(PublicState, ViewChairMapsSeatsAroundTheViewedPlayer) {
  struct Case {
    const char* name;
    std::array<std::string, 4> seats;
    std::string view, me;
    uint8_t chair;
    std::array<uint8_t, 4> pos;  // by chair
    bool pangGuan;
  };
  const Case cases[] = {
      {"self at chair 0", {"me", "b", "c", "d"}, "me", "me", 0, {2, 3, 0, 1}, false},
      {"self at chair 1", {"a", "me", "c", "d"}, "me", "me", 1, {1, 2, 3, 0}, false},
      {"watching chair 3", {"a", "b", "c", "w"}, "w", "me", 3, {3, 0, 1, 2}, true},
      {"first of two equal names", {"a", "w", "w", "d"}, "w", "me", 1, {1, 2, 3, 0}, true},
      {"empty view name matches an empty seat", {"", "", "", ""}, "", "me", 0, {2, 3, 0, 1}, true},
      {"empty names both", {"", "", "", ""}, "", "", 0, {2, 3, 0, 1}, false},
      {"names compare exactly", {"Me", "me", "", ""}, "me", "me", 1, {1, 2, 3, 0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The 9s and the inverted flag make sure every field is written, not just left as it was.
    bteShowPos = {9, 9, 9, 9};
    bteViewChair = 9;
    blnPangGuan = !c.pangGuan;
    SeatNames(c.seats);
    strViewUserName = c.view;
    strMyUserName = c.me;
    InitViewChair();
    EXPECT_EQ(bteViewChair, c.chair);
    EXPECT_EQ(bteShowPos, c.pos);
    EXPECT_EQ(blnPangGuan, c.pangGuan);
  }
}

TEST_F(PublicState, ViewChairUnchangedWhenNobodySitsThere) {
  SeatNames({"a", "b", "c", "d"});
  bteShowPos = {1, 2, 3, 0};
  bteViewChair = 1;
  blnPangGuan = true;
  strViewUserName = "x";
  strMyUserName = "x";
  // No seat holds "x", so the chair, the positions and the flag all stay as seeded.
  InitViewChair();
  EXPECT_EQ(bteShowPos, (std::array<uint8_t, 4>{1, 2, 3, 0}));
  EXPECT_EQ(bteViewChair, 1);
  EXPECT_TRUE(blnPangGuan);
}
