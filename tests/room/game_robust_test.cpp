// Outside input for the in-game handler through the router: every game code and item sub-code cut at
// every length up to its longest form, seeded random game messages, and a burst of notices past the
// nesting bound over the real socket.
#include <gtest/gtest.h>

#include <QTimer>
#include <limits>
#include <random>

#include "game_fixture.h"

namespace {

using roomtest::Bytes;
using roomtest::Msg;

class GameRobust : public roomtest::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    answer.setInterval(0);
  }
  void ExpectSane() {
    for (const PlayerInfo& s : udtSeat) {
      EXPECT_LE(s.bteOutPai.Count(), 255);
      EXPECT_LE(s.bteShowPai.Count(), 255);
    }
    EXPECT_EQ(OpenWaitCount(), 0);
    EXPECT_FALSE(blnBombPlaying);
  }
};

// The longest form of each message the handler reads (four decks, partner's hand, every field).
std::vector<Bytes> LongestForms() {
  std::vector<Bytes> v;
  Bytes deal{19, 0, 1};
  for (int i = 0; i < 108; ++i) deal.push_back(static_cast<uint8_t>(i % 54));
  Bytes over{22, 1, 0, 0, 0, 9, 255, 255, 255, 247, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 1, 0, 0, 0, 0, 5};
  for (int c = 0; c < 4; ++c) {
    over.push_back(54);
    for (int i = 0; i < 54; ++i) over.push_back(static_cast<uint8_t>((i + c) % 54));
  }
  Bytes replace{2, 0, 54};
  for (int i = 0; i < 54; ++i) replace.push_back(static_cast<uint8_t>(i));
  replace.push_back(54);
  for (int i = 0; i < 54; ++i) replace.push_back(static_cast<uint8_t>(53 - i));
  v = {Msg({1}, "a`b`乙`所有人`12:00:00`#000000`9`0``你好`多余"),
       Msg({133, 0}, "2`道具`礼物`1`7`钻石卡`0`1`24`100`90`80`70`1"),
       Msg({133, 1}, "7:3:2030123123"),
       Msg({133, 2}, "通知"),
       Bytes{133, 3, 1, 2, 0, 0, 1, 2},
       Bytes{133, 9, 1},
       Msg({5, 0, 1}, "原因"),
       Bytes{18, 1},
       Bytes{113, 0, 1},
       Bytes{17, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 4, 1, 20, 1},
       deal,
       Bytes{20, 0, 2, 2, 1, 1, 6, 3, 16, 29, 42, 3, 16},
       Bytes{20, 0, 3, 1, 0, 2, 4, 53, 53, 53, 53},
       Msg({21}, "提示"),
       over,
       replace,
       Bytes{3, 1, 2},
       Bytes{94, 1}};
  return v;
}

TEST_F(GameRobust, EveryGameMessageAtEveryLength) {
  for (bool spectator : {false, true}) {
    Fresh(spectator ? "丙" : "me");
    for (const Bytes& full : LongestForms()) {
      for (size_t len = 0; len <= full.size(); ++len) {
        // A game in progress before each cut, so the plays and the end have something to act on.
        if (len % 16 == 0) {
          ProcGameMsg(Bytes{17, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 4, 1, 20, 1});
          Bytes deal{19, 0, 0};
          for (int i = 0; i < 54; ++i) deal.push_back(static_cast<uint8_t>(i));
          ProcGameMsg(deal);
        }
        RouteRoomServerMsg(Bytes(full.begin(), full.begin() + static_cast<long>(len)));
      }
    }
    ExpectSane();
    ASSERT_TRUE(GameMainLoaded()) << "a removal of another seat keeps the window";
  }
}

TEST_F(GameRobust, SeededRandomGameMessages) {
  std::mt19937 rng(20261216);
  const uint8_t codes[] = {1, 2, 5, 17, 18, 19, 20, 21, 22, 113, 133, 0, 3, 94};
  for (int i = 0; i < 20000; ++i) {
    Bytes m{codes[rng() % std::size(codes)]};
    const int n = static_cast<int>(rng() % 40);
    for (int k = 0; k < n; ++k) {
      // Small values often, so counts, chairs and sub-codes land inside their ranges now and then.
      const uint32_t r = rng();
      m.push_back(static_cast<uint8_t>(r % 3 == 0 ? r % 5 : r % 3 == 1 ? r % 60 : r >> 8));
    }
    if (m[0] == 5 && m.size() > 2) m[2] = static_cast<uint8_t>(1 + m[2] % 3);  // not the own seat: it would end
    RouteRoomServerMsg(m);
    if (i % 2000 == 0) Fresh(i % 4000 == 0 ? "me" : "丙");
  }
  ExpectSane();
}

// Sums and stores built from the server's values at their limits: a result that does not fit its
// target leaves the target as it was and the handler goes on (the round's rest still runs); one that
// just fits is stored. Under the sanitizers an undefined step ends the run.
TEST_F(GameRobust, ServerValuesAtTheLimitsOfWhatTheyAddUpTo) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max(), kMin = std::numeric_limits<int32_t>::min();
  auto over = [](int32_t a, int32_t b) {
    Bytes m{22, 0};
    for (int32_t v : {a, b})
      for (int k = 3; k >= 0; --k) m.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * k)));
    return m;
  };
  auto start = [](uint8_t decks) { return Bytes{17, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, decks, 0, 20, 0}; };
  auto deal = [](uint8_t decks) {
    Bytes m{19, 0, 0};
    for (size_t i = 0; i < size_t{decks} * 54 / 4; ++i) m.push_back(static_cast<uint8_t>(i % 54));
    return m;
  };
  // Chair 1's play of `n` tens (10 points each), leading the next round or followed.
  auto tens = [](uint8_t phase, uint8_t n) {
    Bytes m{20, 0, 0, phase, 0, 1, n};
    m.insert(m.end(), n, 7);
    return m;
  };
  struct Case {
    const char* what;
    uint8_t decks;        // of the game started and dealt first
    int32_t roundBefore;  // the points lying in the round then
    std::vector<Bytes> msgs;
    std::array<int32_t, 2> teams;
    int32_t round;
    int handCount;              // the user's cards after the messages
    std::array<int, 4> counts;  // every seat's count, 7 before the messages
  };
  const uint8_t lead = GameStatus::Lead, follow = GameStatus::Follow;
  const std::array<int, 4> played1{7, 6, 7, 7}, played255{7, 0, 7, 7}, kept{7, 7, 7, 7};
  const Case cases[] = {
      {"team points at the top win a 10-point round", 1, 0, {over(kMax, kMax), tens(lead, 1)}, {kMax, kMax}, 0, 13,
       played1},
      {"a round that brings them exactly to the top", 1, 0, {over(kMax - 10, 5), tens(lead, 1)}, {kMax, 5}, 0, 13,
       played1},
      {"the lowest team points win a round", 1, 0, {over(kMin, kMin), tens(lead, 1)}, {kMin + 10, kMin}, 0, 13,
       played1},
      {"round points at the top take 10 more", 1, kMax - 5, {tens(follow, 1)}, {0, 0}, kMax - 5, 13, played1},
      {"and the round's end still counts them", 1, kMax - 5, {tens(lead, 1)}, {kMax - 5, 0}, 0, 13, played1},
      {"255 cards that reach the top exactly", 1, kMax - 2550, {tens(follow, 255)}, {0, 0}, kMax, 13, played255},
      {"255 cards one point past it", 1, kMax - 2549, {tens(follow, 255)}, {0, 0}, kMax - 2549, 13, played255},
      {"18 decks deal a count a byte holds", 18, 0, {deal(18)}, {0, 0}, 0, 243, {243, 243, 243, 243}},
      {"19 decks deal one it does not", 19, 0, {deal(19)}, {0, 0}, 0, 256, kept},
      {"255 decks", 255, 0, {deal(255)}, {0, 0}, 0, 3442, kept},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    ProcGameMsg(start(c.decks));
    ProcGameMsg(deal(c.decks));
    for (PlayerInfo& s : udtSeat) s.bteShouPaiNum = 7;
    lngRoundScore = c.roundBefore;
    pauses.clear();
    for (const Bytes& m : c.msgs) RouteRoomServerMsg(m);
    EXPECT_EQ(lngTeamScore, c.teams);
    EXPECT_EQ(lngRoundScore, c.round);
    EXPECT_EQ(bteCurUserShouPai.Count(), c.handCount);
    for (int chair = 0; chair < 4; ++chair) EXPECT_EQ(udtSeat[chair].bteShouPaiNum, c.counts[chair]) << chair;
    // The handler went on past the statement: the play is shown, and a round's end paused and moved it on.
    const Bytes& last = c.msgs.back();
    if (last[0] != 20) continue;
    const bool ended = last[3] == lead;
    EXPECT_EQ(pauses, ended ? std::vector<int32_t>{2000} : std::vector<int32_t>{});
    EXPECT_EQ((ended ? udtSeat[1].bteLastOutPai : udtSeat[1].bteOutPai).Count(), last[6]);
  }
  ExpectSane();
}

TEST_F(GameRobust, BurstOfNoticesPastTheNestingBoundOverTheSocket) {
  Connect();
  Sent();
  constexpr int kNotices = 40;
  int deepest = 0;
  size_t mostHeld = 0;
  holdBoxes = [&] {
    deepest = std::max(deepest, OpenWaitCount());
    mostHeld = std::max(mostHeld, HeldArrivalCount());
    const size_t seen = boxes.size() + static_cast<size_t>(OpenWaitCount()) + HeldArrivalCount();
    return OpenWaitCount() >= kMaxNestedWaits || seen >= kNotices;
  };
  for (int i = 0; i < kNotices; ++i) PeerSend(Msg({21}, "通知 " + std::to_string(i)));
  peer->flush();
  QElapsedTimer t;
  t.start();
  while (boxes.size() < static_cast<size_t>(kNotices) && t.elapsed() < 30000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  ASSERT_EQ(boxes.size(), static_cast<size_t>(kNotices));
  EXPECT_EQ(deepest, kMaxNestedWaits);
  EXPECT_GT(mostHeld, 0u);
  EXPECT_EQ(HeldArrivalCount(), 0u);
  EXPECT_EQ(OpenWaitCount(), 0);
  // The innermost box (the 32nd) is answered first; each held notice then opens in its place, in the
  // order they arrived; then the 31 below close from the inside out.
  std::vector<std::string> want;
  for (int i = kMaxNestedWaits - 1; i < kNotices; ++i) want.push_back("通知 " + std::to_string(i));
  for (int i = kMaxNestedWaits - 2; i >= 0; --i) want.push_back("通知 " + std::to_string(i));
  std::vector<std::string> got;
  for (const Box& b : boxes) got.push_back(b.note);
  EXPECT_EQ(got, want);
}

TEST_F(GameRobust, HeldMessagesPastTheirBoundStopTheReadingUntilTheWaitsEnd) {
  Connect();
  Sent();
  // Looked at from the box-answering timer, which runs inside the innermost box's loop: once the
  // peer's unsent bytes stop shrinking with every wait open, what the client holds is noted and the
  // boxes are answered.
  struct Seen {
    bool paused = false;
    int waits = 0;
    qint64 unsent = 0;
    size_t held = 0;
  } seen;
  bool release = false;
  qint64 last = -1;
  int steady = 0;
  holdBoxes = [&] {
    if (release) return true;
    const qint64 now = peer->bytesToWrite();
    steady = now == last && OpenWaitCount() == kMaxNestedWaits && w->ZymSckClient.ReadingPaused() ? steady + 1 : 0;
    last = now;
    if (steady < 40) return false;
    seen = {w->ZymSckClient.ReadingPaused(), OpenWaitCount(), now, HeldArrivalBytes()};
    release = true;
    return true;
  };
  for (int i = 0; i < kMaxNestedWaits; ++i) PeerSend(Msg({21}, "通知 " + std::to_string(i)));
  // Behind the boxes: big messages nobody handles (code 94), each followed by a numbered server line.
  constexpr int kLines = 12000;
  const Bytes filler = [] {
    Bytes b(2 * 1024, 'x');
    b[0] = 94;
    return b;
  }();
  for (int i = 0; i < kLines; ++i) {
    PeerSend(filler);
    PeerSend(Msg({105, 0, 0}, "行 " + std::to_string(i)));
  }
  // The held messages go on in slices too: the event loop runs while some still wait.
  int turnsWhileDraining = 0;
  QTimer turn;
  turn.setInterval(0);
  QObject::connect(&turn, &QTimer::timeout, [&] {
    if (release && OpenWaitCount() < kMaxNestedWaits && HeldArrivalCount() > 0) ++turnsWhileDraining;
  });
  turn.start();
  QElapsedTimer t;
  t.start();
  const std::string lastLine = "行 " + std::to_string(kLines - 1);
  auto done = [&] {
    const std::string h = w->ZymChat.HistoryText();
    return h.size() >= lastLine.size() && h.compare(h.size() - lastLine.size(), lastLine.size(), lastLine) == 0;
  };
  while (!done() && t.elapsed() < 60000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  ASSERT_TRUE(release) << "the boxes closed on their own before the reading stopped";
  EXPECT_TRUE(seen.paused);
  EXPECT_EQ(seen.waits, kMaxNestedWaits);
  EXPECT_GT(seen.unsent, 0) << "the peer could send everything";
  EXPECT_GT(seen.held, kHeldBound);
  EXPECT_LE(seen.held, kHeldBound + filler.size() + kHeldOverhead);
  EXPECT_EQ(boxes.size(), static_cast<size_t>(kMaxNestedWaits));
  EXPECT_GT(turnsWhileDraining, 0);
  EXPECT_FALSE(w->ZymSckClient.ReadingPaused());
  EXPECT_EQ(HeldArrivalCount(), 0u);
  // The chat keeps its last 2000 lines.
  std::string want;
  for (int i = kLines - 2000; i < kLines; ++i) want += (i > kLines - 2000 ? "\n行 " : "行 ") + std::to_string(i);
  EXPECT_EQ(w->ZymChat.HistoryText(), want);
}

}  // namespace
