// The user's side of a turn on the real main window: hover, raising and lowering with the follow
// group table, the option and play buttons, plays and refusals with their exact bytes, the clock's
// events, time-outs and the escape counter. Pointer events go to the table surface; timers run through
// their handlers.
#include <QLabel>

#include "platform/Cursor.h"
#include "platform/Sound.h"
#include "platform/SystemBox.h"
#include "render/HighLight.h"
#include "render/PaiPaint.h"
#include "render/SelectPai.h"
#include "render/TableButtons.h"
#include "room/PlayGameSound.h"
#include "room/TurnFlow.h"
#include "rules/ArrangeByBomb.h"
#include "turn_table.h"

namespace roomtest {
namespace {

// Ranks by hand index: 1-3 rank 5, 4-8 rank 3, 9-10 rank 9, 11 the small joker.
const PaiList kHand{5, 18, 31, 3, 16, 29, 42, 3, 9, 22, 52};

// Builds the table's top play for a case. The seat is always 1, so the top never belongs to the
// user at seat 0. Type, card count and group width come from the arguments. Every other field
// keeps its default, and a test that needs the value sets bteValue itself afterwards.
OutPaiInfo Top(uint8_t type, uint8_t num, uint8_t width = 1) {
  OutPaiInfo t;
  t.bteSeat = 1;
  t.bteType = type;
  t.bteNum = num;
  t.bteWidth = width;
  return t;
}

// Adds nothing to TurnTable. It gives these tests their own suite name, while the deal, pointer
// and pixel helpers come from the base.
class TurnFlow : public TurnTable {};

// Each case deals kHand in a phase over a top play, sets raise marks at the 1-based indices in
// before, clicks card k and expects exactly the indices in after. The hand splits into runs of
// equal rank: 1-3, 4-8, 9-10 and 11. For example, card 7 under a top of three of a rank lies in
// run 4-8, and the raise takes it and the two before it, giving 5, 6 and 7.
TEST_F(TurnFlow, ClickRaisesAndLowersByPhaseAndTheFollowGroupTable) {
  struct Case {
    const char* what;
    uint8_t phase;
    OutPaiInfo top;
    std::vector<int> before;
    int k;
    std::vector<int> after;
    bool spectator = false;
    uint8_t seat = 0;
  };
  // The top plays used by the cases. The pair has count 2 and three of a rank has count 3. The run
  // of pairs has six cards in groups of width 2, and the bomb has four cards. The unknown type has
  // count 2, which shows that an unknown type raises nothing even when a matching count exists.
  const OutPaiInfo pair = Top(PaiTypePair, 2), three = Top(PaiTypeSame, 3), single = Top(PaiTypeSingle, 1),
                   run = Top(PaiTypeRun, 6, 2), bomb = Top(PaiTypeBomb, 4), none = Top(PaiTypeUnknown, 2);
  const std::vector<Case> cases = {
      {"leading raises the one card", GameStatus::Lead, pair, {}, 2, {2}},
      {"leading, the last card", GameStatus::Lead, pair, {}, 11, {11}},
      {"pair, first card of a run of three: it and the next", GameStatus::Follow, pair, {}, 1, {1, 2}},
      {"pair, second card: it and the one before", GameStatus::Follow, pair, {}, 2, {1, 2}},
      {"pair, third card: it and the one before", GameStatus::Follow, pair, {}, 3, {2, 3}},
      {"three of a rank, run of two: both", GameStatus::Follow, three, {}, 9, {9, 10}},
      {"three of a rank, fourth of a run of five: it and two before", GameStatus::Follow, three, {}, 7, {5, 6, 7}},
      {"three of a rank, second of five: from the run's start", GameStatus::Follow, three, {}, 5, {4, 5, 6}},
      {"a single raises the one card", GameStatus::Follow, single, {}, 5, {5}},
      {"a run of pairs takes its group width", GameStatus::Follow, run, {}, 8, {7, 8}},
      {"a bomb of four takes its count", GameStatus::Follow, bomb, {}, 8, {5, 6, 7, 8}},
      {"a bomb of four over a run of two: the run", GameStatus::Follow, bomb, {}, 10, {9, 10}},
      {"an unknown top type raises nothing from a run", GameStatus::Follow, none, {}, 2, {}},
      {"a run of one card raises it whatever the top", GameStatus::Follow, none, {}, 11, {11}},
      {"following lowers only the clicked card", GameStatus::Follow, three, {5, 6, 7}, 6, {5, 7}},
      {"whose turn it is does not matter", GameStatus::Follow, pair, {}, 1, {1, 2}, false, 2},
      {"phase 0 raises nothing", GameStatus::None, pair, {}, 3, {}},
      {"phase 0 still lowers", GameStatus::None, pair, {2, 3}, 2, {3}},
      {"waiting raises nothing", GameStatus::Waiting, pair, {}, 3, {}},
      {"a spectator raises nothing", GameStatus::Follow, pair, {}, 3, {}, true},
      {"a spectator lowers nothing", GameStatus::Follow, pair, {2}, 2, {2}, true},
  };
  // Counts the cases where the click left a hovered run behind. The final check needs more than
  // ten, so the tint comparison below is known to have run rather than been skipped each time.
  int hovered = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The spectator flag and the top play are set before Game. This keeps them in force when the
    // deal prepares the turn.
    blnPangGuan = c.spectator;
    udtMaxOutPai = c.top;
    Game(kHand, c.phase, c.seat);
    RaiseMarks(c.before);
    Click(Card(c.k));
    EXPECT_EQ(Raised(), c.after);
    // A left click only moves cards up or down; it never sends anything.
    EXPECT_EQ(Sent(), std::vector<Bytes>{});
    // The pointer still rests on the clicked card: its run is tinted again over the repainted strips.
    if (lngSelPaiFirst > 0) {
      ++hovered;
      // The sample point is 3 pixels into the clicked card and 40 below the hand's top edge, so it
      // lies on that card's visible strip. The expected tint subtracts 60 from red and green,
      // flooring at 0, and adds 150 to blue, capping at 255. For example, a plain pixel of (200,
      // 100, 50) becomes (140, 40, 200).
      const int px = CardX(c.k) + 3, py = ptShouPai[ShowPos::Bottom].y + 40;
      const platform::Colour plain = w->picCurUserShouPaiBk.Canvas().Point(px, py);
      // Red is read from the lowest byte, green from the next and blue from the third, which is
      // the layout platform::RGB is compared against.
      const int r = plain & 0xFF, g = (plain >> 8) & 0xFF, b = (plain >> 16) & 0xFF;
      EXPECT_EQ(w->picGameBack.Canvas().Point(px, py),
                platform::RGB(std::max(r - 60, 0), std::max(g - 60, 0), std::min(b + 150, 255)));
    }

    // Off the hand the table shows the hand exactly as a full paint with the new marks does.
    Move(Away());
    // The pixels are captured after leaving and then compared with a fresh full paint. This shows
    // that the strip-by-strip repaint after a click leaves both the table and the hidden copy just
    // as a complete repaint would.
    const auto table = HandPixels(), copy = CopyPixels();
    PaintCurUserShouPai();
    EXPECT_TRUE(table == HandPixels()) << "the strips repainted differ from a full paint";
    EXPECT_TRUE(copy == CopyPixels()) << "the hidden copy differs from a full paint";
  }
  EXPECT_GT(hovered, 10);
}

TEST_F(TurnFlow, HoverTintsTheRunShowsItsSizeAndLeavingPutsBackTheCopy) {
  // The hand's pixels before any hover, used at the end to check that leaving restores them
  // exactly.
  Game(kHand, GameStatus::Follow);
  const auto before = HandPixels();
  // Card 5 lies in the run 4-8, so the run's bounds are 4 and 8, and the label reads 5, that is 8
  // - 4 + 1.
  Move(Card(5));
  EXPECT_EQ(lngSelPaiFirst, 4);
  EXPECT_EQ(lngSelPaiLast, 8);
  platform::Label& lab = w->labSelectPaiNum;
  EXPECT_TRUE(lab.Visible());
  EXPECT_EQ(lab.Caption(), "5 张");
  // The label's left edge sits at the pointer's x where the run was entered, and its bottom lines
  // up with the hand's bottom edge (hand top plus lngPaiHeight).
  EXPECT_EQ(lab.Left(), Card(5).x());
  EXPECT_EQ(lab.Top() + lab.Height(), ptShouPai[ShowPos::Bottom].y + lngPaiHeight);
  EXPECT_EQ(QSize(lab.Width(), lab.Height()), static_cast<QLabel*>(lab.widget())->sizeHint()) << "sized to its caption";

  // The run's pixels are the hidden copy's, tinted.
  const int px = CardX(5) + 3, py = ptShouPai[ShowPos::Bottom].y + 40;
  const platform::Colour plain = w->picCurUserShouPaiBk.Canvas().Point(px, py);
  const platform::Colour tinted = w->picGameBack.Canvas().Point(px, py);
  const int r = plain & 0xFF, g = (plain >> 8) & 0xFF, b = (plain >> 16) & 0xFF;
  EXPECT_EQ(tinted, platform::RGB(std::max(r - 60, 0), std::max(g - 60, 0), std::min(b + 150, 255)));
  const auto hovered = HandPixels();

  // Moving within the run already shown neither repaints nor moves the label.
  Move(Card(6));  // the same run: nothing is drawn again
  EXPECT_TRUE(HandPixels() == hovered);
  EXPECT_EQ(lab.Left(), Card(5).x()) << "the label stays where the run was entered";

  Move(Card(2));
  EXPECT_EQ(lngSelPaiFirst, 1);
  EXPECT_EQ(lngSelPaiLast, 3);
  EXPECT_EQ(lab.Caption(), "3 张");

  // The label never takes the pointer: a move over it reaches the table and finds the card beneath.
  const QPoint onLabel(lab.Left() + lab.Width() - 2, lab.Top() + 2);
  EXPECT_EQ(Table()->childAt(onLabel), nullptr);
  int ly = onLabel.y();
  const int under = GetCurUserPaiIdx(onLabel.x(), ly);
  ASSERT_GE(under, 4);
  Move(onLabel);
  EXPECT_EQ(lngSelPaiFirst, 4);

  // Leaving the hand resets both bounds to -1, hides the label and copies the untinted strip back
  // from the hidden copy.
  Move(Away());
  EXPECT_EQ(lngSelPaiFirst, -1);
  EXPECT_EQ(lngSelPaiLast, -1);
  EXPECT_FALSE(lab.Visible());
  EXPECT_TRUE(HandPixels() == before) << "leaving puts back the hidden copy's pixels exactly";

  // Hovering works for spectators and while a bomb animation plays.
  blnPangGuan = true;
  // Neither the spectator flag nor a running bomb animation stops hovering. Card 10 lies in run
  // 9-10, so the label reads 2.
  blnBombPlaying = true;
  Move(Card(10));
  EXPECT_EQ(lngSelPaiFirst, 9);
  EXPECT_EQ(lab.Caption(), "2 张");

  // A repaint of the hand (a play by right click, a new deal) ends the run and takes its label along.
  PaintCurUserShouPai();
  EXPECT_EQ(lngSelPaiFirst, -1);
  EXPECT_FALSE(lab.Visible());
}

TEST_F(TurnFlow, ButtonHoverStatesAndTooltips) {
  Game(kHand, GameStatus::Follow);
  // Each state pair holds one entry per button. From the checks below, 0 means hidden, 1 means
  // shown and 2 means under the pointer. The tooltip is read after every move.
  std::vector<std::array<uint8_t, 2>> opt, out;
  std::vector<std::string> tips;
  auto look = [&](QPoint p) {
    Move(p);
    opt.push_back(bteOptButState);
    out.push_back(bteOutButState);
    tips.push_back(w->picGameBack.ToolTipText());
  };
  look(OptBut(0));
  look(OptBut(1));
  look(OutBut(0));
  look(OutBut(1));
  look(Away());
  using A = std::array<uint8_t, 2>;
  EXPECT_EQ(opt, (std::vector<A>{{2, 1}, {1, 2}, {1, 1}, {1, 1}, {1, 1}}));
  EXPECT_EQ(out, (std::vector<A>{{1, 1}, {1, 1}, {2, 1}, {1, 2}, {1, 1}}));
  // Only the two option buttons carry tooltips, taken from strOptButTip. Moving over the play
  // buttons or off them leaves the tooltip empty.
  EXPECT_EQ(tips, (std::vector<std::string>{strOptButTip[0], strOptButTip[1], "", "", ""}));

  // A hidden option button clears the tooltip and changes no state; with button 0 hidden none answers.
  bteOptButState = {ButState::Normal, ButState::Hidden};
  w->picGameBack.SetToolTipText("x");
  Move(OptBut(1));
  EXPECT_EQ(bteOptButState, (A{1, 0}));
  EXPECT_EQ(w->picGameBack.ToolTipText(), "");
  bteOptButState = {ButState::Hidden, ButState::Normal};
  w->picGameBack.SetToolTipText("x");
  Move(OptBut(1));
  EXPECT_EQ(bteOptButState, (A{0, 1}));
  EXPECT_EQ(w->picGameBack.ToolTipText(), "x");

  // Leading shows one play button; no play button answers outside phases 1 and 2.
  Game(kHand, GameStatus::Lead);
  Move(OutBut(0));
  EXPECT_EQ(bteOutButState, (A{2, 0}));
  Move(Away());
  EXPECT_EQ(bteOutButState, (A{1, 0}));
  bteGameStatus = GameStatus::None;
  Move(OutBut(0));
  EXPECT_EQ(bteOutButState, (A{1, 0}));

  // Buttons shown under a pointer that rests there are hovered as a move there would have them.
  for (int i : {0, 1}) {
    bteGameStatus = GameStatus::Follow;
    ShowUserOutBut(false);
    // SetCursorPos takes screen coordinates, so the button point is mapped from the table widget
    // to global coordinates. Showing the buttons then reads where the pointer rests and marks the
    // button under it as hovered.
    platform::SetCursorPos(Table()->mapToGlobal(OutBut(i)).x(), Table()->mapToGlobal(OutBut(i)).y());
    ShowUserOutBut(true);
    EXPECT_EQ(bteOutButState, (i == 0 ? A{2, 1} : A{1, 2})) << i;
  }
  platform::SetCursorPos(Table()->mapToGlobal(Away()).x(), Table()->mapToGlobal(Away()).y());
  ShowUserOutBut(true);
  EXPECT_EQ(bteOutButState, (A{1, 1}));
}

TEST_F(TurnFlow, SortTwiceKeepsTheRaisedCardsAndAnEmptyHandEndsTheClick) {
  // A hand whose raise marks are put on indices 1 and 3, which hold codes 3 and 16. raisedCodes
  // compares by card code rather than by index, because sorting moves the cards.
  const PaiList hand{3, 52, 16, 9, 29, 42, 53, 53, 0, 11};
  Game(hand, GameStatus::Lead);
  // With bteSeeDuiJiaPai set, each sort press also reorders the partner's hand bteDuiJiaShouPai in
  // the same way.
  bteSeeDuiJiaPai = 1;
  bteDuiJiaShouPai = PaiList{1, 40, 14, 27, 52};
  RaiseMarks({1, 3});  // codes 3 and 16: a pair
  auto raisedCodes = [&] {
    std::vector<int> c;
    for (int i : Raised()) c.push_back(bteCurUserShouPai[i]);
    std::sort(c.begin(), c.end());
    return c;
  };
  const std::vector<int> codes{3, 16};

  PaiList arranged = hand, partner = bteDuiJiaShouPai;
  ArrangeShouPaiByBomb(arranged);
  ArrangeShouPaiByBomb(partner);
  // The first press arranges bombs first and leaves blnSortByRank false. The second press sorts by
  // rank descending and sets it to true. Both times the raised codes remain 3 and 16.
  Click(OptBut(0));
  EXPECT_FALSE(blnSortByRank);
  EXPECT_EQ(bteCurUserShouPai, arranged) << "the first press arranges bomb-first";
  EXPECT_EQ(bteDuiJiaShouPai, partner);
  EXPECT_EQ(raisedCodes(), codes);

  PaiList sorted = hand;
  SortPaiDesc(sorted);
  SortPaiDesc(partner);
  Click(OptBut(0));
  EXPECT_TRUE(blnSortByRank);
  EXPECT_EQ(bteCurUserShouPai, sorted);
  EXPECT_EQ(bteDuiJiaShouPai, partner);
  EXPECT_EQ(raisedCodes(), codes);

  // The next play sends the same cards.
  Click(OutBut(0));
  const std::vector<Bytes> sent = Sent();
  ASSERT_EQ(sent.size(), 1u);
  // Card codes start at byte 7 of an out-play message, after the type, four zero bytes, the seat
  // and the count, as BuildOutPaiMsg's expected bytes below show.
  std::vector<int> played(sent[0].begin() + 7, sent[0].end());
  std::sort(played.begin(), played.end());
  EXPECT_EQ(played, codes);

  // Nothing else happens on that click with an empty hand, not even the right click's play.
  Game(PaiList{}, GameStatus::Lead);
  Click(OptBut(0), Qt::RightButton);
  EXPECT_TRUE(blnSortByRank);
  EXPECT_EQ(Sent(), std::vector<Bytes>{});
}

TEST_F(TurnFlow, PreviousRoundShownForTwoTicks) {
  Game(kHand, GameStatus::Follow);
  // Seat 1's previous play is drawn at its out position. area samples a 200 by 120 block around
  // that spot so the change can be detected.
  udtSeat[1].bteLastOutPai = PaiList{7, 20};
  const auto area = [&] {
    const POINT p = ptOutPai[bteShowPos[1]];
    return w->picGameBack.Canvas().GetPixels(p.x - 10, p.y - 10, 200, 120, false);
  };
  const auto before = area();
  // The user's own previous play lies where the play buttons stand; they are drawn again after it.
  udtSeat[0].bteLastOutPai = PaiList{8, 21, 34, 47};
  const auto buttons = [&] {
    const QPoint b = OutBut(0);
    return w->picGameBack.Canvas().GetPixels(b.x() - 30, b.y() - 14, 130, 28, false);
  };
  const auto buttonsBefore = buttons();
  // Option button 1 shows the previous round. Tag "2" is the number of timer ticks it stays up.
  // After the second tick the current plays and the play buttons are painted back.
  Click(OptBut(1));
  EXPECT_FALSE(buttons() == buttonsBefore) << "the user's previous play covers the buttons";
  EXPECT_EQ(w->tmrPaintLastOutPai.Tag, "2");
  EXPECT_TRUE(w->tmrPaintLastOutPai.Enabled());
  EXPECT_FALSE(area() == before) << "the previous round is shown";
  w->tmrPaintLastOutPai_Timer();
  EXPECT_TRUE(w->tmrPaintLastOutPai.Enabled());
  w->tmrPaintLastOutPai_Timer();
  EXPECT_FALSE(w->tmrPaintLastOutPai.Enabled());
  EXPECT_TRUE(area() == before) << "the current plays are back";
  EXPECT_TRUE(buttons() == buttonsBefore) << "the play buttons are drawn again";
}

// Each case raises cards in kHand by 1-based index and acts in one of five ways. An expected
// message is type 20, four zeros, seat, count and the codes. A pass is the single code 254. For
// example, raising 4 and 5 takes codes 3 and 16. Against the single of rank 2, the pair 9 and 10
// is refused.
TEST_F(TurnFlow, PlaysPassesAndRefusals) {
  enum How { PlayButton, PassButton, RightOnCard, RightAway, RightOnPlayButton };
  struct Case {
    const char* what;
    uint8_t phase;
    std::vector<int> raised;
    How how;
    std::vector<Bytes> sent;
    std::string refusal = "";
    bool bomb = false, spectator = false;
    uint8_t seat = 0;
  };
  // Top: a single of rank 2 (code 2); the hand: ranks 5, 5, 5, 3 x5, 9, 9, small joker.
  const std::vector<Case> cases = {
      {"leading a pair by the button", GameStatus::Lead, {4, 5}, PlayButton, {{20, 0, 0, 0, 0, 0, 2, 3, 16}}},
      {"leading by a right click on a card", GameStatus::Lead, {9, 10}, RightOnCard, {{20, 0, 0, 0, 0, 0, 2, 9, 22}}},
      {"leading by a right click off the cards", GameStatus::Lead, {11}, RightAway, {{20, 0, 0, 0, 0, 0, 1, 52}}},
      {"a right click on the play button plays once", GameStatus::Lead, {1, 2}, RightOnPlayButton,
       {{20, 0, 0, 0, 0, 0, 2, 5, 18}}},
      {"following a single", GameStatus::Follow, {9}, PlayButton, {{20, 0, 0, 0, 0, 0, 1, 9}}},
      {"passing", GameStatus::Follow, {9}, PassButton, {{20, 0, 0, 0, 0, 0, 1, 254}}},
      {"a lead of two ranks is refused", GameStatus::Lead, {1, 4}, PlayButton, {}, "x"},
      {"a refused right click on the play button warns once", GameStatus::Lead, {1, 4}, RightOnPlayButton, {}, "x"},
      {"a pair over a single is refused", GameStatus::Follow, {9, 10}, RightOnCard, {}, "x"},
      {"nothing raised, nothing sent", GameStatus::Lead, {}, PlayButton, {}},
      {"a bomb animation blocks the button", GameStatus::Lead, {4, 5}, PlayButton, {}, "", true},
      {"a bomb animation blocks the pass", GameStatus::Follow, {}, PassButton, {}, "", true},
      {"a bomb animation blocks the right click", GameStatus::Lead, {4, 5}, RightOnCard, {}, "", true},
      {"a spectator's right click", GameStatus::Lead, {4, 5}, RightAway, {}, "", false, true},
      {"another seat's turn", GameStatus::Lead, {4, 5}, RightAway, {}, "", false, false, 1},
  };
  strGameCaption = "够级";
  // strGameCaption is expected as the warning box's title. The prompt option is set to 0 because a
  // refusal warns whatever its value.
  bteOutPaiErrPrompt = 0;  // a refused play warns whatever the option
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    udtMaxOutPai = Top(PaiTypeSingle, 1);
    udtMaxOutPai.bteValue = 2;
    blnPangGuan = c.spectator;
    Game(kHand, c.phase, c.seat);
    RaiseMarks(c.raised);
    blnBombPlaying = c.bomb;
    // Records which play buttons were shown, so that a case that sends nothing can be checked to
    // leave them as they were.
    const auto outBefore = bteOutButState;
    platform::SystemBoxRecorder boxes;
    switch (c.how) {
      case PlayButton: Click(OutBut(0)); break;
      case PassButton: Click(OutBut(1)); break;
      // For a right click on a card, the first raised card is clicked, or card 1 when nothing is
      // raised.
      case RightOnCard: Click(Card(c.raised.empty() ? 1 : c.raised[0]), Qt::RightButton); break;
      case RightAway: Click(Away(), Qt::RightButton); break;
      case RightOnPlayButton: Click(OutBut(0), Qt::RightButton); break;
    }
    EXPECT_EQ(Sent(), c.sent);
    if (!c.refusal.empty()) {
      PaiList list;
      for (int i : c.raised) list.Push(kHand[i]);
      std::string msg;
      uint8_t t, v, wd;
      // The expected warning text comes from running the same lead or follow check on the raised
      // codes, so the test does not fix the wording. A refusal also leaves bteSelectPai empty.
      if (c.phase == GameStatus::Lead)
        CheckLeadPai(list, msg, t, v, wd);
      else
        CheckFollowPai(list, udtMaxOutPai, msg, t, v, wd);
      ASSERT_EQ(boxes.calls.size(), 1u);
      EXPECT_EQ(boxes.calls[0].icon, platform::BoxIcon::Warning);
      EXPECT_EQ(boxes.calls[0].text, msg);
      EXPECT_EQ(boxes.calls[0].title, "够级");
      EXPECT_EQ(boxes.calls[0].owner, w);
      EXPECT_TRUE(bteSelectPai.Empty());
    } else {
      EXPECT_TRUE(boxes.calls.empty());
    }
    // A play that is sent hides both buttons and stops the clock, with Tag set to 100. When
    // nothing is sent on the user's own turn, the buttons stay and the clock keeps running with
    // Tag 0, the user's seat.
    if (!c.sent.empty()) {
      EXPECT_EQ(bteOutButState, (std::array<uint8_t, 2>{0, 0})) << "the buttons are hidden";
      EXPECT_EQ(w->YuClock.Tag, "100") << "the clock is stopped";
      EXPECT_FALSE(w->YuClock.Running());
    } else if (!c.spectator && c.seat == 0) {
      // Cards, buttons and clock stay.
      EXPECT_EQ(Raised(), c.raised);
      EXPECT_EQ(bteOutButState[0] != 0, outBefore[0] != 0);
      EXPECT_EQ(w->YuClock.Tag, "0");
      EXPECT_TRUE(w->YuClock.Running());
    }
    EXPECT_EQ(Raised(), c.raised) << "the hand changes only when the server relays the play";
  }
  blnBombPlaying = false;
}

TEST_F(TurnFlow, BombAnimationLeavesCardsAndHoverWorking) {
  // During a bomb animation a left click still raises a card and hovering still finds runs; only
  // plays are held back. The flag is cleared again at the end.
  Game(kHand, GameStatus::Lead);
  blnBombPlaying = true;
  Click(Card(3));
  EXPECT_EQ(Raised(), std::vector<int>{3});
  Move(Card(9));
  EXPECT_EQ(lngSelPaiFirst, 9);
  blnBombPlaying = false;
}

TEST_F(TurnFlow, TimeOuts) {
  struct Case {
    const char* what;
    uint8_t phase;
    PaiList hand;
    std::vector<int> raised;
    std::vector<Bytes> sent;
    int counted;
    bool spectator = false;
    uint8_t seat = 0;
  };
  // When leading, a time-out plays the hand's last card, code 52, whatever is raised. When
  // following, it passes. Each play counts one automatic move. With an empty hand, another seat's
  // clock or a spectator, nothing is sent or counted.
  const std::vector<Case> cases = {
      {"leading: the last card of the hand, raised cards or not", GameStatus::Lead, kHand, {1, 2},
       {{20, 0, 0, 0, 0, 0, 1, 52}}, 1},
      {"following: a pass", GameStatus::Follow, kHand, {1}, {{20, 0, 0, 0, 0, 0, 1, 254}}, 1},
      {"leading with an empty hand: nothing", GameStatus::Lead, PaiList{}, {}, {}, 0},
      {"another seat's clock", GameStatus::Follow, kHand, {}, {}, 0, false, 3},
      {"a spectator", GameStatus::Follow, kHand, {}, {}, 0, true},
  };
  int hovered = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    blnPangGuan = c.spectator;
    bteAutoOutCount = 0;
    bteAutoOutMax = 5;
    Game(c.hand, c.phase, c.seat);
    RaiseMarks(c.raised);
    // Game starts the clock for the seat to move, and its Tag holds that seat number.
    ASSERT_EQ(w->YuClock.Tag, std::to_string(c.seat));
    w->YuClock_TimeOut();
    EXPECT_EQ(Sent(), c.sent);
    EXPECT_EQ(bteAutoOutCount, c.counted);
    EXPECT_EQ(w->YuClock.Tag, "100");
    EXPECT_FALSE(w->YuClock.Running());
    EXPECT_EQ(Raised(), c.raised) << "the marks stay until the relay";
    if (!c.sent.empty()) EXPECT_EQ(bteOutButState, (std::array<uint8_t, 2>{0, 0}));
  }
  // Phases 0 and 100 play nothing.
  for (uint8_t phase : {GameStatus::None, GameStatus::Waiting}) {
    Game(kHand, GameStatus::Lead);
    bteGameStatus = phase;
    w->YuClock_TimeOut();
    EXPECT_EQ(Sent(), std::vector<Bytes>{});
  }
}

// The limit is the automatic-move maximum. notes lists the expected box texts, and timeOuts is how
// many time-outs ran before the unload.
struct EscapeCase {
  int limit;
  std::vector<std::string> notes;  // one per box, in order
  int timeOuts;                    // until the window was unloaded
};

class EscapeCounter : public TurnTable, public ::testing::WithParamInterface<EscapeCase> {};

TEST_P(EscapeCounter, WarnsOnceBeforeTheLimitAndEndsTheProgramAtIt) {
  const EscapeCase& c = GetParam();
  Game(kHand, GameStatus::Follow);
  bteAutoOutCount = 0;
  bteAutoOutMax = static_cast<uint8_t>(c.limit);
  BoxAnswerer answer;
  int n = 0;
  // Each pass restarts the user's clock and buttons and then times out, stopping once the window
  // is unloading. The cap of 8 stops a run-away loop. With a limit of 5, there is a warning after
  // the fourth time-out and the unload after the fifth. Limits of 1 and 0 both end at the first
  // time-out.
  while (!blnExiting && n < 8) {
    StartUserClock(0);
    ShowUserOutBut(true);
    w->YuClock_TimeOut();
    ++n;
  }
  EXPECT_EQ(n, c.timeOuts);
  std::vector<std::string> notes;
  for (const auto& s : answer.seen) {
    notes.push_back(s.note);
    EXPECT_EQ(s.caption, "系统提示");
    EXPECT_EQ(s.seconds, 10);
    EXPECT_EQ(s.button, "确定");
    EXPECT_FALSE(s.exiting) << "the window goes only when the box has closed";
  }
  EXPECT_EQ(notes, c.notes);
  // Every time-out, including the one that ends the program, sends a pass.
  EXPECT_EQ(Sent(), std::vector<Bytes>(c.timeOuts, Bytes{20, 0, 0, 0, 0, 0, 1, 254})) << "each time-out passed";
}

INSTANTIATE_TEST_SUITE_P(Limits, EscapeCounter,
                         ::testing::Values(EscapeCase{5, {AutoOutWarnText(4), AutoOutEscapeText(5)}, 5},
                                           EscapeCase{2, {AutoOutWarnText(1), AutoOutEscapeText(2)}, 2},
                                           EscapeCase{1, {AutoOutEscapeText(1)}, 1},
                                           EscapeCase{0, {AutoOutEscapeText(1)}, 1}));

TEST(EscapeTexts, AsTheUserReadsThem) {
  EXPECT_EQ(AutoOutWarnText(4), "注意：系统帮你自动出牌的次数累计已达 4 次，再出现一次就算你逃跑！");
  EXPECT_EQ(AutoOutEscapeText(5), "注意：系统帮你自动出牌的次数累计已达 5 次，现在算你逃跑！");
}

TEST_F(TurnFlow, ClockTickAndWarning) {
  // Seat 1 is to move, so the clock is drawn in a 40 by 50 area above that seat's picture. One
  // tick advances lngClockTick to 1.
  Game(kHand, GameStatus::Follow, 1);
  const POINT seat = ptSeatPic[bteShowPos[1]];
  const auto clock = [&] { return w->picGameBack.Canvas().GetPixels(seat.x - 2, seat.y - 82, 40, 50, false); };
  const auto before = clock();
  w->YuClock_Tick();
  EXPECT_EQ(lngClockTick, 1);
  EXPECT_FALSE(clock() == before) << "the clock is drawn at the seat to move";

  // The warning asks for sound 6, and plays it where there is a sound device.
  std::vector<int> sounds;
  // GameSoundRequested records each sound number asked for. It is cleared straight after so that
  // later code does not call into this test's vector.
  GameSoundRequested = [&](int i) { sounds.push_back(i); };
  w->YuClock_Warning();
  GameSoundRequested = nullptr;
  EXPECT_EQ(sounds, std::vector<int>{6});
  // The sound is played only when a sound device exists and bteSoundOn is 1.
  if (platform::SoundDeviceAvailable()) {
    bteSoundOn = 1;
    platform::StopSound();
    w->YuClock_Warning();
    EXPECT_TRUE(platform::SoundPlaying());
    platform::StopSound();
  }
}

TEST_F(TurnFlow, StaleRunIsDroppedWithoutDrawing) {
  Game(kHand, GameStatus::Follow);
  Move(Card(5));
  ASSERT_EQ(lngSelPaiFirst, 4);
  // The start button after a game empties the hand without repainting it.
  ResetGameData(false);
  bteGameStatus = GameStatus::Follow;
  const auto before = HandPixels();
  Move(Card(5));
  EXPECT_EQ(lngSelPaiFirst, -1);
  EXPECT_FALSE(w->labSelectPaiNum.Visible());
  EXPECT_TRUE(HandPixels() == before) << "no old card is copied onto the table";

  // A run stored beyond a shorter hand is not tinted again after a click.
  Game(kHand, GameStatus::Lead);
  Move(Card(10));
  ASSERT_EQ(lngSelPaiFirst, 9);
  // The hand shrinks to three cards while the stored run still starts at 9. A click on card 2 then
  // must not tint indices beyond the new hand.
  bteCurUserShouPai = PaiList{5, 18, 31};
  QTest::mouseClick(Table(), Qt::LeftButton, Qt::NoModifier, Card(2));
  EXPECT_EQ(lngSelPaiFirst, -1);

  // Marks shorter than the hand are sized to it before a click writes one.
  Game(kHand, GameStatus::Lead);
  // Once the marks are cleared, a click on card 11 first grows them to the hand's size, so the
  // upper bound of the marks becomes 11.
  bteCurUserSelectPai.Clear();
  Click(Card(11));
  EXPECT_EQ(bteCurUserSelectPai.Upper(), kHand.Count());
  EXPECT_EQ(Raised(), std::vector<int>{11});
}

TEST(TurnFlowMessages, OutPaiBytesAndTheOneByteCount) {
  // Byte 5 holds the seat (3 here) and byte 6 the card count. With 255 cards the message is 255 +
  // 7 bytes long. A 256th card no longer fits the count byte, and the builder returns an empty
  // message.
  EXPECT_EQ(BuildOutPaiMsg(3, PaiList{254}), (Bytes{20, 0, 0, 0, 0, 3, 1, 254}));
  PaiList many;
  for (int i = 0; i < 255; ++i) many.Push(static_cast<uint8_t>(i % 54));
  EXPECT_EQ(BuildOutPaiMsg(0, many).size(), 255u + 7);
  many.Push(1);
  EXPECT_TRUE(BuildOutPaiMsg(0, many).empty()) << "256 cards do not fit the count byte";
}

}  // namespace
}  // namespace roomtest
