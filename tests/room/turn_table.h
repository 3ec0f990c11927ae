#pragma once
// A game at the real main window for the turn-flow tests: the user at chair 0 with a given hand and
// phase, pointer events sent to the table surface, the table's geometry computed from the layout.
#include <QTest>
#include <QTimer>

#include <string>
#include <vector>

#include "buildconfig.h"
#include "render/GameBack.h"
#include "render/PaiPaint.h"
#include "render/TableButtons.h"
#include "render/TableLayout.h"
#include "table_fixture.h"

namespace roomtest {

class TurnTable : public TableFixture {
 protected:
  void SetUp() override {
    TableFixture::SetUp();
    strAppPath = std::string(KOVA_STAGE_APP) + "/";
    const char* names[4] = {"me", "甲", "乙", "丙"};
    for (int c = 0; c < 4; ++c) Seat(c, names[c]);
    strViewUserName = "me";
    InitViewChair();
  }

  // The user's turn (or another seat's with `seat`) in a phase, with this hand; the table painted in full.
  void Game(const PaiList& hand, uint8_t phase, uint8_t seat = 0) {
    bteGameRunning = 1;
    blnGameDataReset = false;
    bteDeckNum = 4;
    bteTurnSeconds = 30;
    SetGamePaiLayout();
    bteCurUserShouPai = hand;
    bteCurUserSelectPai.Clear();
    for (PlayerInfo& s : udtSeat) s.bteShouPaiNum = static_cast<uint8_t>(hand.Count());
    bteGameStatus = phase;
    bteCurSeat = seat;
    w->picGameBack_Paint();
    if (phase == GameStatus::Lead || phase == GameStatus::Follow) {
      for (int i = 0; i < 2; ++i) {
        bteOptButState[i] = ButState::Normal;
        PaintUserOptBut(i);
      }
      StartUserClock(seat);
      if (seat == bteViewChair && !blnPangGuan) ShowUserOutBut(true);
    }
  }

  QWidget* Table() const { return w->picGameBack.widget(); }
  void Move(QPoint p) { QTest::mouseMove(Table(), p); }
  // A click as a pointer makes it: a move onto the point first.
  void Click(QPoint p, Qt::MouseButton b = Qt::LeftButton) {
    Move(p);
    QTest::mouseClick(Table(), b, Qt::NoModifier, p);
  }

  // Bottom-hand geometry of the current hand.
  int Left() const {
    const int n = bteCurUserShouPai.Count();
    return ptShouPai[ShowPos::Bottom].x - ((n - 1) * lngPaiStepX + lngPaiWidth) / 2;
  }
  int CardX(int k) const { return Left() + (k - 1) * lngPaiStepX; }
  // A point of card k in the band every card covers.
  QPoint Card(int k) const { return {CardX(k) + lngPaiStepX / 2, ptShouPai[ShowPos::Bottom].y + 30}; }
  QPoint OptBut(int i) const { return {lngOptButX + 22, lngOptButY + 29 * i + 12}; }
  QPoint OutBut(int i) const {
    const int n = bteGameStatus == GameStatus::Lead ? 1 : 2;
    const int left = ptOutPai[ShowPos::Bottom].x - (69 * n - 8) / 2;
    return {left + 69 * i + 30, ptOutPai[ShowPos::Bottom].y + (lngPaiHeight - 28) / 2 + 14};
  }
  QPoint Away() const { return {ptShouPai[ShowPos::Bottom].x, 40}; }

  std::vector<int> Raised() const {
    std::vector<int> r;
    for (int i = 1; i <= bteCurUserSelectPai.Upper(); ++i)
      if (bteCurUserSelectPai[i]) r.push_back(i);
    return r;
  }
  void RaiseMarks(const std::vector<int>& idx) {
    bteCurUserSelectPai.ReDim(bteCurUserShouPai.Count());
    for (int i : idx) bteCurUserSelectPai[i] = 1;
    w->picGameBack_Paint();
  }

  // The pixels of the bottom hand's box (the raised band included), on the table and on its copy.
  std::vector<uint8_t> HandPixels() const { return BoxPixels(w->picGameBack.Canvas()); }
  std::vector<uint8_t> CopyPixels() const { return BoxPixels(w->picCurUserShouPaiBk.Canvas()); }
  static std::vector<uint8_t> BoxPixels(const platform::Surface& s) {
    const PaiRect r = CurUserShouPaiBox();
    return s.GetPixels(r.x, r.y, r.w + 1, r.h + 1, false);
  }
};

// Answers every box of the program's own (type 1 and 2) with its first button while it lives,
// keeping what each said.
class BoxAnswerer {
 public:
  struct Seen {
    std::string note, caption, button;
    int seconds = 0;
    bool exiting = false;
  };
  std::vector<Seen> seen;
  BoxAnswerer() {
    t_.setInterval(5);
    QObject::connect(&t_, &QTimer::timeout, [this] {
      std::vector<frmMsg*> open;
      for (const MsgObject& o : udtMsgObject)
        if (o.frmMsgObject && o.frmMsgObject->bteMsgType != MsgBoxTypeNotice) open.push_back(o.frmMsgObject);
      for (frmMsg* b : open) {
        seen.push_back({b->strNote, b->strCaption, b->strYesCmdCaption, b->lngMaxDelayTime, blnExiting});
        b->cmdUser_Click(0);
      }
    });
    t_.start();
  }

 private:
  QTimer t_;
};

}  // namespace roomtest
