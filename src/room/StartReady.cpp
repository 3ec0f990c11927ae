/*
 * Runs the start-of-game offer and the ready handshake. blnCanStart drives everything: each change
 * to it is followed by RefreshStartButton, which shows or hides cmdStart and arms or stops
 * tmrStart. Once any seated player is ready, tmrStart counts down and unloads the main window at
 * zero. cmdStart_Click sends the hand-up message before any game has run, or resets the table and
 * sends the ready message after a game. SetGameRunning sends the game-started message only when
 * bteGameRunning goes from 0 to 1.
 */
#include "room/StartReady.h"

#include <limits>

#include "render/GameBack.h"
#include "render/TableLayout.h"
#include "render/TableButtons.h"
#include "room/RoomMsg.h"
#include "room/RoomWindow.h"
#include "rules/GameData.h"
#include "shared/Codec.h"
#include "shared/modPublicDefine.h"
#include "shared/vb.h"
#include "shell/frmGameMain.h"

namespace {

const char* const kStartCaption = "可以开始";

// Every builder here can return an empty vector, and nothing is sent in that case.
void Send(const std::vector<uint8_t>& msg) {
  if (!msg.empty()) RoomWindowSend(msg);
}

// A timer's Tag as the whole number it holds.
int64_t TagValue(const std::string& tag) {
  // Clamping to the int32 range keeps the callers' "- 1" far from int64 overflow, whatever text
  // the Tag holds.
  return vb::ValRounded(tag, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
}

// A seat counts only when its hand-up flag is set and its name is not blank, so a flag left on an
// empty seat does not start the countdown.
bool AnyoneReady() {
  for (const PlayerInfo& s : udtSeat)
    if (s.blnHandUp && !TrimBlanks(s.strUserName).empty()) return true;
  return false;
}

}  // namespace

std::vector<uint8_t> BuildGameStartedMsg() { return {RoomMsg::Room, 1}; }

std::vector<uint8_t> BuildHandUpMsg(const std::string& strName) {
  std::vector<uint8_t> msg;
  BuildMsg(strName, msg, 2, {RoomMsg::HandUp, 1});
  return msg;
}

std::vector<uint8_t> BuildReadyMsg(uint8_t bteChair) { return {18, bteChair}; }

void RefreshStartButton() {
  // A spectator loses the offer here even when the main window is not loaded.
  if (blnPangGuan) blnCanStart = false;
  frmGameMain* w = GameMainLoaded();
  if (!w) return;
  w->cmdStart.SetCaption(kStartCaption);
  w->cmdStart.Move(ptSeatPic[ShowPos::Bottom].x + 150, ptSeatPic[ShowPos::Bottom].y + 5, kStartButtonWidth,
                   kStartButtonHeight);
  w->cmdStart.SetVisible(blnCanStart);
  // A running countdown keeps its count: only a fresh offer arms it.
  if (blnCanStart && !w->tmrStart.Enabled()) w->tmrStart.Tag = "20";
  // Disabling the timer whenever the offer is withdrawn is what lets the next offer re-arm it from
  // 20.
  w->tmrStart.SetEnabled(blnCanStart);
}

void StopClockAndResetStart() {
  StopUserClock();
  blnCanStart = false;
  RefreshStartButton();
}

void SetGameRunning() {
  if (blnCanStart) {
    blnCanStart = false;
    RefreshStartButton();
  }
  // Repeated calls during one running game send nothing more.
  if (bteGameRunning == 0) {
    bteGameRunning = 1;
    Send(BuildGameStartedMsg());
  }
}

void frmGameMain::cmdStart_Click() {
  if (bteGameRunning == 0) {
    Send(BuildHandUpMsg(strMyUserName));
  } else if (!blnPangGuan) {
    // The last game is over: clear its table, keeping the ready marks, and report readiness.
    ResetGameData(false);
    StopClockAndResetStart();
    picGameBack_Paint();
    Send(BuildReadyMsg(bteViewChair));
  }
  // Both branches, and a spectator's click on a running game, end with the offer withdrawn.
  blnCanStart = false;
  RefreshStartButton();
}

void frmGameMain::tmrStart_Timer() {
  // Until the first counting tick the caption is the plain one: the count waits for a ready player.
  if (cmdStart.Caption() == kStartCaption && !AnyoneReady()) return;
  // Example: Tag "20" gives n = 19, so the caption becomes the start caption plus " 19". From then
  // on the caption no longer matches kStartCaption, so the count keeps going even if nobody is
  // ready, and after 19 more ticks n = 0 unloads the window.
  const int64_t n = TagValue(tmrStart.Tag) - 1;
  tmrStart.Tag = std::to_string(n);
  cmdStart.SetCaption(std::string(kStartCaption) + " " + std::to_string(n));
  if (n <= 0) {
    tmrStart.SetEnabled(false);
    RoomUnloadMainWindow();
  }
}

void frmGameMain::tmrPaintLastOutPai_Timer() {
  // The option button sets this Tag to "2", so the last plays stay shown for two ticks: 2 becomes
  // 1, then 1 becomes 0 and the piles are repainted normally.
  const int64_t n = TagValue(tmrPaintLastOutPai.Tag) - 1;
  tmrPaintLastOutPai.Tag = std::to_string(n);
  if (n < 1) {
    tmrPaintLastOutPai.SetEnabled(false);
    PaintAllOutPai(false);
    PaintUserOutBut(0);
    PaintUserOutBut(1);
  }
}
