#include "platform/Sound.h"

#include <SDL.h>

#include "platform/Files.h"

namespace platform {

namespace {

struct Player {
  bool triedInit = false;
  bool ready = false;
  SDL_AudioDeviceID device = 0;

  bool Init() {
    if (!triedInit) {
      triedInit = true;
      ready = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    }
    return ready;
  }

  void Close() {
    if (device) SDL_CloseAudioDevice(device);
    device = 0;
  }

  ~Player() {
    Close();
    if (ready) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
};

Player& ThePlayer() {
  static Player p;
  return p;
}

}  // namespace

bool SoundDeviceAvailable() {
  Player& p = ThePlayer();
  if (!p.Init()) return false;
  if (p.device) return true;
  SDL_AudioSpec want{};
  want.freq = 22050;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 1024;
  SDL_AudioDeviceID probe = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
  if (!probe) return false;
  SDL_CloseAudioDevice(probe);
  return true;
}

bool PlayWave(const std::string& path) {
  std::string real = ResolvePath(path);
  if (!FileExists(real)) return false;
  Player& p = ThePlayer();
  if (!p.Init()) return false;

  SDL_AudioSpec spec{};
  Uint8* buf = nullptr;
  Uint32 len = 0;
  if (!SDL_LoadWAV(real.c_str(), &spec, &buf, &len)) return false;

  // A new device for each sound, opened in the file's own format: the old sound stops with it.
  p.Close();
  spec.callback = nullptr;
  spec.userdata = nullptr;
  p.device = SDL_OpenAudioDevice(nullptr, 0, &spec, nullptr, 0);
  bool ok = p.device != 0 && SDL_QueueAudio(p.device, buf, len) == 0;
  SDL_FreeWAV(buf);
  if (!ok) {
    p.Close();
    return false;
  }
  SDL_PauseAudioDevice(p.device, 0);
  return true;
}

void StopSound() { ThePlayer().Close(); }

bool SoundPlaying() {
  Player& p = ThePlayer();
  return p.device != 0 && SDL_GetQueuedAudioSize(p.device) > 0;
}

}  // namespace platform
