/*
 * Routes room-server arrivals and handles the room's own messages. DispatchServerMsg splits them
 * by byte 0 between DoRoomMsg and the in-game handler. DoRoomMsg takes the first kRoomCodes entry
 * matching bytes 0 and 1 and, for one that moves the game on, first lets the waiting game handlers
 * finish. Handlers read backquote-separated fields from byte 2 and update udtSeat, the user list
 * and the chat through the window wrappers.
 */
#include "room/RoomMsg.h"

#include <limits>

#include "dialogs/frmGameSet.h"
#include "room/GameMsg.h"
#include "room/PlayGameSound.h"
#include "room/RoomWindow.h"
#include "room/StartReady.h"
#include "rules/ArrangeByBomb.h"
#include "rules/GameData.h"
#include "shared/Codec.h"
#include "shared/GameWaits.h"
#include "shared/modPublicDefine.h"
#include "shared/vb.h"

namespace {

using Bytes = std::vector<uint8_t>;

void Send(const Bytes& msg) {
  if (!msg.empty()) RoomWindowSend(msg);
}

// Opens the settings dialog with a settings text; a refused text makes the client leave the table.
// True when the dialog took the text.
bool OfferGameSet(bool blnMaster, const std::string& strSetInfo) {
  frmGameSet& dlg = LoadGameSet();
  if (dlg.SetInitGameSetInfo(blnMaster, strSetInfo)) {
    dlg.Show();
    return true;
  }
  UnloadGameSet();
  SendLeaveTable();
  return false;
}

// A seat refreshes after a change of its record; every painter skips a chair outside 0..3 itself.
void RepaintSeatLeft(int chair) {
  RoomPaintSeatUser(chair);
  RoomPaintSeatHandUp(chair);
  RoomPaintSeatDropped(chair);
}

// True when a snapshot holds every byte its form and counts announce; a short one is dropped whole.
bool SnapshotComplete(const Bytes& m) {
  // Byte 2 is the snapshot's form; form 0 is a short snapshot and needs only nine bytes.
  if (m.size() < 3) return false;
  if (m[2] == 0) return m.size() >= 9;
  // Otherwise sections start at byte 30, each a length byte L followed by L bytes: with m[30] = 13
  // the next section starts at 44, and a section running past the end fails.
  size_t k = 30;
  auto counted = [&]() {
    if (k >= m.size()) return false;
    k += 1 + m[k];
    return k <= m.size();
  };
  for (int chair = 0; chair < 4; ++chair)
    if (!counted()) return false;
  if (!counted()) return false;  // the viewed hand
  if (k >= m.size()) return false;
  // After the four chairs' sections and the viewed hand, a nonzero flag byte announces one more
  // counted section.
  bool partner = m[k] != 0;
  ++k;
  return !partner || counted();
}

// The room's own sub-codes 0..5 and the user sub-codes 0, 3, 4 and 6 (byte 1); each reads its text
// from byte 2.
void SpectatorIn(const Bytes& m) {
  const std::string text = MsgText(m, 2);
  const std::vector<std::string> f = SplitFields(text);
  // A spectator row has 16 fields with field 4 non-blank; an already listed name adds nothing and
  // plays no sound.
  if (f.size() == 16 && !TrimBlanks(f[4]).empty() && RoomListGetRow(f[0]).empty()) {
    RoomListAddRow(text);
    RoomChatNotice(f[0] + " 进来了，正在旁观 " + f[4] + " 游戏...");
    RoomChatUserList("ADD", f[0]);
    PlayGameSound(8);
  }
}

void RoomStartsOver(const Bytes&) {
  // Runs in this order: public defines, message boxes unloaded then set up again, game data, clock
  // and start, repaints, and then the list and chat users are emptied.
  InitPublicDefine();
  RoomUnloadMsgObjects();
  RoomInitMsgObjects();
  InitGameData();
  StopClockAndResetStart();
  RoomFormPaint();
  RoomPicGameBackPaint();
  RoomListClear();
  RoomChatClearUsers();
  RoomChatSetToUserName("所有人");
}

void UserListLoad(const Bytes& m) {
  RoomListClear();
  RoomListLoadAll(MsgText(m, 2));
}

void OwnNames(const Bytes& m) {
  const std::vector<std::string> f = SplitFields(MsgText(m, 2));
  if (f.size() == 2) {
    strMyUserName = f[0];
    strViewUserName = f[1];
    RoomListSetMyUserName(strMyUserName);
    RoomChatSetMyUserName(strMyUserName);
  }
}

// A user comes in; a row without a name is nobody's.
void UserIn(const Bytes& m) {
  const std::string text = MsgText(m, 2);
  const std::vector<std::string> f = SplitFields(text);
  // Field 4 blank marks a seated user: the chair comes from field 13 and the icon from field 12.
  if (f.size() == 16 && !f[0].empty() && RoomListGetRow(f[0]).empty()) {
    RoomListAddRow(text);
    RoomChatNotice(f[0] + " 进来了...");
    RoomChatUserList("ADD", f[0]);
    if (TrimBlanks(f[4]).empty()) {
      int chair = ChairFromField(f[13]);
      // An unreadable or negative chair seats nobody; an icon field that does not fit keeps the
      // seat's old icon.
      if (chair >= 0) {
        udtSeat[chair].strUserName = f[0];
        int32_t icon = 0;
        if (FieldInt32(f[12], icon)) udtSeat[chair].lngIconNo = icon;
        RoomPaintSeatUser(chair);
      }
    }
  }
}

void ShowWindow(const Bytes& m) {
  // Byte 2 of zero shows the window, and any other value hides it.
  if (m.size() >= 3) RoomShowMainWindow(m[2] == 0);
}

// A seat's player online again (byte 1 = 0) or dropped (3).
void SeatOnline(const Bytes& m) {
  // An empty or undecodable name is nobody's: it would otherwise match an empty seat.
  const std::string text = MsgText(m, 2);
  if (text.empty()) return;
  int chair = FindSeatByName(text);
  if (chair < 0) return;
  // Only sub-codes 0 and 3 reach here: 3 marks the player dropped, 0 online.
  bool dropped = m[1] == 3;
  udtSeat[chair].blnDropped = dropped;
  RoomPaintSeatDropped(chair);
  RoomChatNotice(dropped ? "不好，" + text + " 掉线了..." : "哈哈，" + text + " 终于上线了...");
}

void SpectatorOut(const Bytes& m) {
  const std::string text = MsgText(m, 2);
  if (!RoomListGetRow(text).empty()) {
    RoomListDelRow(text);
    RoomChatNotice("旁观用户 " + text + " 走了...");
    RoomChatUserList("DEL", text);
    PlayGameSound(9);
  }
}

void UserRowUpdate(const Bytes& m) { RoomListUpdateRow(MsgText(m, 2)); }

void DoUserLeave(const Bytes& m) {
  std::string name = MsgText(m, 2);
  // An unlisted name changes nothing; a listed name without a seat leaves only the list and the
  // chat.
  if (RoomListGetRow(name).empty()) return;
  RoomListDelRow(name);
  RoomChatNotice(name + " 走了...");
  RoomChatUserList("DEL", name);
  int chair = FindSeatByName(name);
  if (chair < 0) return;
  PlayerInfo& seat = udtSeat[chair];
  seat.strUserName.clear();
  seat.lngIconNo = 0;
  seat.blnHandUp = false;
  seat.blnDropped = false;
  RepaintSeatLeft(chair);
}

void DoGameSetInfo(const Bytes& m) {
  const std::vector<std::string> f = SplitFields(MsgText(m, 2));
  // Field 3 is the master flag, 5 whether settings are needed, 6 whether a non-master gets the
  // dialog, and 7 onward is the settings text.
  if (f.size() < 6) return;
  bool master = vb::Val(f[3]) > 0;
  if (vb::Val(f[5]) > 0) {
    std::string setInfo = JoinFields(f, 7);
    if (master) {
      OfferGameSet(true, setInfo);
    } else if ((f.size() > 6 ? vb::Val(f[6]) : 0.0) == 0) {
      RoomShowWaitNotice("等待桌主进行本桌游戏设置...");
    } else {
      OfferGameSet(false, setInfo);
    }
  } else {
    bteGameRunning = 0;
    blnCanStart = true;
    RefreshStartButton();
  }
}

void DoHandUpNotify(const Bytes& m) {
  const std::vector<std::string> f = SplitFields(MsgText(m, 2));
  // An empty name would match the first empty chair.
  if (f.empty() || f[0].empty()) return;
  int chair = FindSeatByName(f[0]);
  if (chair < 0) return;
  udtSeat[chair].blnHandUp = true;
  RoomPaintSeatHandUp(chair);
  std::string setInfo = f.size() >= 2 ? JoinFields(f, 1) : std::string();
  RoomUnloadMsgObjects();
  // Another player's hand-up that carries settings offers the non-master dialog; a refused text
  // means the client is leaving, so the marks are kept. Byte 1 above 1 then clears every hand-up
  // mark.
  if (f[0] != strMyUserName && f.size() >= 2 && !OfferGameSet(false, setInfo)) return;
  if (m[1] > 1) {
    for (int c = 0; c < 4; ++c) {
      udtSeat[c].blnHandUp = false;
      RoomPaintSeatHandUp(c);
    }
  }
}

void DoSnapshot(const Bytes& m) {
  if (!SnapshotComplete(m)) return;
  bteGameRunning = 1;
  // The game is marked running and the data and clock are reset before parsing, so a snapshot that
  // fails to parse stops with the data already reset.
  ResetGameData(true);
  StopClockAndResetStart();
  if (!SetGameDataFromSnapshot(m)) return;
  BeginGameTurns();
  RoomSetGamePaiLayout();
  ArrangeShouPaiByBomb(bteCurUserShouPai);
  if (bteSeeDuiJiaPai != 0) ArrangeShouPaiByBomb(bteDuiJiaShouPai);
  RoomPicGameBackPaint();
  RefreshTurnState();
}

}  // namespace

std::string TrimBlanks(const std::string& s) {
  // Only spaces are cut: "  ab " gives "ab", and a text of only spaces gives "".
  size_t a = s.find_first_not_of(' ');
  if (a == std::string::npos) return "";
  return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

bool FieldInt32(const std::string& strField, int32_t& out) {
  double v = vb::RoundHalfEven(vb::Val(strField));
  // The negated test also rejects NaN. "2.5" gives 2 and "3.5" gives 4, while "9999999999" fails
  // and leaves out unchanged.
  if (!(v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max())) return false;
  out = static_cast<int32_t>(v);
  return true;
}

std::vector<std::string> SplitFields(const std::string& strText) {
  std::vector<std::string> out;
  // "a``b" gives "a", "", "b"; a trailing backquote adds an empty last field.
  if (strText.empty()) return out;
  size_t start = 0;
  for (;;) {
    size_t bq = strText.find('`', start);
    out.push_back(strText.substr(start, bq == std::string::npos ? std::string::npos : bq - start));
    if (bq == std::string::npos) break;
    start = bq + 1;
  }
  return out;
}

std::string JoinFields(const std::vector<std::string>& fields, size_t first) {
  std::string out;
  for (size_t i = first; i < fields.size(); ++i) {
    if (i > first) out += '`';
    out += fields[i];
  }
  return out;
}

// An empty name would match the first empty chair, so callers reject empty names first.
int FindSeatByName(const std::string& strName) {
  for (int c = 0; c < 4; ++c)
    if (udtSeat[c].strUserName == strName) return c;
  return -1;
}

int ChairFromField(const std::string& strField) {
  int32_t v = 0;
  if (!FieldInt32(strField, v)) return -1;
  // The result takes the sign of v: 6 gives 2, and -5 gives -1, so no seat.
  int64_t chair = vb::Mod(v, 4);
  return chair < 0 ? -1 : static_cast<int>(chair);
}

std::vector<uint8_t> BuildLoginMsg() {
  Bytes msg;
  BuildMsg("500`KOVA`" + std::to_string(static_cast<unsigned>(bteAllowPangGuanSeePai)), msg, 2,
           {RoomMsg::Room, 0});
  return msg;
}

// For example, 95, 130 and 200 are room codes, while 94, 113 and 133 are game codes.
bool IsRoomMsgCode(uint8_t code) { return code >= 95 && code != 113 && code != 133; }

void RouteRoomServerMsg(const std::vector<uint8_t>& bteMsg) {
  if (!bteMsg.empty()) ArriveServerMsg(bteMsg);
}

namespace {

void ServerText(const Bytes& m) {
  // This handler reads its text from byte 3, not byte 2.
  if (m.size() >= 3) RoomChatServerText(MsgText(m, 3));
}

// -1 never equals a byte value, so an entry with it matches any byte 1.
constexpr int16_t kAnySub = -1;

// Every room message the dispatcher takes, by code and byte 1. One that moves the game on (the room
// starting over, a running game's snapshot) makes the handlers waiting inside the game finish first
// and ends their pauses; the others (seats, markers, users, spectators, settings, server lines) leave
// every wait its length.
struct RoomCode {
  uint8_t code;
  int16_t sub;
  bool movesGameOn;
  void (*handle)(const Bytes&);
};
// The table is searched in order and the first match wins; each code has either fixed sub-codes or
// kAnySub.
constexpr RoomCode kRoomCodes[] = {
    {RoomMsg::Room, 0, false, SpectatorIn},     {RoomMsg::Room, 1, true, RoomStartsOver},
    {RoomMsg::Room, 2, false, UserListLoad},    {RoomMsg::Room, 3, false, OwnNames},
    {RoomMsg::Room, 4, false, UserIn},          {RoomMsg::Room, 5, false, ShowWindow},
    {RoomMsg::User, 0, false, SeatOnline},      {RoomMsg::User, 3, false, SeatOnline},
    {RoomMsg::User, 4, false, SpectatorOut},    {RoomMsg::User, 6, false, UserRowUpdate},
    {RoomMsg::Leave, 0, false, DoUserLeave},    {RoomMsg::GameSetInfo, kAnySub, false, DoGameSetInfo},
    {RoomMsg::HandUp, kAnySub, false, DoHandUpNotify}, {RoomMsg::SysText, kAnySub, false, ServerText},
    {RoomMsg::Snapshot, kAnySub, true, DoSnapshot},
};

// Every room message has a byte 1, even those that do not read it.
const RoomCode* FindRoomCode(const Bytes& m) {
  if (m.size() < 2) return nullptr;
  for (const RoomCode& r : kRoomCodes)
    if (r.code == m[0] && (r.sub == kAnySub || r.sub == m[1])) return &r;
  return nullptr;
}

}  // namespace

bool ServerMsgMovesGameOn(const std::vector<uint8_t>& bteMsg) {
  if (bteMsg.empty()) return false;
  // Other codes are answered by the in-game handler; an unknown room code does not move the game
  // on.
  if (!IsRoomMsgCode(bteMsg[0])) return GameMsgMovesGameOn(bteMsg);
  const RoomCode* r = FindRoomCode(bteMsg);
  return r && r->movesGameOn;
}

void DispatchServerMsg(const std::vector<uint8_t>& bteMsg) {
  if (bteMsg.empty()) return;
  if (IsRoomMsgCode(bteMsg[0]))
    DoRoomMsg(bteMsg);
  else
    ProcGameMsg(bteMsg);
}

void DoRoomMsg(const std::vector<uint8_t>& bteMsg) {
  const RoomCode* r = FindRoomCode(bteMsg);
  if (!r) return;
  // The waiting game handlers finish before the reset or the snapshot changes the game under them.
  if (r->movesGameOn) RunWaitingRests();
  r->handle(bteMsg);
}

void SendLeaveTable() {
  Bytes msg;
  if (BuildMsg(strMyUserName, msg, 2, {RoomMsg::Leave, 0})) Send(msg);
}

void ConnectRoomServer() {
  int32_t port = 0;
  FieldInt32(strRoomServerPort, port);
  RoomWindowConnect(strRoomServerIP, port, 120);
}

void RoomSocketConnected() { Send(BuildLoginMsg()); }

void RoomSocketEnded() { RoomUnloadMainWindow(); }

void SendGameSetResult(const std::vector<uint8_t>& bteMsg) { Send(bteMsg); }
