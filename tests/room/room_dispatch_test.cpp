// The room dispatcher over the shared and game state: seats, readiness, own name, table settings,
// snapshots, and messages that are too short or carry bad numbers.
#include <gtest/gtest.h>

#include <tuple>

#include "room_fixture.h"
#include "rules/ArrangeByBomb.h"

namespace roomtest {
namespace {

// Groups the room dispatcher tests under RoomFixture and adds nothing of its own, so every test
// here starts from that fixture's state.
class RoomDispatch : public RoomFixture {};

// The login is code 130 and sub-code 0, followed by backquote-separated text. The two expected
// messages differ only in the last byte, which is bteAllowPangGuanSeePai written as a decimal
// digit.
TEST_F(RoomDispatch, LoginCarriesTheSpectatorOptionInDecimal) {
  struct Case {
    uint8_t option;
    Bytes want;
  } cases[] = {
      {0, {130, 0, '5', '0', '0', '`', 'K', 'O', 'V', 'A', '`', '0'}},
      {1, {130, 0, '5', '0', '0', '`', 'K', 'O', 'V', 'A', '`', '1'}},
  };
  for (const Case& c : cases) {
    bteAllowPangGuanSeePai = c.option;
    EXPECT_EQ(BuildLoginMsg(), c.want) << int(c.option);
  }
  // The option is a global shared by every test, so it is put back to 0 here; otherwise later
  // tests would build logins ending in '1'.
  bteAllowPangGuanSeePai = 0;
}

// The cases check the 94/95 boundary, the top byte 255, and the two codes inside the room range
// (113 and 133) that count as game messages.
TEST(RoomRouting, RoomCodesAreNinetyFiveAndAboveButTheGameAndItemCodes) {
  struct Case {
    uint8_t code;
    bool room;
  } cases[] = {
      {0, false},   {1, false},  {22, false},  {94, false}, {95, true},  {105, true},
      {112, true},  {113, false}, {114, true},  {130, true}, {132, true}, {133, false},
      {134, true},  {255, true},
  };
  for (const Case& c : cases) EXPECT_EQ(IsRoomMsgCode(c.code), c.room) << int(c.code);
}

// An empty text has no fields at all, not one empty field. A trailing backquote gives a trailing
// empty field, and two backquotes in a row give an empty field between them.
TEST(RoomFields, SplitAndChairRules) {
  EXPECT_TRUE(SplitFields("").empty());
  EXPECT_EQ(SplitFields("a"), (std::vector<std::string>{"a"}));
  EXPECT_EQ(SplitFields("a``b`"), (std::vector<std::string>{"a", "", "b", ""}));

  struct Case {
    const char* field;
    int chair;
  } cases[] = {
      {"0", 0},     {"3", 3},   {"6", 2},    {"7", 3},          {"-1", -1},   {"-4", 0},
      {"abc", 0},   {"", 0},    {"2.5", 2},  {"3.5", 0},        {" 1x", 1},   {"99999999999", -1},
  };
  // The cases fix the chair reading. A number is taken modulo 4 with its sign kept (6 gives 2, -1
  // stays -1, -4 gives 0). Text that is no number gives 0. Halves round to even (2.5 gives 2, and
  // 3.5 gives 4, so 0). A leading space and trailing letters are tolerated, and the eleven-digit
  // number gives -1.
  for (const Case& c : cases) EXPECT_EQ(ChairFromField(c.field), c.chair) << c.field;
}

// Code 130 sub-code 3 changes both names only when the text splits into exactly two fields. One
// field, three fields or an empty text leave the names untouched.
TEST_F(RoomDispatch, SelfInformationNeedsExactlyTwoFields) {
  struct Case {
    const char* text;
    const char* my;
    const char* view;
  } cases[] = {
      {"甲`乙", "甲", "乙"},
      {"甲", "me", ""},
      {"甲`乙`丙", "me", ""},
      {"", "me", ""},
  };
  for (const Case& c : cases) {
    strMyUserName = "me";
    strViewUserName.clear();
    DoRoomMsg(Msg({130, 3}, c.text));
    EXPECT_EQ(strMyUserName, c.my) << c.text;
    EXPECT_EQ(strViewUserName, c.view) << c.text;
  }
}

// Only a row of exactly sixteen fields is read. It seats its name only when the watched-player
// field is blank (spaces count as blank) and the chair field is not negative; the chair is read
// the way ChairFromField reads it, so 6 lands on 2. An icon field that is not a number is stored
// as 0.
TEST_F(RoomDispatch, UserEnterSeatsOnlySeatedRowsOfSixteenFields) {
  struct Case {
    const char* what;
    std::string text;
    int chair;  // where the name lands, -1 nowhere
    int32_t icon;
  } cases[] = {
      {"seated at chair 6 mod 4", Row("甲", "", "2500", "6"), 2, 2500},
      {"chair 3", Row("甲", "", "7", "3"), 3, 7},
      {"negative chair", Row("甲", "", "7", "-1"), -1, 0},
      {"spectator", Row("甲", "乙", "7", "1"), -1, 0},
      {"blank watched player is seated", Row("甲", "  ", "7", "1"), 1, 7},
      {"icon not a number", Row("甲", "", "x9", "0"), 0, 0},
      {"fifteen fields", "甲`1`2`3``5`6`7`8`9`10`11`12`1`14", -1, 0},
      {"seventeen fields", Row("甲", "", "7", "1") + "`x", -1, 0},
  };
  // InitGameData runs before each case, so every chair starts with an empty name and icon -1. Any
  // other value found later must come from this message.
  for (const Case& c : cases) {
    InitGameData();
    DoRoomMsg(Msg({130, 4}, c.text));
    for (int chair = 0; chair < 4; ++chair) {
      bool here = chair == c.chair;
      EXPECT_EQ(udtSeat[chair].strUserName, here ? "甲" : "") << c.what << " chair " << chair;
      EXPECT_EQ(udtSeat[chair].lngIconNo, here ? c.icon : -1) << c.what << " chair " << chair;
    }
  }
}

// Sub-code 3 marks the seat with exactly this name as dropped, and sub-code 0 clears that mark.
// Other sub-codes and names nobody holds change no seat.
TEST_F(RoomDispatch, DroppedAndOnlineFollowTheSeatName) {
  Seat(1, "甲");
  Seat(3, "乙");
  DoRoomMsg(Msg({108, 3}, "乙"));
  EXPECT_TRUE(udtSeat[3].blnDropped);
  DoRoomMsg(Msg({108, 3}, "丙"));  // nobody of that name sits
  DoRoomMsg(Msg({108, 3}, "甲 "));  // names compare exactly
  EXPECT_FALSE(udtSeat[1].blnDropped);
  DoRoomMsg(Msg({108, 0}, "乙"));
  EXPECT_FALSE(udtSeat[3].blnDropped);
  DoRoomMsg(Msg({108, 9}, "甲"));  // unknown sub-code
  EXPECT_FALSE(udtSeat[1].blnDropped);
  // No name, or one that does not decode, marks none of the empty seats.
  DoRoomMsg(Msg({108, 3}, ""));
  // Chairs 0 and 2 are empty and have empty names. An empty text, or one that does not decode,
  // must not match them.
  DoRoomMsg(Bytes{108, 3, 0xD6});
  for (int chair : {0, 2}) EXPECT_FALSE(udtSeat[chair].blnDropped) << "chair " << chair;
}

// States 0 and 1 raise the named seat's hand, while a state above 1 clears every chair's mark.
// Both happen only when the first field names a seated player; an empty first field matches no
// chair.
TEST_F(RoomDispatch, HandUpMarksTheSeatAndStateAboveOneClearsEveryMark) {
  struct Case {
    uint8_t state;
    const char* name;
    std::vector<bool> hands;  // chairs 0..3 after the message, chair 2 ready before
  } cases[] = {
      {0, "乙", {false, true, true, false}},
      {1, "乙", {false, true, true, false}},
      {2, "乙", {false, false, false, false}},
      {0, "丙", {false, false, true, false}},  // not seated: nothing
      {2, "丙", {false, false, true, false}},
      {2, "", {false, false, true, false}},    // an empty text has no fields
      {0, "`100`200", {false, false, true, false}},  // an empty name is nobody's, not an empty chair's
      {2, "`100`200", {false, false, true, false}},
  };
  for (const Case& c : cases) {
    InitGameData();
    Seat(1, "乙");
    Seat(2, "me");
    udtSeat[2].blnHandUp = true;
    DoRoomMsg(Msg({112, c.state}, c.name));
    for (int chair = 0; chair < 4; ++chair)
      EXPECT_EQ(udtSeat[chair].blnHandUp, c.hands[chair]) << int(c.state) << c.name << " chair " << chair;
  }
}

// Extra fields after the name are settings. They open the settings dialog only when the name
// belongs to someone other than the user; the user's own name, or a name alone, opens nothing.
TEST_F(RoomDispatch, HandUpWithSettingsOpensTheDialogForOthersOnly) {
  Seat(0, "me");
  Seat(1, "乙");
  DoRoomMsg(Msg({112, 0}, "me`100`200`50`10`20`5"));
  EXPECT_EQ(GameSetLoaded(), nullptr);
  DoRoomMsg(Msg({112, 0}, "乙"));
  EXPECT_EQ(GameSetLoaded(), nullptr);
  DoRoomMsg(Msg({112, 0}, "乙`100`200`50`10`20`5"));
  EXPECT_NE(GameSetLoaded(), nullptr);
}

// With at least six fields and a sixth field that does not read 1 (0, -3, or text read as 0), the
// game is marked not running and the start is offered. Five fields or an empty text change neither
// value.
TEST_F(RoomDispatch, GameSetInfoNotBeingSetUpOffersTheStart) {
  struct Case {
    const char* text;
    bool offered;
  } cases[] = {
      {"1`me`0`0`0`0", true},
      {"1`me`0`1`0`-3", true},
      {"1`me`0`1`0`x", true},       // not a number reads 0
      {"1`me`0`1`0", false},        // five fields
      {"", false},
  };
  for (const Case& c : cases) {
    bteGameRunning = 1;
    blnCanStart = false;
    DoRoomMsg(Msg({111, 0}, c.text));
    EXPECT_EQ(blnCanStart, c.offered) << c.text;
    EXPECT_EQ(bteGameRunning, c.offered ? 0 : 1) << c.text;
  }
}

// A sixth field of 1 means the game is being set up, and the start is never offered. The dialog
// opens for the master (fourth field 1) only when settings follow. For another player it opens
// only when the seventh field is 1.
TEST_F(RoomDispatch, GameSetInfoBeingSetUpOpensTheDialogForMasterOrWhenAsked) {
  struct Case {
    const char* text;
    bool dialog;
  } cases[] = {
      {"1`me`0`1`0`1", false},                   // master, no settings text: refused
      {"1`me`0`1`0`1`0`100`200`50`10`20`5", true},
      {"1`me`0`0`0`1`0`100`200`50`10`20`5", false},  // not master, F6 0: the waiting notice
      {"1`me`0`0`0`1", false},                   // not master, no F6
      {"1`me`0`0`0`1`1`100`200`50`10`20`5", true},   // not master, asked to agree
  };
  for (const Case& c : cases) {
    // The dialog is unloaded before each case so that one left open by the previous case is not
    // counted.
    UnloadGameSet();
    blnCanStart = false;
    DoRoomMsg(Msg({111, 0}, c.text));
    EXPECT_EQ(GameSetLoaded() != nullptr, c.dialog) << c.text;
    EXPECT_FALSE(blnCanStart) << c.text;
  }
}

TEST(RoomFields, SettingsTextStartsAtTheEighthField) {
  struct Case {
    const char* text;
    const char* settings;
  } cases[] = {
      {"a`b`c`1`e`1", ""},
      {"a`b`c`1`e`1`0", ""},
      {"a`b`c`1`e`1`0`100", "100"},
      {"a`b`c`1`e`1`0`100`200`50`10`20`5", "100`200`50`10`20`5"},
  };
  // JoinFields rejoins the fields from index 7 onward with backquotes. With eight fields or fewer
  // the settings text is empty or a single field.
  for (const Case& c : cases) EXPECT_EQ(JoinFields(SplitFields(c.text), 7), c.settings) << c.text;
}

// The hand is preceded by its count, then a partner flag follows. The partner's count and cards
// are written only when that flag is nonzero, which is why the flag-0 case carries no partner
// bytes at all.
Bytes RunningSnapshot(const Bytes& hand, uint8_t partnerFlag, const Bytes& partner) {
  Bytes m{109, 0, 1, 0, 1, 4, 1, 25, 3, 2, 0, 0x01, 0x2c, 0, 45, 0, 15, 1, 23, 1, 2, 1, 0, 0, 0, 0,
          20, 21, 22, 23, 0, 2, 10, 23, 1, 254, 0};
  m.push_back(static_cast<uint8_t>(hand.size()));
  m.insert(m.end(), hand.begin(), hand.end());
  m.push_back(partnerFlag);
  if (partnerFlag) {
    m.push_back(static_cast<uint8_t>(partner.size()));
    m.insert(m.end(), partner.begin(), partner.end());
  }
  return m;
}

TEST_F(RoomDispatch, SnapshotLoadsBothFormsAndArrangesTheHands) {
  // Waiting form: ready bytes 1, 0, 0, 2.
  udtSeat[1].blnHandUp = true;
  // Any nonzero ready byte raises that chair's hand; the 2 of chair 3 counts like a 1. Chair 1's
  // earlier mark is cleared because its byte is 0.
  DoRoomMsg(Bytes{109, 0, 0, 0, 1, 0, 0, 2, 0});
  EXPECT_EQ(bteGameRunning, 1);
  EXPECT_EQ(bteGameStatus, GameStatus::Waiting);
  EXPECT_TRUE(blnGameDataReset);
  EXPECT_EQ((std::vector<bool>{udtSeat[0].blnHandUp, udtSeat[1].blnHandUp, udtSeat[2].blnHandUp,
                               udtSeat[3].blnHandUp}),
            (std::vector<bool>{true, false, false, true}));

  // Running form: the viewed and the partner's hands come out bomb-first.
  const Bytes hand{0, 13, 26, 39, 52, 52, 5, 18};
  const Bytes partner{53, 53, 11, 24};
  DoRoomMsg(RunningSnapshot(hand, 1, partner));
  PaiList wantHand = PaiList::FromCards(hand.data(), hand.size());
  PaiList wantPartner = PaiList::FromCards(partner.data(), partner.size());
  // The expected hands pass through ArrangeShouPaiByBomb from the order they were sent in. The
  // test therefore follows that function's ordering instead of fixing one.
  ArrangeShouPaiByBomb(wantHand);
  ArrangeShouPaiByBomb(wantPartner);
  EXPECT_EQ(bteCurUserShouPai, wantHand);
  EXPECT_EQ(bteDuiJiaShouPai, wantPartner);
  EXPECT_FALSE(blnGameDataReset);
  EXPECT_EQ(lngTeamScore[0], 300);
  EXPECT_EQ(bteCurSeat, 3);
  EXPECT_EQ(udtSeat[1].bteOutPai, (PaiList{10, 23}));
  EXPECT_FALSE(udtSeat[0].blnHandUp);  // a snapshot clears the ready marks first

  // Without the partner flag no partner bytes are read and that hand stays empty.
  DoRoomMsg(RunningSnapshot(hand, 0, {}));
  EXPECT_TRUE(bteDuiJiaShouPai.Empty());
  EXPECT_EQ(bteCurUserShouPai.Count(), 8);
}

TEST_F(RoomDispatch, ShortSnapshotChangesNothing) {
  Bytes full = RunningSnapshot({0, 13, 26}, 1, {53, 11});
  // Every proper prefix of a valid running snapshot, from zero bytes upward, must be dropped
  // whole. The running flag, chair 2's ready mark and the empty hand would each show if part of
  // the snapshot had been applied.
  for (size_t len = 0; len < full.size(); ++len) {
    SCOPED_TRACE(len);
    InitGameData();
    udtSeat[2].blnHandUp = true;
    bteGameRunning = 0;
    Bytes cut(full.begin(), full.begin() + static_cast<long>(len));
    DoRoomMsg(cut);
    EXPECT_EQ(bteGameRunning, 0);
    EXPECT_TRUE(udtSeat[2].blnHandUp);
    EXPECT_TRUE(bteCurUserShouPai.Empty());
  }
  // The waiting form one byte short is dropped too: chair 0 stays not ready even though its ready
  // byte is present.
  Bytes waiting{109, 0, 0, 0, 1, 1, 1, 1, 0};
  waiting.pop_back();
  DoRoomMsg(waiting);
  EXPECT_EQ(bteGameRunning, 0);
  EXPECT_FALSE(udtSeat[0].blnHandUp);
}

// Everything a room message may change, to tell a dropped message from a handled one.
auto StateOf() {
  // Comparing these tuples field by field makes any change to a seat, a name, the phase or the
  // dialog fail the equality check.
  std::vector<std::tuple<std::string, int32_t, bool, bool>> seats;
  for (const PlayerInfo& s : udtSeat) seats.emplace_back(s.strUserName, s.lngIconNo, s.blnDropped, s.blnHandUp);
  return std::make_tuple(seats, strMyUserName, strViewUserName, bteGameRunning, blnCanStart, bteGameStatus,
                         GameSetLoaded() != nullptr);
}

// Each message ends before the byte its step needs, and each goes through both DoRoomMsg and
// RouteRoomServerMsg.
TEST_F(RoomDispatch, MessagesTooShortForTheirStepAreDropped) {
  const Bytes cases[] = {
      {},          {130},        {108},          {110},   {111},     {112},
      {105},       {105, 0},     {109},          {109, 0}, {109, 0, 0, 0, 1, 1},
      {130, 5},    {95},         {255},          {130, 9, 'x'}, {108, 1, 'a'},
  };
  // The state is set away from its defaults (a seated, dropped player and a running game). A
  // message that reset anything before failing its length check would then show up in StateOf.
  Seat(0, "a");
  udtSeat[0].blnDropped = true;
  bteGameRunning = 1;
  auto before = StateOf();
  for (const Bytes& m : cases) {
    DoRoomMsg(m);
    RouteRoomServerMsg(m);
    EXPECT_EQ(StateOf(), before) << "message of " << m.size() << " bytes, code " << (m.empty() ? -1 : m[0]);
  }
}

}  // namespace
}  // namespace roomtest
