#pragma once
// The start button and its countdown, the readiness messages, the one report that a game started,
// and the end of the previous-round display. The main window's handlers of this flow (cmdStart_Click,
// tmrStart_Timer, tmrPaintLastOutPai_Timer) live in StartReady.cpp too.
#include <cstdint>
#include <string>
#include <vector>

// Fixed size of cmdStart: wide enough for the longest caption, "可以开始 19".
constexpr int kStartButtonWidth = 96;
constexpr int kStartButtonHeight = 25;

// Brings cmdStart and tmrStart into line with blnCanStart (a spectator never has it).
void RefreshStartButton();
// Stops the turn clock and withdraws the start button.
void StopClockAndResetStart();
// On a game's start: withdraws the start button and reports the start once per running game.
void SetGameRunning();

// [130, 1]
std::vector<uint8_t> BuildGameStartedMsg();
// [112, 1] + the name; empty for an empty name.
std::vector<uint8_t> BuildHandUpMsg(const std::string& strName);
// [18, chair]
std::vector<uint8_t> BuildReadyMsg(uint8_t bteChair);
