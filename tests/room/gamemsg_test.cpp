// The in-game handler message by message: what each code changes, the sounds it asks for, what the
// client answers on the real socket, the boxes it opens, and the decisions for short and odd messages.
#include <gtest/gtest.h>

#include "game_fixture.h"
#include "mall/DaoJuData.h"
#include "render/BombAnim.h"
#include "render/TableButtons.h"
#include "rules/ArrangeByBomb.h"

namespace {

using roomtest::Bytes;
using roomtest::Msg;

class GameMsg : public roomtest::GameFixture {
 protected:
  static platform::Surface& Table() { return GameMain().picGameBack.Canvas(); }
  // Pixels of a chair's single-card play area that differ from `before`.
  static int ChangedInPlay(const platform::Picture& before, int chair) {
    const int pos = bteShowPos[chair];
    const POINT a = ptOutPai[pos];
    const int W = lngOutPaiWidth, H = lngOutPaiHeight;
    const int x0 = pos == 1 ? a.x : pos == 3 ? a.x - W : a.x - W / 2, y0 = pos % 2 ? a.y - H / 2 : a.y;
    int n = 0;
    for (int y = y0; y < y0 + H; ++y)
      for (int x = x0; x < x0 + W; ++x) n += Table().Point(x, y) != before.Pixel(x, y);
    return n;
  }
};

PaiList Sorted(PaiList p) {
  std::sort(p.begin(), p.end());
  return p;
}

Bytes Relay(uint8_t next, uint8_t phase, uint8_t place, uint8_t chair, std::initializer_list<uint8_t> cards) {
  Bytes m{20, 0, next, phase, place, chair, static_cast<uint8_t>(cards.size())};
  m.insert(m.end(), cards);
  return m;
}

// Thirteen cards of one deck for the user, another thirteen for the partner.
Bytes Deal(bool partner) {
  Bytes m{19, 0, static_cast<uint8_t>(partner)};
  for (uint8_t c = 0; c < 13; ++c) m.push_back(c);
  if (partner)
    for (uint8_t c = 13; c < 26; ++c) m.push_back(c);
  return m;
}

TEST_F(GameMsg, StartResetsAndOnlyTheFullFormSetsAndAnswers) {
  Connect();
  Sent();  // the login
  struct Case {
    const char* what;
    bool spectator;
    size_t length;
    bool answers;
  } cases[] = {{"player, 15 bytes", false, 15, true},
               {"spectator, 15 bytes", true, 15, false},
               {"player, 14 bytes", false, 14, false},
               {"player, 16 bytes", false, 16, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh(c.spectator ? "丙" : "me");
    bteDeckNum = 4;
    bteAutoOutMax = 5;
    bteTurnSeconds = 30;
    bteCurSeat = 1;
    udtSeat[1].blnHandUp = true;
    bteGameRunning = 0;
    blnGameDataReset = true;
    Bytes m{17, 0, 0, 7, 0, 0, 0, 0, 0, 0, 0, 2, 1, 25, 3, 9};
    m.resize(c.length);
    ProcGameMsg(m);
    EXPECT_EQ(bteGameRunning, 1);
    EXPECT_FALSE(blnGameDataReset);
    EXPECT_FALSE(udtSeat[1].blnHandUp) << "ready marks cleared";
    const bool full = c.length == 15;
    EXPECT_EQ(bteDeckNum, full ? 2 : 4);
    EXPECT_EQ(bteAutoOutMax, full ? 7 : 5);
    EXPECT_EQ(bteTurnSeconds, full ? 25 : 30);
    EXPECT_EQ(bteCurSeat, full ? 3 : 1);
    EXPECT_EQ(bteShowPaiBack, full ? 1 : 0);
    std::vector<Bytes> sent = Sent();
    std::erase(sent, Bytes{130, 1});  // the game start, reported once
    const std::vector<Bytes> want = c.answers ? std::vector<Bytes>{Bytes{19, bteViewChair}} : std::vector<Bytes>{};
    EXPECT_EQ(sent, want);
  }
}

TEST_F(GameMsg, DealTakesExactlyTheDecksQuarterAndKeepsThePartnerFlagAnyway) {
  for (uint8_t decks = 1; decks <= 4; ++decks) {
    const size_t n = decks * 54 / 4;
    for (bool partner : {false, true}) {
      for (int delta : {0, -1, 1}) {
        SCOPED_TRACE(testing::Message() << int(decks) << " decks, partner " << partner << ", delta " << delta);
        StartGame(decks);
        sounds.clear();
        Bytes m{19, 0, static_cast<uint8_t>(partner)};
        for (size_t i = 0; i < (partner ? 2 * n : n); ++i) m.push_back(static_cast<uint8_t>(i % 54));
        m.resize(static_cast<size_t>(static_cast<long>(m.size()) + delta));
        bteSeeDuiJiaPai = 9;
        ProcGameMsg(m);
        EXPECT_EQ(bteSeeDuiJiaPai, partner ? 1 : 0);
        if (delta != 0) {
          EXPECT_EQ(bteCurUserShouPai.Count(), 0);
          EXPECT_EQ(bteGameStatus, GameStatus::None);
          EXPECT_TRUE(sounds.empty());
          continue;
        }
        EXPECT_EQ(bteCurUserShouPai.Count(), int(n));
        EXPECT_EQ(bteDuiJiaShouPai.Count(), partner ? int(n) : 0);
        for (const PlayerInfo& s : udtSeat) EXPECT_EQ(s.bteShouPaiNum, n);
        PaiList arranged = PaiList::FromCards(m.data() + 3, n);
        ArrangeShouPaiByBomb(arranged);
        EXPECT_EQ(bteCurUserShouPai, arranged);
        EXPECT_EQ(bteGameStatus, GameStatus::Lead);
        EXPECT_EQ(sounds, std::vector<int>{0});
      }
    }
  }
}

TEST_F(GameMsg, PlaysPassesAndRoundEnds) {
  StartGame(1, 0);
  ProcGameMsg(Deal(true));
  // Chair 1 (not a partner) plays a pair of rank 2 (5 points each): only its count drops.
  sounds.clear();
  ProcGameMsg(Relay(2, 2, 0, 1, {2, 15}));
  EXPECT_EQ(udtSeat[1].bteShouPaiNum, 11);
  EXPECT_EQ(bteCurUserShouPai.Count(), 13);
  EXPECT_EQ(lngRoundScore, 10);
  EXPECT_EQ(udtMaxOutPai.bteSeat, 1);
  EXPECT_EQ(udtMaxOutPai.bteType, PaiTypePair);
  EXPECT_EQ(udtMaxOutPai.bteNum, 2);
  EXPECT_EQ(sounds, std::vector<int>{2});
  EXPECT_EQ(bteCurSeat, 2);
  EXPECT_EQ(bteGameStatus, GameStatus::Follow);
  // The partner (chair 2) plays a card it holds: it leaves its hand.
  ProcGameMsg(Relay(3, 2, 0, 2, {20}));  // rank 7: ten points
  EXPECT_EQ(bteDuiJiaShouPai.Count(), 12);
  EXPECT_EQ(std::count(bteDuiJiaShouPai.begin(), bteDuiJiaShouPai.end(), 20), 0);
  EXPECT_EQ(udtSeat[2].bteShouPaiNum, 12);
  EXPECT_EQ(lngRoundScore, 20);
  // A pass only sounds; it neither types nor scores nor changes the top play.
  sounds.clear();
  ProcGameMsg(Relay(0, 2, 0, 3, {254}));
  EXPECT_EQ(sounds, std::vector<int>{3});
  EXPECT_EQ(udtMaxOutPai.bteSeat, 2);
  EXPECT_EQ(udtSeat[3].bteShouPaiNum, 13);
  // The user's own play leaves the hand and clears the raised marks.
  bteCurUserSelectPai.ReDim(13);
  for (int i = 1; i <= 13; ++i) bteCurUserSelectPai[i] = 1;
  ProcGameMsg(Relay(1, 2, 0, 0, {8, 21}));  // not held in full: 21 is not in the hand
  EXPECT_EQ(bteCurUserShouPai.Count(), 12);
  for (int i = 1; i <= bteCurUserSelectPai.Upper(); ++i) EXPECT_EQ(bteCurUserSelectPai[i], 0);
  // A pass that ends the round: every play moves to the previous round; the points to the next seat's team.
  pauses.clear();
  const std::array<int32_t, 2> before = lngTeamScore;
  ProcGameMsg(Relay(3, 1, 0, 1, {254}));
  EXPECT_EQ(pauses, std::vector<int32_t>{2000});
  EXPECT_EQ(lngTeamScore[1], before[1] + 20);
  EXPECT_EQ(lngTeamScore[0], before[0]);
  EXPECT_EQ(lngRoundScore, 0);
  EXPECT_EQ(udtSeat[0].bteLastOutPai.Count(), 2);
  EXPECT_EQ(udtSeat[1].bteLastOutPai, (PaiList{254}));
  for (const PlayerInfo& s : udtSeat) EXPECT_TRUE(s.bteOutPai.Empty());
  // A following play takes the next seat's earlier play off the table into its previous-round store.
  ProcGameMsg(Relay(0, 2, 0, 3, {40}));
  ProcGameMsg(Relay(1, 2, 0, 0, {9}));
  EXPECT_EQ(udtSeat[1].bteLastOutPai, PaiList{});
  // A count never goes below 0; a finishing place is kept and its badge drawn at the seat.
  udtSeat[1].bteShouPaiNum = 1;
  ProcGameMsg(Relay(2, 2, 2, 1, {51, 38, 25}));  // three of rank 12
  EXPECT_EQ(udtSeat[1].bteShouPaiNum, 0);
  EXPECT_EQ(udtSeat[1].bteMingCi, 2);
  const platform::Picture badges = platform::Picture::Load(strAppPath + "Res/MingCi.bmp");
  ASSERT_TRUE(badges);
  const POINT seat = ptSeatPic[bteShowPos[1]];
  const int bx = seat.x - 95 * (bteShowPos[1] % 2 == 0) - 10 * (bteShowPos[1] == 3), by = seat.y + (bteShowPos[1] % 2 == 0 ? 3 : -70);
  int offBadge = 0;
  for (int y = 0; y < 46; ++y)
    for (int x = 0; x < 48; ++x) offBadge += Table().Point(bx + x, by + y) != badges.Pixel(48 + x, y);
  EXPECT_EQ(offBadge, 0) << "the second place's badge";
  // The next seat's play of the last turn leaves the table, the player's own stays: chair 2 plays
  // (its area was empty), chair 3's single card goes.
  const platform::Picture shown = Table().Image();
  ProcGameMsg(Relay(3, 2, 0, 2, {52}));
  EXPECT_GT(ChangedInPlay(shown, 2), 500) << "chair 2's card drawn";
  EXPECT_GT(ChangedInPlay(shown, 3), 500) << "chair 3's card erased";
}

TEST_F(GameMsg, BombKindsChooseSoundAndAnimation) {
  struct Case {
    std::vector<uint8_t> cards;
    uint8_t value;
    int sound;
    int frameMs;  // the kind's frame wait
  } cases[] = {
      {{3, 16, 42}, 49, 5, 30},            // three of rank 3: a trio
      {{37, 27, 40}, 57, 5, 30},           // rank 11 with two of rank 1, all of suits 2 and 3
      {{52, 52}, 58, 4, 10},               // two small jokers
      {{53, 53}, 59, 4, 10},
      {{52, 52, 52, 52}, 99, 4, 40},
      {{53, 53, 53, 53}, 100, 4, 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "value " << int(c.value));
    StartGame(4, 1);
    ProcGameMsg(Relay(2, 2, 0, 1, {4}));
    sounds.clear();
    pauses.clear();
    Bytes m{20, 0, 2, 2, 0, 1, static_cast<uint8_t>(c.cards.size())};
    m.insert(m.end(), c.cards.begin(), c.cards.end());
    bool playing = false;
    onPause = [&](int32_t) { playing = playing || blnBombPlaying; };
    ProcGameMsg(m);
    onPause = nullptr;
    EXPECT_EQ(udtMaxOutPai.bteType, PaiTypeBomb);
    EXPECT_EQ(udtMaxOutPai.bteValue, c.value);
    EXPECT_EQ(sounds, std::vector<int>{c.sound});
    ASSERT_FALSE(pauses.empty()) << "the default skin's frames play";
    EXPECT_EQ(pauses[0], c.frameMs);
    EXPECT_TRUE(playing);
    EXPECT_FALSE(blnBombPlaying);
  }
}

TEST_F(GameMsg, ShortOddAndUntypeablePlays) {
  StartGame(1, 0);
  ProcGameMsg(Deal(false));
  bteOutButState = {ButState::Normal, ButState::Normal};
  // Wrong lengths and a chair above 3: only the clock stops and the play buttons go.
  for (const Bytes& m : {Bytes{20, 0, 1, 2, 0, 1, 2, 4}, Bytes{20, 0, 1, 2, 0, 1, 1, 4, 5}, Bytes{20, 0, 1, 2, 0, 4, 1, 4},
                         Bytes{20, 0, 1, 2, 0, 1}}) {
    ProcGameMsg(m);
    EXPECT_EQ(bteOutButState[0], ButState::Hidden);
    EXPECT_EQ(bteCurSeat, 0) << "nothing of the message applied";
    bteOutButState = {ButState::Normal, ButState::Normal};
  }
  // 254 leading two cards is no pass: typed, it is no play and is emptied without the pass sound.
  sounds.clear();
  ProcGameMsg(Relay(1, 2, 0, 3, {254, 3}));
  EXPECT_TRUE(sounds.empty());
  EXPECT_TRUE(udtSeat[3].bteOutPai.Empty());
  EXPECT_EQ(udtSeat[3].bteShouPaiNum, 13);
  // Two cards of different ranks: the play is emptied, nothing scored, the turn moves on.
  ProcGameMsg(Relay(2, 2, 0, 1, {2, 3}));
  EXPECT_TRUE(udtSeat[1].bteOutPai.Empty());
  EXPECT_EQ(udtSeat[1].bteShouPaiNum, 13);
  EXPECT_EQ(lngRoundScore, 0);
  EXPECT_EQ(bteCurSeat, 2);
}

TEST_F(GameMsg, TurnStateOffersButtonsOrSendsHandEmpty) {
  Connect();
  Sent();  // the login
  struct Case {
    const char* what;
    uint8_t phase;
    bool spectator;
    bool emptyHand;
    uint8_t seat;
    std::array<uint8_t, 2> buttons;
    std::vector<Bytes> sent;
  } cases[] = {
      {"own lead", 1, false, false, 0, {1, 0}, {}},
      {"own follow", 2, false, false, 0, {1, 1}, {}},
      {"own turn, empty hand", 2, false, true, 0, {0, 0}, {Bytes{2, 0, 0}}},
      {"own lead, empty hand", 1, false, true, 0, {0, 0}, {Bytes{2, 0, 0}}},
      {"another's turn", 2, false, true, 1, {0, 0}, {}},
      {"spectator, watched seat's turn, empty hand", 2, true, true, 2, {0, 0}, {}},
      {"phase 0", 0, false, true, 0, {0, 0}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh(c.spectator ? "丙" : "me");
    bteGameStatus = c.phase;
    bteCurSeat = c.seat;
    if (!c.emptyHand) bteCurUserShouPai = PaiList{1, 2, 3};
    RefreshTurnState();
    EXPECT_EQ(bteOutButState, c.buttons);
    EXPECT_EQ(bteOptButState[0], c.phase == 0 ? 0 : 1);
    EXPECT_EQ(Sent(), c.sent);
  }
  // Waiting: the start button for a player who has not raised the hand.
  for (bool handUp : {false, true}) {
    Fresh();
    bteGameStatus = GameStatus::Waiting;
    udtSeat[0].blnHandUp = handUp;
    RefreshTurnState();
    EXPECT_EQ(blnCanStart, !handUp);
  }
}

TEST_F(GameMsg, GameOverReadsAsFarAsItGoes) {
  const Bytes full = {22, 1, 0, 0, 0, 5, 255, 255, 255, 251, 0, 0, 0, 5, 255, 255, 255, 251,
                      0, 0, 0, 100, 0, 0, 0, 60,
                      1, 9,  2, 10, 11,  1, 12,  3, 13, 14, 15};
  struct Case {
    const char* what;
    size_t length;
    bool spectator;
    std::array<int32_t, 2> teams;
    std::array<int, 4> shown;  // counts of bteShowPai
    bool panel;
  } cases[] = {
      {"full", full.size(), false, {100, 60}, {0, 2, 1, 3}, true},
      {"spectator of chair 2 (reset after the pause)", full.size(), true, {0, 0}, {0, 0, 0, 0}, true},
      {"cut in the second team value", 24, false, {100, -1}, {0, 0, 0, 0}, true},
      {"cut in chair 2's hand", 32, false, {100, 60}, {0, 2, 0, 0}, true},
      {"five bytes", 5, false, {-1, -1}, {0, 0, 0, 0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh(c.spectator ? "丙" : "me");
    StartGame(1, 0);
    lngTeamScore = {-1, -1};
    pauses.clear();
    sounds.clear();
    boxes.clear();
    bteGameStatus = GameStatus::Follow;
    Bytes m(full.begin(), full.begin() + static_cast<long>(c.length));
    ProcGameMsg(m);
    if (!c.spectator) EXPECT_EQ(bteGameStatus, GameStatus::Follow) << "the phase is left as it was";
    EXPECT_EQ(lngTeamScore, c.teams);
    for (int s = 0; s < 4; ++s) EXPECT_EQ(udtSeat[s].bteShowPai.Count(), c.shown[s]) << "chair " << s;
    EXPECT_EQ(sounds, c.panel ? std::vector<int>{7} : std::vector<int>{});
    EXPECT_EQ(boxes.size(), c.panel ? 0u : 1u);
    if (!c.panel) EXPECT_EQ(boxes[0].note, "本局游戏结束!");
    EXPECT_EQ(pauses, c.spectator ? std::vector<int32_t>{5000} : std::vector<int32_t>{});
    EXPECT_EQ(blnCanStart, !c.spectator);
    EXPECT_EQ(blnGameDataReset, c.spectator) << "a spectator's game is reset after the pause";
    if (c.panel) EXPECT_EQ(bteShowPaiBack, c.spectator ? 0 : 1);
  }
  // The seat scores reach the chat; B(1) other than 1 reads the team points from byte 2 (a draw panel).
  EXPECT_NE(w->ZymChat.HistoryText().find("me：5"), std::string::npos);
  EXPECT_NE(w->ZymChat.HistoryText().find("乙：-5"), std::string::npos);
  Fresh();
  ProcGameMsg(Bytes{22, 0, 0, 0, 0, 7, 0, 0, 0, 8});
  EXPECT_EQ(lngTeamScore, (std::array<int32_t, 2>{7, 8}));
}

// A game over ends the turn of its game: whatever phase the last relay left, no clock and no play
// buttons come back, on the user's seat nothing is played or sent, until the next start message.
TEST_F(GameMsg, GameOverEndsTheTurnUntilTheNextStart) {
  Connect();
  Sent();  // the login
  const Bytes over = {22, 0, 0, 0, 0, 10, 0, 0, 0, 20};
  struct Case {
    const char* what;
    std::function<void()> run;
  } cases[] = {
      {"a notice", [&] {
         ProcGameMsg(Relay(0, 2, 0, 3, {40}));
         ProcGameMsg(over);
         ProcGameMsg(Msg({21}, "注意"));
       }},
      {"a hand replacement", [&] {
         ProcGameMsg(Relay(0, 2, 0, 3, {40}));
         ProcGameMsg(over);
         ProcGameMsg(Bytes{2, 0, 2, 9, 8, 0});
       }},
      {"an emptied hand's notice", [&] {
         ProcGameMsg(Relay(0, 2, 0, 3, {40}));
         ProcGameMsg(over);
         bteCurUserShouPai.Clear();
         ProcGameMsg(Msg({21}, "注意"));
       }},
      {"the end of a round-end relay's pause", [&] {
         onPause = [&](int32_t ms) {
           if (ms == 2000) ProcGameMsg(over);
         };
         ProcGameMsg(Relay(0, 1, 0, 3, {40}));
         onPause = nullptr;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    StartGame(1, 1);
    ProcGameMsg(Deal(false));
    Sent();  // the game start and the answer to it
    c.run();
    EXPECT_FALSE(w->YuClock.Running());
    EXPECT_EQ(bteOutButState[0], ButState::Hidden);
    w->YuClock_TimeOut();  // a time-out now would find no turn either
    EXPECT_EQ(Sent(), std::vector<Bytes>{});
  }
  // The next game's turns run again.
  StartGame(1, 0);
  ProcGameMsg(Deal(false));
  EXPECT_TRUE(w->YuClock.Running());
  EXPECT_NE(bteOutButState[0], ButState::Hidden);
}

// A game that begins while a game over waits (a spectator's pause, the box of a short game over) is
// kept: the reset and repaint that follow the wait belong to the finished game only.
TEST_F(GameMsg, AGameBegunWhileTheGameOverWaitsIsKept) {
  const Bytes start = {17, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 1, 1, 20, 1};
  const Bytes full = {22, 0, 0, 0, 0, 10, 0, 0, 0, 20, 0, 0, 0, 0};
  for (bool spectator : {true, false}) {
    SCOPED_TRACE(spectator ? "spectator, 5-second pause" : "player, the game-over box");
    Fresh(spectator ? "丙" : "me");
    StartGame(1, 0);
    ProcGameMsg(Deal(false));
    bool begun = false;
    auto beginNext = [&] {
      if (begun) return;
      begun = true;
      ProcGameMsg(start);
      ProcGameMsg(Deal(false));
    };
    onPause = [&](int32_t ms) {
      if (ms == 5000) beginNext();
    };
    holdBoxes = [&] {
      beginNext();
      return true;
    };
    ProcGameMsg(spectator ? full : Bytes{22, 0, 0, 0, 0});
    onPause = nullptr;
    holdBoxes = nullptr;
    ASSERT_TRUE(begun);
    EXPECT_FALSE(blnGameDataReset);
    EXPECT_EQ(bteGameRunning, 1);
    EXPECT_EQ(bteGameStatus, GameStatus::Lead);
    EXPECT_EQ(bteCurUserShouPai.Count(), 13);
    for (const PlayerInfo& p : udtSeat) EXPECT_EQ(p.bteShouPaiNum, 13);
    EXPECT_TRUE(w->YuClock.Running()) << "the new game's clock";
    EXPECT_FALSE(blnCanStart) << "no start button during the new game";
  }
}

TEST_F(GameMsg, NoticesRemovalAndItemBoxes) {
  w->Show();
  StartGame(1, 0);
  ProcGameMsg(Deal(false));
  strGameCaption = "KOVA";
  ProcGameMsg(Msg({21}, "注意"));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].note, "注意");
  EXPECT_EQ(boxes[0].caption, "KOVA");
  ProcGameMsg(Msg({133, 2}, "买到了"));
  EXPECT_EQ(boxes.back().caption, "KOVA提示");
  ProcGameMsg(Bytes{133, 3, 1, 2, 0, 0, 1});  // 7 bytes: dropped
  ProcGameMsg(Bytes{133, 3, 1, 2, 0, 0, 1, 2});
  ASSERT_EQ(recorder->calls.size(), 1u);
  EXPECT_EQ(recorder->calls[0].text, "1 号用户对 2 号用户使用ID号为 258 的道具");
  EXPECT_EQ(recorder->calls[0].title, "道具演示");
  EXPECT_EQ(recorder->calls[0].icon, platform::BoxIcon::Warning);
  // Another player's removal: a box, the window stays. Short or chair above 3: nothing.
  boxes.clear();
  ProcGameMsg(Bytes{5, 0});
  ProcGameMsg(Msg({5, 0, 4}, "x"));
  EXPECT_TRUE(boxes.empty());
  ProcGameMsg(Msg({5, 0, 1}, "掉线"));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].note, "乙 不能继续玩下去，原因：掉线");
  EXPECT_EQ(boxes[0].caption, "KOVA系统提示");
  EXPECT_TRUE(w->Loaded());
  // A spectator's watched seat removed: stays too.
  strViewUserName = "乙";
  InitViewChair();
  ProcGameMsg(Msg({5, 0, 1}, "x"));
  EXPECT_NE(GameMainLoaded(), nullptr);
}

TEST_F(GameMsg, RemovalOfTheOwnSeatUnloadsTheWindow) {
  w->Show();
  ProcGameMsg(Msg({5, 0, 0}, "违规"));
  EXPECT_EQ(boxes.size(), 1u);
  EXPECT_FALSE(w->Loaded());
}

TEST_F(GameMsg, ReadyPermissionReplacementChatAndItemTexts) {
  // Ready: exactly two bytes, chair up to 3.
  ProcGameMsg(Bytes{18, 2, 0});
  ProcGameMsg(Bytes{18, 4});
  EXPECT_FALSE(udtSeat[2].blnHandUp);
  ProcGameMsg(Bytes{18, 2});
  EXPECT_TRUE(udtSeat[2].blnHandUp);
  // Permission: three bytes, a running game, a spectator.
  StartGame(1, 0);
  bteShowPaiFace = 7;
  ProcGameMsg(Bytes{113, 0, 0});
  EXPECT_EQ(bteShowPaiFace, 7) << "not spectating";
  strViewUserName = "丙";
  InitViewChair();
  ProcGameMsg(Bytes{113, 0, 0, 0});
  EXPECT_EQ(bteShowPaiFace, 7) << "four bytes";
  bteGameRunning = 0;
  ProcGameMsg(Bytes{113, 0, 0});
  EXPECT_EQ(bteShowPaiFace, 7) << "no game running";
  bteGameRunning = 1;
  ProcGameMsg(Bytes{113, 0, 5});
  EXPECT_EQ(bteShowPaiFace, 1);
  ProcGameMsg(Bytes{113, 0, 0});
  EXPECT_EQ(bteShowPaiFace, 0);
  // Replacement: a + b + 4 bytes at least; the marks cleared, the order kept.
  strViewUserName = "me";
  InitViewChair();
  bteCurUserShouPai = PaiList{1, 2, 3};
  bteCurUserSelectPai = PaiList{1, 1, 1};
  for (const Bytes& shortOne : {Bytes{2, 0}, Bytes{2, 0, 2, 9}, Bytes{2, 0, 2, 9, 8}, Bytes{2, 0, 1, 9, 2, 7}})
    EXPECT_FALSE(SetShouPaiFromMsg(shortOne));
  EXPECT_EQ(bteCurUserShouPai, (PaiList{1, 2, 3}));
  ProcGameMsg(Bytes{2, 0, 2, 9, 8, 1, 7});
  EXPECT_EQ(bteCurUserShouPai, (PaiList{9, 8}));
  EXPECT_EQ(bteDuiJiaShouPai, (PaiList{7}));
  EXPECT_EQ(udtSeat[0].bteShouPaiNum, 2);
  EXPECT_EQ(udtSeat[2].bteShouPaiNum, 1);
  for (int i = 1; i <= bteCurUserSelectPai.Upper(); ++i) EXPECT_EQ(bteCurUserSelectPai[i], 0);
  // Chat: ten fields or more show F2..F9; nine show nothing.
  ProcGameMsg(Msg({1}, "a`b`乙`所有人`12:00:00`#000000`9`0``九个字段不够"));
  ProcGameMsg(Msg({1}, "a`b`乙`所有人`12:00:00`#000000`9`0`"));
  ProcGameMsg(Msg({1}, "a`b`乙`所有人`12:00:00`#000000`9`0``大家好"));
  const std::string h = w->ZymChat.HistoryText();
  EXPECT_NE(h.find("大家好"), std::string::npos);
  EXPECT_NE(h.find("九个字段不够"), std::string::npos);
  // Item texts: bytes that do not decode change nothing; the header alone is an empty text.
  ProcGameMsg(Msg({133, 0}, "2`道具`礼物`1`7`钻石卡`0`1`24`100`90`80`70`1"));
  ASSERT_EQ(strDaoJuTypeName.size(), 3u);
  ProcGameMsg(Msg({133, 1}, "7:3:2030123123"));
  ASSERT_EQ(udtMyDaoJuType[1].Upper(), 1);
  ProcGameMsg(Bytes{133, 0, 0x81});
  ProcGameMsg(Bytes{133, 1, 'x', 0x81});
  EXPECT_EQ(strDaoJuTypeName.size(), 3u) << "undecodable catalogue: nothing changes";
  EXPECT_EQ(udtMyDaoJuType[1].Upper(), 1) << "undecodable owned items: nothing changes";
  ProcGameMsg(Bytes{133, 1});
  EXPECT_EQ(udtMyDaoJuType[1].Upper(), 0) << "the header alone is an empty list";
}

}  // namespace

namespace {

// A relay handled inside the round-end pause finds the round ended as the waiting handler's message
// ends it: the next round's lead stays on the table and in the state.
TEST_F(GameMsg, MessageInsideTheRoundEndPause) {
  StartGame(1, 1);
  ProcGameMsg(Deal(false));
  ProcGameMsg(Relay(2, 2, 0, 1, {2}));  // five points lie in the round
  onPause = [&](int32_t ms) {
    if (ms != 2000) return;
    onPause = nullptr;
    ProcGameMsg(Relay(0, 2, 0, 3, {40}));  // chair 3 leads the next round already
  };
  ProcGameMsg(Relay(3, 1, 0, 2, {254}));
  EXPECT_EQ(lngTeamScore[1], 5) << "to the team of the seat the round-ending relay named";
  EXPECT_EQ(udtSeat[1].bteLastOutPai, (PaiList{2}));
  EXPECT_EQ(udtSeat[2].bteLastOutPai, (PaiList{254}));
  EXPECT_TRUE(udtSeat[3].bteLastOutPai.Empty()) << "chair 3 had not played in the ended round";
  EXPECT_EQ(udtSeat[3].bteOutPai, (PaiList{40}));
  EXPECT_EQ(bteCurSeat, 0);
  EXPECT_EQ(udtSeat[3].bteShouPaiNum, 12);
}

}  // namespace
