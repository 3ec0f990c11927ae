// The real client on an X display of its own against the room simulator's checked game mode, played
// by real pointer events at card and button positions computed from the table layout and the hand's
// arrangement: the start, raising (a group by one click when following), plays by the button and by a
// right click, passes, a refused play, the game's end and the next start. A second run with 2-second
// turns leaves every turn to the client's clock until the escape limit ends it. A third plays the paced
// demo: the user starts each game, plays as the simulated players would and goes out first.
#include <gtest/gtest.h>

#include <QRegularExpression>

#include <algorithm>
#include <set>

#include "../e2e/e2e_support.h"
#include "GameEngine.h"
#include "render/TableLayout.h"
#include "room/TurnFlow.h"
#include "rules/ArrangeByBomb.h"
#include "rules/GameData.h"
#include "rules/GameRules.h"
#include "shared/modPublicDefine.h"
#include "xsession.h"

namespace xreal {
namespace {

using roomsim::Bytes;

// One line of the simulator's wire log: what it sent ("->") or received ("<-").
struct Wired {
  bool fromClient = false;
  Bytes bytes;
};

std::vector<Wired> ReadLog(const QString& path) {
  std::vector<Wired> out;
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return out;
  for (const QByteArray& line : f.readAll().split('\n')) {
    if (line.size() < 3 || (!line.startsWith("->") && !line.startsWith("<-"))) continue;
    Wired w;
    w.fromClient = line.startsWith("<-");
    for (const QByteArray& h : line.mid(3).split(' '))
      if (!h.isEmpty()) w.bytes.push_back(static_cast<uint8_t>(h.toUInt(nullptr, 16)));
    out.push_back(w);
  }
  return out;
}

// The table as the client lays it out: a 1024 x 768 screen, the window at the top-left corner
// 32 pixels less high, the table frame 5 pixels in and under the 35-pixel caption.
class Table {
 public:
  Table(const Geometry& win) : ox_(win.x + 5), oy_(win.y + 35) {
    const int split = 1024 * 4 / 5 + 24;
    SetGameBackLayoutFor(split - 6, win.h - 40, 1024);
  }
  QPoint Card(int k, int n) const {
    const int left = ptShouPai[ShowPos::Bottom].x - ((n - 1) * lngPaiStepX + lngPaiWidth) / 2;
    return {ox_ + left + (k - 1) * lngPaiStepX + lngPaiStepX / 2, oy_ + ptShouPai[ShowPos::Bottom].y + 30};
  }
  // The top band of card k: only a raised card lies there.
  QPoint CardTop(int k, int n) const { return Card(k, n) - QPoint(0, 30 + 12); }
  QPoint OutBut(int i, int phase) const {
    const int count = phase == 1 ? 1 : 2;
    const int left = ptOutPai[ShowPos::Bottom].x - (69 * count - 8) / 2;
    return {ox_ + left + 69 * i + 30, oy_ + ptOutPai[ShowPos::Bottom].y + (lngPaiHeight - 28) / 2 + 14};
  }
  QPoint Start() const {
    return {ox_ + ptSeatPic[ShowPos::Bottom].x + 150 + 48, oy_ + ptSeatPic[ShowPos::Bottom].y + 5 + 12};
  }
  QPoint Away() const { return {ox_ + 300, oy_ + 150}; }

  // The start button's light face, left of its caption; the table under it is dark.
  bool StartShown(const QImage& shot) const {
    const QRgb c = shot.pixel(Start() + QPoint(-44, -8));
    return qRed(c) > 180 && qGreen(c) > 180 && qBlue(c) > 180;
  }
  // Play button i of the phase's row drawn as the skin has it, plain or hovered, within a few pixels of
  // where the layout puts it: the turn is the user's.
  bool OutShown(const QImage& shot, int i, int phase) const {
    static const QImage pic = QImage(QString(KOVA_STAGE_APP) + "/Res/UserOutBut.bmp").convertToFormat(QImage::Format_RGB32);
    constexpr int kW = 61, kH = 28, kMaskX = 366;
    if (pic.isNull()) return false;
    const QPoint tl = OutBut(i, phase) - QPoint(30, 14);
    for (int dy = -3; dy <= 3; ++dy)
      for (int dx = -3; dx <= 3; ++dx) {
        int solid = 0, plain = 0, hovered = 0;
        for (int y = 0; y < kH; ++y)
          for (int x = 0; x < kW; ++x) {
            if ((pic.pixel(kMaskX + x, y) & 0xFFFFFF) != 0) continue;
            ++solid;
            const QRgb at = shot.pixel(tl + QPoint(x + dx, y + dy)) & 0xFFFFFF;
            plain += at == (pic.pixel(i * kW + x, y) & 0xFFFFFF);
            hovered += at == (pic.pixel((3 + i) * kW + x, y) & 0xFFFFFF);
          }
        if (solid > 0 && std::max(plain, hovered) * 20 >= solid * 19) return true;
      }
    return false;
  }

 private:
  int ox_, oy_;
};

bool WaitFor(const std::function<bool()>& done, int ms) {
  QElapsedTimer t;
  for (t.start(); t.elapsed() < ms; XSession::Sleep(50))
    if (done()) return true;
  return done();
}

QString Hex(const Bytes& b) {
  QString s;
  for (uint8_t c : b) s += QString::asprintf("%02x ", c);
  return s.trimmed();
}

// Same-rank run of the hand around index k, as the hover finds it.
std::pair<int, int> SameRankRun(const PaiList& hand, int k) {
  auto same = [&](int i) {
    const uint8_t a = hand[i], b = hand[k];
    return (a / 13 <= 3) == (b / 13 <= 3) && a % 13 == b % 13;
  };
  int f = k, l = k;
  while (f > 1 && same(f - 1)) --f;
  while (l < hand.Count() && same(l + 1)) ++l;
  return {f, l};
}

struct Player {
  XSession& x;
  Table table;
  PaiList hand;  // the client's arrangement

  void Press(QPoint p, int button = 1) const {
    // A move onto the point even when the pointer rests there already: a table button acts only hovered.
    x.MoveTo(p.x() + 4, p.y() + 3, 60);
    x.MoveTo(p.x(), p.y(), 100);
    x.Run("xdotool", {"click", QString::number(button)});
    XSession::Sleep(150);
  }
  // Presses until `done` holds: a press the client took before it was ready, or before its hover
  // poll saw the pointer, is pressed again; a press on a button already gone does nothing.
  bool PressUntil(QPoint at, const std::function<bool()>& done, int button = 1) const {
    QElapsedTimer t;
    for (t.start(); t.elapsed() < 60000;) {
      Press(at, button);
      if (WaitFor(done, 10000)) return true;
    }
    return false;
  }
  // The screen once the user's turn shows its play buttons.
  bool TurnShown(int phase) const {
    return table.OutShown(x.ScreenWhen([&](const QImage& s) { return table.OutShown(s, 0, phase); }, {}, 60000), 0,
                          phase);
  }
  bool StartShown(const QString& name) const {
    return table.StartShown(x.ScreenWhen([&](const QImage& s) { return table.StartShown(s); }, name, 60000));
  }
};

// Messages of the client's whose first bytes are `head`.
int FromClient(const QString& log, const Bytes& head) {
  int n = 0;
  for (const Wired& w : ReadLog(log))
    n += w.fromClient && w.bytes.size() >= head.size() && std::equal(head.begin(), head.end(), w.bytes.begin());
  return n;
}

// Follows in `eng` the relays the simulator sent since `seen`, keeping the user's bomb-first hand; the
// number followed, or -1 with `why` when the engine refuses one.
int FollowRelays(const QString& wireLog, size_t& seen, roomsim::GameEngine& eng, PaiList& hand, std::string& why) {
  int followed = 0;
  const std::vector<Wired> log = ReadLog(wireLog);
  for (; seen < log.size(); ++seen) {
    const Bytes& m = log[seen].bytes;
    if (log[seen].fromClient || m.size() < 8 || m[0] != 20) continue;
    const PaiList cards = PaiList::FromCards(m.data() + 7, m[6]);
    Bytes relay;
    if (!eng.Play(m[5], cards, relay, why)) return -1;
    if (m[5] == 0 && cards[1] != 254) {
      RemovePaiFromShouPai(hand, cards);
      ArrangeShouPaiByBomb(hand);
    }
    ++followed;
  }
  return followed;
}

TEST(TurnX, WholeGameByThePointerThenTheNextStart) {
  XSession x;
  ASSERT_TRUE(x.Start(false)) << "no Xvfb";
  const QString me = QString::fromUtf8("玩家一");
  e2e::Sim sim;
  ASSERT_TRUE(sim.StartFile(QString(), {"--game", "--games", "2", "--decks", "1", "--seed", "5", "--seconds", "30",
                             "--seat-wait", "40000", "--user", me}))
      << sim.Output();
  ASSERT_TRUE(x.StartClient(sim.port, me));
  auto win = x.Window(1024, 736);
  ASSERT_TRUE(win);
  Player p{x, Table(win->second), {}};

  // The others are ready: the start button counts down.
  ASSERT_TRUE(p.StartShown("start-countdown")) << "no start button";
  ASSERT_TRUE(p.PressUntil(p.table.Start(), [&] { return FromClient(sim.WireLog(), {112, 1}) > 0; })) << "no hand-up";
  ASSERT_TRUE(WaitFor([&] { return ReadLog(sim.WireLog()).size() > 0 && Hex(ReadLog(sim.WireLog()).back().bytes).startsWith("13"); }, 30000))
      << "no deal";

  roomsim::GameConfig cfg;
  cfg.decks = 1;
  cfg.seed = 5;
  cfg.seconds = 30;
  roomsim::GameEngine eng(cfg);
  p.hand = eng.Hand(0);
  ArrangeShouPaiByBomb(p.hand);

  size_t seen = 0;
  int myTurns = 0;
  QRgb buttonOnTurn = 0;
  bool checkButtonGone = false;
  bool refused = false, shotTaken = false, groupClick = false, rightClick = false, passed = false;
  std::vector<Bytes> expected;  // the client's plays, as the test raised them
  QElapsedTimer clock;
  clock.start();
  bool fresh = true;  // the turn state after the deal (the user may lead first) or after a relay
  while (!eng.Over() && clock.elapsed() < 95000) {
    // Follow the relays the simulator sent.
    std::string why;
    const int followed = FollowRelays(sim.WireLog(), seen, eng, p.hand, why);
    ASSERT_GE(followed, 0) << why;
    if (followed > 0) fresh = true;
    if (!fresh || eng.Over() || eng.CurSeat() != 0 || p.hand.Empty()) {
      fresh = false;
      XSession::Sleep(100);
      continue;
    }
    fresh = false;
    const int n = p.hand.Count();
    const int phase = eng.Phase();
    // After the client's pauses (a round's end, a bomb's frames) the buttons show.
    ASSERT_TRUE(p.TurnShown(phase)) << "no play buttons on the user's turn " << myTurns + 1;
    ++myTurns;
    const int playsBefore = FromClient(sim.WireLog(), {20});
    auto playSent = [&] { return FromClient(sim.WireLog(), {20}) > playsBefore; };
    if (phase == 1 && !refused) {
      // Two cards of different ranks: the rules refuse them and nothing is sent.
      int other = n;
      while (other > 1 && p.hand[other] % 13 == p.hand[1] % 13) --other;
      if (other > 1) {
        p.Press(p.table.Card(1, n));
        p.Press(p.table.Card(other, n));
        ASSERT_TRUE(p.PressUntil(p.table.OutBut(0, 1), [&] { return x.Boxes().contains("warning"); })) << "no refusal box";
        p.Press(p.table.Card(1, n));  // lowered again
        p.Press(p.table.Card(other, n));
        refused = true;
      }
    }
    PaiList raised;
    if (phase == 1) {
      // What a simulated player would lead (a run too), one click a card.
      const PaiList play = eng.Choose();
      std::vector<int> idx;
      std::vector<bool> used(n + 1, false);
      for (uint8_t c : play)
        for (int i = n; i >= 1; --i)
          if (!used[i] && p.hand[i] == c) {
            used[i] = true;
            idx.push_back(i);
            break;
          }
      std::sort(idx.begin(), idx.end());
      for (int i : idx) p.Press(p.table.Card(i, n));
      for (int i : idx) raised.Push(p.hand[i]);
      if (!shotTaken) {
        // The pointer rests on the hand: its run tinted with the label, the raised cards, the buttons, the clock.
        // A raised card stands 24 pixels higher: its top band, table-coloured under a lowered card, holds it.
        const QPoint top = p.table.CardTop(idx[0], n), low = p.table.CardTop(idx[0] == 1 ? n : 1, n);
        const QImage shot = x.ScreenWhen(
            [&](const QImage& s) { return (s.pixel(top) & 0xFFFFFF) != (qRgb(11, 72, 141) & 0xFFFFFF); }, "mid-game");
        EXPECT_NE(shot.pixel(top) & 0xFFFFFF, qRgb(11, 72, 141) & 0xFFFFFF) << "raised card not drawn higher";
        if (idx.size() < static_cast<size_t>(n)) EXPECT_EQ(shot.pixel(low) & 0xFFFFFF, qRgb(11, 72, 141) & 0xFFFFFF);
        // The play button shows on the user's turn and is gone once the play is sent.
        const QPoint button = p.table.OutBut(0, 1) + QPoint(0, 6);
        buttonOnTurn = shot.pixel(button);
        shotTaken = true;
        checkButtonGone = true;
      }
    } else {
      // Following: one click that raises a legal group, or a pass.
      udtMaxOutPai = eng.Top();
      int chosen = -1;
      for (int k = 1; k <= n && chosen < 0; ++k) {
        auto [f, l] = SameRankRun(p.hand, k);
        PaiList group;
        for (int i : FollowGroupIndexes(k, f, l - f + 1, n)) group.Push(p.hand[i]);
        std::string msg;
        uint8_t t, v, w;
        if (!group.Empty() && CheckFollowPai(group, udtMaxOutPai, msg, t, v, w) && t != PaiTypeBomb) {
          chosen = k;
          raised = group;
          groupClick |= group.Count() > 1;
        }
      }
      if (chosen < 0) {
        ASSERT_TRUE(p.PressUntil(p.table.OutBut(1, 2), playSent)) << "no pass";  // 不出
        expected.push_back(Bytes{20, 0, 0, 0, 0, 0, 1, 254});
        passed = true;
        continue;
      }
      p.Press(p.table.Card(chosen, n));
    }
    // Play by the button and, every other turn, by a right click on the table.
    if (myTurns % 2 == 0) {
      ASSERT_TRUE(p.PressUntil(p.table.Away(), playSent, 3)) << "no play by the right click";
      rightClick = true;
    } else {
      ASSERT_TRUE(p.PressUntil(p.table.OutBut(0, phase), playSent)) << "no play by the button";
    }
    if (checkButtonGone) {
      const QPoint at = p.table.OutBut(0, 1) + QPoint(0, 6);
      const QImage shot = x.ScreenWhen([&](const QImage& s) { return s.pixel(at) != buttonOnTurn; });
      EXPECT_NE(shot.pixel(at), buttonOnTurn) << "the play button stayed";
      checkButtonGone = false;
    }
    Bytes msg{20, 0, 0, 0, 0, 0, static_cast<uint8_t>(raised.Count())};
    msg.insert(msg.end(), raised.begin(), raised.end());
    expected.push_back(msg);
  }
  if (!eng.Over()) {
    QFile f(sim.WireLog());
    f.open(QIODevice::ReadOnly);
    const QByteArray all = f.readAll();
    ADD_FAILURE() << "the game did not end in time; turns " << myTurns << "; log:\n"
                  << all.right(3000).toStdString() << "\nboxes: " << x.Boxes().toStdString();
    return;
  }

  // What the client sent, in order, among its other messages.
  std::vector<Bytes> plays;
  int started = 0, handUp = 0;
  for (const Wired& w : ReadLog(sim.WireLog())) {
    if (!w.fromClient) continue;
    if (!w.bytes.empty() && w.bytes[0] == 20) plays.push_back(w.bytes);
    started += w.bytes == Bytes{130, 1};
    handUp += w.bytes.size() > 2 && w.bytes[0] == 112 && w.bytes[1] == 1;
  }
  EXPECT_EQ(plays, expected);
  EXPECT_EQ(handUp, 1);
  EXPECT_TRUE(refused && groupClick && rightClick && passed)
      << refused << groupClick << rightClick << passed << " (the seed's game offers each)";

  // The next game: the start button again, the ready message, the answer to the start; no second report.
  ASSERT_TRUE(p.StartShown("game-over")) << "no start button after the game";
  ASSERT_TRUE(p.PressUntil(p.table.Start(), [&] { return FromClient(sim.WireLog(), {18, 0}) > 0; })) << "no ready";
  ASSERT_TRUE(WaitFor(
      [&] {
        int answers = 0;
        for (const Wired& w : ReadLog(sim.WireLog())) answers += w.fromClient && w.bytes == Bytes{19, 0};
        return answers == 2;
      },
      30000));
  bool ready = false;
  started = 0;
  for (const Wired& w : ReadLog(sim.WireLog())) {
    ready |= w.fromClient && w.bytes == Bytes{18, 0};
    started += w.fromClient && w.bytes == Bytes{130, 1};
  }
  EXPECT_TRUE(ready);
  EXPECT_EQ(started, 1);
  // The client leaves in the second game's first turn; the room's verdict covers all it sent.
  x.Client().kill();
  EXPECT_TRUE(x.Client().waitForFinished(5000));
  EXPECT_EQ(sim.Finish(20000), 0) << sim.Output();
}

TEST(TurnX, TwoSecondTurnsPlayTheLastCardThenPassUntilTheEscapeLimit) {
  XSession x;
  ASSERT_TRUE(x.Start(false)) << "no Xvfb";
  const QString me = QString::fromUtf8("玩家一");
  e2e::Sim sim;
  ASSERT_TRUE(sim.StartFile(QString(), {"--game", "--decks", "1", "--seed", "9", "--seconds", "2", "--limit", "2",
                                        "--seat-wait", "20000", "--user", me}))
      << sim.Output();
  ASSERT_TRUE(x.StartClient(sim.port, me));
  auto win = x.Window(1024, 736);
  ASSERT_TRUE(win);
  Player p{x, Table(win->second), {}};
  ASSERT_TRUE(p.StartShown({})) << "no start button";
  ASSERT_TRUE(p.PressUntil(p.table.Start(), [&] { return FromClient(sim.WireLog(), {112, 1}) > 0; })) << "no hand-up";

  roomsim::GameConfig cfg;
  cfg.decks = 1;
  cfg.seed = 9;
  cfg.seconds = 2;
  cfg.limit = 2;
  roomsim::GameEngine eng(cfg);
  PaiList hand = eng.Hand(0);
  ArrangeShouPaiByBomb(hand);

  // Nothing more from the pointer: the clock plays each turn of the user's until the client ends.
  ASSERT_TRUE(x.Client().waitForFinished(60000)) << "the client did not end by itself";
  EXPECT_EQ(x.Client().exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(x.Client().exitCode(), 0);
  EXPECT_EQ(sim.Finish(20000), 0) << sim.Output();

  // Mirror the table to know the phase of each of the user's turns and the hand it played from.
  std::vector<Bytes> own;
  std::vector<Bytes> want;
  for (const Wired& w : ReadLog(sim.WireLog())) {
    const Bytes& m = w.bytes;
    if (m.size() < 8 || m[0] != 20) continue;
    if (w.fromClient) {
      own.push_back(m);
      continue;
    }
    const PaiList cards = PaiList::FromCards(m.data() + 7, m[6]);
    if (m[5] == 0) {
      want.push_back(eng.Phase() == 1 ? Bytes{20, 0, 0, 0, 0, 0, 1, hand[hand.Count()]} : Bytes{20, 0, 0, 0, 0, 0, 1, 254});
      if (cards[1] != 254) {
        RemovePaiFromShouPai(hand, cards);
        ArrangeShouPaiByBomb(hand);
      }
    }
    Bytes relay;
    std::string why;
    ASSERT_TRUE(eng.Play(m[5], cards, relay, why)) << why;
  }
  EXPECT_EQ(own.size(), 2u) << "the second time-out is the escape";
  EXPECT_EQ(own, want) << "leading: the last card of the arranged hand; following: a pass";
  ASSERT_GE(want.size(), 2u);
  EXPECT_EQ(want[0][7] != 254, true) << "the first turn leads";
  EXPECT_EQ(want[1][7], 254) << "the seed's second turn follows";
}

// The paced demo, as a person meets it: nobody is ready until the user presses the start button; then
// the three raise their hands and the game starts. The user plays what a simulated player would (seed 2
// with one deck: the user's seat goes out first), so the client's hand-empty messages and its plays
// fall into the simulator's pauses; then the next game starts on the button the same way. The room's
// verdict covers every message, and the client stays until it is closed.
TEST(TurnX, PacedDemoTheUserGoesOutFirstThenTheNextGame) {
  XSession x;
  ASSERT_TRUE(x.Start(false)) << "no Xvfb";
  const QString me = QString::fromUtf8("玩家一");
  e2e::Sim sim;
  ASSERT_TRUE(sim.StartFile(QString(), {"--demo", "--decks", "1", "--seed", "2", "--pace", "250", "--user", me}))
      << sim.Output();
  ASSERT_TRUE(x.StartClient(sim.port, me));
  auto win = x.Window(1024, 736);
  ASSERT_TRUE(win);
  Player p{x, Table(win->second), {}};
  auto fromClient = [&](const Bytes& b) {
    int n = 0;
    for (const Wired& w : ReadLog(sim.WireLog())) n += w.fromClient && w.bytes == b;
    return n;
  };
  auto sent = [&](uint8_t code) {
    int n = 0;
    for (const Wired& w : ReadLog(sim.WireLog())) n += !w.fromClient && !w.bytes.empty() && w.bytes[0] == code;
    return n;
  };

  for (int game = 1; game <= 2; ++game) {
    // Nobody raises a hand before the user: no countdown, however long the user looks.
    ASSERT_TRUE(WaitFor([&] { return sent(game == 1 ? 111 : 22) >= 1; }, 30000)) << sim.Output();
    // The client offers the start; then the user looks a while before pressing it.
    ASSERT_TRUE(p.StartShown({})) << "no start button";
    XSession::Sleep(2500);
    EXPECT_EQ(sent(17), game - 1) << "a game started before the user pressed the start button";
    EXPECT_EQ(game == 1 ? sent(112) : sent(18), 0) << "a simulated player got ready before the user";
    ASSERT_TRUE(p.PressUntil(p.table.Start(), [&] {
      return game == 1 ? FromClient(sim.WireLog(), {112, 1}) > 0 : fromClient(Bytes{18, 0}) > 0;
    })) << "the start button did not answer";
    ASSERT_TRUE(WaitFor([&] { return fromClient(Bytes{19, 0}) == game; }, 30000)) << "no start after the hands";
    EXPECT_EQ(game == 1 ? sent(112) : sent(18), 4) << "the user's hand and the three others'";
    if (game == 1) x.Screen("demo-first-deal");
    if (game == 2) break;

    roomsim::GameConfig cfg;
    cfg.decks = 1;
    cfg.seed = 2;
    cfg.seconds = 30;
    cfg.limit = 5;
    roomsim::GameEngine eng(cfg);
    p.hand = eng.Hand(0);
    ArrangeShouPaiByBomb(p.hand);
    size_t seen = 0;
    bool fresh = true;
    int first = -1;
    QElapsedTimer clock;
    clock.start();
    while (!eng.Over() && clock.elapsed() < 100000) {
      std::string why;
      const int followed = FollowRelays(sim.WireLog(), seen, eng, p.hand, why);
      ASSERT_GE(followed, 0) << why;
      if (followed > 0) {
        if (first < 0)
          for (int k = 0; k < 4; ++k)
            if (eng.Place(k) == 1) first = k;
        fresh = true;
      }
      if (!fresh || eng.Over() || eng.CurSeat() != 0 || p.hand.Empty()) {
        fresh = false;
        XSession::Sleep(100);
        continue;
      }
      fresh = false;
      const int n = p.hand.Count(), phase = eng.Phase();
      // After the client's pauses (a round's end, a bomb's frames) the buttons show.
      ASSERT_TRUE(p.TurnShown(phase)) << "no play buttons on the user's turn";
      const int playsBefore = FromClient(sim.WireLog(), {20});
      auto playSent = [&] { return FromClient(sim.WireLog(), {20}) > playsBefore; };
      const PaiList play = eng.Choose();
      if (play[1] == 254) {
        ASSERT_TRUE(p.PressUntil(p.table.OutBut(1, 2), playSent)) << "no pass";  // 不出
        continue;
      }
      std::multiset<uint8_t> want(play.begin(), play.end());
      if (phase == 1) {
        std::vector<bool> used(n + 1, false);
        for (uint8_t c : play)
          for (int i = n; i >= 1; --i)
            if (!used[i] && p.hand[i] == c) {
              used[i] = true;
              p.Press(p.table.Card(i, n));
              break;
            }
      } else {
        // Following: the one click whose group is the play.
        udtMaxOutPai = eng.Top();
        int chosen = -1;
        for (int k = 1; k <= n && chosen < 0; ++k) {
          auto [f, l] = SameRankRun(p.hand, k);
          std::multiset<uint8_t> group;
          for (int i : FollowGroupIndexes(k, f, l - f + 1, n)) group.insert(p.hand[i]);
          if (group == want) chosen = k;
        }
        ASSERT_GE(chosen, 0) << "the seed's follow " << Hex(Bytes(play.begin(), play.end())).toStdString()
                             << " is no one-click group: pick another seed";
        p.Press(p.table.Card(chosen, n));
      }
      ASSERT_TRUE(p.PressUntil(p.table.OutBut(0, phase), playSent)) << "no play by the button";
    }
    ASSERT_TRUE(eng.Over()) << "the game did not end in time\n" << sim.Output();
    EXPECT_EQ(first, 0) << "the user's seat no longer goes out first with this seed: pick another";
    EXPECT_GT(fromClient(Bytes{2, 0, 0}), 0);
    ASSERT_TRUE(WaitFor([&] { return sent(22) == 1; }, 30000));
    ASSERT_TRUE(p.StartShown("demo-game-over")) << "no start button after the game";
  }
  // The second game runs; the client stays until it is closed.
  EXPECT_EQ(x.Client().state(), QProcess::Running);
  x.Client().terminate();
  EXPECT_TRUE(x.Client().waitForFinished(10000));
  EXPECT_EQ(sim.Finish(20000), 0) << sim.Output();
  EXPECT_NE(sim.Output().find("all as expected"), std::string::npos) << sim.Output();
}

}  // namespace
}  // namespace xreal
