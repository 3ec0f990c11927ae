// Messages that arrive while a handler waits (a bomb's frames, the round-end pause, a spectator's
// pause after the game, a notice box) are handled inside the wait; once every wait has ended, the
// table, the game state and what the client sent are those the same messages give when they come
// after the wait.
#include <QImage>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "game_fixture.h"
#include "room/RoomMsg.h"
#include "render/BombAnim.h"
#include "render/GameBack.h"
#include "render/OutPai.h"
#include "render/TableButtons.h"
#include "room/RoomWindow.h"
#include "rules/GameData.h"
#include "Scenario.h"

namespace roomtest {
namespace {

enum class Wait { Bomb1Frames, Bomb2Frames, Bomb3Frames, RoundEndPause, GameOverPause, NoticeBox };

const char* Name(Wait w) {
  switch (w) {
    case Wait::Bomb1Frames: return "trio bomb's frames";
    case Wait::Bomb2Frames: return "four jokers' frames";
    case Wait::Bomb3Frames: return "joker pair's frames";
    case Wait::RoundEndPause: return "round-end pause";
    case Wait::GameOverPause: return "spectator's game-over pause";
    default: return "notice box";
  }
}

Bytes Relay(uint8_t chair, uint8_t next, uint8_t phase, std::initializer_list<uint8_t> cards) {
  Bytes m{20, 0, next, phase, 0, chair, static_cast<uint8_t>(cards.size())};
  m.insert(m.end(), cards);
  return m;
}

// One deck, backs, 20 seconds a turn, chair `first` to lead.
Bytes Start(uint8_t first) { return {17, 0, 0, 5, 0, 0, 0, 0, 0, 0, 0, 1, 1, 20, first}; }

// The user's thirteen cards: a trio bomb of rank index 3 among them.
Bytes Deal() { return {19, 0, 0, 3, 16, 29, 0, 1, 2, 4, 5, 6, 7, 8, 9, 10}; }

Bytes GameOverMsg() {
  Bytes m{22, 1};
  auto put = [&](int32_t v) {
    for (int s = 24; s >= 0; s -= 8) m.push_back(static_cast<uint8_t>(v >> s));
  };
  for (int32_t v : {12, -12, 12, -12}) put(v);
  put(40);
  put(60);
  const uint8_t hands[4][3] = {{0, 0, 0}, {2, 50, 51}, {2, 37, 38}, {2, 24, 25}};
  for (const auto& h : hands) {
    m.push_back(h[0]);
    for (int i = 1; i <= h[0]; ++i) m.push_back(h[i]);
  }
  return m;
}

// A running four-deck game as a client finds it on joining.
Bytes RunningSnapshot() {
  return {109, 0, 1, 0, 1, 4, 1, 25, 3, 2, 0, 0x01, 0x2c, 0, 45, 0, 15, 1, 23, 1, 2, 1, 0, 0, 0, 0,
          20, 21, 22, 23, 0, 2, 10, 23, 1, 254, 0, 3, 0, 13, 26, 1, 2, 53, 11};
}

// The seated four and a second spectator, who watches chair 2.
std::string UserRows() {
  return Row("me", "", "1", "0") + "\n" + Row("乙", "", "2", "1") + "\n" + Row("丙", "", "3", "2") + "\n" +
         Row("丁", "", "4", "3") + "\n" + Row("看客二", "丙", "5", "2");
}

// Every kind of message the server sends, from chair `x`, which names `next` where it names a seat;
// whether it moves the game on.
struct Kind {
  const char* name;
  bool movesGameOn;
  std::vector<Bytes> (*make)(uint8_t x, uint8_t next);
};
const Kind kKinds[] = {
    {"play", true, [](uint8_t x, uint8_t n) { return std::vector<Bytes>{Relay(x, n, 2, {44})}; }},
    {"pass", true, [](uint8_t x, uint8_t n) { return std::vector<Bytes>{Relay(x, n, 2, {254})}; }},
    {"round-ending relay", true, [](uint8_t x, uint8_t n) { return std::vector<Bytes>{Relay(x, n, 1, {254})}; }},
    {"game over", true, [](uint8_t, uint8_t) { return std::vector<Bytes>{GameOverMsg()}; }},
    {"start with deal", true, [](uint8_t, uint8_t) { return std::vector<Bytes>{Start(2), Deal()}; }},
    {"notice", true, [](uint8_t, uint8_t) { return std::vector<Bytes>{Msg({21}, "请注意")}; }},
    {"hand replacement", true, [](uint8_t, uint8_t) { return std::vector<Bytes>{Bytes{2, 0, 3, 0, 1, 2, 0}}; }},
    {"room starting over", true, [](uint8_t, uint8_t) { return std::vector<Bytes>{Bytes{130, 1}}; }},
    {"snapshot", true, [](uint8_t, uint8_t) { return std::vector<Bytes>{RunningSnapshot()}; }},
    {"chat", false,
     [](uint8_t, uint8_t) { return std::vector<Bytes>{Msg({1}, "乙`所有人`乙`所有人`12:00:00`#000000`9`0``你好")}; }},
    {"item list", false, [](uint8_t, uint8_t) { return std::vector<Bytes>{Msg({133, 0}, "1`花`10`送花`0")}; }},
    {"item notice", false, [](uint8_t, uint8_t) { return std::vector<Bytes>{Msg({133, 2}, "道具到了")}; }},
    {"item use", false, [](uint8_t, uint8_t) { return std::vector<Bytes>{Bytes{133, 3, 1, 2, 0, 0, 0, 5}}; }},
    {"another's removal", false, [](uint8_t, uint8_t) { return std::vector<Bytes>{Msg({5, 0, 1}, "超时")}; }},
    {"ready mark", false, [](uint8_t, uint8_t) { return std::vector<Bytes>{Bytes{18, 2}}; }},
    {"see permission", false, [](uint8_t, uint8_t) { return std::vector<Bytes>{Bytes{113, 0, 1}}; }},
    {"spectator in", false,
     [](uint8_t, uint8_t) { return std::vector<Bytes>{Msg({130, 0}, Row("看客三", "乙", "6", "1"))}; }},
    {"user list", false, [](uint8_t, uint8_t) { return std::vector<Bytes>{Msg({130, 2}, UserRows())}; }},
    {"own names", false, [](uint8_t, uint8_t) { return std::vector<Bytes>{Msg({130, 3}, "me`me")}; }},
    {"user in", false,
     [](uint8_t, uint8_t) { return std::vector<Bytes>{Msg({130, 4}, Row("戊", "", "7", "2"))}; }},
    // Hidden, as the window of these runs is: a showing would lay it out anew for its screen.
    {"window hidden", false, [](uint8_t, uint8_t) { return std::vector<Bytes>{Bytes{130, 5, 1}}; }},
    {"seat online", false, [](uint8_t, uint8_t) { return std::vector<Bytes>{Msg({108, 0}, "丙")}; }},
    {"seat dropped", false, [](uint8_t, uint8_t) { return std::vector<Bytes>{Msg({108, 3}, "丙")}; }},
    {"spectator out", false, [](uint8_t, uint8_t) { return std::vector<Bytes>{Msg({108, 4}, "看客二")}; }},
    {"row update", false,
     [](uint8_t, uint8_t) { return std::vector<Bytes>{Msg({108, 6}, Row("丙", "", "9", "2"))}; }},
    {"spectator leaves", false, [](uint8_t, uint8_t) { return std::vector<Bytes>{Msg({110, 0}, "看客二")}; }},
    {"seated player leaves", false, [](uint8_t, uint8_t) { return std::vector<Bytes>{Msg({110, 0}, "丙")}; }},
    {"leave of another form", false, [](uint8_t, uint8_t) { return std::vector<Bytes>{Msg({110, 1}, "丙")}; }},
    {"settings line", false, [](uint8_t, uint8_t) { return std::vector<Bytes>{Msg({111, 0}, "a`b`c`0`e`0")}; }},
    {"hand up", false, [](uint8_t, uint8_t) { return std::vector<Bytes>{Msg({112, 0}, "丁")}; }},
    {"server line", false, [](uint8_t, uint8_t) { return std::vector<Bytes>{Msg({105, 0, 0}, "服务器维护")}; }},
};

struct Outcome {
  QImage table;
  std::string state;
  std::vector<Bytes> sent;
  std::vector<int32_t> pauses;  // every pause and frame wait, in order
  bool cut = false;             // a pause ended early
};

std::string Cards(const PaiList& p) {
  std::string s;
  for (int i = 1; i <= p.Upper(); ++i) s += (i > 1 ? "," : "") + std::to_string(int{p[i]});
  return "[" + s + "]";
}

std::string StateText() {
  std::ostringstream o;
  for (int c = 0; c < 4; ++c) {
    const PlayerInfo& s = udtSeat[c];
    o << "chair " << c << ": play " << Cards(s.bteOutPai) << " last " << Cards(s.bteLastOutPai) << " count "
      << int{s.bteShouPaiNum} << " place " << int{s.bteMingCi} << " shown " << Cards(s.bteShowPai) << "\n";
  }
  o << "hand " << Cards(bteCurUserShouPai) << " partner " << Cards(bteDuiJiaShouPai) << "\n";
  o << "teams " << lngTeamScore[0] << "/" << lngTeamScore[1] << " round " << lngRoundScore << " top "
    << int{udtMaxOutPai.bteSeat} << ":" << int{udtMaxOutPai.bteType} << ":" << int{udtMaxOutPai.bteValue} << "\n";
  o << "seat " << int{bteCurSeat} << " phase " << int{bteGameStatus} << " running " << int{bteGameRunning}
    << " reset " << blnGameDataReset << " backs " << int{bteShowPaiBack} << " can start " << blnCanStart
    << " bomb " << blnBombPlaying << " play buttons " << int(bteOutButState[0]) << int(bteOutButState[1]) << "\n";
  return o.str();
}

class WaitArrivals : public GameFixture {
 protected:
  // Everything the client sent since the last call: a marker sent last tells when all has come.
  std::vector<Bytes> SentNow() {
    const Bytes marker{0xFE, 0xEE, 0xFE};
    RoomWindowSend(marker);
    std::vector<Bytes> out;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 30000) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
      buf += peer->readAll();
      while (buf.size() >= 4) {
        const quint32 n = (quint8(buf[0]) << 24) | (quint8(buf[1]) << 16) | (quint8(buf[2]) << 8) | quint8(buf[3]);
        if (static_cast<quint32>(buf.size()) < 4 + n) break;
        out.emplace_back(buf.begin() + 4, buf.begin() + 4 + n);
        buf.remove(0, static_cast<int>(4 + n));
        if (out.back() == marker) {
          out.pop_back();
          return out;
        }
      }
    }
    ADD_FAILURE() << "the marker never came back";
    return out;
  }

  // No game, the user seated at chair 0 or watching it, the user list loaded, nothing held or sent.
  void Begin(bool spectator) {
    strMyUserName = spectator ? "看客" : "me";
    // As the fixture began: a room starting over in the run before has reset them.
    InitPublicDefine();
    strAppPath = std::string(KOVA_STAGE_APP) + "/";
    strLobbyPath = std::string(KOVA_STAGE_LOBBY) + "/";
    w->picGameBack.Canvas().Resize(1000, 700);
    SetGameBackLayoutFor(1000, 700, 1280);
    Fresh("me");
    blnPangGuan = spectator;
    bteGameRunning = 0;
    blnCanStart = false;
    ClearHeldArrivals();
    StopUserClock();
    RouteRoomServerMsg(Msg({130, 2}, UserRows()));
    SentNow();
  }

  // What leads up to a wait: the handler's message, its wait's length (a bomb's first frame), the
  // chair an arrival inside it comes from and the seat that arrival names.
  struct Staged {
    Bytes waiting;
    int32_t waitMs = 0;
    uint8_t x = 0, next = 0;
  };
  // The table and the game up to the handler that waits.
  Staged Stage(Wait wait) {
    Begin(wait == Wait::GameOverPause);
    ProcGameMsg(Start(1));
    ProcGameMsg(Deal());
    switch (wait) {
      case Wait::Bomb1Frames:
      case Wait::Bomb2Frames:
      case Wait::Bomb3Frames: {
        // The right seat's pair lies on the table when the user's bomb names it next.
        ProcGameMsg(Relay(1, 2, 2, {14, 27}));
        ProcGameMsg(Relay(2, 3, 2, {254}));
        ProcGameMsg(Relay(3, 0, 2, {254}));
        const int k = wait == Wait::Bomb1Frames ? 1 : wait == Wait::Bomb2Frames ? 2 : 3;
        Bytes bomb = k == 1   ? Relay(0, 1, 2, {3, 16, 29})
                     : k == 2 ? Relay(0, 1, 2, {52, 52, 52, 52})
                              : Relay(0, 1, 2, {52, 52});
        return {bomb, udtBombFrames[k].lngFrameMs, 1, 2};
      }
      case Wait::RoundEndPause:
        ProcGameMsg(Relay(1, 2, 2, {41}));  // five points in the round
        ProcGameMsg(Relay(2, 3, 2, {254}));
        ProcGameMsg(Relay(3, 0, 2, {254}));
        return {Relay(0, 1, 1, {254}), 2000, 1, 2};
      case Wait::GameOverPause:
        ProcGameMsg(Relay(1, 2, 2, {14, 27}));
        return {GameOverMsg(), 5000, 2, 3};
      case Wait::NoticeBox:
        ProcGameMsg(Relay(1, 2, 2, {14, 27}));
        return {Msg({21}, "本轮注意"), 0, 2, 3};
    }
    return {};
  }

  // The table and the game up to the handler that waits, which then runs; `arrival` comes inside its
  // wait or after it.
  Outcome Run(Wait wait, const Kind& kind, bool inside) {
    const Staged st = Stage(wait);
    const std::vector<Bytes> arrival = kind.make(st.x, st.next);
    bool arrived = false, posted = false;
    auto arrive = [&] {
      arrived = true;
      for (const Bytes& m : arrival) RouteRoomServerMsg(m);
    };
    if (inside && wait == Wait::NoticeBox) {
      // From the box's own event loop, while it is open.
      holdBoxes = [&] {
        if (arrived) return true;
        if (!posted) {
          posted = true;
          QTimer::singleShot(0, [&] { arrive(); });
        }
        return false;
      };
    } else if (inside) {
      onPause = [&](int32_t ms) {
        if (!arrived && ms == st.waitMs) arrive();
      };
    }
    pauses.clear();
    const int64_t cutBefore = CutPauseCount();
    RouteRoomServerMsg(st.waiting);
    EXPECT_EQ(arrived, inside) << "the arrival came inside the wait";
    const bool cut = CutPauseCount() != cutBefore;
    onPause = nullptr;
    holdBoxes = nullptr;
    if (!inside) arrive();
    // Messages held behind a pause that ended early are handed on from the event loop, a few
    // milliseconds of them at a time.
    QElapsedTimer drain;
    drain.start();
    while (HeldArrivalCount() > 0 && drain.elapsed() < 30000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_EQ(HeldArrivalCount(), 0u);
    EXPECT_EQ(OpenWaitCount(), 0);

    // The clock's seconds are the only thing time may change.
    lngClockTick = 0;
    PaintUserClock(true);
    return {w->picGameBack.Canvas().qimage().copy(), StateText(), SentNow(), pauses, cut};
  }
};

std::string Hex(const std::vector<Bytes>& ms) {
  std::string s;
  for (const Bytes& m : ms) s += roomsim::Hex(m, m.size()) + " | ";
  return s;
}

TEST_F(WaitArrivals, EveryKindInsideEveryWaitEndsAsIfItCameAfter) {
  Connect();
  SentNow();
  const Wait waits[] = {Wait::Bomb1Frames,   Wait::Bomb2Frames,   Wait::Bomb3Frames,
                        Wait::RoundEndPause, Wait::GameOverPause, Wait::NoticeBox};
  for (Wait wt : waits) {
    for (const Kind& k : kKinds) {
      SCOPED_TRACE(std::string(k.name) + " inside the " + Name(wt));
      const Outcome after = Run(wt, k, false);
      const Outcome inside = Run(wt, k, true);
      EXPECT_EQ(inside.state, after.state);
      EXPECT_EQ(Hex(inside.sent), Hex(after.sent));
      int differ = 0, firstX = -1, firstY = -1;
      for (int y = 0; y < after.table.height(); ++y)
        for (int x = 0; x < after.table.width(); ++x)
          if (inside.table.pixel(x, y) != after.table.pixel(x, y) && differ++ == 0) firstX = x, firstY = y;
      EXPECT_EQ(differ, 0) << "table pixels differ, the first at (" << firstX << ", " << firstY << ")";
      EXPECT_FALSE(after.cut);
      // One that moves nothing on leaves every wait its length; one that moves the game on ends the
      // pause it comes in (a box stays until it is answered).
      if (!k.movesGameOn) {
        EXPECT_FALSE(inside.cut);
        EXPECT_EQ(inside.pauses, after.pauses);
      } else {
        EXPECT_EQ(inside.cut, wt != Wait::NoticeBox);
      }
    }
  }
}

// A play that ends a bomb's frames, the round-end pause or the spectator's pause is held until the
// handler that waited has returned: the play's handler finds no frame player and no wait under it.
TEST_F(WaitArrivals, AMessageThatCutsAPauseIsHandledAfterTheWaitingHandlerHasReturned) {
  Connect();
  SentNow();
  const Kind& play = kKinds[0];
  for (Wait wt : {Wait::Bomb1Frames, Wait::Bomb2Frames, Wait::Bomb3Frames, Wait::RoundEndPause, Wait::GameOverPause}) {
    SCOPED_TRACE(Name(wt));
    const Staged st = Stage(wt);
    bool arrived = false, returned = false;
    struct Seen {
      bool returned, bomb;
      int32_t waits;
    };
    std::vector<Seen> seen;
    onPause = [&](int32_t ms) {
      if (arrived || ms != st.waitMs) return;
      arrived = true;
      for (const Bytes& m : play.make(st.x, st.next)) RouteRoomServerMsg(m);
    };
    // The play's own sound, as its handler runs: the waiting message's sounds are others.
    GameSoundRequested = [&](int i) {
      if (arrived && i == 2) seen.push_back({returned, blnBombPlaying, OpenWaitCount()});
    };
    // The dispatcher, not the router: the router hands the held ones on before it returns itself.
    DispatchServerMsg(st.waiting);
    returned = true;
    QElapsedTimer t;
    t.start();
    while (seen.empty() && t.elapsed() < 30000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    onPause = nullptr;
    GameSoundRequested = nullptr;
    EXPECT_TRUE(arrived);
    ASSERT_EQ(seen.size(), 1u) << "the play handled once";
    EXPECT_TRUE(seen[0].returned) << "handled inside the waiting handler";
    EXPECT_FALSE(seen[0].bomb) << "handled inside the frame player";
    EXPECT_EQ(seen[0].waits, 0) << "a wait open under the play's handler";
  }
}

// With the real clock: a message that moves nothing on, 0.3 s into the round-end pause or the
// spectator's pause after a game, leaves the pause its whole length, and what the pause shows (the
// round's last play, the result and the revealed hands) stays until it ends.
TEST_F(WaitArrivals, AMessageThatMovesNothingOnLeavesThePauseItsLength) {
  Connect();
  SentNow();
  struct Case {
    const char* name;
    bool spectator;
    Bytes arrival;
  } cases[] = {
      {"spectator leaves", false, Msg({110, 0}, "看客二")},
      {"seat online", false, Msg({108, 0}, "丙")},
      {"ready mark", false, Bytes{18, 2}},
      {"see permission", true, Bytes{113, 0, 1}},
      {"seated player leaves", true, Msg({110, 0}, "丙")},
  };
  GamePauseHook = nullptr;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Begin(c.spectator);
    ProcGameMsg(Start(1));
    ProcGameMsg(Deal());
    Bytes waiting = GameOverMsg();
    if (c.spectator) {
      ProcGameMsg(Relay(1, 2, 2, {41}));
    } else {
      // The user's play wins the round: the next lead is the user's, whose buttons wait for the pause.
      ProcGameMsg(Relay(0, 1, 2, {41}));
      ProcGameMsg(Relay(1, 2, 2, {254}));
      ProcGameMsg(Relay(2, 3, 2, {254}));
      waiting = Relay(3, 0, 1, {254});
    }
    // What the pause shows: the user's play, or chair 3's revealed hand.
    auto shown = [&] { return c.spectator ? udtSeat[3].bteShowPai.Count() > 0 : udtSeat[0].bteOutPai.Count() > 0; };
    bool keptWhileOpen = true, arrived = false;
    int lookedSince = 0;  // looks inside the pause once the arrival's handler has returned
    auto look = [&] {
      if (OpenWaitCount() == 0) return;
      keptWhileOpen = keptWhileOpen && shown() && bteOutButState[0] == ButState::Hidden;
      lookedSince += arrived;
    };
    QTimer::singleShot(300, [&] {
      RouteRoomServerMsg(c.arrival);
      arrived = true;
      look();  // at any load: this timer falls due before the pause's end, and its loop fires due timers first
    });
    QTimer looker;
    QObject::connect(&looker, &QTimer::timeout, look);
    looker.start(20);
    const int64_t cutBefore = CutPauseCount();
    QElapsedTimer t;
    t.start();
    RouteRoomServerMsg(waiting);
    const qint64 took = t.elapsed();
    looker.stop();
    EXPECT_TRUE(arrived);
    EXPECT_GT(lookedSince, 0) << "no look inside the pause after the arrival";
    EXPECT_TRUE(keptWhileOpen);
    EXPECT_EQ(CutPauseCount(), cutBefore);
    EXPECT_GE(took, c.spectator ? 5000 : 2000);
    EXPECT_EQ(OpenWaitCount(), 0);
    if (!c.spectator) EXPECT_NE(bteOutButState[0], ButState::Hidden) << "the user's lead once the pause is over";
  }
}

// A server that sends faster than the pauses: a burst of round ends and then a game start. Every
// pause gives way to the next message before its length is up, so the pauses do not add up, and the
// table, the game and what the client sent are those of the same messages spaced out.
TEST_F(WaitArrivals, ABurstOfRoundEndsFasterThanThePausesIsKeptUpWith) {
  Connect();
  SentNow();
  auto burst = [](int n) {
    std::vector<Bytes> ms{Start(1), Deal()};
    for (int i = 0; i < n; ++i) {
      const uint8_t x = static_cast<uint8_t>(i % 4), next = static_cast<uint8_t>((i + 1) % 4);
      ms.push_back(i % 3 == 0 ? Relay(x, next, 1, {254}) : Relay(x, next, 1, {static_cast<uint8_t>(40 + i % 8)}));
    }
    ms.push_back(Start(2));
    return ms;
  };
  for (int n : {1, 10, 34, 60, 1000}) {
    SCOPED_TRACE(testing::Message() << n << " round ends");
    const std::vector<Bytes> ms = burst(n);
    // Spaced out: each after the last one's waits.
    Begin(false);
    GamePauseHook = [](int32_t) {};
    for (const Bytes& m : ms) RouteRoomServerMsg(m);
    lngClockTick = 0;
    PaintUserClock(true);
    const Outcome spaced{w->picGameBack.Canvas().qimage().copy(), StateText(), SentNow()};

    // At once, over the socket, with the real pauses.
    Begin(false);
    GamePauseHook = nullptr;
    // Each pause from its opening to its closing, through the hooks the held messages are handed on by.
    int opened = 0, ranFull = 0;
    std::vector<QElapsedTimer> open;  // the pauses open now, the innermost last
    const auto wasOpened = OnPauseOpened;
    const auto wasClosed = OnOpenWaitClosed;
    OnPauseOpened = [&] {
      ++opened;
      open.emplace_back().start();
      if (wasOpened) wasOpened();
    };
    OnOpenWaitClosed = [&](bool blnCut) {
      if (!open.empty()) {
        ranFull += open.back().elapsed() >= 2000;
        open.pop_back();
      }
      if (wasClosed) wasClosed(blnCut);
    };
    struct Rewire {
      std::function<void()> undo;
      ~Rewire() { undo(); }
    } rewire{[&] {
      OnPauseOpened = wasOpened;
      OnOpenWaitClosed = wasClosed;
    }};
    const int64_t cutBefore = CutPauseCount();
    for (const Bytes& m : ms) PeerSend(m);
    peer->flush();
    const Bytes answer{19, 0};
    std::vector<Bytes> sent;
    QElapsedTimer t;
    t.start();
    // Only against a hang: pauses that ran on are counted below.
    while (std::count(sent.begin(), sent.end(), answer) < 2 && t.elapsed() < 60000) {
      const std::vector<Bytes> now = SentNow();
      sent.insert(sent.end(), now.begin(), now.end());
    }
    ASSERT_EQ(std::count(sent.begin(), sent.end(), answer), 2) << "both starts answered";
    EXPECT_EQ(HeldArrivalCount(), 0u);
    EXPECT_EQ(OpenWaitCount(), 0);
    EXPECT_EQ(CutPauseCount() - cutBefore, n) << "every round end's pause gave way to the next message";
    EXPECT_EQ(opened, n);
    EXPECT_EQ(ranFull, 0) << "pauses that ran their whole length while a later message waited";
    lngClockTick = 0;
    PaintUserClock(true);
    EXPECT_EQ(StateText(), spaced.state);
    EXPECT_EQ(Hex(sent), Hex(spaced.sent));
    EXPECT_TRUE(w->picGameBack.Canvas().qimage() == spaced.table) << "the table differs from the spaced-out one";
  }
}

// The turn clock's erase box crosses the bottom seat's place badge: the badge comes back whole.
TEST_F(WaitArrivals, TheClocksEraseLeavesACrossedBadgeWhole) {
  ProcGameMsg(Start(1));
  ProcGameMsg(Deal());
  StopUserClock();
  udtSeat[0].bteMingCi = 1;
  PaintUserMingCi(0);
  const QImage badge = w->picGameBack.Canvas().qimage().copy();
  StartUserClock(0);
  PaintUserClock(true);
  StopUserClock();
  const QImage now = w->picGameBack.Canvas().qimage();
  int differ = 0;
  for (int y = 0; y < now.height(); ++y)
    for (int x = 0; x < now.width(); ++x) differ += now.pixel(x, y) != badge.pixel(x, y);
  EXPECT_EQ(differ, 0);
}

}  // namespace
}  // namespace roomtest
