#include "room/PendingCalls.h"

#include "mall/DaoJuData.h"

// Pending: in-game handler; only the item lists are taken in so far.
void ProcGameMsg(const std::vector<uint8_t>& bteMsg) { ProcDaoJuListMsg(bteMsg); }
void RefreshTurnState() {}                        // pending: in-game handler
