#pragma once
// Shared public state of the client: launch settings, view state, folders, options, level table.
// Module-level on purpose: every handler reads it and the initialisers reset it in place.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

// Screen position of a seat: index of every table layout array.
namespace ShowPos {
constexpr uint8_t Top = 0;
constexpr uint8_t Left = 1;
constexpr uint8_t Bottom = 2;
constexpr uint8_t Right = 3;
}  // namespace ShowPos

// One entry of the level table, kept in the order the lobby sent them.
struct LevelInfo {
  int32_t lngMinValue = 0;
  std::string strLevelName;
};

// Launch settings (stored by the entry from the command line).
extern std::string strGameCaption;     // display name: window caption and box titles
extern std::string strRoomServerIP;
extern std::string strRoomServerPort;  // decimal text
extern std::string strLevelInfo;       // level table text as passed
extern uint8_t bteScoreMode;           // 0 experience, else points

// View state.
extern std::string strMyUserName;
extern std::string strViewUserName;    // the player shown at the bottom (the user or the watched player)
extern uint8_t bteViewChair;
extern bool blnPangGuan;               // watching, not playing
extern std::array<uint8_t, 4> bteShowPos;  // chair -> ShowPos
extern uint8_t bteGameRunning;
extern bool blnCanStart;
extern bool blnExiting;                // closing has begun; never cleared again

// The five user options, in the order of the options file (0 off, else on).
extern uint8_t bteAllowPangGuanSeePai;
extern uint8_t bteSoundOn;
extern uint8_t bteShowInOutMsg;
extern uint8_t bteForceQuitPrompt;
extern uint8_t bteOutPaiErrPrompt;

// Folders, each ending in "/".
extern std::string strAppPath;    // the program's folder
extern std::string strLobbyPath;  // its parent folder: the lobby's

// Member kinds 0..4 by name.
extern std::vector<std::string> varMemberKindName;
// The level table.
extern std::vector<LevelInfo> udtLevel;

// The lobby folder for a program folder ending in "/": its parent with "/"; the root stands for itself.
std::string LobbyFolderOf(const std::string& strAppFolder);
// (Re)initialises the shared state; launch settings and blnExiting keep their values.
void InitPublicDefine();
// Maps chairs to screen positions around the chair of strViewUserName; no change when nobody sits there.
void InitViewChair();
// Rebuilds udtLevel from a level table text; an empty text leaves it as it is.
void ParseLevelInfo(const std::string& strText);
// Level title for a score; "未知级别" with an empty table.
std::string GetLevelName(int32_t lngValue);
// Name of a member kind; "未知身份" for a kind outside 0..4.
std::string GetMemberKindName(int64_t lngKind);
