// The start button, its countdown, the readiness messages and the end of the previous-round display,
// on the real main window with its socket connected to a test peer.
#include <QPushButton>

#include "render/TableLayout.h"
#include "room/StartReady.h"
#include "table_fixture.h"

namespace roomtest {
namespace {

class StartReady : public TableFixture {
 protected:
  void Offer() {
    blnCanStart = true;
    RefreshStartButton();
  }
  std::string Caption() const { return w->cmdStart.Caption(); }
};

TEST_F(StartReady, ButtonFollowsTheOfferAtItsPlaceAndSize) {
  Offer();
  EXPECT_TRUE(w->cmdStart.Visible());
  EXPECT_EQ(Caption(), "可以开始");
  EXPECT_EQ(w->cmdStart.Left(), ptSeatPic[ShowPos::Bottom].x + 150);
  EXPECT_EQ(w->cmdStart.Top(), ptSeatPic[ShowPos::Bottom].y + 5);
  EXPECT_TRUE(w->tmrStart.Enabled());
  EXPECT_EQ(w->tmrStart.Tag, "20");
  EXPECT_EQ(w->tmrStart.Interval(), 1000);

  // The longest caption fits the fixed size whole.
  w->cmdStart.SetCaption("可以开始 19");
  auto* b = static_cast<QPushButton*>(w->cmdStart.widget());
  EXPECT_LE(b->sizeHint().width(), w->cmdStart.Width());
  EXPECT_LE(b->sizeHint().height(), w->cmdStart.Height());

  blnCanStart = false;
  RefreshStartButton();
  EXPECT_FALSE(w->cmdStart.Visible());
  EXPECT_FALSE(w->tmrStart.Enabled());

  // A spectator is never offered the button.
  blnPangGuan = true;
  Offer();
  EXPECT_FALSE(blnCanStart);
  EXPECT_FALSE(w->cmdStart.Visible());
  EXPECT_FALSE(w->tmrStart.Enabled());
}

TEST_F(StartReady, NobodyReadyNeverCounts) {
  Seat(0, "me");
  Seat(1, "  ");
  udtSeat[1].blnHandUp = true;  // a blank name is nobody
  Seat(2, "乙");
  Offer();
  for (int i = 0; i < 30; ++i) w->tmrStart_Timer();
  EXPECT_EQ(Caption(), "可以开始");
  EXPECT_EQ(w->tmrStart.Tag, "20");
  EXPECT_FALSE(blnExiting);
}

TEST_F(StartReady, WorkedCountFromTheFirstReadyPlayerToTheUnload) {
  Seat(0, "me");
  Seat(3, "丙");
  Offer();
  w->tmrStart_Timer();
  EXPECT_EQ(Caption(), "可以开始");
  udtSeat[3].blnHandUp = true;  // the first ready player anywhere starts the user's count
  w->tmrStart_Timer();
  EXPECT_EQ(Caption(), "可以开始 19");
  EXPECT_EQ(w->tmrStart.Tag, "19");

  // Once counting, the seats are not looked at again.
  udtSeat[3].blnHandUp = false;
  for (int i = 0; i < 18; ++i) w->tmrStart_Timer();
  EXPECT_EQ(Caption(), "可以开始 1");
  EXPECT_TRUE(w->tmrStart.Enabled());
  EXPECT_FALSE(blnExiting);

  w->tmrStart_Timer();  // the twentieth counting tick
  EXPECT_EQ(Caption(), "可以开始 0");
  EXPECT_FALSE(w->tmrStart.Enabled());
  EXPECT_TRUE(blnExiting) << "the main window is unloaded";
}

TEST_F(StartReady, RefreshDuringTheCountKeepsItsValue) {
  Seat(1, "甲");
  udtSeat[1].blnHandUp = true;
  Offer();
  for (int i = 0; i < 5; ++i) w->tmrStart_Timer();
  ASSERT_EQ(Caption(), "可以开始 15");

  RefreshStartButton();  // e.g. a full repaint
  EXPECT_EQ(Caption(), "可以开始");
  EXPECT_EQ(w->tmrStart.Tag, "15") << "a running countdown is not armed again";

  // With a ready player it goes on from where it stood; with none it stands still.
  w->tmrStart_Timer();
  EXPECT_EQ(Caption(), "可以开始 14");
  RefreshStartButton();
  udtSeat[1].blnHandUp = false;
  w->tmrStart_Timer();
  EXPECT_EQ(Caption(), "可以开始");
  EXPECT_EQ(w->tmrStart.Tag, "14");

  // Withdrawn and offered again, it starts from 20.
  blnCanStart = false;
  RefreshStartButton();
  Offer();
  EXPECT_EQ(w->tmrStart.Tag, "20");
}

TEST_F(StartReady, PressSendsHandUpReadyOrNothing) {
  struct Case {
    const char* what;
    uint8_t running;
    bool spectator;
    std::string name;
    std::vector<Bytes> sent;
  };
  const std::vector<Case> cases = {
      {"before a game: hand up with the own name", 0, false, "me", {Msg({112, 1}, "me")}},
      {"before a game, no own name", 0, false, "", {}},
      {"a spectator before a game still raises the hand", 0, true, "看", {Msg({112, 1}, "看")}},
      {"after a game: ready, not hand up", 1, false, "me", {Bytes{18, 2}}},
      {"a spectator after a game", 1, true, "看", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    InitGameData();
    strMyUserName = c.name;
    bteViewChair = 2;
    bteGameRunning = c.running;
    blnPangGuan = false;
    Offer();
    blnPangGuan = c.spectator;
    w->cmdStart.PerformClick();
    EXPECT_EQ(Sent(), c.sent);
    EXPECT_FALSE(blnCanStart);
    EXPECT_FALSE(w->cmdStart.Visible());
    EXPECT_FALSE(w->tmrStart.Enabled());
  }
}

TEST_F(StartReady, PressAfterAGameClearsItsTableButKeepsTheReadyMarks) {
  Seat(0, "me");
  Seat(1, "甲");
  bteViewChair = 0;
  bteGameRunning = 1;
  blnGameDataReset = false;
  udtSeat[1].blnHandUp = true;
  udtSeat[1].bteShowPai = PaiList{1, 2, 3};
  bteCurUserShouPai = PaiList{4, 5};
  bteGameStatus = GameStatus::Follow;
  w->YuClock.Tag = "1";
  w->YuClock.Start(30, 5);
  Offer();
  // The last game's table (here a mark where the bottom hand lay) is painted over.
  platform::Surface& table = w->picGameBack.Canvas();
  ASSERT_GT(table.Width(), 0);
  const POINT hand = ptShouPai[ShowPos::Bottom];
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) table.PSet(hand.x + x, hand.y + y, platform::RGB(1, 2, 3));
  w->cmdStart_Click();
  int marked = 0;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) marked += table.Point(hand.x + x, hand.y + y) == platform::RGB(1, 2, 3);
  EXPECT_EQ(marked, 0) << "the table is repainted";
  EXPECT_TRUE(udtSeat[1].blnHandUp);
  EXPECT_TRUE(udtSeat[1].bteShowPai.Empty());
  EXPECT_TRUE(bteCurUserShouPai.Empty());
  EXPECT_TRUE(blnGameDataReset);
  EXPECT_FALSE(w->YuClock.Running());
  EXPECT_EQ(w->YuClock.Tag, "100");
  EXPECT_EQ(Sent(), (std::vector<Bytes>{{18, 0}}));
  EXPECT_EQ(bteGameRunning, 1) << "the server's start marks the next game";
}

TEST_F(StartReady, GameStartReportedOnceAndWithdrawsTheButton) {
  Offer();
  SetGameRunning();
  EXPECT_FALSE(blnCanStart);
  EXPECT_FALSE(w->cmdStart.Visible());
  EXPECT_FALSE(w->tmrStart.Enabled());
  EXPECT_EQ(bteGameRunning, 1);
  SetGameRunning();  // a second start in the same game
  EXPECT_EQ(Sent(), (std::vector<Bytes>{{130, 1}}));
}

TEST_F(StartReady, StopClockAndResetStartStopsTheClockAndWithdraws) {
  bteGameStatus = GameStatus::Lead;
  w->YuClock.Tag = "2";
  w->YuClock.Start(30, 5);
  Offer();
  StopClockAndResetStart();
  EXPECT_FALSE(w->YuClock.Running());
  EXPECT_EQ(w->YuClock.Tag, "100");
  EXPECT_FALSE(blnCanStart);
  EXPECT_FALSE(w->cmdStart.Visible());
  EXPECT_FALSE(w->tmrStart.Enabled());
}

TEST_F(StartReady, PreviousRoundDisplayEndsOnTheSecondTick) {
  w->tmrPaintLastOutPai.Tag = "2";
  w->tmrPaintLastOutPai.SetEnabled(true);
  w->tmrPaintLastOutPai_Timer();
  EXPECT_EQ(w->tmrPaintLastOutPai.Tag, "1");
  EXPECT_TRUE(w->tmrPaintLastOutPai.Enabled());
  w->tmrPaintLastOutPai_Timer();
  EXPECT_EQ(w->tmrPaintLastOutPai.Tag, "0");
  EXPECT_FALSE(w->tmrPaintLastOutPai.Enabled());
}

}  // namespace
}  // namespace roomtest
