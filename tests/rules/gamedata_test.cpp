/*
 * Tests the shared game-state globals through three calls. InitGameData clears the seats and the
 * game, ResetGameData clears one game but keeps the seated users, and SetGameDataFromSnapshot
 * loads a waiting or a running snapshot byte list. Running builds a running snapshot in the byte
 * order the parser is expected to read. Picture records every global a snapshot may write, so a
 * refused message can be shown to change nothing. The fixture resets the globals before and after
 * each test, and DirtyEverything gives each field a non-default value so each expectation shows
 * what a call rewrote.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "rules/GameData.h"
#include "shared/modPublicDefine.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Wraps a brace list of card codes as a PaiList for the seat and hand fields.
PaiList Cards(std::initializer_list<uint8_t> c) { return PaiList(c); }

// A running-game snapshot laid out as the server sends it.
struct Running {
  // Header fields, written one byte each in this order after the four leading bytes.
  uint8_t face = 1, decks = 3, backs = 1, seconds = 25, seat = 2, status = GameStatus::Follow;
  // Unsigned 16-bit fields, so the variants test can send 0xFFFF and 0x8000 and expect them back
  // as 65535 and 32768.
  uint16_t team0 = 0x012C, team1 = 40, round = 15;
  // The top play's seat, value, type, count and width in wire order; the value byte comes before
  // the type byte.
  uint8_t maxSeat = 1, maxValue = 59, maxType = 4, maxNum = 2, maxWidth = 1;
  // Four bytes each, one per seat 0 to 3, read back into bteMingCi and bteShouPaiNum.
  std::array<uint8_t, 4> mingCi{0, 1, 0, 0}, left{20, 0, 17, 3};
  // Each seat's current play; seat 2 carries code 254 to show that codes outside 0..53 are stored
  // as sent.
  std::array<Bytes, 4> plays{Bytes{}, Bytes{53, 53}, Bytes{254}, Bytes{}};
  Bytes hand{0, 13, 26, 39, 52};
  // Non-zero puts a partner card list after the flag; zero ends the message at the flag.
  uint8_t partnerFlag = 1;
  Bytes partner{5, 18};

  // Assembles eleven header bytes, three 16-bit words, five top-play bytes, the two four-byte seat
  // arrays, five counted card lists, then the partner flag with its optional list; with the
  // defaults that is 11+6+5+8+6+6+1+3 = 46 bytes.
  Bytes Build() const {
    // The third byte is 1 for this running form, while the waiting snapshots below carry 0 there.
    Bytes b{109, 0, 1, 0, face, decks, backs, seconds, seat, status, 0};
    for (uint16_t w : {team0, team1, round}) {
      // High byte first, so team0 0x012C is sent as 0x01 then 0x2C and is expected back as team
      // score 300.
      b.push_back(static_cast<uint8_t>(w >> 8));
      b.push_back(static_cast<uint8_t>(w & 0xFF));
    }
    b.insert(b.end(), {maxSeat, maxValue, maxType, maxNum, maxWidth});
    b.insert(b.end(), mingCi.begin(), mingCi.end());
    b.insert(b.end(), left.begin(), left.end());
    // A counted list is one length byte followed by the codes.
    auto list = [&b](const Bytes& cards) {
      b.push_back(static_cast<uint8_t>(cards.size()));
      b.insert(b.end(), cards.begin(), cards.end());
    };
    for (const Bytes& p : plays) list(p);
    list(hand);
    b.push_back(partnerFlag);
    // Leaving the list out when the flag is zero is what lets the overlong test turn the final
    // byte into a flag with no list behind it.
    if (partnerFlag != 0) list(partner);
    return b;
  }
};

// The PaiList the parser is expected to store for the same codes.
PaiList FromBytes(const Bytes& b) { return PaiList::FromCards(b.data(), b.size()); }

// Everything a snapshot may write, to tell whether a rejected one left any trace.
struct Picture {
  std::array<bool, 4> ready;
  std::array<uint8_t, 4> mingCi, left;
  std::array<PaiList, 4> plays;
  PaiList hand, partner;
  uint8_t face, decks, backs, seconds, seat, status, seePartner;
  std::array<int32_t, 2> team;
  int32_t round;
  OutPaiInfo top;
  bool reset;

  // Copies the current globals; equal pictures from before and after a refused snapshot mean
  // nothing was written.
  static Picture Take() {
    Picture p;
    for (int c = 0; c < 4; ++c) {
      p.ready[c] = udtSeat[c].blnHandUp;
      p.mingCi[c] = udtSeat[c].bteMingCi;
      p.left[c] = udtSeat[c].bteShouPaiNum;
      p.plays[c] = udtSeat[c].bteOutPai;
    }
    p.hand = bteCurUserShouPai;
    p.partner = bteDuiJiaShouPai;
    p.face = bteShowPaiFace;
    p.decks = bteDeckNum;
    p.backs = bteShowPaiBack;
    p.seconds = bteTurnSeconds;
    p.seat = bteCurSeat;
    p.status = bteGameStatus;
    p.seePartner = bteSeeDuiJiaPai;
    p.team = lngTeamScore;
    p.round = lngRoundScore;
    p.top = udtMaxOutPai;
    p.reset = blnGameDataReset;
    return p;
  }
  // Pictures match only when every recorded field matches, with the five top-play fields compared
  // one by one through the lambda.
  bool operator==(const Picture& o) const {
    auto same = [](const OutPaiInfo& a, const OutPaiInfo& b) {
      return a.bteSeat == b.bteSeat && a.bteType == b.bteType && a.bteValue == b.bteValue &&
             a.bteNum == b.bteNum && a.bteWidth == b.bteWidth;
    };
    return ready == o.ready && mingCi == o.mingCi && left == o.left && plays == o.plays && hand == o.hand &&
           partner == o.partner && face == o.face && decks == o.decks && backs == o.backs &&
           seconds == o.seconds && seat == o.seat && status == o.status && seePartner == o.seePartner &&
           team == o.team && round == o.round && same(top, o.top) && reset == o.reset;
  }
};

class GameState : public ::testing::Test {
 protected:
  // Each test starts as a non-spectator with a user name and cleared globals, so state left by
  // another test cannot leak in.
  void SetUp() override {
    strMyUserName = "me";
    blnPangGuan = false;
    InitGameData();
    ResetGameData(true);
  }
  // Clears the globals again, including the spectator flag some cases turn on.
  void TearDown() override {
    blnPangGuan = false;
    InitGameData();
  }
};

// Values differ from what Init and Reset set, so each later expectation proves a field was either
// rewritten or deliberately kept.
void DirtyEverything() {
  for (int c = 0; c < 4; ++c) {
    // Each seat gets its own name and icon, dropped and ready both true, and non-empty card lists.
    udtSeat[c] = PlayerInfo{"p" + std::to_string(c), 1000 + c, true, true, 9, Cards({1, 2}), Cards({3}), 2, Cards({4})};
  }
  strViewUserName = "p0";
  bteCurUserShouPai = Cards({1, 2, 3});
  bteCurUserSelectPai = Cards({1, 0, 1});
  bteDuiJiaShouPai = Cards({7});
  bteShowPaiFace = 0;
  bteShowPaiBack = 1;
  blnGameDataReset = false;
  bteDeckNum = 2;
  bteTurnSeconds = 9;
  bteGameStatus = GameStatus::Follow;
  lngTeamScore = {100, 200};
  lngRoundScore = 35;
  bteOptButState = {ButState::Normal, ButState::Hover};
  bteOutButState = {ButState::Hover, ButState::Normal};
  strOptButTip = {"x", "y"};
  blnBombPlaying = true;
  blnSortByRank = false;
  bteAutoOutCount = 3;
  bteAutoOutMax = 9;
  bteSeeDuiJiaPai = 1;
  bteCurSeat = 3;
  udtMaxOutPai = OutPaiInfo{3, PaiTypePair, 12, 2, 1};
}

// Checks all five top-play fields at once.
void ExpectTopPlay(uint8_t seat, uint8_t type, uint8_t value, uint8_t num, uint8_t width) {
  EXPECT_EQ(udtMaxOutPai.bteSeat, seat);
  EXPECT_EQ(udtMaxOutPai.bteType, type);
  EXPECT_EQ(udtMaxOutPai.bteValue, value);
  EXPECT_EQ(udtMaxOutPai.bteNum, num);
  EXPECT_EQ(udtMaxOutPai.bteWidth, width);
}

}  // namespace

// Init wipes the seats, names and icons included, and sets face 1, four decks, thirty seconds,
// empty card lists and zero scores over the dirty values.
TEST_F(GameState, InitClearsEverySeatAndTheGame) {
  DirtyEverything();
  InitGameData();

  EXPECT_EQ(strViewUserName, "");
  for (int c = 0; c < 4; ++c) {
    SCOPED_TRACE(c);
    const PlayerInfo& s = udtSeat[c];
    EXPECT_EQ(s.strUserName, "");
    EXPECT_EQ(s.lngIconNo, -1);
    EXPECT_FALSE(s.blnDropped);
    EXPECT_FALSE(s.blnHandUp);
    EXPECT_EQ(s.bteShouPaiNum, 0);
    EXPECT_EQ(s.bteMingCi, 0);
    EXPECT_TRUE(s.bteOutPai.Empty() && s.bteLastOutPai.Empty() && s.bteShowPai.Empty());
  }
  EXPECT_EQ(bteShowPaiFace, 1);
  EXPECT_TRUE(blnGameDataReset);
  EXPECT_EQ(bteDeckNum, 4);
  EXPECT_EQ(bteTurnSeconds, 30);
  EXPECT_EQ(bteShowPaiBack, 0);
  EXPECT_TRUE(bteCurUserShouPai.Empty() && bteDuiJiaShouPai.Empty() && bteCurUserSelectPai.Empty());
  EXPECT_EQ(lngTeamScore, (std::array<int32_t, 2>{0, 0}));
  EXPECT_EQ(lngRoundScore, 0);
  EXPECT_EQ(bteGameStatus, GameStatus::None);
  EXPECT_EQ(bteOptButState, (std::array<uint8_t, 2>{0, 0}));
  EXPECT_EQ(bteOutButState, (std::array<uint8_t, 2>{0, 0}));
  // Init's tip texts, which differ from the ones ResetGameData installs.
  EXPECT_EQ(strOptButTip, (std::array<std::string, 2>{" 对手里的牌重新排序 ", " 查看玩家上一轮的出牌 "}));
  EXPECT_FALSE(blnBombPlaying);
  EXPECT_TRUE(blnSortByRank);
  // Left for the next game's reset or the server.
  EXPECT_EQ(bteAutoOutCount, 3);
  EXPECT_EQ(bteAutoOutMax, 9);
  EXPECT_EQ(bteSeeDuiJiaPai, 1);
  EXPECT_EQ(bteCurSeat, 3);
  ExpectTopPlay(3, PaiTypePair, 12, 2, 1);
}

// Reset clears cards and scores but keeps names, icons and dropped flags; readiness is cleared
// only when the argument is true, so both values run.
TEST_F(GameState, ResetKeepsUsersAndOptionallyReadiness) {
  for (bool clearReady : {false, true}) {
    SCOPED_TRACE(clearReady);
    DirtyEverything();
    ResetGameData(clearReady);

    EXPECT_EQ(strViewUserName, "p0");
    for (int c = 0; c < 4; ++c) {
      const PlayerInfo& s = udtSeat[c];
      EXPECT_EQ(s.strUserName, "p" + std::to_string(c));
      EXPECT_EQ(s.lngIconNo, 1000 + c);
      EXPECT_TRUE(s.blnDropped);
      EXPECT_EQ(s.blnHandUp, !clearReady);
      EXPECT_EQ(s.bteShouPaiNum, 0);
      EXPECT_EQ(s.bteMingCi, 0);
      EXPECT_TRUE(s.bteOutPai.Empty() && s.bteLastOutPai.Empty() && s.bteShowPai.Empty());
    }
    EXPECT_EQ(bteShowPaiFace, 0) << "a spectator's permission outlives the reset";
    EXPECT_TRUE(blnGameDataReset);
    EXPECT_EQ(bteDeckNum, 4);
    EXPECT_EQ(bteTurnSeconds, 30);
    EXPECT_TRUE(bteCurUserShouPai.Empty() && bteDuiJiaShouPai.Empty() && bteCurUserSelectPai.Empty());
    EXPECT_EQ(lngTeamScore, (std::array<int32_t, 2>{0, 0}));
    EXPECT_EQ(lngRoundScore, 0);
    EXPECT_EQ(bteGameStatus, GameStatus::None);
    EXPECT_EQ(bteOptButState, (std::array<uint8_t, 2>{0, 0}));
    EXPECT_EQ(bteOutButState, (std::array<uint8_t, 2>{0, 0}));
    // Reset installs shorter tips than Init and also sets the auto-play counters that Init leaves
    // alone, count 0 and maximum 5.
    EXPECT_EQ(strOptButTip, (std::array<std::string, 2>{"排序", "上一轮"}));
    EXPECT_FALSE(blnBombPlaying);
    EXPECT_TRUE(blnSortByRank);
    EXPECT_EQ(bteAutoOutCount, 0);
    EXPECT_EQ(bteAutoOutMax, 5);
    // The partner-view flag, the current seat and the top play survive a reset as well.
    EXPECT_EQ(bteSeeDuiJiaPai, 1);
    EXPECT_EQ(bteCurSeat, 3);
    ExpectTopPlay(3, PaiTypePair, 12, 2, 1);
  }
}

// A waiting snapshot writes only the four ready flags, the face flag, the reset flag and the
// Waiting status.
TEST_F(GameState, WaitingSnapshot) {
  struct Case {
    const char* name;
    bool pangGuan;
    Bytes msg;
    std::array<bool, 4> ready;
    uint8_t face;
  };
  const Case cases[] = {
      {"player, spectators barred", false, {109, 0, 0, 0, 1, 0, 0, 2, 0}, {true, false, false, true}, 1},
      {"spectator, cards hidden", true, {109, 0, 0, 0, 0, 1, 1, 0, 0}, {false, true, true, false}, 0},
      {"spectator, cards shown", true, {109, 0, 0, 0, 0, 0, 0, 0, 7}, {false, false, false, false}, 1},
      {"longer message", true, {109, 0, 0, 0, 1, 1, 1, 1, 1, 99, 99}, {true, true, true, true}, 1},
  };
  // Bytes 4 to 7 are the ready flags of seats 0 to 3, and any non-zero value counts as ready (the
  // 2 in the first case). Byte 8 sets the face flag: a player always gets 1, and a spectator gets
  // 1 for non-zero and 0 for zero. Trailing bytes after byte 8 are accepted.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetGameData(true);
    // Each seat's flag starts opposite to the expected value, so every seat must be written; the
    // index is the element's offset in udtSeat.
    for (PlayerInfo& s : udtSeat) s.blnHandUp = !c.ready[&s - udtSeat.data()];
    blnPangGuan = c.pangGuan;
    // Face 5 must be replaced and deck count 2 must survive, so both outcomes are visible.
    bteShowPaiFace = 5;
    bteDeckNum = 2;
    blnGameDataReset = false;

    ASSERT_TRUE(SetGameDataFromSnapshot(c.msg));
    for (int chair = 0; chair < 4; ++chair) EXPECT_EQ(udtSeat[chair].blnHandUp, c.ready[chair]) << chair;
    EXPECT_EQ(bteShowPaiFace, c.face);
    EXPECT_TRUE(blnGameDataReset);
    EXPECT_EQ(bteGameStatus, GameStatus::Waiting);
    EXPECT_EQ(bteDeckNum, 2) << "nothing else changes";
  }
}

// The default Running fields are read back one by one; the words 0x012C and 40 become team scores
// 300 and 40.
TEST_F(GameState, RunningSnapshotFillsTheGame) {
  const Running r;
  ASSERT_TRUE(SetGameDataFromSnapshot(r.Build()));

  EXPECT_EQ(bteShowPaiFace, 1);
  EXPECT_EQ(bteDeckNum, 3);
  EXPECT_EQ(bteShowPaiBack, 1);
  EXPECT_EQ(bteTurnSeconds, 25);
  EXPECT_EQ(bteCurSeat, 2);
  EXPECT_EQ(bteGameStatus, GameStatus::Follow);
  EXPECT_EQ(lngTeamScore, (std::array<int32_t, 2>{300, 40}));
  EXPECT_EQ(lngRoundScore, 15);
  ExpectTopPlay(1, PaiTypeBomb, 59, 2, 1);  // value before type on the wire
  for (int c = 0; c < 4; ++c) {
    SCOPED_TRACE(c);
    EXPECT_EQ(udtSeat[c].bteMingCi, r.mingCi[c]);
    EXPECT_EQ(udtSeat[c].bteShouPaiNum, r.left[c]);
    EXPECT_EQ(udtSeat[c].bteOutPai, FromBytes(r.plays[c]));
  }
  EXPECT_EQ(bteCurUserShouPai, FromBytes(r.hand));
  EXPECT_EQ(bteSeeDuiJiaPai, 1);
  EXPECT_EQ(bteDuiJiaShouPai, FromBytes(r.partner));
  // A running snapshot leaves the reset flag false, and the select, last-play and shown lists stay
  // as SetUp left them, empty.
  EXPECT_FALSE(blnGameDataReset);
  EXPECT_TRUE(bteCurUserSelectPai.Empty());
  for (const PlayerInfo& s : udtSeat) EXPECT_TRUE(s.bteLastOutPai.Empty() && s.bteShowPai.Empty());
}

// Each case starts from the default Running and changes one aspect after the array is built.
TEST_F(GameState, RunningSnapshotVariants) {
  struct Case {
    const char* name;
    bool pangGuan;
    Running r;
  };
  Case cases[] = {
      {"spectator keeps the sent face flag", true, {}},
      {"player is always face up", false, {}},
      {"no plays, no hand", false, {}},
      {"no partner hand", false, {}},
      {"partner flag without cards", true, {}},
      {"big points and odd chairs stored as sent", false, {}},
  };
  cases[0].r.face = 0;
  cases[1].r.face = 0;
  cases[2].r.plays = {};
  cases[2].r.hand = {};
  cases[3].r.partnerFlag = 0;
  // Flag 2 with an empty list: the flag is stored as sent, and a zero-count list gives an empty
  // partner hand.
  cases[4].r.partnerFlag = 2;
  cases[4].r.partner = {};
  // Words are read unsigned, so 0xFFFF and 0x8000 must come back as 65535 and 32768; seats 200 and
  // 7 are kept as sent.
  cases[5].r.team0 = 0xFFFF;
  cases[5].r.round = 0x8000;
  cases[5].r.seat = 200;
  cases[5].r.maxSeat = 7;

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Init then Reset, so each case starts from the same globals whatever the previous case wrote.
    InitGameData();
    ResetGameData(true);
    blnPangGuan = c.pangGuan;
    ASSERT_TRUE(SetGameDataFromSnapshot(c.r.Build()));
    // Only a spectator keeps the sent face flag; a player reads back 1.
    EXPECT_EQ(bteShowPaiFace, c.pangGuan ? c.r.face : 1);
    EXPECT_EQ(bteCurSeat, c.r.seat);
    EXPECT_EQ(udtMaxOutPai.bteSeat, c.r.maxSeat);
    EXPECT_EQ(lngTeamScore[0], c.r.team0);
    EXPECT_EQ(lngRoundScore, c.r.round);
    for (int ch = 0; ch < 4; ++ch) EXPECT_EQ(udtSeat[ch].bteOutPai, FromBytes(c.r.plays[ch])) << ch;
    EXPECT_EQ(bteCurUserShouPai, FromBytes(c.r.hand));
    EXPECT_EQ(bteSeeDuiJiaPai, c.r.partnerFlag);
    EXPECT_EQ(bteDuiJiaShouPai, c.r.partnerFlag ? FromBytes(c.r.partner) : PaiList{});
  }
}

// Cut anywhere before its last byte, a snapshot is refused and leaves no trace.
TEST_F(GameState, ShortSnapshotsAreRejectedWhole) {
  // Three forms: running with a partner list, running ending at a zero flag, and waiting.
  Running noPartner;
  noPartner.partnerFlag = 0;
  const Bytes forms[] = {
      Running{}.Build(),
      noPartner.Build(),
      Bytes{109, 0, 0, 0, 1, 1, 1, 1, 1},
  };
  for (const Bytes& full : forms) {
    // Every prefix from empty up to one byte short, so every field boundary becomes a cut point.
    for (size_t len = 0; len < full.size(); ++len) {
      // The label prints the third byte, 1 for both running forms and 0 for the waiting one.
      SCOPED_TRACE(::testing::Message() << "form " << int(full.size() > 2 ? full[2] : 0) << " length " << len);
      // Dirty globals make any partial write visible in the comparison.
      DirtyEverything();
      const Picture before = Picture::Take();
      EXPECT_FALSE(SetGameDataFromSnapshot(Bytes(full.begin(), full.begin() + static_cast<long>(len))));
      EXPECT_TRUE(Picture::Take() == before);
    }
  }
}

// A count that claims more cards than follow is caught as well, whichever list it heads.
TEST_F(GameState, OverlongCountsAreRejected) {
  struct Case {
    const char* name;
    size_t countOffsetFromEnd;  // position of the count byte, counted back from the end
    uint8_t bump;
  };
  const Running r;
  const Bytes full = r.Build();
  // Layout tail: ... hand count, 5 cards, flag, partner count, 2 cards.
  const Case cases[] = {
      {"partner count", 3, 1},
      {"hand count", 3 + 1 + 5 + 1, 200},
      {"partner flag turned on past the end", 0, 0},
  };
  // Partner count sits three bytes from the end and is raised from 2 to 3. Hand count sits ten
  // back (two partner cards, partner count, flag, five hand cards) and is raised from 5 to 205.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes msg = full;
    // Offset 0 marks the flag case, which needs a message built without the partner list.
    if (c.countOffsetFromEnd == 0) {
      Running off = r;
      off.partnerFlag = 0;
      msg = off.Build();
      msg.back() = 1;  // a partner hand is announced but never sent
    } else {
      msg[msg.size() - c.countOffsetFromEnd] += c.bump;
    }
    DirtyEverything();
    const Picture before = Picture::Take();
    EXPECT_FALSE(SetGameDataFromSnapshot(msg));
    EXPECT_TRUE(Picture::Take() == before);
  }
}
