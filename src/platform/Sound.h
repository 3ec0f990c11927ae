#pragma once
// Wave sounds on the default audio device. One sound at a time: starting one cuts off the one before.
#include <string>

namespace platform {

// True when an audio output device can be opened.
bool SoundDeviceAvailable();

// Starts playing a wave file and returns at once; true when it started. A missing or unreadable file,
// or no device, plays nothing and gives false. The first sound opens the device; when that fails, the
// audio subsystem goes down and nothing tries a device again in this run. Nothing is written to stderr.
bool PlayWave(const std::string& path);

// Stops the sound that plays, if any.
void StopSound();

// Closes the device at the program's end; later sounds play nothing.
void SoundShutdown();

// True while a started sound still has samples to play.
bool SoundPlaying();

}  // namespace platform
