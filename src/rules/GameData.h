#pragma once
// The client's picture of the table during a game: seat records, hands, phase, points, button states.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "rules/GameRules.h"
#include "rules/PaiList.h"

// Game phase held in bteGameStatus.
namespace GameStatus {
constexpr uint8_t None = 0;
constexpr uint8_t Lead = 1;     // pass not offered
constexpr uint8_t Follow = 2;   // play higher or pass
constexpr uint8_t Waiting = 100;  // waiting for the game to start
}  // namespace GameStatus

// State of an owner-drawn table button; a click acts only while hovered.
namespace ButState {
constexpr uint8_t Hidden = 0;
constexpr uint8_t Normal = 1;
constexpr uint8_t Hover = 2;
}  // namespace ButState

// A seat record, indexed by real chair 0..3.
struct PlayerInfo {
  std::string strUserName;  // "" = empty seat
  int32_t lngIconNo = -1;   // \ 1000 member kind, mod 1000 + 1 picture number
  bool blnDropped = false;
  bool blnHandUp = false;   // ready
  uint8_t bteShouPaiNum = 0;  // cards left
  PaiList bteOutPai;        // current play
  PaiList bteLastOutPai;    // previous-round play
  uint8_t bteMingCi = 0;    // finishing place, 0 = still playing
  PaiList bteShowPai;       // hand shown at game end
};

extern std::array<PlayerInfo, 4> udtSeat;

extern PaiList bteCurUserShouPai;    // bottom hand
extern PaiList bteCurUserSelectPai;  // parallel raised marks, 1 = raised
extern PaiList bteDuiJiaShouPai;     // partner's hand
extern uint8_t bteSeeDuiJiaPai;      // partner's hand is sent and shown
extern uint8_t bteShowPaiFace;       // 1 = bottom and partner hands face up
extern uint8_t bteShowPaiBack;       // 1 = other hands drawn as backs with their count
extern bool blnGameDataReset;        // no game loaded
extern uint8_t bteDeckNum;
extern uint8_t bteTurnSeconds;
extern uint8_t bteCurSeat;           // chair to move
extern uint8_t bteGameStatus;        // GameStatus
extern OutPaiInfo udtMaxOutPai;      // the round's top play
extern std::array<int32_t, 2> lngTeamScore;  // index chair mod 2
extern int32_t lngRoundScore;        // points lying in the round
extern uint8_t bteAutoOutCount;
extern uint8_t bteAutoOutMax;
extern bool blnBombPlaying;
extern bool blnSortByRank;           // the sort button's mode
extern std::array<uint8_t, 2> bteOptButState;   // 0 sort, 1 previous round; ButState
extern std::array<uint8_t, 2> bteOutButState;   // 0 play, 1 pass; ButState
extern std::array<std::string, 2> strOptButTip;  // tooltips of the sort / previous-round buttons

// Full reset: start-up, room reset, closing.
void InitGameData();
// Reset before a game; the users stay in their seats. blnClearReady also clears every ready flag.
void ResetGameData(bool blnClearReady);
// Loads a table snapshot (message bytes from index 0). A snapshot shorter than it announces is
// rejected whole and false returned; nothing of it is applied.
bool SetGameDataFromSnapshot(const std::vector<uint8_t>& bteMsg);
