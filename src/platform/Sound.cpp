#include "platform/Sound.h"

#include <SDL.h>
#include <dlfcn.h>

#include <cstring>
#include <utility>

#include "platform/Files.h"

namespace platform {

namespace {

// A sound in play: the file's samples as loaded, fed in small pieces through a stream that converts
// them to the device's format on the device's own thread, so starting a sound costs no conversion.
struct Sound {
  Uint8* wav = nullptr;
  Uint32 len = 0, fed = 0, frame = 1;
  SDL_AudioStream* stream = nullptr;
  bool flushed = false, done = true;

  void Free() {
    if (stream) SDL_FreeAudioStream(stream);
    if (wav) SDL_FreeWAV(wav);
    *this = Sound{};
  }
};

// ALSA reports every failed open on stderr; the client writes no diagnostics of its own, so its
// messages go nowhere. The library stays loaded, so SDL finds it with this handler in place.
void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}

void SilenceAlsa() {
  using SetHandler = int (*)(void (*)(const char*, int, const char*, int, const char*, ...));
  void* lib = dlopen("libasound.so.2", RTLD_NOW);
  if (!lib) return;
  if (auto set = reinterpret_cast<SetHandler>(dlsym(lib, "snd_lib_error_set_handler"))) set(&QuietAlsa);
}

// One device, opened at the first sound and kept: closing a device joins its thread, which would
// stall the window for a good part of a second at every sound. A new sound replaces the one the
// device's thread reads, so it cuts the last one off at once.
// The first open decides for the whole run: a machine without a device does not try again at every
// sound (each try costs the window a stall), and one found later is not used; the audio subsystem
// goes down with the failed open.
struct Player {
  bool triedInit = false;
  bool ready = false;
  bool openFailed = false;
  SDL_AudioDeviceID device = 0;
  SDL_AudioSpec have{};
  Sound current;  // read by the device's thread under the device lock

  bool Init() {
    if (!triedInit) {
      triedInit = true;
      SilenceAlsa();
      // SDL would install its own SIGINT and SIGTERM handlers, after which neither ends the program.
      SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
      ready = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    }
    return ready;
  }

  bool Open() {
    if (device) return true;
    if (openFailed || !Init()) return false;
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &Player::Feed;
    want.userdata = this;
    device = SDL_OpenAudioDevice(nullptr, 0, &want, &have,
                                 SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (!device) {
      openFailed = true;
      // Up, the audio subsystem keeps a watcher that tries the sound devices every few seconds.
      Close();
      return false;
    }
    SDL_PauseAudioDevice(device, 0);
    return true;
  }

  static void SDLCALL Feed(void* self, Uint8* out, int len) {
    auto* p = static_cast<Player*>(self);
    Sound& s = p->current;
    int fill = 0;
    while (fill < len && !s.done) {
      const int got = SDL_AudioStreamGet(s.stream, out + fill, len - fill);
      if (got < 0) {
        s.done = true;
        break;
      }
      fill += got;
      if (fill >= len) break;
      if (s.fed < s.len) {
        Uint32 piece = s.len - s.fed;
        const Uint32 most = 2048 * s.frame;
        if (piece > most) piece = most;
        if (SDL_AudioStreamPut(s.stream, s.wav + s.fed, static_cast<int>(piece)) != 0) s.done = true;
        s.fed += piece;
      } else if (!s.flushed) {
        SDL_AudioStreamFlush(s.stream);
        s.flushed = true;
      } else {
        s.done = true;
      }
    }
    if (fill < len) std::memset(out + fill, p->have.silence, static_cast<size_t>(len - fill));
  }

  // Puts a sound in play (an empty one: silence); the one it replaces is freed outside the lock.
  void Swap(Sound next) {
    SDL_LockAudioDevice(device);
    std::swap(current, next);
    SDL_UnlockAudioDevice(device);
    next.Free();
  }

  void Close() {
    if (device) SDL_CloseAudioDevice(device);
    device = 0;
    current.Free();
    if (ready) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    ready = false;
  }
};

// Closed by SoundShutdown in the program's own order, never by the C exit handlers.
Player& ThePlayer() {
  static auto* p = new Player();
  return *p;
}

// A wave file ready to play on a device of that format; false when the file is no wave or its format
// cannot be converted.
bool LoadSound(const std::string& path, const SDL_AudioSpec& have, Sound& out) {
  SDL_AudioSpec spec{};
  Sound s;
  if (!SDL_LoadWAV(path.c_str(), &spec, &s.wav, &s.len)) return false;
  s.frame = static_cast<Uint32>(SDL_AUDIO_BITSIZE(spec.format) / 8) * spec.channels;
  if (s.frame == 0) {
    s.Free();
    return false;
  }
  s.len -= s.len % s.frame;
  s.stream = SDL_NewAudioStream(spec.format, spec.channels, spec.freq, have.format, have.channels, have.freq);
  if (!s.stream) {
    s.Free();
    return false;
  }
  s.done = false;
  out = s;
  return true;
}

}  // namespace

bool SoundDeviceAvailable() { return ThePlayer().Open(); }

bool PlayWave(const std::string& path) {
  std::string real = ResolvePath(path);
  if (!FileExists(real)) return false;
  Player& p = ThePlayer();
  if (!p.Open()) return false;
  Sound next;
  if (!LoadSound(real, p.have, next)) return false;
  p.Swap(next);
  return true;
}

void StopSound() {
  Player& p = ThePlayer();
  if (p.device) p.Swap(Sound{});
}

void SoundShutdown() {
  Player& p = ThePlayer();
  p.Close();
  // No sound after this: the device stays closed.
  p.triedInit = true;
  p.openFailed = true;
}

bool SoundPlaying() {
  Player& p = ThePlayer();
  if (!p.device) return false;
  SDL_LockAudioDevice(p.device);
  const bool playing = !p.current.done;
  SDL_UnlockAudioDevice(p.device);
  return playing;
}

}  // namespace platform
