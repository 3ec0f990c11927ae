/*
 * Holds the client's table state as globals and the three routines that set it. InitGameData
 * clears seat identities as well as everything ResetCommon clears, while ResetGameData keeps users
 * seated. SetGameDataFromSnapshot treats byte 2 as zero for a waiting table and nonzero for a
 * running game. A running game is parsed into a local RunningSnapshot first, and the globals are
 * assigned only after the whole read succeeds, so a truncated message changes nothing.
 */
#include "rules/GameData.h"

#include "shared/modPublicDefine.h"

// Indexed by real chair 0..3, the same order as the snapshot's per-seat arrays.
std::array<PlayerInfo, 4> udtSeat;

PaiList bteCurUserShouPai;
PaiList bteCurUserSelectPai;
PaiList bteDuiJiaShouPai;
uint8_t bteSeeDuiJiaPai = 0;
uint8_t bteShowPaiFace = 1;
uint8_t bteShowPaiBack = 0;
bool blnGameDataReset = true;
uint8_t bteDeckNum = 4;
uint8_t bteTurnSeconds = 30;
uint8_t bteCurSeat = 0;
uint8_t bteGameStatus = GameStatus::None;
OutPaiInfo udtMaxOutPai;
std::array<int32_t, 2> lngTeamScore{0, 0};
int32_t lngRoundScore = 0;
uint8_t bteAutoOutCount = 0;
uint8_t bteAutoOutMax = 5;
bool blnBombPlaying = false;
bool blnSortByRank = true;
std::array<uint8_t, 2> bteOptButState{ButState::Hidden, ButState::Hidden};
std::array<uint8_t, 2> bteOutButState{ButState::Hidden, ButState::Hidden};
std::array<std::string, 2> strOptButTip{" 对手里的牌重新排序 ", " 查看玩家上一轮的出牌 "};

namespace {

// What both initialisers reset alike.
void ResetCommon() {
  // Names, icons, ready flags, bteCurSeat, udtMaxOutPai, bteSeeDuiJiaPai, bteShowPaiFace and the
  // auto-play counters are left for the callers.
  for (PlayerInfo& seat : udtSeat) {
    seat.bteShouPaiNum = 0;
    seat.bteMingCi = 0;
    seat.bteOutPai.Clear();
    seat.bteLastOutPai.Clear();
    seat.bteShowPai.Clear();
  }
  blnGameDataReset = true;
  bteDeckNum = 4;
  bteTurnSeconds = 30;
  bteShowPaiBack = 0;
  bteCurUserShouPai.Clear();
  bteDuiJiaShouPai.Clear();
  bteCurUserSelectPai.Clear();
  lngTeamScore = {0, 0};
  lngRoundScore = 0;
  bteGameStatus = GameStatus::None;
  bteOptButState = {ButState::Hidden, ButState::Hidden};
  bteOutButState = {ButState::Hidden, ButState::Hidden};
  blnBombPlaying = false;
  blnSortByRank = true;
}

// Reads a snapshot front to back; every read checks the end, so a short message is noticed before
// anything of it is stored.
class Reader {
 public:
  explicit Reader(const std::vector<uint8_t>& b, size_t pos) : b_(b), pos_(pos) {}
  bool Byte(uint8_t& v) {
    // ok_ is never set back to true, so one failed read fails the whole snapshot even if later
    // reads succeed.
    if (pos_ >= b_.size()) return ok_ = false;
    v = b_[pos_++];
    return true;
  }
  bool Word(int32_t& v) {
    uint8_t hi = 0, lo = 0;
    if (!Byte(hi) || !Byte(lo)) return false;
    // Unsigned big-endian 16 bits, so 0..65535 and never negative; bytes 1,44 give 300.
    v = hi * 256 + lo;
    return true;
  }
  void Skip() { ++pos_; }
  // A count c, then c card codes at indexes 1..c.
  bool Cards(PaiList& list) {
    uint8_t c = 0;
    if (!Byte(c)) return false;
    // Checked before copying so a count larger than the remaining bytes stores nothing.
    if (b_.size() - pos_ < c) return ok_ = false;
    list = PaiList::FromCards(b_.data() + pos_, c);
    pos_ += c;
    return true;
  }
  bool ok() const { return ok_ && pos_ <= b_.size(); }

 private:
  const std::vector<uint8_t>& b_;
  size_t pos_;
  bool ok_ = true;
};

struct RunningSnapshot {
  uint8_t showPaiFace = 0, deckNum = 0, showPaiBack = 0, turnSeconds = 0, curSeat = 0, gameStatus = 0;
  std::array<int32_t, 2> teamScore{0, 0};
  int32_t roundScore = 0;
  OutPaiInfo maxOutPai;
  std::array<uint8_t, 4> mingCi{}, shouPaiNum{};
  std::array<PaiList, 4> outPai;
  PaiList shouPai;
  uint8_t seeDuiJia = 0;
  PaiList duiJia;

  // Offsets from 4: face, deck, back, turn, seat, status, one skipped byte at 10, three words at
  // 11..16, the top play at 17..21, places at 22..25, counts at 26..29, then lists. An all-empty
  // snapshot is 36 bytes.
  bool Read(Reader& r) {
    r.Byte(showPaiFace);
    r.Byte(deckNum);
    r.Byte(showPaiBack);
    r.Byte(turnSeconds);
    r.Byte(curSeat);
    r.Byte(gameStatus);
    r.Skip();
    r.Word(teamScore[0]);
    r.Word(teamScore[1]);
    r.Word(roundScore);
    // Value comes before type on the wire.
    r.Byte(maxOutPai.bteSeat);
    r.Byte(maxOutPai.bteValue);
    r.Byte(maxOutPai.bteType);
    r.Byte(maxOutPai.bteNum);
    r.Byte(maxOutPai.bteWidth);
    for (uint8_t& m : mingCi) r.Byte(m);
    for (uint8_t& n : shouPaiNum) r.Byte(n);
    for (PaiList& p : outPai) r.Cards(p);
    r.Cards(shouPai);
    // The partner's hand is on the wire only when its flag is nonzero.
    if (r.Byte(seeDuiJia) && seeDuiJia != 0) r.Cards(duiJia);
    return r.ok();
  }
};

}  // namespace

void InitGameData() {
  strViewUserName.clear();
  for (PlayerInfo& seat : udtSeat) {
    seat.strUserName.clear();
    seat.lngIconNo = -1;
    seat.blnDropped = false;
    seat.blnHandUp = false;
  }
  ResetCommon();
  // Set here because ResetCommon leaves the face flag alone.
  bteShowPaiFace = 1;
  strOptButTip = {" 对手里的牌重新排序 ", " 查看玩家上一轮的出牌 "};
}

void ResetGameData(bool blnClearReady) {
  if (blnClearReady)
    for (PlayerInfo& seat : udtSeat) seat.blnHandUp = false;
  ResetCommon();
  strOptButTip = {"排序", "上一轮"};
  bteAutoOutCount = 0;
  bteAutoOutMax = 5;
}

bool SetGameDataFromSnapshot(const std::vector<uint8_t>& bteMsg) {
  // Byte 2 selects the branch; byte 3 is read by neither.
  if (bteMsg.size() < 3) return false;

  if (bteMsg[2] == 0) {
    // Needs bytes 4..8: four ready flags, then the face flag.
    if (bteMsg.size() < 9) return false;
    for (int c = 0; c < 4; ++c) udtSeat[c].blnHandUp = bteMsg[4 + c] != 0;
    // Without blnPangGuan, byte 8 is ignored and faces stay up.
    bteShowPaiFace = blnPangGuan ? (bteMsg[8] != 0 ? 1 : 0) : 1;
    blnGameDataReset = true;
    bteGameStatus = GameStatus::Waiting;
    return true;
  }

  RunningSnapshot s;
  Reader r(bteMsg, 4);
  if (!s.Read(r)) return false;

  bteShowPaiFace = blnPangGuan ? s.showPaiFace : 1;
  bteDeckNum = s.deckNum;
  bteShowPaiBack = s.showPaiBack;
  bteTurnSeconds = s.turnSeconds;
  bteCurSeat = s.curSeat;
  bteGameStatus = s.gameStatus;
  lngTeamScore = s.teamScore;
  lngRoundScore = s.roundScore;
  udtMaxOutPai = s.maxOutPai;
  for (int c = 0; c < 4; ++c) {
    udtSeat[c].bteMingCi = s.mingCi[c];
    udtSeat[c].bteShouPaiNum = s.shouPaiNum[c];
    udtSeat[c].bteOutPai = std::move(s.outPai[c]);
  }
  bteCurUserShouPai = std::move(s.shouPai);
  bteSeeDuiJiaPai = s.seeDuiJia;
  // With the flag zero, the previous partner hand is kept.
  if (s.seeDuiJia != 0) bteDuiJiaShouPai = std::move(s.duiJia);
  blnGameDataReset = false;
  return true;
}
