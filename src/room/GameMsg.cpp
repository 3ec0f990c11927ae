#include "room/GameMsg.h"

#include <array>
#include <deque>

#include "mall/DaoJuData.h"
#include "platform/EventLoop.h"
#include "platform/SystemBox.h"
#include "render/BombAnim.h"
#include "render/GameBack.h"
#include "render/GameResult.h"
#include "render/OutPai.h"
#include "render/PaiPaint.h"
#include "render/TableButtons.h"
#include "room/PlayGameSound.h"
#include "room/RoomMsg.h"
#include "room/RoomWindow.h"
#include "room/StartReady.h"
#include "rules/ArrangeByBomb.h"
#include "rules/GameData.h"
#include "rules/GameRules.h"
#include "shared/ByteTools.h"
#include "shared/Codec.h"
#include "shared/GameWaits.h"
#include "shared/MsgBox.h"
#include "shared/modPublicDefine.h"
#include "shared/vb.h"
#include "shell/frmGameMain.h"

namespace {

using Bytes = std::vector<uint8_t>;

std::deque<Bytes>& Held() {
  static std::deque<Bytes> held;
  return held;
}

constexpr uint32_t kDrainSliceMs = 4;

// What the held messages take, their bookkeeping included.
size_t heldBytes = 0;
size_t HeldCost(const Bytes& m) { return m.size() + kHeldOverhead; }

// Set while reading is paused for the held messages.
bool readingPaused = false;

void PauseReadingFor(bool on) {
  if (readingPaused == on) return;
  readingPaused = on;
  RoomWindowPauseReading(on);
}

// A game over ends the turns of its game.
bool turnsEnded = false;

void PumpArrivals();

// The rest of the held messages after the event loop has run once.
bool drainPosted = false;
void PostDrain() {
  if (drainPosted) return;
  drainPosted = true;
  platform::PostTask([] {
    drainPosted = false;
    PumpArrivals();
  });
}

// Whether the message must wait for now: too many waits are open, or a pause ended early has not
// returned yet. A message that moves the game on lets the waiting handlers finish and ends the
// pauses; when the innermost wait is one of them, it comes after that pause's handler has returned,
// so no handler of the game ever waits inside another's ended pause.
bool MustWait(const Bytes& m) {
  if (OpenWaitCount() >= kMaxNestedWaits || InnermostWaitIsCutPause()) return true;
  if (OpenWaitCount() == 0 || !ServerMsgMovesGameOn(m)) return false;
  RunWaitingRests();
  return CutOpenPauses();
}

void Hold(const Bytes& m) {
  Held().push_back(m);
  heldBytes += HeldCost(m);
  if (heldBytes > kHeldBound) PauseReadingFor(true);
}

// Hands on held messages in their order for a few milliseconds at a time, as the socket control
// does, so thousands of them do not freeze the window; later arrivals stay behind them.
void PumpArrivals() {
  const uint32_t start = platform::TickCount();
  while (!Held().empty()) {
    if (platform::TickCount() - start >= kDrainSliceMs) {
      PostDrain();
      return;
    }
    if (MustWait(Held().front())) return;
    Bytes m = std::move(Held().front());
    Held().pop_front();
    heldBytes -= HeldCost(m);
    if (heldBytes <= kHeldBound / 2) PauseReadingFor(false);
    DispatchServerMsg(m);
  }
}

void WireArrivals() {
  static bool wired = false;
  if (wired) return;
  wired = true;
  // A pause ended early returns through its handler first; the loop that handed that handler its
  // message, or the event loop, goes on with the held ones.
  OnOpenWaitClosed = [](bool blnCut) {
    if (Held().empty()) return;
    if (blnCut)
      PostDrain();
    else
      PumpArrivals();
  };
  OnPauseOpened = [] {
    if (!Held().empty()) PumpArrivals();
  };
}

// The game's box: type 1, ten seconds on "确定"; modal, so the handler waits in it.
void GameBox(const std::string& strNote, const std::string& strCaption) {
  OpenWait open;
  ShowMsgBox(0, GameMainLoaded(), MsgBoxTypeOk, strNote, strCaption, 10, "确定", "", true);
}

void Send(const Bytes& m) { RoomWindowSend(m); }

void ChatNotify(const Bytes& m) {
  const std::vector<std::string> f = SplitFields(MsgText(m, 1));
  if (f.size() < 10) return;
  if (frmGameMain* w = GameMainLoaded()) w->ZymChat.ShowChat(f[2], f[3], f[4], f[5], f[6], f[7], f[8], f[9]);
}

void DaoJuMsg(const Bytes& m) {
  if (m.size() < 2) return;
  switch (m[1]) {
    case 0:
    case 1:
      // Text bytes that do not decode change nothing there; the header alone is an empty text.
      ProcDaoJuListMsg(m);
      break;
    case 2:
      GameBox(MsgText(m, 2), strGameCaption + "提示");
      break;
    case 3: {
      if (m.size() < 8) return;
      int32_t id = 0;
      GetLongFromBytes(id, m, 4);
      const std::string text = std::to_string(m[2]) + " 号用户对 " + std::to_string(m[3]) + " 号用户使用ID号为 " +
                               std::to_string(id) + " 的道具";
      OpenWait open;
      platform::ShowSystemBox(platform::BoxIcon::Warning, text, "道具演示", GameMainLoaded());
      break;
    }
    default:
      break;
  }
}

void PlayerQuit(const Bytes& m) {
  if (m.size() < 3) return;
  const uint8_t c = m[2];
  if (c > 3) return;
  GameBox(udtSeat[c].strUserName + " 不能继续玩下去，原因：" + MsgText(m, 3), strGameCaption + "系统提示");
  if (c == bteViewChair && !blnPangGuan) RoomUnloadMainWindow();
}

void ReadyNotify(const Bytes& m) {
  if (m.size() != 2 || m[1] > 3) return;
  udtSeat[m[1]].blnHandUp = true;
  PaintSeatHandUp(m[1]);
}

void AllowSeePaiNotify(const Bytes& m) {
  if (m.size() != 3 || bteGameRunning == 0 || !blnPangGuan) return;
  bteShowPaiFace = m[2] != 0 ? 1 : 0;
  if (blnGameDataReset) return;
  PaintCurUserShouPai();
  if (bteSeeDuiJiaPai != 0) PaintDuiJiaShouPai();
}

void GameStart(const Bytes& m) {
  BeginGameTurns();
  SetGameRunning();
  StopUserClock();
  ResetGameData(true);
  bteGameRunning = 1;
  blnGameDataReset = false;
  if (m.size() != 15) return;
  bteAutoOutMax = m[3];
  bteDeckNum = m[11];
  bteShowPaiBack = m[12];
  bteTurnSeconds = m[13];
  bteCurSeat = m[14];
  RoomSetGamePaiLayout();
  RoomPicGameBackPaint();
  if (!blnPangGuan) Send({19, bteViewChair});
}

void Deal(const Bytes& m) {
  if (m.size() < 4) return;
  bteSeeDuiJiaPai = m[2];
  const size_t n = static_cast<size_t>(bteDeckNum) * 54 / 4;
  if (m.size() != (m[2] == 0 ? n + 3 : 2 * n + 3)) return;
  bteCurUserShouPai = PaiList::FromCards(m.data() + 3, n);
  ArrangeShouPaiByBomb(bteCurUserShouPai);
  if (m[2] != 0) {
    bteDuiJiaShouPai = PaiList::FromCards(m.data() + 3 + n, n);
    ArrangeShouPaiByBomb(bteDuiJiaShouPai);
  } else {
    bteDuiJiaShouPai.Clear();
  }
  RoomSetGamePaiLayout();
  for (PlayerInfo& s : udtSeat) vb::SetValue(s.bteShouPaiNum, n);
  for (uint8_t c = 0; c < 4; ++c) {
    PaintUserShouPai(c);
    PaintUserLeftPai(c);
  }
  bteGameStatus = GameStatus::Lead;
  RefreshTurnState();
  PlayGameSound(0);
}

// The last steps of a relay: the player's place and the turn.
void FinishRelay(uint8_t c) {
  if (udtSeat[c].bteMingCi != 0) PaintUserMingCi(c);
  RefreshTurnState();
}

void OutPaiNotify(const Bytes& m) {
  StopUserClock();
  if (bteOutButState[0] != ButState::Hidden) ShowUserOutBut(false);
  if (m.size() < 8 || m.size() != size_t{m[6]} + 7) return;
  // The message's own values: a message handled inside a wait below may change the shared ones.
  const uint8_t c = m[5];
  if (c > 3) return;
  PaiList play = PaiList::FromCards(m.data() + 7, m[6]);
  bteCurSeat = m[2];
  bteGameStatus = m[3];
  udtSeat[c].bteMingCi = m[4];
  udtSeat[c].bteOutPai = play;
  uint8_t kind = 0;

  if (play.Count() == 1 && play[1] == 254) {  // a pass is the single card 254
    PlayGameSound(3);
  } else {
    SortPaiDesc(play);
    udtSeat[c].bteOutPai = play;
    uint8_t value = 0, width = 1;
    const PaiType type = GetPaiType(play, value, width);
    if (type > PaiTypeBomb) {
      udtSeat[c].bteOutPai.Clear();
      RefreshTurnState();
      return;
    }
    vb::AddTo(lngRoundScore, GetPaiScore(play));
    udtMaxOutPai = OutPaiInfo{c, type, value, static_cast<uint8_t>(play.Count()), width};
    if (type == PaiTypeBomb) {
      kind = static_cast<uint8_t>(BombKind(value));
      PlayGameSound(kind == 1 ? 5 : 4);
    } else {
      PlayGameSound(2);
    }
    const int left = udtSeat[c].bteShouPaiNum - play.Count();
    udtSeat[c].bteShouPaiNum = static_cast<uint8_t>(left < 0 ? 0 : left);
    if (c == bteViewChair) {
      RemovePaiFromShouPai(bteCurUserShouPai, play);
      for (int i = 1; i <= bteCurUserSelectPai.Upper(); ++i) bteCurUserSelectPai[i] = 0;
      ArrangeShouPaiByBomb(bteCurUserShouPai);
    }
    if (c == (bteViewChair + 2) % 4) {
      RemovePaiFromShouPai(bteDuiJiaShouPai, play);
      ArrangeShouPaiByBomb(bteDuiJiaShouPai);
    }
    PaintUserShouPai(c);
    PaintUserLeftPai(c);
  }

  if (bteGameStatus == GameStatus::Lead) {
    vb::AddTo(lngTeamScore[bteCurSeat % 2], lngRoundScore);
    lngRoundScore = 0;
    PaintUserOutPai(c);
    WaitRest rest([c] {
      for (PlayerInfo& s : udtSeat) s.bteLastOutPai = s.bteOutPai;
      for (PlayerInfo& s : udtSeat) s.bteOutPai.Clear();
      PaintAllOutPai(false);
      FinishRelay(c);
    });
    if (kind != 0) PaintBomb(c, kind);
    // A message that came inside the frames has ended the round already.
    if (!rest.Done()) GamePause(2000);
    rest.Run();
  } else {
    PaintUserOutPai(c);
    // The seat this message names, not the shared one a message inside the frames may have moved on.
    const uint8_t next = m[2];
    WaitRest rest([c, next] {
      ClearUserOutPai(next);
      if (next <= 3) {
        PlayerInfo& s = udtSeat[next];
        s.bteLastOutPai = s.bteOutPai;
        s.bteOutPai.Clear();
      }
      FinishRelay(c);
    });
    if (kind != 0) PaintBomb(c, kind);
    rest.Run();
  }
}

void Notice(const Bytes& m) {
  StopUserClock();
  WaitRest rest(RefreshTurnState);
  GameBox(MsgText(m, 1), strGameCaption);
  rest.Run();
}

void GameOver(const Bytes& m) {
  turnsEnded = true;
  std::array<int32_t, 4> score{};
  StopUserClock();
  std::array<bool, 4> raised{};  // hands already up as the game ends
  for (int c = 0; c < 4; ++c) raised[c] = udtSeat[c].blnHandUp;
  WaitRest rest([raised] {
    if (blnPangGuan) {
      // Hands raised since the game ended are for the next game: the reset clears only the others.
      std::array<bool, 4> since{};
      for (int c = 0; c < 4; ++c) since[c] = udtSeat[c].blnHandUp && !raised[c];
      ResetGameData(true);
      for (int c = 0; c < 4; ++c) udtSeat[c].blnHandUp = since[c];
    }
    StopClockAndResetStart();
    if (blnPangGuan) RoomPicGameBackPaint();
    blnCanStart = !blnPangGuan;
    RefreshStartButton();
  });
  if (m.size() < 6) {
    GameBox("本局游戏结束!", strGameCaption);
  } else {
    // Read as far as the message goes: values cut short keep what they were, hands cut short show nothing.
    int32_t k = 2;
    if (m[1] == 1) {
      for (int c = 0; c < 4; ++c, k += 4) GetLongFromBytes(score[c], m, k);
      for (int c = 0; c < 4; ++c) RoomChatNotice(udtSeat[c].strUserName + "：" + std::to_string(score[c]));
    }
    GetLongFromBytes(lngTeamScore[0], m, k);
    GetLongFromBytes(lngTeamScore[1], m, k + 4);
    k += 8;
    for (int c = 0; c < 4 && static_cast<size_t>(k) < m.size(); ++c) {
      const size_t count = m[k++];
      if (static_cast<size_t>(k) + count > m.size()) break;
      if (c != bteViewChair) udtSeat[c].bteShowPai = PaiList::FromCards(m.data() + k, count);
      k += static_cast<int32_t>(count);
    }
    StopClockAndResetStart();
    bteShowPaiBack = 1;
    RoomSetGamePaiLayout();
    RoomPicGameBackPaint();
    ShowUserOutBut(false);
    PlayGameSound(7);
    PaintGameResult(score);
    if (blnPangGuan) GamePause(5000);
  }
  rest.Run();
}

void HandReplace(const Bytes& m) {
  if (SetShouPaiFromMsg(m)) RefreshTurnState();
}

// Every code this handler takes. One that moves the game on (a play or pass, a hand, a start, a deal,
// a notice, a game over: what a waiting handler's rest would contradict) makes the waiting handlers
// finish first and ends their pauses; chat, items, a removal's box, a ready mark and the spectator's
// permission leave every wait its length.
struct GameCode {
  uint8_t code;
  bool movesGameOn;
  void (*handle)(const Bytes&);
};
constexpr GameCode kGameCodes[] = {
    {1, false, ChatNotify},  {133, false, DaoJuMsg},   {5, false, PlayerQuit}, {18, false, ReadyNotify},
    {113, false, AllowSeePaiNotify}, {17, true, GameStart}, {19, true, Deal},  {20, true, OutPaiNotify},
    {21, true, Notice},      {22, true, GameOver},     {2, true, HandReplace},
};

const GameCode* FindGameCode(uint8_t bteCmd) {
  for (const GameCode& g : kGameCodes)
    if (g.code == bteCmd) return &g;
  return nullptr;
}

}  // namespace

void ArriveServerMsg(const std::vector<uint8_t>& bteMsg) {
  WireArrivals();
  if (!Held().empty() || MustWait(bteMsg)) {
    Hold(bteMsg);
    PumpArrivals();
    return;
  }
  DispatchServerMsg(bteMsg);
  // What came inside its waits and had to wait for them.
  if (!Held().empty()) PumpArrivals();
}

bool GameMsgMovesGameOn(const std::vector<uint8_t>& bteMsg) {
  const GameCode* g = bteMsg.empty() ? nullptr : FindGameCode(bteMsg[0]);
  return g && g->movesGameOn;
}

size_t HeldArrivalCount() { return Held().size(); }
size_t HeldArrivalBytes() { return heldBytes; }
void ClearHeldArrivals() {
  Held().clear();
  heldBytes = 0;
  PauseReadingFor(false);
}

void ProcGameMsg(const std::vector<uint8_t>& bteMsg) {
  if (bteMsg.empty()) return;
  const GameCode* g = FindGameCode(bteMsg[0]);
  if (!g) return;
  const Bytes m = bteMsg;  // the caller's buffer may be reused by a message handled inside a wait
  if (g->movesGameOn) RunWaitingRests();
  g->handle(m);
}

void RefreshTurnState() {
  switch (bteGameStatus) {
    case GameStatus::Lead:
    case GameStatus::Follow:
      if (turnsEnded) break;  // the game is over, whatever phase its last relay left
      bteOptButState = {ButState::Normal, ButState::Normal};
      PaintUserOptBut(0);
      PaintUserOptBut(1);
      StartUserClock(bteCurSeat);
      if (!blnPangGuan && bteCurSeat == bteViewChair) {
        if (bteCurUserShouPai.Upper() < 1) SendHandEmpty();
        else ShowUserOutBut(true);
      }
      break;
    case GameStatus::Waiting:
      blnCanStart = false;
      RefreshStartButton();
      if (!blnPangGuan && bteViewChair <= 3 && !udtSeat[bteViewChair].blnHandUp) {
        blnCanStart = true;
        RefreshStartButton();
      }
      break;
    default:
      break;
  }
}

void BeginGameTurns() { turnsEnded = false; }

void SendHandEmpty() { Send({2, 0, bteViewChair}); }

bool SetShouPaiFromMsg(const std::vector<uint8_t>& bteMsg) {
  const Bytes& m = bteMsg;
  if (m.size() < 4) return false;
  const size_t a = m[2];
  if (m.size() < a + 4) return false;
  const size_t b = m[a + 3];
  if (m.size() < a + b + 4) return false;
  bteCurUserShouPai = PaiList::FromCards(m.data() + 3, a);
  bteDuiJiaShouPai = PaiList::FromCards(m.data() + 4 + a, b);
  // The raised marks belonged to the old hand: kept, they would raise (and play) other cards.
  bteCurUserSelectPai.ReDim(static_cast<int>(a));
  for (int i = 1; i <= bteCurUserSelectPai.Upper(); ++i) bteCurUserSelectPai[i] = 0;
  if (bteViewChair <= 3) {
    udtSeat[bteViewChair].bteShouPaiNum = static_cast<uint8_t>(a);
    udtSeat[(bteViewChair + 2) % 4].bteShouPaiNum = static_cast<uint8_t>(b);
  }
  PaintCurUserShouPai();
  PaintDuiJiaShouPai();
  return true;
}
