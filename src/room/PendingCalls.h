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
