/*
 * Maps a sound index to its file under the program folder and plays it, after telling the test
 * hook, when sound is on and the main window can be heard.
 */
#include "room/PlayGameSound.h"

#include "room/RoomWindow.h"
#include "shared/UserSet.h"
#include "shared/modPublicDefine.h"

std::string GameSoundFile(int index) {
  static const char* const kFiles[10] = {"Start.wav",   "Liang.wav",   "OutPai.wav", "Pass.wav",
                                         "Hong10.wav",  "ZhaDan.wav",  "Warning.wav", "End.wav",
                                         "PangGuanIn.wav", "PangGuanOut.wav"};
  if (index < 0 || index > 9) return "";
  return strAppPath + "Res/Sound/" + kFiles[index];
}

std::function<void(int)> GameSoundRequested;

void PlayGameSound(int index) {
  // The hook runs before the checks, so it also sees muted requests and unknown indexes.
  if (GameSoundRequested) GameSoundRequested(index);
  if (bteSoundOn == 0 || !RoomMainWindowAudible()) return;
  std::string file = GameSoundFile(index);
  if (!file.empty()) PlayWaveFile(file);
}
