#pragma once
// Calls the room code makes into parts of the client that are built later. Each has the name its
// callers use and an empty body here until its own module replaces it.
#include <cstdint>
#include <string>
#include <vector>

// In-game handler (game messages 0..94, 113, 133). Pending: in-game handler.
void ProcGameMsg(const std::vector<uint8_t>& bteMsg);
// Brings buttons and clock into line with the phase. Pending: in-game handler.
void RefreshTurnState();

// Table-settings dialog. Pending: table-settings dialog.
class frmGameSet {
 public:
  // Fills the dialog from a settings text; false when the text is refused.
  bool SetInitGameSetInfo(bool blnDeskMaster, const std::string& strAllGameSetInfo);
  void Show();  // not modal
};
// Loads the dialog when it is not loaded (the loaded one is reused) and returns it.
frmGameSet& LoadGameSet();
// Unloads the dialog and drops the reference.
void UnloadGameSet();
// The loaded dialog or nullptr.
frmGameSet* GameSetLoaded();
