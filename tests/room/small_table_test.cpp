// A whole game on the tables that 1024 x 768 and 1280 x 800 screens give, four decks and one, the other
// hands shown as backs: after every painter of the game (deal, relay, pass, raise, lower, sort, label
// update, clock move, buttons shown and hidden, game over) every card of the bottom hand shows whole,
// the frame is the background's own, no erased label leaves a pixel behind, and the table equals a full
// repaint of the same state; and a spectator coming in leaves the table as it was.
#include <QDir>
#include <QImage>
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "game_fixture.h"
#include "platform/Cursor.h"
#include "platform/EventLoop.h"
#include "platform/Screen.h"
#include "render/GameBack.h"
#include "render/GameResult.h"
#include "render/PaiPaint.h"
#include "render/TableButtons.h"
#include "rules/GameData.h"

namespace roomtest {
namespace {

struct Screen {
  int w, h;
  uint8_t decks;
};

std::ostream& operator<<(std::ostream& os, const Screen& s) {
  return os << s.w << "x" << s.h << "_" << int(s.decks) << "decks";
}

constexpr QRgb kLabel = qRgb(0, 180, 200), kDigit = qRgb(250, 0, 200);

class SmallTable : public GameFixture, public ::testing::WithParamInterface<Screen> {
 protected:
  void SetUp() override {
    platform::Screen::OverrideSize(GetParam().w, GetParam().h);
    GameFixture::SetUp();
    w->SetQuitOnUnload(false);
    // The window as start-up shows it: the screen's width, its height less 32; the panes size the table.
    w->MoveOuter(0, 0, GetParam().w, GetParam().h - 32);
    w->Show();
    platform::ProcessPendingEvents();
    PaintGameBack();
    background = T().qimage().copy();
  }
  void TearDown() override {
    GameFixture::TearDown();
    platform::Screen::OverrideSize(0, 0);
  }

  platform::Surface& T() { return w->picGameBack.Canvas(); }
  int Dealt() const { return GetParam().decks * 54 / 4; }

  // Table points of the bottom hand's card k, of the play buttons and of the sort button.
  QPoint CardPoint(int k) const {
    const int n = bteCurUserShouPai.Upper();
    const POINT a = ptShouPai[ShowPos::Bottom];
    const int L = a.x - ((n - 1) * lngPaiStepX + lngPaiWidth) / 2;
    const bool up = bteCurUserSelectPai.Upper() >= k && bteCurUserSelectPai[k] != 0;
    return {L + (k - 1) * lngPaiStepX + 3, a.y + 40 - (up ? 24 : 0)};
  }
  static QPoint OutButPoint(int i) {
    const int n = bteGameStatus == GameStatus::Lead ? 1 : 2;
    const POINT a = ptOutPai[ShowPos::Bottom];
    return {a.x - (69 * n - 8) / 2 + 69 * i + 30, a.y + (lngPaiHeight - 28) / 2 + 14};
  }
  void Click(QPoint p, int button = platform::vbLeftButton) {
    w->picGameBack_MouseMove(0, 0, p.x(), p.y());
    w->picGameBack_MouseUp(button, 0, p.x(), p.y());
    // Away from everything again, so no hover is left on the table.
    w->picGameBack_MouseMove(0, 0, 1, 1);
  }
  void Relay(uint8_t chair, uint8_t next, uint8_t place, const std::vector<uint8_t>& cards) {
    Bytes m{20, 0, next, GameStatus::Follow, place, chair, static_cast<uint8_t>(cards.size())};
    m.insert(m.end(), cards.begin(), cards.end());
    ProcGameMsg(m);
  }

  // (a) The bottom hand's pixels wherever a card's mask is opaque: the topmost card's face.
  void ExpectHandWhole(const std::string& step) {
    const int n = bteCurUserShouPai.Upper();
    if (n < 1) return;
    const QImage mask = QImage(QString::fromStdString(strPaiPath + "KtMask.bmp")).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(mask.isNull());
    std::vector<QImage> faces(n + 1);
    for (int k = 1; k <= n; ++k)
      faces[k] = QImage(QString::fromStdString(PaiFaceFile(strPaiPath, bteCurUserShouPai[k])))
                     .convertToFormat(QImage::Format_RGB32);
    const QImage& t = T().qimage();
    const POINT a = ptShouPai[ShowPos::Bottom];
    const int s = lngPaiStepX, L = a.x - ((n - 1) * s + 62) / 2;
    int wrong = 0;
    QPoint first;
    for (int py = a.y - 24; py < a.y + 90; ++py)
      for (int px = L; px < L + (n - 1) * s + 62; ++px)
        for (int k = n; k >= 1; --k) {
          const bool up = k <= bteCurUserSelectPai.Upper() && bteCurUserSelectPai[k] != 0;
          const int c = px - (L + (k - 1) * s), r = py - (a.y - (up ? 24 : 0));
          if (c < 0 || c >= 62 || r < 0 || r >= 90 || (mask.pixel(c, r) & 0xFFFFFF) != 0) continue;
          if ((t.pixel(px, py) & 0xFFFFFF) != (faces[k].pixel(c, r) & 0xFFFFFF) && wrong++ == 0) first = {px, py};
          break;
        }
    EXPECT_EQ(wrong, 0) << step << ": bottom-hand pixels not their card's, first at " << first.x() << ", "
                        << first.y();
  }

  // The golden frame: its edge strips, and the corner pieces where they are not the table colour (the
  // time bar's head and the lower option button lie on the corners' plain inner parts).
  bool OnFrame(int x, int y) const {
    const int W = background.width(), H = background.height();
    if (x < kFrameEdge || y < kFrameEdge || x >= W - kFrameEdge || y >= H - kFrameEdge) return true;
    return InTableFrame(x, y, W, H) && (background.pixel(x, y) & 0xFFFFFF) != qRgb(11, 72, 141) - 0xFF000000;
  }

  // (b) The frame's pixels as the background drew them.
  void ExpectFrame(const std::string& step) {
    const QImage& t = T().qimage();
    ASSERT_EQ(t.size(), background.size());
    int wrong = 0;
    QPoint first;
    for (int y = 0; y < t.height(); ++y)
      for (int x = 0; x < t.width(); ++x)
        if (OnFrame(x, y) && t.pixel(x, y) != background.pixel(x, y) && wrong++ == 0) first = {x, y};
    EXPECT_EQ(wrong, 0) << step << ": frame pixels changed, first at " << first.x() << ", " << first.y();
  }

  // Pixels of two pictures of the table that differ, and the first of them.
  static int Differing(const QImage& a, const QImage& b, QPoint& first) {
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
      for (int x = 0; x < a.width(); ++x)
        if (a.pixel(x, y) != b.pixel(x, y) && n++ == 0) first = {x, y};
    return n;
  }

  // (c) and (d): the table against a full repaint of the same state; the clock as its next tick draws it
  // (a clock started since is drawn at the first tick, the full repaint draws it at once).
  void ExpectFullRepaint(const std::string& step, const std::array<int32_t, 4>* result) {
    PaintUserClock(true);
    const QImage now = T().qimage().copy();
    w->picGameBack_Paint();
    if (result) PaintGameResult(*result);
    const QImage full = T().qimage().copy();
    // (c) Around every label, its text's colours exactly where a full repaint has them.
    for (uint8_t chair = 0; chair < 4; ++chair) {
      const POINT p = ptSeatPic[bteShowPos[chair]];
      const QPoint o[4] = {{p.x - 16, p.y + 38}, {p.x, p.y + 70}, {p.x + 136, p.y + 5}, {p.x - 20, p.y + 70}};
      const QPoint at = o[bteShowPos[chair]];
      int left = 0;
      for (int y = at.y() - 8; y < at.y() + 30; ++y)
        for (int x = at.x() - 4; x < at.x() + 80; ++x) {
          if (!now.valid(x, y)) continue;
          const QRgb a = now.pixel(x, y) & 0xFFFFFF, b = full.pixel(x, y) & 0xFFFFFF;
          const bool text = a == (kLabel & 0xFFFFFF) || a == (kDigit & 0xFFFFFF);
          left += text && a != b;
        }
      EXPECT_EQ(left, 0) << step << ": chair " << int(chair) << "'s label keeps pixels of an erased text";
    }
    QPoint first;
    const int wrong = Differing(now, full, first);
    EXPECT_EQ(wrong, 0) << step << ": pixels unlike a full repaint, first at " << first.x() << ", " << first.y();
    if (wrong) {
      const QString dir = KOVA_TEST_OUTPUT_DIR "/small-table";
      QDir().mkpath(dir);
      now.save(dir + QString("/%1-now.png").arg(QString::fromStdString(step)));
      full.save(dir + QString("/%1-full.png").arg(QString::fromStdString(step)));
    }
    // The game goes on from the table its own painters made.
    T().PaintPicture(platform::Picture::FromQImage(now), 0, 0);
  }

  QImage background;
};

TEST_P(SmallTable, EveryPainterKeepsTheHandWholeTheFrameIntactAndEqualsAFullRepaint) {
  if (GetParam().w == 1024) ASSERT_EQ(T().Width(), 837);
  ASSERT_EQ(lngPaiStepX, 13);
  const uint8_t decks = GetParam().decks;
  const int n = Dealt();
  std::array<int32_t, 4> score{10, -10, 10, -10};
  bool over = false;

  struct Step {
    const char* name;
    std::function<void()> act;
  };
  const Step steps[] = {
      {"start", [&] { ProcGameMsg(Bytes{17, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, decks, 1, 20, 0}); }},
      {"deal",
       [&] {
         Bytes m{19, 0, 0};
         for (int i = 0; i < n; ++i) m.push_back(static_cast<uint8_t>(i * 5 % 54));
         ProcGameMsg(m);
         ASSERT_EQ(bteOutButState[0], ButState::Normal) << "the user leads";
       }},
      {"raise-last", [&] { Click(CardPoint(n)); }},
      {"raise-middle", [&] { Click(CardPoint(n / 2)); }},
      {"lower-middle", [&] { Click(CardPoint(n / 2)); }},
      {"lower-last", [&] { Click(CardPoint(n)); }},
      {"sort",
       [&] {
         Click({lngOptButX + 22, lngOptButY + 12});
         ASSERT_FALSE(blnSortByRank) << "the sort button answered";
       }},
      {"hover-sort", [&] { w->picGameBack_MouseMove(0, 0, lngOptButX + 22, lngOptButY + 12); }},
      {"unhover-sort", [&] { w->picGameBack_MouseMove(0, 0, 1, 1); }},
      {"play-hides-buttons",
       [&] {
         Click(CardPoint(1));
         Click(OutButPoint(0));
         ASSERT_EQ(bteOutButState[0], ButState::Hidden);
       }},
      {"relay-own-play", [&] { Relay(0, 1, 0, {bteCurUserShouPai[1]}); }},
      {"pass", [&] { Relay(1, 2, 0, {254}); }},
      {"relay-partner", [&] { Relay(2, 3, 0, {51}); }},
      {"label-1-and-buttons-shown",
       [&] {
         udtSeat[3].bteShouPaiNum = 2;
         Relay(3, 0, 0, {52});
         ASSERT_EQ(udtSeat[3].bteShouPaiNum, 1);
         ASSERT_EQ(bteOutButState[1], ButState::Normal);
       }},
      {"clock-moves",
       [&] {
         for (uint8_t c : {1, 2, 3, 0}) {
           StartUserClock(c);
           w->YuClock_Tick();
         }
       }},
      {"pass-hides-buttons", [&] { Click(OutButPoint(1)); }},
      {"relay-own-pass", [&] { Relay(0, 1, 0, {254}); }},
      // Down to one card, as a long game would bring it: the hand and its label painted again.
      {"one-card-left",
       [&] {
         bteCurUserShouPai = PaiList{40};
         udtSeat[0].bteShouPaiNum = 1;
         PaintCurUserShouPai();
         PaintUserLeftPai(0);
       }},
      {"passes", [&] { Relay(1, 2, 0, {254}), Relay(2, 3, 0, {254}); }},
      {"label-0-and-badge", [&] { Relay(3, 0, 1, {53}); }},
      {"last-card-and-badge",
       [&] {
         Click(CardPoint(1));
         Click(OutButPoint(0));
         Relay(0, 1, 2, {40});
         ASSERT_EQ(bteCurUserShouPai.Upper(), 0);
       }},
      {"game-over",
       [&] {
         Bytes m{22, 1};
         for (int32_t s : score)
           for (int k = 3; k >= 0; --k) m.push_back(static_cast<uint8_t>(static_cast<uint32_t>(s) >> (8 * k)));
         for (int k = 0; k < 8; ++k) m.push_back(0);
         for (uint8_t c = 0; c < 4; ++c) {
           const uint8_t count = udtSeat[c].bteShouPaiNum;
           m.push_back(count);
           for (int i = 0; i < count; ++i) m.push_back(static_cast<uint8_t>((i * 7 + c) % 54));
         }
         ProcGameMsg(m);
         ASSERT_EQ(bteShowPaiBack, 1);
         over = true;
       }},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    ASSERT_NO_FATAL_FAILURE(s.act());
    ExpectHandWhole(s.name);
    ExpectFrame(s.name);
    ExpectFullRepaint(s.name, over ? &score : nullptr);
  }
}

// A spectator coming in mid-game refreshes every seat, whose ready-hand spots lie over the hands' rows:
// the table after it is the table before it, the raised cards, the partner's hand and the backs whole.
TEST_P(SmallTable, SpectatorJoiningMidGameLeavesTheTableAsItWas) {
  const uint8_t decks = GetParam().decks;
  const int n = Dealt();
  struct Case {
    const char* what;
    uint8_t backs, partner;
    bool hover;  // the pointer rests on the card under the spot, its run tinted
    bool over;   // the game is over, the other hands revealed
  } cases[] = {{"hands hidden", 0, 0, false, false},
               {"backs shown", 1, 0, false, false},
               {"backs and the partner's hand shown", 1, 1, false, false},
               {"a run tinted under the pointer", 1, 1, true, false},
               {"the hands revealed at the game's end", 1, 0, false, true}};
  int joined = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (PlayerInfo& seat : udtSeat) seat.lngIconNo = 0;
    ProcGameMsg(Bytes{17, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, decks, c.backs, 20, 0});
    Bytes deal{19, 0, c.partner};
    for (int i = 0; i < (c.partner ? 2 : 1) * n; ++i) deal.push_back(static_cast<uint8_t>(i * 5 % 54));
    ProcGameMsg(deal);
    // Raised: the card under the bottom seat's spot, and the last.
    Click(CardPoint(n / 2 + 1));
    Click(CardPoint(n));
    ASSERT_EQ(bteCurUserSelectPai[n], 1);
    if (c.over) {
      Bytes m{22, 0, 0, 0, 0, 0, 0, 0, 0, 0};
      for (uint8_t chair = 0; chair < 4; ++chair) {
        m.push_back(static_cast<uint8_t>(n));
        for (int i = 0; i < n; ++i) m.push_back(static_cast<uint8_t>((i * 7 + chair) % 54));
      }
      ProcGameMsg(m);
      ASSERT_EQ(udtSeat[2].bteShowPai.Upper(), n);
    }
    if (c.hover) {
      const QPoint p = CardPoint(n / 2);
      w->picGameBack_MouseMove(0, 0, p.x(), p.y());
      ASSERT_GT(lngSelPaiFirst, 0);
    }
    const QImage before = T().qimage().copy();
    const std::string name = "看" + std::to_string(++joined);
    DoRoomMsg(Msg({130, 0}, Row(name, "丙", "3", "2")));
    ASSERT_FALSE(w->lstUser.GetRow(name).empty()) << "the spectator came in";
    QPoint first;
    EXPECT_EQ(Differing(T().qimage(), before, first), 0)
        << "pixels changed, first at " << first.x() << ", " << first.y();
    if (c.hover) {
      EXPECT_GT(lngSelPaiFirst, 0) << "the run stays hovered";
      w->picGameBack_MouseMove(0, 0, 1, 1);
    }
    ExpectHandWhole(c.what);
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, SmallTable,
                         ::testing::Values(Screen{1024, 768, 4}, Screen{1024, 768, 1}, Screen{1280, 800, 4},
                                           Screen{1280, 800, 1}),
                         [](const auto& info) {
                           std::ostringstream os;
                           os << info.param;
                           return os.str();
                         });

}  // namespace
}  // namespace roomtest
