// Messages that arrive while a handler waits (a bomb's frames, the round-end pause, a spectator's
// pause after the game, a notice box) are handled inside the wait; once every wait has ended, the
// table, the game state and what the client sent are those the same messages give when they come
// after the wait.
#include <QImage>
#include <QTimer>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "game_fixture.h"
#include "render/BombAnim.h"
#include "render/GameBack.h"
#include "render/OutPai.h"
#include "render/TableButtons.h"
#include "room/RoomWindow.h"
#include "rules/GameData.h"
#include "Scenario.h"

namespace roomtest {
namespace {

enum class Wait { BombFrames, RoundEndPause, GameOverPause, NoticeBox };
enum class Kind { Play, Pass, RoundEnd, GameOver, StartDeal, Notice, HandReplace };

const char* Name(Wait w) {
  switch (w) {
    case Wait::BombFrames: return "bomb frames";
    case Wait::RoundEndPause: return "round-end pause";
    case Wait::GameOverPause: return "game over's pause";
    default: return "notice box";
  }
}
const char* Name(Kind k) {
  switch (k) {
    case Kind::Play: return "play";
    case Kind::Pass: return "pass";
    case Kind::RoundEnd: return "round-ending relay";
    case Kind::GameOver: return "game over";
    case Kind::StartDeal: return "start with deal";
    case Kind::Notice: return "notice";
    default: return "hand replacement";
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

// The messages of one kind, from chair `x`, which names `next`.
std::vector<Bytes> Arrival(Kind k, uint8_t x, uint8_t next) {
  switch (k) {
    case Kind::Play: return {Relay(x, next, 2, {44})};
    case Kind::Pass: return {Relay(x, next, 2, {254})};
    case Kind::RoundEnd: return {Relay(x, next, 1, {254})};
    case Kind::GameOver: return {GameOverMsg()};
    case Kind::StartDeal: return {Start(2), Deal()};
    case Kind::Notice: return {Msg({21}, "请注意")};
    default: return {Bytes{2, 0, 3, 0, 1, 2, 0}};
  }
}

struct Outcome {
  QImage table;
  std::string state;
  std::vector<Bytes> sent;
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

  // The table and the game up to the handler that waits, which then runs; `arrival` comes inside its
  // wait or after it.
  Outcome Run(Wait wait, Kind kind, bool inside) {
    const bool spectator = wait == Wait::GameOverPause;
    strMyUserName = spectator ? "看客" : "me";
    Fresh("me");
    blnPangGuan = spectator;
    bteGameRunning = 0;
    blnCanStart = false;
    ClearHeldArrivals();
    StopUserClock();
    SentNow();

    ProcGameMsg(Start(1));
    ProcGameMsg(Deal());
    uint8_t x = 0, next = 0;  // the arrival's chair and the seat it names
    Bytes waiting;
    int32_t waitMs = 0;
    switch (wait) {
      case Wait::BombFrames:
        // The right seat's pair lies on the table when the user's bomb names it next.
        ProcGameMsg(Relay(1, 2, 2, {14, 27}));
        ProcGameMsg(Relay(2, 3, 2, {254}));
        ProcGameMsg(Relay(3, 0, 2, {254}));
        waiting = Relay(0, 1, 2, {3, 16, 29});
        waitMs = udtBombFrames[1].lngFrameMs;
        x = 1, next = 2;
        break;
      case Wait::RoundEndPause:
        ProcGameMsg(Relay(1, 2, 2, {41}));  // five points in the round
        ProcGameMsg(Relay(2, 3, 2, {254}));
        ProcGameMsg(Relay(3, 0, 2, {254}));
        waiting = Relay(0, 1, 1, {254});
        waitMs = 2000;
        x = 1, next = 2;
        break;
      case Wait::GameOverPause:
        ProcGameMsg(Relay(1, 2, 2, {14, 27}));
        waiting = GameOverMsg();
        waitMs = 5000;
        x = 2, next = 3;
        break;
      case Wait::NoticeBox:
        ProcGameMsg(Relay(1, 2, 2, {14, 27}));
        waiting = Msg({21}, "本轮注意");
        x = 2, next = 3;
        break;
    }
    const std::vector<Bytes> arrival = Arrival(kind, x, next);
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
        if (!arrived && ms == waitMs) arrive();
      };
    }
    RouteRoomServerMsg(waiting);
    EXPECT_EQ(arrived, inside) << "the arrival came inside the wait";
    onPause = nullptr;
    holdBoxes = nullptr;
    if (!inside) arrive();
    EXPECT_EQ(OpenWaitCount(), 0);

    // The clock's seconds are the only thing time may change.
    lngClockTick = 0;
    PaintUserClock(true);
    return {w->picGameBack.Canvas().qimage().copy(), StateText(), SentNow()};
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
  const Wait waits[] = {Wait::BombFrames, Wait::RoundEndPause, Wait::GameOverPause, Wait::NoticeBox};
  const Kind kinds[] = {Kind::Play,      Kind::Pass,   Kind::RoundEnd,   Kind::GameOver,
                        Kind::StartDeal, Kind::Notice, Kind::HandReplace};
  for (Wait wt : waits) {
    for (Kind k : kinds) {
      SCOPED_TRACE(std::string(Name(k)) + " inside the " + Name(wt));
      const Outcome after = Run(wt, k, false);
      const Outcome inside = Run(wt, k, true);
      EXPECT_EQ(inside.state, after.state);
      EXPECT_EQ(Hex(inside.sent), Hex(after.sent));
      int differ = 0, firstX = -1, firstY = -1;
      for (int y = 0; y < after.table.height(); ++y)
        for (int x = 0; x < after.table.width(); ++x)
          if (inside.table.pixel(x, y) != after.table.pixel(x, y) && differ++ == 0) firstX = x, firstY = y;
      EXPECT_EQ(differ, 0) << "table pixels differ, the first at (" << firstX << ", " << firstY << ")";
    }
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
