// A seeded random run of the user's side of the table: pointer moves and releases of every button
// (mostly over the hand and the table buttons), time-outs, ticks and start presses, mixed with game
// messages of random content, with and without the skin. Nothing may crash, every message the client
// sends must be well formed, and a play sent by a click holds exactly the cards raised at that moment.
#include <QTemporaryDir>

#include <random>

#include "answer_boxes.h"
#include "room/GameMsg.h"
#include "room/StartReady.h"
#include "room/TurnFlow.h"
#include "turn_table.h"

namespace roomtest {
namespace {

// A dealt hand of 54 cards in bomb-first order.
PaiList kDealt() {
  PaiList h;
  for (int i = 0; i < 54; ++i) h.Push(static_cast<uint8_t>((i * 7) % 54));
  return h;
}

class TurnRandom : public TurnTable, public ::testing::WithParamInterface<bool> {};

// Every message the client may send, by its layout.
::testing::AssertionResult WellFormed(const Bytes& m) {
  auto bad = [&](const char* why) {
    std::string hex;
    for (uint8_t b : m) hex += std::to_string(b) + " ";
    return ::testing::AssertionFailure() << why << ": " << hex;
  };
  if (m.empty()) return bad("empty");
  switch (m[0]) {
    case 20: {
      if (m.size() < 8 || m[1] || m[2] || m[3] || m[4] || m.size() != size_t{m[6]} + 7u) return bad("play layout");
      if (m[5] != bteViewChair) return bad("play of another chair");
      // The cards are the hand's as the server gave them (a time-out plays the last one unchecked).
      return ::testing::AssertionSuccess();
    }
    case 18: return m.size() == 2 && m[1] <= 3 ? ::testing::AssertionSuccess() : bad("ready");
    case 19: return m.size() == 2 && m[1] <= 3 ? ::testing::AssertionSuccess() : bad("start answer");
    case 2: return m.size() == 3 && m[1] == 0 && m[2] <= 3 ? ::testing::AssertionSuccess() : bad("hand empty");
    case 130: return m == Bytes{130, 1} ? ::testing::AssertionSuccess() : bad("game started");
    case 112: return m.size() > 2 && m[1] == 1 ? ::testing::AssertionSuccess() : bad("hand up");
    default: return bad("unknown message");
  }
}

TEST_P(TurnRandom, PointerClockAndMessagesMixed) {
  QTemporaryDir bare;
  if (!GetParam()) strAppPath = bare.path().toStdString() + "/";
  AnswerBoxes answer;
  std::mt19937 rng(GetParam() ? 20261215u : 7u);
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  auto hand = [&](int n) {
    Bytes b;
    for (int i = 0; i < n; ++i) b.push_back(static_cast<uint8_t>(pick(10) ? pick(54) : pick(256)));
    return b;
  };
  Game(kDealt(), GameStatus::Lead);

  int plays = 0, checked = 0;
  for (int step = 0; step < 1500; ++step) {
    // The program must not end here: no escape, no countdown run out, no removal of the own seat.
    bteAutoOutMax = 255;
    bteAutoOutCount = 0;
    w->tmrStart.Tag = "20";
    const int what = pick(100);
    const Qt::MouseButton buttons[3] = {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton};
    if (what < 55) {
      // On the user's turn, now and then a card raised and the play button pressed at once.
      const bool attempt = bteOutButState[0] != 0 && bteCurSeat == bteViewChair && !bteCurUserShouPai.Empty() && pick(4) == 0;
      if (attempt) Click(Card(1 + pick(bteCurUserShouPai.Count())));
      // Mostly the hand, the option and the play buttons; sometimes anywhere on the table.
      QPoint p;
      switch (attempt ? 1 : pick(4)) {
        case 0: p = OptBut(pick(2)); break;
        case 1: p = OutBut(pick(2)); break;
        case 2: p = QPoint(pick(w->picGameBack.Width() + 20) - 10, pick(w->picGameBack.Height() + 20) - 10); break;
        default: p = QPoint(Left() + pick(bteCurUserShouPai.Count() * lngPaiStepX + lngPaiWidth + 10) - 5,
                            ptShouPai[ShowPos::Bottom].y - 26 + pick(lngPaiHeight + 30));
      }
      if (!attempt) p += QPoint(pick(9) - 4, pick(9) - 4);
      Move(p);
      if (!attempt && pick(3) == 0) continue;
      GetSelectPai();
      const PaiList raised = bteSelectPai;
      QTest::mouseClick(Table(), attempt ? Qt::LeftButton : buttons[pick(3)], Qt::NoModifier, p);
      for (const Bytes& m : Sent()) {
        ASSERT_TRUE(WellFormed(m)) << "step " << step;
        if (m[0] != 20 || (m[6] == 1 && m[7] == 254)) continue;
        ++plays;
        EXPECT_EQ(PaiList::FromCards(m.data() + 7, m[6]), raised) << "step " << step << ": not the raised cards";
        ++checked;
      }
      continue;
    }
    if (what < 62) w->YuClock_TimeOut();
    else if (what < 66) w->YuClock_Tick();
    else if (what < 67) w->YuClock_Warning();
    else if (what < 70) w->cmdStart_Click();
    else if (what < 72) w->tmrStart_Timer();
    else if (what < 74) w->tmrPaintLastOutPai_Timer();
    else {
      const uint8_t seat = static_cast<uint8_t>(pick(5));
      switch (pick(10)) {
        case 0: ProcGameMsg(Bytes{17, 0, 0, 255, 0, 0, 0, 0, 0, 0, 0, 4, static_cast<uint8_t>(pick(2)), 30, seat}); break;
        case 1: {
          Bytes deal{19, 0, 0};
          const Bytes h = hand(54);
          deal.insert(deal.end(), h.begin(), h.end());
          ProcGameMsg(deal);
          break;
        }
        case 2:
        case 3:
        case 4: {
          const int n = pick(6) + 1;
          // Often the user's turn next, leading or following.
          Bytes relay{20, 0, static_cast<uint8_t>(pick(2) ? 0 : pick(4)), static_cast<uint8_t>(pick(8) ? 1 + pick(2) : pick(256)),
                      static_cast<uint8_t>(pick(4) ? 0 : pick(5)), seat, static_cast<uint8_t>(n)};
          const Bytes h = pick(3) ? Bytes{254} : hand(n);
          if (h.size() == 1) relay[6] = 1;
          relay.insert(relay.end(), h.begin(), h.end());
          ProcGameMsg(relay);
          break;
        }
        case 5: {
          const int a = pick(60), b = pick(30);
          Bytes r{2, 0, static_cast<uint8_t>(a)};
          const Bytes h1 = hand(a), h2 = hand(b);
          r.insert(r.end(), h1.begin(), h1.end());
          r.push_back(static_cast<uint8_t>(b));
          r.insert(r.end(), h2.begin(), h2.end());
          ProcGameMsg(r);
          break;
        }
        case 6: RouteRoomServerMsg(Bytes{130, 1}); break;
        case 7: {
          // A waiting snapshot or a running one of random content.
          Bytes snap{109, 0, static_cast<uint8_t>(pick(2))};
          const Bytes h = hand(pick(80));
          snap.insert(snap.end(), h.begin(), h.end());
          RouteRoomServerMsg(snap);
          break;
        }
        case 8: ProcGameMsg(Bytes{18, seat}); break;
        default: ProcGameMsg(Bytes{22, 0, 0, 0, 0, 0, 0, 0, 0, 0}); break;
      }
      // A room reset or snapshot may leave the view without the user's name.
      if (strViewUserName.empty() || strMyUserName.empty()) {
        strMyUserName = "me";
        strViewUserName = "me";
        Seat(0, "me");
        InitViewChair();
      }
    }
    for (const Bytes& m : Sent()) ASSERT_TRUE(WellFormed(m)) << "step " << step;
    ASSERT_FALSE(blnExiting) << "step " << step;
  }
  RecordProperty("plays", plays);

  EXPECT_GT(checked, 0) << "the run made no play by a click";
}

INSTANTIATE_TEST_SUITE_P(Skin, TurnRandom, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "Default" : "None"; });

}  // namespace
}  // namespace roomtest
