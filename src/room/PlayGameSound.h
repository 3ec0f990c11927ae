#pragma once
// The game's sounds by index, files under the program's "Res/Sound/" folder.
#include <functional>
#include <string>

// "Start.wav" 0, "Liang.wav" 1, "OutPai.wav" 2, "Pass.wav" 3, "Hong10.wav" 4, "ZhaDan.wav" 5,
// "Warning.wav" 6, "End.wav" 7, "PangGuanIn.wav" 8, "PangGuanOut.wav" 9; "" for another index.
std::string GameSoundFile(int index);

// Plays a sound without waiting, only while the main window is visible and not minimised and the
// sound option is on.
void PlayGameSound(int index);

// When set, told every sound index requested, whether it then plays or not (tests).
extern std::function<void(int index)> GameSoundRequested;
