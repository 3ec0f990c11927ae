#pragma once
// The item mall's data: the catalogue the server offers and the items the user owns, each grouped in
// tabs by item type, filled from the two item messages; the item notes; the buy request.
// Lists are used from index 1 with element 0 left empty, as the card lists are.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct DaoJuInfo {
  int32_t lngID = 0;
  std::string strName;
  int32_t lngNum = 0;        // pieces per purchase
  uint8_t bteUseSelf = 0;    // non-zero: used on oneself
  int32_t lngValidHour = 0;
  int32_t lngPrice = 0;
  int32_t lngNowPrice = 0;
  int32_t lngMemberPrice = 0;
  int32_t lngMemberNowPrice = 0;
  std::string strDaoJuNote;
};

struct MyDaoJuInfo {
  int32_t lngID = 0;
  std::string strName;
  int32_t lngNum = 0;  // pieces left
  uint8_t bteUseSelf = 0;
  int32_t lngYear = 0;
  int32_t lngMonth = 0;
  int32_t lngDay = 0;
  int32_t lngHour = 0;
};

struct DaoJuTypeList {
  std::vector<DaoJuInfo> udtDaoJu = std::vector<DaoJuInfo>(1);
  int32_t lngFirstIdx = 1;  // first item shown on the window's page
  int Upper() const { return static_cast<int>(udtDaoJu.size()) - 1; }
};

struct MyDaoJuTypeList {
  std::vector<MyDaoJuInfo> udtMyDaoJu = std::vector<MyDaoJuInfo>(1);
  int32_t lngFirstIdx = 1;
  int Upper() const { return static_cast<int>(udtMyDaoJu.size()) - 1; }
};

// Set while the mall window is loaded; item messages repaint it only then.
extern bool blnDaoJuMaketLoad;
// Tab captions; tab t is item type t - 1. All three tab arrays share the bounds 0..number of tabs.
extern std::vector<std::string> strDaoJuTypeName;
extern std::vector<DaoJuTypeList> udtDaoJuType;
extern std::vector<MyDaoJuTypeList> udtMyDaoJuType;
extern uint8_t bteCurTypeIdx;    // selected catalogue tab
extern uint8_t bteCurMeTypeIdx;  // selected owned-items tab

// The catalogue holds at most this many tabs: the selected tab is a byte.
constexpr int kMaxDaoJuTypes = 255;

// Start-up reset: no catalogue, no owned items, both tabs 1, window not loaded.
void InitDaoJuMaketData();
// Rebuilds the catalogue from the text of the catalogue message (fields split at "`") and carries the
// owned items over to the new tabs.
void SetDaoJuListInfo(const std::string& strInfo);
// Rebuilds the owned items from the text of the owned-items message (id, count, expiry triples split at
// ":"); a field count that is not a multiple of 3 changes nothing.
void SetMyDaoJuListInfo(const std::string& strInfo);
// The "Note" of section "DaoJuInfo_ID_<id>" of an INI file, blanks trimmed; "" when missing.
std::string GetDaoJuNote(const std::string& strIniFile, int32_t lngID);
// Sends the buy request [133, 0] + id for the item in buy slot 0..3 of the selected catalogue page;
// nothing for a slot without an item.
void SendBuyDaoJu(int32_t slot);

// The two item messages that fill the data: 133/0 the catalogue, 133/1 the owned items, each with its
// text from byte 2. A text whose bytes do not decode changes nothing (read as empty it would wipe the
// catalogue or every owned item); the two header bytes alone are the empty text. Other messages: false.
bool ProcDaoJuListMsg(const std::vector<uint8_t>& bteMsg);

// A number of the item texts: blanks anywhere are skipped, the decimal number at the start is rounded
// half to even; 0 when there is none or it does not fit 32 bits.
int32_t DaoJuNumber(std::string_view field);

// The tab lists of the moment, checked: nullptr for a tab that does not exist.
DaoJuTypeList* DaoJuTab(int tab);
MyDaoJuTypeList* MyDaoJuTab(int tab);
