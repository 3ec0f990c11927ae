#pragma once
// The client's side of the user list and the chat pane: seat records kept in step with the list's
// rows, the pop-up user menu built from a row, the chat recipient, and the chat message sent.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Controls.h"
#include "platform/Form.h"

class frmGameMain;

// The never-shown window that hosts the user menu. Its items form a control array 0..n-1: captions
// and visibility live in mnuUser, each item's Tag (the user the menu was built for) beside it.
class frmUserMenu : public platform::Form {
 public:
  struct MenuItem {
    std::string Tag;
  };

  frmUserMenu();
  ~frmUserMenu() override;

  std::string mnuUserCaption;  // the top menu's caption
  platform::PopupMenu mnuUser;
  std::vector<MenuItem> mnuUserItem;

  // Loads element `index` of the item array (only the next one after the last); unloads the last one.
  // Element 0 is never unloaded.
  void LoadItem(int index);
  void UnloadItem(int index);

  void Form_Load();
  void Form_Unload(int& Cancel);
  void mnuUserItem_Click(int16_t Index);
};

// The host, created (and set up) on first use; nullptr while none is loaded.
frmUserMenu& UserMenu();
frmUserMenu* UserMenuLoaded();
// Unloads the host if it is loaded; the program's reference goes with it.
void UnloadUserMenu();

// Rebuilds the eight items from one user row of 16 fields; any other row leaves the menu as it was.
void BuildUserMenu(const std::string& strRow);

// Runs the chosen item: item 4 makes the item's user the chat recipient; the others do nothing.
void ExecUserMenu(frmGameMain& f, int32_t lngUserMenuItemIdx);

// The list's UsersChanged: names to the chat's users, seated rows to the seat records, seats repainted.
void UserListUsersChanged(frmGameMain& f, const std::string& strNames);
// The list's UserClick: a non-zero flag pops the user menu up, zero makes the user the recipient.
void UserListUserClick(frmGameMain& f, int16_t intFlag, const std::string& strName, const std::string& strRow);
// The chat control's SendMsg: the texts joined by backquotes, sent behind the code 1.
void ChatSendMsg(frmGameMain& f, const std::vector<std::string>& strTexts);

// The chat message [1] + texts joined by backquotes; empty when there is no text at all.
std::vector<uint8_t> BuildChatMsg(const std::vector<std::string>& strTexts);
