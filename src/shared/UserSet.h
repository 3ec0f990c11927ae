#pragma once
// The five user options in the options file "UserSet.ini" of the program folder, and the wave player.
// The options themselves are the bytes of modPublicDefine.h.
#include <string>

// The five options to 0, 1, 1, 1, 1.
void SetDefaultUserSet();
// The options from the file; a missing, short or damaged file gives the defaults and is left alone.
void LoadUserSet();
// Writes the options. The file is replaced whole or not at all: a failed save keeps the old file.
void SaveUserSet();

// Plays a wave file without waiting; nothing happens without the file or a sound device.
void PlayWaveFile(const std::string& strFile);
