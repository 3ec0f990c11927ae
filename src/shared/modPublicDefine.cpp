/*
 * Defines the shared client state with its starting values, and the functions that reset and fill
 * it. InitPublicDefine takes the program folder, derives the lobby folder, clears the view state
 * and rebuilds the level table from strLevelInfo. InitViewChair turns the four seats around the
 * chair of the shown player. ParseLevelInfo builds the level table, and GetLevelName looks scores
 * up in it.
 */
#include "shared/modPublicDefine.h"

#include <climits>
#include <cmath>
#include <string_view>

#include "platform/App.h"
#include "rules/GameData.h"
#include "shared/vb.h"

std::string strGameCaption;
std::string strRoomServerIP;
std::string strRoomServerPort;
std::string strLevelInfo;
uint8_t bteScoreMode = 0;

std::string strMyUserName;
std::string strViewUserName;
uint8_t bteViewChair = 0;
bool blnPangGuan = false;
std::array<uint8_t, 4> bteShowPos{0, 0, 0, 0};
uint8_t bteGameRunning = 0;
bool blnCanStart = false;
bool blnExiting = false;

uint8_t bteAllowPangGuanSeePai = 0;
uint8_t bteSoundOn = 1;
uint8_t bteShowInOutMsg = 1;
uint8_t bteForceQuitPrompt = 1;
uint8_t bteOutPaiErrPrompt = 1;

std::string strAppPath;
std::string strLobbyPath;

namespace {
const std::vector<std::string> kMemberKindNames{"普通用户", "普通会员", "蓝钻会员", "红钻会员", "绿钻会员"};
}

std::vector<std::string> varMemberKindName = kMemberKindNames;
std::vector<LevelInfo> udtLevel;

// Drops the last character, then cuts after the last '/': "/a/b/" gives "/a/b", then "/a/". For
// "/", no '/' is left, so "/" is returned.
std::string LobbyFolderOf(const std::string& strAppFolder) {
  if (strAppFolder.empty()) return strAppFolder;
  std::string head = strAppFolder.substr(0, strAppFolder.size() - 1);
  size_t cut = head.rfind('/');
  return cut == std::string::npos ? strAppFolder : head.substr(0, cut + 1);
}

void InitPublicDefine() {
  strAppPath = platform::AppPath();
  strLobbyPath = LobbyFolderOf(strAppPath);

  bteShowPos.fill(0);
  blnCanStart = false;
  ParseLevelInfo(strLevelInfo);
  varMemberKindName = kMemberKindNames;
  bteGameRunning = 0;
}

void InitViewChair() {
  for (int c = 0; c < 4; ++c) {
    // The first chair whose user name matches is used.
    if (udtSeat[c].strUserName != strViewUserName) continue;
    // Seats go round clockwise from the shown chair: for c = 2, chair 2 is Bottom, chair 3 Right,
    // chair 0 Top and chair 1 Left.
    bteShowPos[c] = ShowPos::Bottom;
    bteShowPos[(c + 1) % 4] = ShowPos::Right;
    bteShowPos[(c + 2) % 4] = ShowPos::Top;
    bteShowPos[(c + 3) % 4] = ShowPos::Left;
    bteViewChair = static_cast<uint8_t>(c);
    blnPangGuan = strViewUserName != strMyUserName;
    return;
  }
}

// Entries are split on '`', and each entry's name from its minimum on the first '_': "A_0`B_100"
// gives (A, 0) and (B, 100). Without a '_', or with a value outside int32 or not finite, the
// minimum stays 0.
void ParseLevelInfo(const std::string& strText) {
  if (strText.empty()) return;
  std::vector<LevelInfo> levels;
  size_t pos = 0;
  while (true) {
    size_t end = strText.find('`', pos);
    std::string_view entry(strText.data() + pos, (end == std::string::npos ? strText.size() : end) - pos);
    LevelInfo info;
    size_t us = entry.find('_');
    info.strLevelName = std::string(entry.substr(0, us));
    if (us != std::string_view::npos) {
      double v = vb::RoundHalfEven(vb::Val(entry.substr(us + 1)));
      if (std::isfinite(v) && v >= INT32_MIN && v <= INT32_MAX) info.lngMinValue = static_cast<int32_t>(v);
    }
    levels.push_back(std::move(info));
    if (end == std::string::npos) break;
    pos = end + 1;
  }
  udtLevel = std::move(levels);
}

// For a table A 0, B 100, C 500 and a score of 250, the loop stops at C, since 500 > 250, and
// returns B. Scores at or below the first minimum get the first name.
std::string GetLevelName(int32_t lngValue) {
  if (udtLevel.empty()) return "未知级别";
  const size_t m = udtLevel.size() - 1;
  if (lngValue <= udtLevel[0].lngMinValue) return udtLevel[0].strLevelName;
  if (lngValue >= udtLevel[m].lngMinValue) return udtLevel[m].strLevelName;
  for (size_t i = 1; i <= m; ++i)
    if (udtLevel[i].lngMinValue > lngValue) return udtLevel[i - 1].strLevelName;
  return udtLevel[m].strLevelName;  // not reached: entry m is above the value here
}

std::string GetMemberKindName(int64_t lngKind) {
  // The kind must be both inside the name list and at most 4.
  if (lngKind < 0 || lngKind >= static_cast<int64_t>(varMemberKindName.size()) || lngKind > 4) return "未知身份";
  return varMemberKindName[static_cast<size_t>(lngKind)];
}
