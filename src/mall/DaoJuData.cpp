/*
 * Keeps the item mall's catalogue and owned items in global tab arrays that the mall window reads.
 * A catalogue message rebuilds the catalogue tabs, reads every item's note in one pass over the
 * notes file, and regroups the owned items under the new tabs. An owned-items message rebuilds the
 * owned tabs against the current catalogue, which supplies names and tabs. Both repaint the mall
 * window when it is loaded, and numbers in either text go through DaoJuNumber.
 */
#include "mall/DaoJuData.h"

#include <limits>
#include <unordered_map>

#include "mall/frmDaoJuMaket.h"
#include "platform/Ini.h"
#include "room/RoomWindow.h"
#include "shared/Codec.h"
#include "shared/modPublicDefine.h"
#include "shared/vb.h"

bool blnDaoJuMaketLoad = false;
std::vector<std::string> strDaoJuTypeName(1);
std::vector<DaoJuTypeList> udtDaoJuType(1);
std::vector<MyDaoJuTypeList> udtMyDaoJuType(1);
uint8_t bteCurTypeIdx = 1;
uint8_t bteCurMeTypeIdx = 1;

namespace {

constexpr uint8_t kDaoJuMsg = 133;
constexpr uint8_t kDaoJuMsgBuy = 0;
constexpr const char* kUnknownName = "未知名称";
constexpr const char* kNotesFile = "Res/DaoJu/DaoJuInfo.ini";

// Splits at every separator; empty fields count, an empty text has none.
std::vector<std::string> Split(const std::string& s, char sep) {
  std::vector<std::string> out;
  if (s.empty()) return out;
  size_t start = 0;
  for (;;) {
    size_t at = s.find(sep, start);
    out.push_back(s.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) return out;
    start = at + 1;
  }
}

// Indices that are negative or past the end read as 0, so a short text yields zeros instead of
// failing.
int32_t NumberAt(const std::vector<std::string>& f, int64_t i) {
  return i >= 0 && i < static_cast<int64_t>(f.size()) ? DaoJuNumber(f[static_cast<size_t>(i)]) : 0;
}

// Where each id of the catalogue first stands, tabs 1 on in order and items in order within a tab.
struct CatalogueIndex {
  struct Place {
    int tab;
    const DaoJuInfo* item;
  };
  // try_emplace keeps the first place of an id that appears twice. Item pointers point into
  // udtDaoJuType, so an index is built after the catalogue is final and used before it changes.
  CatalogueIndex() {
    for (size_t t = 1; t < udtDaoJuType.size(); ++t)
      for (size_t k = 1; k < udtDaoJuType[t].udtDaoJu.size(); ++k)
        first.try_emplace(udtDaoJuType[t].udtDaoJu[k].lngID, Place{static_cast<int>(t), &udtDaoJuType[t].udtDaoJu[k]});
  }
  // The tab (0 when none holds the id) and the item.
  Place Find(int32_t id) const {
    auto it = first.find(id);
    return it == first.end() ? Place{0, nullptr} : it->second;
  }
  std::unordered_map<int32_t, Place> first;
};

std::string NoteSection(int32_t lngID) { return "DaoJuInfo_ID_" + std::to_string(lngID); }

// Trims spaces only, not tabs, then removes NUL characters: "  ab " gives "ab".
std::string CleanNote(std::string s) {
  const size_t a = s.find_first_not_of(' ');
  s = a == std::string::npos ? std::string() : s.substr(a, s.find_last_not_of(' ') - a + 1);
  std::erase(s, '\0');
  return s;
}

void RepaintLoadedWindow() {
  if (blnDaoJuMaketLoad)
    if (frmDaoJuMaket* f = DaoJuMaketLoaded()) f->PaintDaoJuMaket();
}

}  // namespace

// Examples: " 2.5" gives 2, "3.5" gives 4, and "1 2" gives 12. The negated range test also sends a
// NaN to 0.
int32_t DaoJuNumber(std::string_view field) {
  std::string packed;
  packed.reserve(field.size());
  for (char c : field)
    if (c != ' ' && c != '\t') packed += c;
  double v = vb::RoundHalfEven(vb::Val(packed));
  if (!(v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max())) return 0;
  return static_cast<int32_t>(v);
}

DaoJuTypeList* DaoJuTab(int tab) {
  return tab >= 0 && tab < static_cast<int>(udtDaoJuType.size()) ? &udtDaoJuType[static_cast<size_t>(tab)] : nullptr;
}
MyDaoJuTypeList* MyDaoJuTab(int tab) {
  return tab >= 0 && tab < static_cast<int>(udtMyDaoJuType.size()) ? &udtMyDaoJuType[static_cast<size_t>(tab)]
                                                                    : nullptr;
}

void InitDaoJuMaketData() {
  blnDaoJuMaketLoad = false;
  strDaoJuTypeName.assign(1, std::string());
  udtDaoJuType.assign(1, DaoJuTypeList{});
  udtMyDaoJuType.assign(1, MyDaoJuTypeList{});
  bteCurTypeIdx = 1;
  bteCurMeTypeIdx = 1;
}

void SetDaoJuListInfo(const std::string& strInfo) {
  const std::vector<std::string> f = Split(strInfo, '`');
  // A negative tab count reads as 0. Above 255 only 255 tabs are kept, while field positions still
  // follow the count as sent.
  const int64_t T = NumberAt(f, 0) < 0 ? 0 : NumberAt(f, 0);
  const int tabs = static_cast<int>(T > kMaxDaoJuTypes ? kMaxDaoJuTypes : T);

  strDaoJuTypeName.assign(static_cast<size_t>(tabs) + 1, std::string());
  udtDaoJuType.assign(static_cast<size_t>(tabs) + 1, DaoJuTypeList{});
  bteCurTypeIdx = 1;
  for (int t = 1; t <= tabs; ++t)
    if (static_cast<size_t>(t) < f.size()) strDaoJuTypeName[static_cast<size_t>(t)] = f[static_cast<size_t>(t)];

  // Layout: f[0] is the tab count T, f[1..T] the tab names and f[T+1] the item count N. From
  // f[T+2] each item takes 10 fields: id, type, name, pieces, valid hours, four prices, use-self.
  // With T = 2, N sits at f[3] and the first item at f[4..13].
  const int64_t N = NumberAt(f, T + 1);
  int64_t k = T + 2;
  for (int64_t i = 0; i < N; ++i, k += 10) {
    // Only a whole item is read; the first one cut short ends the list.
    if (k + 9 >= static_cast<int64_t>(f.size())) break;
    // Item type t goes to tab t + 1; a type past the last tab skips the item but still uses up its
    // 10 fields.
    const int64_t tab = static_cast<int64_t>(NumberAt(f, k + 1)) + 1;
    if (tab < 0 || tab > tabs) continue;
    DaoJuInfo d;
    d.lngID = NumberAt(f, k);
    d.strName = f[static_cast<size_t>(k + 2)];
    d.lngNum = NumberAt(f, k + 3);
    d.lngValidHour = NumberAt(f, k + 4);
    d.lngPrice = NumberAt(f, k + 5);
    d.lngNowPrice = NumberAt(f, k + 6);
    d.lngMemberPrice = NumberAt(f, k + 7);
    d.lngMemberNowPrice = NumberAt(f, k + 8);
    const int32_t use = NumberAt(f, k + 9);
    d.bteUseSelf = use >= 0 && use <= 255 ? static_cast<uint8_t>(use) : 0;
    udtDaoJuType[static_cast<size_t>(tab)].udtDaoJu.push_back(std::move(d));
  }

  // Every item's note, the file read once for the whole catalogue.
  std::vector<std::string> sections;
  for (size_t t = 1; t < udtDaoJuType.size(); ++t)
    for (size_t k = 1; k < udtDaoJuType[t].udtDaoJu.size(); ++k)
      sections.push_back(NoteSection(udtDaoJuType[t].udtDaoJu[k].lngID));
  if (!sections.empty()) {
    std::vector<std::string> notes = platform::IniReadStrings(strAppPath + kNotesFile, sections, "Note", "", 1024);
    // The second walk visits items in the same order as the first, so note n belongs to section n.
    size_t n = 0;
    for (size_t t = 1; t < udtDaoJuType.size(); ++t)
      for (size_t k = 1; k < udtDaoJuType[t].udtDaoJu.size(); ++k)
        udtDaoJuType[t].udtDaoJu[k].strDaoJuNote = CleanNote(std::move(notes[n++]));
  }

  // The owned items move to the tab where their id now stands, or to tab 1.
  std::vector<MyDaoJuInfo> owned;
  for (size_t t = 1; t < udtMyDaoJuType.size(); ++t)
    for (size_t j = 1; j < udtMyDaoJuType[t].udtMyDaoJu.size(); ++j) owned.push_back(udtMyDaoJuType[t].udtMyDaoJu[j]);
  udtMyDaoJuType.assign(static_cast<size_t>(tabs) + 1, MyDaoJuTypeList{});
  bteCurMeTypeIdx = 1;
  const CatalogueIndex index;
  // Owned items were copied out before the reassign. An id found under no new tab lands on tab 1;
  // with no tabs at all the array holds only element 0, so the item is dropped.
  for (MyDaoJuInfo& m : owned) {
    int tab = index.Find(m.lngID).tab;
    if (tab == 0) tab = 1;
    if (tab < static_cast<int>(udtMyDaoJuType.size())) udtMyDaoJuType[static_cast<size_t>(tab)].udtMyDaoJu.push_back(std::move(m));
  }

  RepaintLoadedWindow();
}

void SetMyDaoJuListInfo(const std::string& strInfo) {
  const std::vector<std::string> f = Split(strInfo, ':');
  if (f.size() % 3 != 0) return;
  // The tab count comes from the catalogue names; without a catalogue it is 0 and every owned item
  // is dropped.
  const size_t tabs = strDaoJuTypeName.size() - 1;
  udtMyDaoJuType.assign(tabs + 1, MyDaoJuTypeList{});
  const CatalogueIndex index;
  for (size_t i = 0; i + 2 < f.size(); i += 3) {
    MyDaoJuInfo m;
    m.lngID = DaoJuNumber(f[i]);
    const auto [found, item] = index.Find(m.lngID);
    int tab = found;
    if (item) {
      m.strName = item->strName;
      m.bteUseSelf = item->bteUseSelf;
    } else {
      tab = 1;
      m.strName = kUnknownName;
      m.bteUseSelf = 1;
    }
    m.lngNum = DaoJuNumber(f[i + 1]);
    // Expiry is packed as year * 1000000 + month * 10000 + day * 100 + hour: 3070912 gives year 3,
    // month 7, day 9, hour 12.
    const int32_t e = DaoJuNumber(f[i + 2]);
    m.lngYear = static_cast<int32_t>(vb::IntDiv(e, 1000000));
    m.lngMonth = static_cast<int32_t>(vb::IntDiv(vb::Mod(e, 1000000), 10000));
    m.lngDay = static_cast<int32_t>(vb::IntDiv(vb::Mod(e, 10000), 100));
    m.lngHour = static_cast<int32_t>(vb::Mod(e, 100));
    // Without a catalogue tab there is nowhere to keep it.
    if (static_cast<size_t>(tab) <= tabs) udtMyDaoJuType[static_cast<size_t>(tab)].udtMyDaoJu.push_back(std::move(m));
  }
  RepaintLoadedWindow();
}

std::string GetDaoJuNote(const std::string& strIniFile, int32_t lngID) {
  return CleanNote(platform::IniReadString(strIniFile, NoteSection(lngID), "Note", "", 1024));
}

bool ProcDaoJuListMsg(const std::vector<uint8_t>& bteMsg) {
  if (bteMsg.size() < 2 || bteMsg[0] != kDaoJuMsg || bteMsg[1] > 1) return false;
  const std::string text = MsgText(bteMsg, 2);
  if (text.empty() && bteMsg.size() > 2) return true;
  // For 133/0 an empty text gives T = 0: no tabs, and every owned item is dropped.
  if (bteMsg[1] == 0) SetDaoJuListInfo(text);
  else SetMyDaoJuListInfo(text);
  return true;
}

void SendBuyDaoJu(int32_t slot) {
  if (slot < 0) return;
  const DaoJuTypeList* tab = DaoJuTab(bteCurTypeIdx);
  if (!tab) return;
  // lngFirstIdx is the page's first item: with lngFirstIdx 5, slot 2 buys item 7. Only items
  // 1..Upper() are sent, and only when BuildMsg succeeds.
  const int64_t i = static_cast<int64_t>(tab->lngFirstIdx) + slot;
  if (i < 1 || i > tab->Upper()) return;
  std::vector<uint8_t> msg;
  if (BuildMsg(std::to_string(tab->udtDaoJu[static_cast<size_t>(i)].lngID), msg, 2, {kDaoJuMsg, kDaoJuMsgBuy}))
    RoomWindowSend(msg);
}
