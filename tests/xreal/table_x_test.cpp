// The real client on X displays of 1024 x 768 and 1280 x 800 through a whole four-deck game against the
// room simulator, the other hands shown as backs: at the deal, in mid-game and at the game's end the
// screen shows every card of the bottom hand whole and the table's frame as it was before the game.
// Screenshots go to the shots folder.
#include <gtest/gtest.h>

#include <QImage>

#include "../e2e/e2e_support.h"
#include "render/PaiPaint.h"
#include "render/TableLayout.h"
#include "rules/ArrangeByBomb.h"
#include "rules/GameData.h"
#include "rules/GameRules.h"
#include "shared/modPublicDefine.h"
#include "xsession.h"

namespace xreal {
namespace {

struct Size {
  int w, h;
};
std::ostream& operator<<(std::ostream& os, const Size& s) { return os << s.w << "x" << s.h; }

constexpr QRgb kTableColour = 0x0B488D;

// What the simulator sent ("->" lines of its wire log), in order.
std::vector<std::vector<uint8_t>> Sent(const QString& log) {
  std::vector<std::vector<uint8_t>> out;
  QFile f(log);
  if (!f.open(QIODevice::ReadOnly)) return out;
  for (const QByteArray& line : f.readAll().split('\n')) {
    if (!line.startsWith("-> ")) continue;
    std::vector<uint8_t> m;
    for (const QByteArray& h : line.mid(3).split(' '))
      if (!h.isEmpty()) m.push_back(static_cast<uint8_t>(h.toUInt(nullptr, 16)));
    out.push_back(std::move(m));
  }
  return out;
}

// The bottom hand as the client holds it after each of the simulator's messages so far: hands[k] after
// k relayed plays; empty before the deal.
struct Game {
  std::vector<PaiList> hands;
  bool over = false;
  int Relays() const { return static_cast<int>(hands.size()) - 1; }
};
Game Follow(const std::vector<std::vector<uint8_t>>& sent) {
  Game g;
  for (const auto& m : sent) {
    if (m.size() > 3 && m[0] == 19) {
      g.hands.assign(1, PaiList::FromCards(m.data() + 3, m.size() - 3));
      ArrangeShouPaiByBomb(g.hands.back());
    } else if (m.size() >= 8 && m[0] == 20 && !g.hands.empty()) {
      PaiList hand = g.hands.back();
      const PaiList play = PaiList::FromCards(m.data() + 7, m[6]);
      if (m[5] == 0 && play[1] != 254) {
        RemovePaiFromShouPai(hand, play);
        ArrangeShouPaiByBomb(hand);
      }
      g.hands.push_back(std::move(hand));
    } else if (!m.empty() && m[0] == 22) {
      g.over = true;
    }
  }
  return g;
}

class TableX : public ::testing::TestWithParam<Size> {
 protected:
  void SetUp() override {
    const Size s = GetParam();
    tableW = s.w * 4 / 5 + 24 - 6;
    tableH = s.h - 32 - 40;
    SetGameBackLayoutFor(tableW, tableH, s.w);
    bteShowPaiBack = 1;
    SetGamePaiLayoutFor(tableW, tableH, s.w);
    const QString kt = QString(KOVA_STAGE_APP) + "/Res/ResKt/";
    mask = QImage(kt + "KtMask.bmp").convertToFormat(QImage::Format_RGB32);
    for (int n = 0; n <= 53; ++n) faces[n] = QImage(kt + QString("Kt%1.bmp").arg(n)).convertToFormat(QImage::Format_RGB32);
  }
  void TearDown() override { bteShowPaiBack = 0; }

  // Screen pixel of a table point.
  QRgb At(const QImage& shot, int x, int y) const { return shot.pixel(origin.x() + x, origin.y() + y) & 0xFFFFFF; }

  // Pixels of the bottom hand unlike the topmost card's face there (none raised: the simulator plays).
  int HandWrong(const QImage& shot, const PaiList& hand) const {
    const int n = hand.Upper(), s = lngPaiStepX;
    const POINT a = ptShouPai[ShowPos::Bottom];
    const int L = a.x - ((n - 1) * s + 62) / 2;
    int wrong = 0;
    for (int py = a.y; py < a.y + 90; ++py)
      for (int px = L; px < L + (n - 1) * s + 62; ++px)
        for (int k = n; k >= 1; --k) {
          const int c = px - (L + (k - 1) * s), r = py - a.y;
          if (c < 0 || c >= 62 || (mask.pixel(c, r) & 0xFFFFFF) != 0) continue;
          wrong += At(shot, px, py) != (faces[GetPaiPicNo(hand[k])].pixel(c, r) & 0xFFFFFF);
          break;
        }
    return wrong;
  }
  // The frame: the edge strips, and the corner pieces where the background is not the table colour.
  int FrameWrong(const QImage& shot) const {
    int wrong = 0;
    for (int y = 0; y < tableH; ++y)
      for (int x = 0; x < tableW; ++x) {
        const bool edge = x < 8 || y < 8 || x >= tableW - 8 || y >= tableH - 8;
        const bool corner = (y < 18 || y >= tableH - 18) && (x < 19 || x >= tableW - 19);
        if (!edge && !(corner && At(frame, x, y) != kTableColour)) continue;
        wrong += At(shot, x, y) != At(frame, x, y);
      }
    return wrong;
  }

  // Polls the screen, once the game is where `when` says, until the hand the wire log names shows whole;
  // the shot is saved under `name`.
  bool ShotWhenWhole(XSession& x, const QString& log, const QString& name, const std::function<bool(const Game&)>& when,
                     QImage& shot, int ms = 60000) {
    QElapsedTimer t;
    for (t.start(); t.elapsed() < ms; XSession::Sleep(50)) {
      const Game before = Follow(Sent(log));
      if (before.hands.empty() || !when(before)) continue;
      shot = x.Screen();
      // The client shows one of the hands it held while the shot was taken (it may lag the wire).
      const Game after = Follow(Sent(log));
      for (int k = std::max(0, before.Relays() - 5); k <= after.Relays(); ++k)
        if (HandWrong(shot, after.hands[static_cast<size_t>(k)]) == 0) {
          Save(shot, name);
          return true;
        }
    }
    if (!shot.isNull()) Save(shot, name + "-failed");
    return false;
  }

  static void Save(const QImage& shot, const QString& name) {
    QDir().mkpath(XSession::ShotsDir());
    shot.save(XSession::ShotsDir() + "/" + name + ".png");
  }

  int tableW = 0, tableH = 0;
  QPoint origin;
  QImage frame, mask, faces[54];
};

TEST_P(TableX, FourDeckGameWithBacksShowsTheHandWholeAndTheFrameIntact) {
  const Size s = GetParam();
  const QString tag = QString("table-%1x%2-").arg(s.w).arg(s.h);
  XSession x;
  ASSERT_TRUE(x.Start(false, QString("%1x%2x24").arg(s.w).arg(s.h))) << "no Xvfb";
  const QString me = QString::fromUtf8("玩家一");
  e2e::Sim sim;
  ASSERT_TRUE(sim.StartFile(QString(), {"--game", "--games", "2", "--decks", "4", "--backs", "1", "--seed", "3", "--seconds", "30",
                                        "--seat-wait", "200", "--pace", "250", "--no-pauses", "--user", me}))
      << sim.Output();
  ASSERT_TRUE(x.StartClient(sim.port, me));
  auto win = x.Window(s.w, s.h - 32);
  ASSERT_TRUE(win) << "no main window of the screen's size";
  origin = {win->second.x + 5, win->second.y + 35};

  // A second game keeps the room open after the first: the table stays at the game's end until the
  // start button is pressed again.
  // The table before the game: its frame drawn, the same on two shots in a row. Only the frame is
  // compared: the start button counts down meanwhile, and at 0 the client leaves the table.
  QElapsedTimer t;
  QImage last;
  for (t.start(); t.elapsed() < 15000; XSession::Sleep(100)) {
    const QImage now = x.Screen();
    if (At(now, tableW / 2, 2) != kTableColour && !last.isNull()) {
      frame = last;
      if (FrameWrong(now) == 0) break;
    }
    last = now;
  }
  frame = x.Screen(tag + "before");
  ASSERT_NE(At(frame, tableW / 2, 2), kTableColour) << "no frame on the table";

  // The start button, pressed until the simulator deals.
  const QPoint start(origin.x() + ptSeatPic[ShowPos::Bottom].x + 198, origin.y() + ptSeatPic[ShowPos::Bottom].y + 17);
  auto dealt = [&] { return !Follow(Sent(sim.WireLog())).hands.empty(); };
  for (t.restart(); t.elapsed() < 30000 && !dealt();) {
    x.Click(start.x(), start.y());
    QElapsedTimer w;
    for (w.start(); w.elapsed() < 2000 && !dealt();) XSession::Sleep(50);
  }
  // The pointer away from the hand and the buttons: no hover on the table.
  x.MoveTo(origin.x() + 300, origin.y() + 150);

  ASSERT_TRUE(dealt()) << "no deal after the start button; the simulator sent " << Sent(sim.WireLog()).size()
                       << " messages";
  QImage shot;
  ASSERT_TRUE(ShotWhenWhole(x, sim.WireLog(), tag + "deal", [](const Game& g) { return g.Relays() <= 24; }, shot))
      << "the dealt hand never showed whole";
  EXPECT_EQ(Follow(Sent(sim.WireLog())).hands.front().Upper(), 54);
  EXPECT_EQ(FrameWrong(shot), 0) << "the frame at the deal";

  ASSERT_TRUE(ShotWhenWhole(x, sim.WireLog(), tag + "mid-game",
                            [](const Game& g) { return g.Relays() >= 60 && !g.over; }, shot))
      << "the hand never showed whole in mid-game";
  EXPECT_EQ(FrameWrong(shot), 0) << "the frame in mid-game";

  ASSERT_TRUE(ShotWhenWhole(x, sim.WireLog(), tag + "game-end", [](const Game& g) { return g.over; }, shot, 100000))
      << "the hand never showed whole at the game's end";
  EXPECT_EQ(FrameWrong(shot), 0) << "the frame at the game's end";
}

// Whether the simulator's wire log has a line starting with `prefix` ("<-" what the client sent).
bool Logged(const QString& log, const QString& prefix) {
  QFile f(log);
  return f.open(QIODevice::ReadOnly) && QString::fromLatin1(f.readAll()).contains("\n" + prefix);
}

TEST(TableX, APointerRestingWhereThePassButtonAppearsPassesAtTheFirstClick) {
  XSession x;
  ASSERT_TRUE(x.Start(false)) << "no Xvfb";
  const QString me = QString::fromUtf8("玩家一");
  e2e::Sim sim;
  // Chair 1 leads, the others follow slowly: the user's turn comes as a follow, with both buttons.
  ASSERT_TRUE(sim.StartFile(QString(), {"--game", "--games", "2", "--decks", "1", "--first", "1", "--pace", "1500",
                                        "--seat-wait", "40000", "--seconds", "30", "--user", me}))
      << sim.Output();
  ASSERT_TRUE(x.StartClient(sim.port, me));
  auto win = x.Window(1024, 736);
  ASSERT_TRUE(win);
  const QPoint origin(win->second.x + 5, win->second.y + 35);
  // The simulator's game shows the other hands as backs: the backs layout places the buttons.
  SetGameBackLayoutFor(1024 * 4 / 5 + 24 - 6, 736 - 40, 1024);
  bteShowPaiBack = 1;
  SetGamePaiLayoutFor(1024 * 4 / 5 + 24 - 6, 736 - 40, 1024);
  bteShowPaiBack = 0;
  const QPoint start(origin.x() + ptSeatPic[ShowPos::Bottom].x + 198, origin.y() + ptSeatPic[ShowPos::Bottom].y + 17);
  const QPoint pass(origin.x() + ptOutPai[ShowPos::Bottom].x - 65 + 69 + 30,
                    origin.y() + ptOutPai[ShowPos::Bottom].y + (lngPaiHeight - 28) / 2 + 14);
  auto dealt = [&] { return !Follow(Sent(sim.WireLog())).hands.empty(); };
  QElapsedTimer t;
  for (t.start(); t.elapsed() < 30000 && !dealt();) {
    x.Click(start.x(), start.y());
    QElapsedTimer w;
    for (w.start(); w.elapsed() < 2000 && !dealt();) XSession::Sleep(50);
  }
  ASSERT_TRUE(dealt()) << "no deal after the start button";
  // The pointer rests where the pass button will appear, before the user's turn comes.
  x.MoveTo(pass.x(), pass.y());
  ASSERT_FALSE(Logged(sim.WireLog(), "-> 14 00 00 02")) << "the turn came before the pointer rested";
  for (t.restart(); t.elapsed() < 30000 && !Logged(sim.WireLog(), "-> 14 00 00 02");) XSession::Sleep(50);
  ASSERT_TRUE(Logged(sim.WireLog(), "-> 14 00 00 02")) << "the user's turn never came";
  // Once the buttons show under the pointer, one click without a move passes.
  const QImage shown = x.ScreenWhen([&](const QImage& s) { return (s.pixel(pass) & 0xFFFFFF) != kTableColour; },
                                    "table-pass-button-under-pointer", 60000);
  ASSERT_NE(shown.pixel(pass) & 0xFFFFFF, kTableColour) << "the pass button never showed";
  x.Run("xdotool", {"click", "1"});
  for (t.restart(); t.elapsed() < 20000 && !Logged(sim.WireLog(), "<- 14 00 00 00 00 00 01 fe");) XSession::Sleep(50);
  EXPECT_TRUE(Logged(sim.WireLog(), "<- 14 00 00 00 00 00 01 fe")) << "the click on the pass button sent nothing";
}

INSTANTIATE_TEST_SUITE_P(Screens, TableX, ::testing::Values(Size{1024, 768}, Size{1280, 800}),
                         [](const auto& info) { return std::to_string(info.param.w) + "x" + std::to_string(info.param.h); });

}  // namespace
}  // namespace xreal
