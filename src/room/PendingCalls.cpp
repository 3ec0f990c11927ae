#include "room/PendingCalls.h"

#include <memory>

void ProcGameMsg(const std::vector<uint8_t>&) {}  // pending: in-game handler
void RefreshTurnState() {}                        // pending: in-game handler

namespace {
std::unique_ptr<frmGameSet> gameSet;  // pending: table-settings dialog
}

bool frmGameSet::SetInitGameSetInfo(bool, const std::string&) { return true; }  // pending
void frmGameSet::Show() {}                                                      // pending

frmGameSet& LoadGameSet() {
  if (!gameSet) gameSet = std::make_unique<frmGameSet>();
  return *gameSet;
}
void UnloadGameSet() { gameSet.reset(); }
frmGameSet* GameSetLoaded() { return gameSet.get(); }
