/*
 * Keeps a hidden host form whose pop-up menu of eight items is rebuilt from a user-list row
 * whenever a user is clicked with a non-zero flag. Choosing item 4 makes that user the chat
 * recipient. UserMenu creates the host on first use. When the host unloads itself, it moves to a
 * retired list and is destroyed later from a posted task, or when the outermost pop-up returns,
 * never inside its own events or under an open pop-up. The file also copies seated user-list rows
 * into udtSeat before repainting the seats, and builds and sends chat messages.
 */
#include "room/UserMenu.h"

#include <limits>
#include <memory>
#include <utility>

#include "platform/EventLoop.h"
#include "render/GameBack.h"
#include "room/RoomMsg.h"
#include "rules/GameData.h"
#include "shared/Codec.h"
#include "shared/modPublicDefine.h"
#include "shared/vb.h"
#include "shell/frmGameMain.h"

namespace {

// Null until UserMenu runs, and again once the host has been retired.
std::unique_ptr<frmUserMenu> g_frmUserMenu;
// Hosts that unloaded themselves: platform::Unload still uses a host after its unload handler, so
// they are destroyed later from the event loop, never inside their own events.
std::vector<std::unique_ptr<frmUserMenu>> g_retiredUserMenus;
// While a menu is up its loop runs posted tasks too; the host under it must outlive the pop-up.
int g_menusUp = 0;

constexpr int kUserMenuItems = 8;

// Clamping keeps the cast to int32 from wrapping.
int32_t FieldClamped(const std::string& field) {
  return static_cast<int32_t>(
      vb::ValRounded(field, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// Once moved out, UserMenuLoaded returns null and the next UserMenu builds a fresh host. If a
// pop-up is up when the task runs, the clearing waits for that pop-up's return.
void RetireUserMenu() {
  if (!g_frmUserMenu) return;
  g_retiredUserMenus.push_back(std::move(g_frmUserMenu));
  platform::PostTask([] {
    if (g_menusUp == 0) g_retiredUserMenus.clear();
  });
}

}  // namespace

// The destructor clears this hook, so the lambda capturing this goes away with the object.
frmUserMenu::frmUserMenu() { Unload = [this](int& cancel) { Form_Unload(cancel); }; }

frmUserMenu::~frmUserMenu() { Unload = nullptr; }

void frmUserMenu::Form_Load() {
  SetAutoRedraw(false);
  Hide();
  mnuUserCaption = "UserInfo";
  mnuUser.Clear();
  mnuUserItem.clear();
  mnuUser.AddItem("UserName");
  mnuUserItem.push_back(MenuItem{});
  mnuUser.ItemClick = [this](int index) { mnuUserItem_Click(static_cast<int16_t>(index)); };
}

void frmUserMenu::LoadItem(int index) {
  // Only the next index is appended. Any other index is ignored.
  if (index != static_cast<int>(mnuUserItem.size())) return;
  // A new element starts as a copy of element 0, as a control array's do.
  mnuUser.AddItem(mnuUser.Caption(0));
  mnuUser.SetItemVisible(index, mnuUser.ItemVisible(0));
  mnuUserItem.push_back(mnuUserItem[0]);
}

void frmUserMenu::UnloadItem(int index) {
  const int n = static_cast<int>(mnuUserItem.size());
  // Only the last element goes, and never element 0.
  if (index < 1 || index != n - 1) return;
  // The menu has no removal of one entry: rebuild it without the last.
  struct Kept {
    std::string caption;
    bool enabled, checked, visible;
  };
  std::vector<Kept> kept;
  for (int i = 0; i < n - 1; ++i)
    kept.push_back({mnuUser.Caption(i), mnuUser.ItemEnabled(i), mnuUser.ItemChecked(i), mnuUser.ItemVisible(i)});
  mnuUser.Clear();
  for (int i = 0; i < n - 1; ++i) {
    mnuUser.AddItem(kept[i].caption);
    mnuUser.SetItemEnabled(i, kept[i].enabled);
    mnuUser.SetItemChecked(i, kept[i].checked);
    mnuUser.SetItemVisible(i, kept[i].visible);
  }
  mnuUserItem.pop_back();
}

void frmUserMenu::Form_Unload(int&) {
  // Only the live host retires. A host already retired does nothing here.
  if (g_frmUserMenu.get() == this) RetireUserMenu();
}

void frmUserMenu::mnuUserItem_Click(int16_t Index) {
  // The item runs before the unload. The unload may retire this host, so nothing of it is used
  // afterwards.
  if (frmGameMain* f = GameMainLoaded()) ExecUserMenu(*f, Index);
  platform::Unload(*this);
}

frmUserMenu& UserMenu() {
  if (!g_frmUserMenu) {
    g_frmUserMenu = std::make_unique<frmUserMenu>();
    g_frmUserMenu->Form_Load();
  }
  return *g_frmUserMenu;
}

frmUserMenu* UserMenuLoaded() { return g_frmUserMenu.get(); }

void UnloadUserMenu() {
  if (g_frmUserMenu) platform::Unload(*g_frmUserMenu);
}

void BuildUserMenu(const std::string& strRow) {
  const std::vector<std::string> f = SplitFields(strRow);
  // A row without exactly 16 fields leaves the menu as it was.
  if (f.size() != 16) return;

  const std::string& name = f[0];
  const std::string level = GetLevelName(FieldClamped(f[3]));
  // Integer division, e.g. a field of 3042 gives kind 3.
  const std::string kindName = GetMemberKindName(vb::IntDiv(FieldClamped(f[12]), 1000));
  const std::string& watched = f[4];

  frmUserMenu& m = UserMenu();
  // Trimming to element 0 and loading 1..7 always leaves exactly eight items.
  for (int i = static_cast<int>(m.mnuUserItem.size()) - 1; i >= 1; --i) m.UnloadItem(i);
  for (int i = 1; i < kUserMenuItems; ++i) m.LoadItem(i);

  for (int i = 0; i < kUserMenuItems; ++i) {
    m.mnuUserItem[i].Tag = name;
    m.mnuUser.SetItemVisible(i, true);
  }

  const std::string scoreLabel = bteScoreMode != 0 ? "积分:" : "经验:";
  const std::string captions[kUserMenuItems] = {
      name + "   身份：" + kindName,
      "游戏ID：" + f[1],
      "旁观对象：" + watched,
      "-",
      "与他（她）交谈",
      "-",
      "级别:" + level + "   " + "胜率:" + f[6] + "%   " + "逃跑率:" + f[7] + "%",
      scoreLabel + f[2] + "   " + "胜:" + f[8] + "   " + "输:" + f[9] + "   " + "和:" + f[10] + "   " + "总局数:" +
          f[5],
  };
  // Item 4 is the chat item that ExecUserMenu acts on.
  for (int i = 0; i < kUserMenuItems; ++i) m.mnuUser.SetCaption(i, captions[i]);
}

void ExecUserMenu(frmGameMain& f, int32_t lngUserMenuItemIdx) {
  frmUserMenu* m = UserMenuLoaded();
  // An unloaded host or an index outside the items does nothing.
  if (!m || lngUserMenuItemIdx < 0 || lngUserMenuItemIdx >= static_cast<int32_t>(m->mnuUserItem.size())) return;
  const std::string name = m->mnuUserItem[static_cast<size_t>(lngUserMenuItemIdx)].Tag;
  // Only item 4 with a non-empty Tag sets the recipient.
  if (!name.empty() && lngUserMenuItemIdx == 4) f.ZymChat.SetToUserName(name);
}

void UserListUsersChanged(frmGameMain& f, const std::string& strNames) {
  const std::vector<std::string> names = SplitFields(strNames);
  // Every name goes to the chat's list, spectators and unknown rows included.
  for (const std::string& name : names) f.ZymChat.UserList("ADD", name);

  for (const std::string& name : names) {
    const std::vector<std::string> row = SplitFields(f.lstUser.GetRow(name));
    if (row.size() < 16) continue;         // missing, or without the seat fields
    if (!TrimBlanks(row[4]).empty()) continue;  // a spectator
    // Seats hold chairs 0..3; any other value leaves the row unused.
    const int chair = ChairFromField(row[13]);
    if (chair < 0 || chair > 3) continue;
    PlayerInfo& seat = udtSeat[static_cast<size_t>(chair)];
    seat.strUserName = name;
    int32_t v = 0;
    if (FieldInt32(row[12], v)) seat.lngIconNo = v;
    if (FieldInt32(row[14], v)) seat.blnHandUp = v > 0;
    // While a game runs, the hand-up flag is forced off whatever the row says.
    if (bteGameRunning == 1) seat.blnHandUp = false;
    if (FieldInt32(row[15], v)) seat.blnDropped = v > 0;
  }

  // Runs after the seat records are updated.
  InitViewChair();

  for (uint8_t chair = 0; chair < 4; ++chair) {
    PlayerInfo& seat = udtSeat[chair];
    const std::string name = seat.strUserName;
    // Each seat is painted first with its name blanked and then with it restored, so its picture
    // is redrawn from the empty state.
    seat.strUserName.clear();
    PaintSeatUser(chair);
    seat.strUserName = name;
    PaintSeatUser(chair);
    PaintSeatDropped(chair);
    PaintSeatHandUp(chair);
  }
}

void UserListUserClick(frmGameMain& f, int16_t intFlag, const std::string& strName, const std::string& strRow) {
  if (intFlag != 0) {
    BuildUserMenu(strRow);
    // The choice runs inside the pop-up and may unload the host: nothing of it is touched afterwards.
    ++g_menusUp;
    UserMenu().mnuUser.Popup(&f);
    if (--g_menusUp == 0) g_retiredUserMenus.clear();
  } else {
    // A zero flag only sets the chat recipient.
    f.ZymChat.SetToUserName(strName);
  }
}

std::vector<uint8_t> BuildChatMsg(const std::vector<std::string>& strTexts) {
  std::string text;
  for (size_t i = 0; i < strTexts.size(); ++i) {
    // Example: {"a","b"} joins to "a`b".
    if (i) text += '`';
    text += strTexts[i];
  }
  std::vector<uint8_t> bytes;
  BuildMsg(text, bytes, 1, {1});
  return bytes;
}

void ChatSendMsg(frmGameMain& f, const std::vector<std::string>& strTexts) {
  const std::vector<uint8_t> bytes = BuildChatMsg(strTexts);
  // The send gets the first and last byte index, 0 and size - 1.
  if (!bytes.empty()) f.ZymSckClient.Send(bytes, 0, static_cast<int64_t>(bytes.size()) - 1);
}
