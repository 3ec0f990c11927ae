#pragma once
// Refuses a start that does not come from the lobby.
#include <string>
#include <vector>

// 0 when the split arguments are a lobby launch; otherwise the error number (1 wrong count,
// 2 wrong token) after its error box has been shown.
int CheckLaunch(const std::vector<std::string>& args);
