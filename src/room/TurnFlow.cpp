/*
 * Handles the viewing user's part of a turn. Mouse moves track hover on the two option buttons,
 * the play buttons and the run of like cards under the pointer. Mouse-ups re-sort the hand, show
 * the last plays, play or pass, and raise or lower cards. Raised marks in bteCurUserSelectPai run
 * parallel to the hand at positions 1..HandCount. GetSelectPai collects them into bteSelectPai,
 * and DoOutPai checks them against the rules before sending. When the turn clock times out, it
 * plays or passes on the user's behalf and counts toward the escape limit.
 */
#include "room/TurnFlow.h"

#include <algorithm>
#include <array>
#include <limits>

#include "platform/SystemBox.h"
#include "render/GameBack.h"
#include "render/HighLight.h"
#include "render/PaiPaint.h"
#include "render/SelectPai.h"
#include "render/TableButtons.h"
#include "render/TableLayout.h"
#include "room/PlayGameSound.h"
#include "room/RoomWindow.h"
#include "rules/ArrangeByBomb.h"
#include "rules/GameData.h"
#include "rules/GameRules.h"
#include "shared/MsgBox.h"
#include "shared/modPublicDefine.h"
#include "shared/vb.h"
#include "shell/frmGameMain.h"

// Cleared when a play fails the rules check; the raised marks on the hand stay as they were.
PaiList bteSelectPai;

namespace {

constexpr uint8_t kOutPaiCode = 20;
// A pass is sent as a play of this one card code.
constexpr uint8_t kPassCard = 254;

// Hands are read at positions 1..Upper throughout this file, so Upper is the card count.
int32_t HandCount() { return bteCurUserShouPai.Upper(); }

// The stored hovered run is drawn or read only while it lies within the current hand; a hand
// emptied or replaced without a hand repaint leaves a run that no longer means anything.
bool RunValid() {
  return lngSelPaiFirst >= 1 && lngSelPaiFirst <= lngSelPaiLast && lngSelPaiLast <= HandCount();
}

// Only a still-valid run is un-highlighted. The -1 values then fail RunValid until a new run is
// stored.
void DropRun(frmGameMain& w) {
  if (RunValid()) PaintCurUserPaiHighLight(lngSelPaiFirst, lngSelPaiLast, false);
  lngSelPaiFirst = -1;
  lngSelPaiLast = -1;
  w.labSelectPaiNum.SetVisible(false);
}

// The marks are sized to the hand before any read or write of them, new marks 0.
void SizeMarks() {
  if (bteCurUserSelectPai.Upper() != HandCount()) bteCurUserSelectPai.ReDim(HandCount());
}

// A user's turn needs all of: not a spectator, the current seat is the viewer's, the play buttons
// are shown, and the game is leading or following.
bool MyTurnToPlay() {
  return !blnPangGuan && bteCurSeat == bteViewChair && bteOutButState[0] != ButState::Hidden &&
         (bteGameStatus == GameStatus::Lead || bteGameStatus == GameStatus::Follow);
}

void Send(const std::vector<uint8_t>& msg) {
  if (!msg.empty()) RoomWindowSend(msg);
}

// Sorts or arranges a hand by the sort button's mode; with marks, each code keeps its count of
// raised copies, so the cards raised before are the cards raised after.
void ApplySortMode(PaiList& hand, PaiList* marks) {
  // The 256 slots cover every uint8_t code, so no bounds check is needed. Example: hand [5,5,9]
  // with the first 5 and the 9 raised gives raised[5]=1 and raised[9]=1. After a sort to [9,5,5]
  // the marks become [1,1,0], so the raised copy of 5 is the first one in the new order.
  std::array<int, 256> raised{};
  if (marks)
    for (int i = 1; i <= hand.Upper(); ++i)
      if ((*marks)[i] != 0) ++raised[hand[i]];
  if (blnSortByRank)
    SortPaiDesc(hand);
  else
    ArrangeShouPaiByBomb(hand);
  if (marks)
    for (int i = 1; i <= hand.Upper(); ++i) {
      int& left = raised[hand[i]];
      (*marks)[i] = left > 0 ? 1 : 0;
      if (left > 0) --left;
    }
}

void RaiseCard(int32_t k) {
  bteCurUserSelectPai[k] = 1;
  PaintCurUserSelectPai(static_cast<uint8_t>(k));
}

void SetOptHover(int32_t i) {
  // At most one button of the row is left in hover. i = -1 only clears.
  for (int j = 0; j < 2; ++j)
    if (j != i && bteOptButState[j] == ButState::Hover) {
      bteOptButState[j] = ButState::Normal;
      PaintUserOptBut(j);
    }
  if (i >= 0) {
    bteOptButState[i] = ButState::Hover;
    PaintUserOptBut(i);
  }
}

void SetOutHover(int32_t i, int rowCount) {
  // When leading, only button 0 takes part; when following, two buttons do.
  for (int j = 0; j < rowCount; ++j)
    if (j != i && bteOutButState[j] == ButState::Hover) {
      bteOutButState[j] = ButState::Normal;
      PaintUserOutBut(j);
    }
  if (i >= 0) {
    bteOutButState[i] = ButState::Hover;
    PaintUserOutBut(i);
  }
}

void SendOutPai(const PaiList& cards) {
  Send(BuildOutPaiMsg(bteViewChair, cards));
  // Stopping the clock after the send keeps its time-out from playing a second time for the same
  // turn.
  StopUserClock();
  ShowUserOutBut(false);
}

}  // namespace

std::vector<uint8_t> BuildOutPaiMsg(uint8_t bteChair, const PaiList& bteCards) {
  const int n = bteCards.Upper();
  // The card count goes in one byte. A longer list yields an empty message, which Send drops.
  // Example: three cards give [20,0,0,0,0,chair,3] followed by the cards.
  if (n < 0 || n > 255) return {};
  std::vector<uint8_t> msg{kOutPaiCode, 0, 0, 0, 0, bteChair, static_cast<uint8_t>(n)};
  msg.insert(msg.end(), bteCards.begin(), bteCards.end());
  return msg;
}

std::string AutoOutWarnText(int c) {
  return "注意：系统帮你自动出牌的次数累计已达 " + std::to_string(c) + " 次，再出现一次就算你逃跑！";
}
std::string AutoOutEscapeText(int c) {
  return "注意：系统帮你自动出牌的次数累计已达 " + std::to_string(c) + " 次，现在算你逃跑！";
}

void GetSelectPai() {
  SizeMarks();
  bteSelectPai.Clear();
  // Raised cards keep their hand order.
  for (int i = 1; i <= HandCount(); ++i)
    if (bteCurUserSelectPai[i] == 1) bteSelectPai.Push(bteCurUserShouPai[i]);
}

void DoOutPai(uint8_t bteAction) {
  if (blnPangGuan || bteCurSeat != bteViewChair) return;
  // A pass counts only while following. A pass while leading goes on to play the raised cards like
  // any other action.
  if (bteGameStatus == GameStatus::Follow && bteAction == PlayAction::Pass) {
    SendOutPai(PaiList{kPassCard});
    return;
  }
  if (bteGameStatus != GameStatus::Lead && bteGameStatus != GameStatus::Follow) return;
  GetSelectPai();
  // With nothing raised, the call does nothing and shows no warning.
  if (bteSelectPai.Empty()) return;
  std::string msg;
  uint8_t type = 0, value = 0, width = 0;
  const bool ok = bteGameStatus == GameStatus::Lead
                      ? CheckLeadPai(bteSelectPai, msg, type, value, width)
                      : CheckFollowPai(bteSelectPai, udtMaxOutPai, msg, type, value, width);
  // Its count is one byte: a longer play cannot be sent.
  if (ok && bteSelectPai.Upper() > 255) return;
  // msg holds the rule checker's text. type, value and width are not used here.
  if (!ok) {
    platform::ShowSystemBox(platform::BoxIcon::Warning, msg, strGameCaption, GameMainLoaded());
    bteSelectPai.Clear();
    return;
  }
  SendOutPai(bteSelectPai);
}

void CheckAutoOutTimes() {
  // The count stops rising at 255.
  if (bteAutoOutCount < 255) ++bteAutoOutCount;
  const int c = bteAutoOutCount;
  // Example with bteAutoOutMax = 3: the second automatic play shows the warning, and the third or
  // any later one shows the escape text and unloads the window.
  if (bteAutoOutMax == c + 1) {
    ShowMsgBox(0, GameMainLoaded(), MsgBoxTypeOk, AutoOutWarnText(c), "系统提示", 10, "确定", "", true);
  } else if (c >= bteAutoOutMax) {
    ShowMsgBox(0, GameMainLoaded(), MsgBoxTypeOk, AutoOutEscapeText(c), "系统提示", 10, "确定", "", true);
    // If blnExiting is set by the time the box returns, the unload is skipped.
    if (blnExiting) return;
    RoomUnloadMainWindow();
  }
}

std::vector<int32_t> FollowGroupIndexes(int32_t k, int32_t F, int32_t r, int32_t n) {
  // The index math is done in int64 so that F + r or k + 1 cannot overflow int32.
  std::vector<int32_t> out;
  auto add = [&](int64_t i) {
    if (i >= 1 && i <= n) out.push_back(static_cast<int32_t>(i));
  };
  // Example with run F=3, r=5 (cards 3..7) and m=3: clicking k=4 gives k-F+1=2 < 3, so cards 3,4,5
  // rise. Clicking k=7 takes 7,6,5. A run of r=2 < 3 raises just 3 and 4.
  auto group = [&](int64_t m) {
    if (r < m) {
      for (int64_t i = F; i <= int64_t(F) + r - 1; ++i) add(i);
    } else if (int64_t(k) - F + 1 < m) {
      for (int64_t i = F; i <= int64_t(F) + m - 1; ++i) add(i);
    } else {
      for (int64_t i = k; i >= int64_t(k) - m + 1; --i) add(i);
    }
  };
  // With no run stored, or a one-card run, only the clicked card rises, whatever the top play is.
  if (r == 1) {
    add(k);
    return out;
  }
  switch (udtMaxOutPai.bteType) {
    case PaiTypeSingle: add(k); break;
    case PaiTypePair:
      // Example with run start F=4: clicking k=4 pairs it with card 5, and clicking k=6 pairs it
      // with card 5.
      if (F < k) {
        add(k - 1);
        add(k);
      } else {
        add(k);
        add(int64_t(k) + 1);
      }
      break;
    case PaiTypeSame: group(udtMaxOutPai.bteNum); break;
    case PaiTypeRun: group(udtMaxOutPai.bteWidth); break;
    case PaiTypeBomb: group(udtMaxOutPai.bteNum); break;
    // For any other top-play type a click raises nothing.
    default: break;
  }
  return out;
}

// Mouse-down does nothing: every action happens on mouse-up.
void frmGameMain::picGameBack_MouseDown(int, int, int, int) {}

void frmGameMain::picGameBack_MouseMove(int, int, int x, int y) {
  if (bteOptButState[0] != ButState::Hidden) {
    const int32_t i = GetUserOptButIdx(x, y);
    // A button already in hover stays as it is. Only a Normal button under the pointer becomes the
    // hover one.
    if (i < 0) {
      SetOptHover(-1);
      picGameBack.SetToolTipText("");
    } else if (bteOptButState[i] == ButState::Hidden) {
      picGameBack.SetToolTipText("");
    } else if (bteOptButState[i] == ButState::Normal) {
      SetOptHover(i);
      picGameBack.SetToolTipText(strOptButTip[i]);
    }
  }

  if (bteOutButState[0] != ButState::Hidden &&
      (bteGameStatus == GameStatus::Lead || bteGameStatus == GameStatus::Follow)) {
    const int rowCount = bteGameStatus == GameStatus::Lead ? 1 : 2;
    const int32_t i = GetUserOutButIdx(x, y);
    if (i < 0)
      SetOutHover(-1, rowCount);
    else if (bteOutButState[i] == ButState::Normal)
      SetOutHover(i, rowCount);
  }

  int32_t py = y;
  const int32_t k = GetCurUserPaiIdx(x, py);
  // k <= 0 means the pointer is not over a card.
  if (k <= 0) {
    DropRun(*this);
    return;
  }
  int32_t first = -1, last = -1;
  GetSamePaiRange(k, first, last);
  // If the same run is still under the pointer, nothing is repainted.
  if (first == lngSelPaiFirst && last == lngSelPaiLast && RunValid()) return;
  // The old highlight comes off before the new range is stored, while RunValid still judges the
  // old one.
  if (RunValid()) PaintCurUserPaiHighLight(lngSelPaiFirst, lngSelPaiLast, false);
  lngSelPaiFirst = first;
  lngSelPaiLast = last;
  if (!RunValid()) {
    DropRun(*this);
    return;
  }
  PaintCurUserPaiHighLight(first, last, true);
  labSelectPaiNum.SetAutoSize(true);
  labSelectPaiNum.SetMouseTransparent(true);
  labSelectPaiNum.SetCaption(std::to_string(last - first + 1) + " 张");
  // The label sits at the pointer's x, with its bottom aligned to the bottom of the user's cards.
  labSelectPaiNum.Move(x, ptShouPai[ShowPos::Bottom].y + lngPaiHeight - labSelectPaiNum.Height());
  labSelectPaiNum.SetVisible(true);
}

void frmGameMain::picGameBack_MouseUp(int button, int, int x, int y) {
  // 1. The option buttons answer to any button, in their hover state only.
  if (bteOptButState[0] != ButState::Hidden) {
    const int32_t i = GetUserOptButIdx(x, y);
    if (i == 0 && bteOptButState[0] == ButState::Hover) {
      // An empty hand ends the whole mouse-up here, skipping the play and card steps.
      if (bteCurUserShouPai.Empty()) return;
      blnSortByRank = !blnSortByRank;
      SizeMarks();
      // Sizing first means the sort sees one mark per card, and the raised cards stay raised after
      // it.
      ApplySortMode(bteCurUserShouPai, &bteCurUserSelectPai);
      PaintCurUserShouPai();
      // When the partner's hand is shown, it follows the same sort mode, without marks.
      if (bteSeeDuiJiaPai != 0) {
        ApplySortMode(bteDuiJiaShouPai, nullptr);
        PaintDuiJiaShouPai();
      }
    } else if (i == 1 && bteOptButState[1] == ButState::Hover) {
      // The two ticks read by tmrPaintLastOutPai_Timer.
      tmrPaintLastOutPai.Tag = "2";
      PaintAllOutPai(true);
      tmrPaintLastOutPai.SetEnabled(true);
    }
  }

  // 2. The play buttons; one mouse-up plays at most once.
  if (bteOutButState[0] != ButState::Hidden && !blnPangGuan && bteCurSeat == bteViewChair &&
      (bteGameStatus == GameStatus::Lead || bteGameStatus == GameStatus::Follow)) {
    const int32_t i = GetUserOutButIdx(x, y);
    if (i >= 0 && bteOutButState[i] == ButState::Hover) {
      // While a bomb is playing, the click is still used up but nothing is played.
      if (!blnBombPlaying) DoOutPai(static_cast<uint8_t>(i));
      return;
    }
  }

  // 3. The cards.
  int32_t py = y;
  const int32_t k = GetCurUserPaiIdx(x, py);
  if (k > 0) {
    // A middle click on a card, or a right click off the user's turn, does nothing here and fails
    // step 4's test too.
    if (button != platform::vbLeftButton) {
      if (button == platform::vbRightButton && MyTurnToPlay()) {
        if (!blnBombPlaying) DoOutPai(PlayAction::Play);
        return;
      }
    } else if (!blnPangGuan) {
      SizeMarks();
      // A stale run is cleared so that following treats the click as having no run (r = 1).
      if (!RunValid()) {
        lngSelPaiFirst = -1;
        lngSelPaiLast = -1;
        labSelectPaiNum.SetVisible(false);
      }
      // A raised card is lowered alone, even when raising it lifted a group.
      if (bteCurUserSelectPai[k] == 1) {
        bteCurUserSelectPai[k] = 0;
        PaintCurUserSelectPai(static_cast<uint8_t>(k));
      } else if (bteGameStatus == GameStatus::Lead) {
        RaiseCard(k);
      } else if (bteGameStatus == GameStatus::Follow) {
        const int32_t r = RunValid() ? lngSelPaiLast - lngSelPaiFirst + 1 : 1;
        for (int32_t i : FollowGroupIndexes(k, lngSelPaiFirst, r, HandCount())) RaiseCard(i);
      }
      // The run's highlight is drawn again after the cards are repainted.
      if (RunValid()) PaintCurUserPaiHighLight(lngSelPaiFirst, lngSelPaiLast, true);
    }
  }

  // 4. A right click anywhere plays on the user's turn.
  if (button == platform::vbRightButton && MyTurnToPlay() && !blnBombPlaying) DoOutPai(PlayAction::Play);
}

void frmGameMain::YuClock_Warning() { PlayGameSound(6); }

void frmGameMain::YuClock_Tick() {
  ++lngClockTick;
  PaintUserClock(true);
}

void frmGameMain::YuClock_TimeOut() {
  // The clock's Tag holds the seat it was timing. Only 0..3 and the viewer's own chair act, and
  // never for a spectator.
  const int64_t seat = vb::ValRounded(YuClock.Tag, std::numeric_limits<int32_t>::min(),
                                      std::numeric_limits<int32_t>::max());
  StopUserClock();
  if (seat < 0 || seat > 3 || seat != bteViewChair || blnPangGuan) return;
  if (bteGameStatus == GameStatus::Lead) {
    // The hand-empty message went out already when the hand is empty: nothing to play then.
    if (bteCurUserShouPai.Empty()) return;
    // On a lead time-out, the last card of the hand is played alone and counts as an automatic
    // play.
    Send(BuildOutPaiMsg(bteViewChair, PaiList{bteCurUserShouPai[HandCount()]}));
    ShowUserOutBut(false);
    CheckAutoOutTimes();
  } else if (bteGameStatus == GameStatus::Follow) {
    // On a follow time-out, the user passes, which also counts.
    DoOutPai(PlayAction::Pass);
    CheckAutoOutTimes();
  }
}
