#include "room/PendingCalls.h"

void ProcGameMsg(const std::vector<uint8_t>&) {}  // pending: in-game handler
void RefreshTurnState() {}                        // pending: in-game handler
