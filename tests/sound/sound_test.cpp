// The wave player against SDL's disk driver, which writes what reaches the output to a file: a new
// sound cuts the one in play off, sample for sample. Programs of their own (this one started again
// for one child test) show what a whole run sees: no device stays quiet and is not tried again, and signals still end it.
#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <csignal>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "wave_file.h"
#include "platform/Sound.h"

namespace fs = std::filesystem;

namespace {

// Set in a child run: which child test runs, with the driver its parent chose.
const char* ChildRole() { return std::getenv("KOVA_SOUND_CHILD"); }

// Chosen before main, so the first sound of this program opens the disk driver.
const std::string kOutput = [] {
  std::string out = (fs::temp_directory_path() / ("kova-sound-" + std::to_string(getpid()) + ".raw")).string();
  if (ChildRole()) return out;
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
  return out;
}();

// A mono 16-bit wave of one constant level, so every sample of it is known after any conversion.
void WriteLevel(const std::string& path, int ms, int16_t level) {
  testfiles::WriteMonoWave(path, 22050, ms, [level](uint32_t) { return level; });
}

std::vector<int16_t> Output() {
  std::ifstream in(kOutput, std::ios::binary);
  std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<int16_t> out(raw.size() / 2);
  for (size_t i = 0; i < out.size(); ++i)
    out[i] = static_cast<int16_t>(static_cast<uint8_t>(raw[2 * i]) | static_cast<uint8_t>(raw[2 * i + 1]) << 8);
  return out;
}

bool Near(int16_t v, int level) { return std::abs(v - level) < level / 10; }

// Polls `done` for up to a minute, however busy the machine; its last answer.
bool Until(const std::function<bool()>& done) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return done();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

TEST(WavePlayer, TheNextSoundCutsTheLastOffAtTheOutput) {
  if (ChildRole()) GTEST_SKIP();
  const fs::path dir = fs::temp_directory_path() / ("kova-sound-" + std::to_string(getpid()));
  fs::create_directories(dir);
  const std::string longSound = (dir / "long.wav").string(), shortSound = (dir / "short.wav").string();
  constexpr int kLong = 8000, kShort = 3000;
  WriteLevel(longSound, 3000, kLong);
  WriteLevel(shortSound, 300, kShort);

  ASSERT_TRUE(platform::SoundDeviceAvailable()) << "SDL's disk audio driver";
  ASSERT_TRUE(platform::PlayWave(longSound));
  // The long sound reaches the output (a tenth of a second of it), then the short one starts.
  ASSERT_TRUE(Until([] {
    const std::vector<int16_t> out = Output();
    return std::count_if(out.begin(), out.end(), [](int16_t v) { return Near(v, kLong); }) > 2205;
  })) << "the long sound never reached the output";
  ASSERT_TRUE(platform::PlayWave(shortSound));

  std::vector<int16_t> out;
  size_t firstShort = 0, longBefore = 0, longAfter = 0, shortCount = 0, lastShort = 0;
  auto scan = [&] {
    out = Output();
    firstShort = out.size(), longBefore = 0, longAfter = 0, shortCount = 0, lastShort = 0;
    for (size_t i = 0; i < out.size(); ++i) {
      if (Near(out[i], kShort)) {
        if (firstShort == out.size()) firstShort = i;
        ++shortCount;
        lastShort = i;
      } else if (Near(out[i], kLong)) {
        ++(firstShort == out.size() ? longBefore : longAfter);
      }
    }
  };
  // Until the short one has ended and the output has gone on well past it: what would follow it is written.
  EXPECT_TRUE(Until([&] { return scan(), !platform::SoundPlaying() && shortCount > 0 && out.size() > lastShort + 20000; }))
      << "the short sound did not end at the output";
  EXPECT_GT(longBefore, 0u) << "the long sound reached the output";
  EXPECT_GT(shortCount, 0u) << "the short sound reached the output";
  EXPECT_EQ(longAfter, 0u) << "none of the long sound after the short one began";
  // The short one ended, then silence (after the resampler's last few samples): the long one does
  // not come back.
  ASSERT_GT(out.size(), lastShort + 2000);
  for (size_t i = lastShort + 200; i < out.size(); ++i) ASSERT_EQ(out[i], 0) << "sample " << i;

  platform::StopSound();
  fs::remove_all(dir);
  fs::remove(kOutput);
}

std::atomic<int> g_alsaReports{0};
void CountAlsaReport(const char*, int, const char*, int, const char*, ...) { g_alsaReports.fetch_add(1); }

// The names of this process's threads that the audio library started, one a line.
std::string SdlThreads() {
  std::string names;
  for (const fs::directory_entry& task : fs::directory_iterator("/proc/self/task")) {
    std::ifstream in(task.path() / "comm");
    std::string name;
    if (std::getline(in, name) && name.rfind("SDL", 0) == 0) names += name + "\n";
  }
  return names;
}

// The child runs: a hundred sounds without a usable device (quietly, or counting the device's tries
// after the first), or one sound and then a wait for the parent's signal.
TEST(SoundChild, Run) {
  const char* role = ChildRole();
  if (!role) GTEST_SKIP();
  const std::string wave = (fs::temp_directory_path() / ("kova-sound-child-" + std::to_string(getpid()) + ".wav")).string();
  WriteLevel(wave, 200, 4000);
  if (std::string(role) == "quiet") {
    std::fputs("<sounds>\n", stderr);
    int played = 0;
    for (int i = 0; i < 100; ++i) played += platform::PlayWave(wave) ? 1 : 0;
    played += platform::SoundDeviceAvailable() ? 1 : 0;
    std::fputs("</sounds>\n", stderr);
    fs::remove(wave);
    EXPECT_EQ(played, 0);
    return;
  }
  if (std::string(role) == "watch") {
    const bool first = platform::PlayWave(wave);
    // From now on every report of the sound library counts: each failed try of a device makes some.
    using SetHandler = int (*)(void (*)(const char*, int, const char*, int, const char*, ...));
    auto set = reinterpret_cast<SetHandler>(dlsym(RTLD_DEFAULT, "snd_lib_error_set_handler"));
    ASSERT_NE(set, nullptr) << "the sound library is loaded";
    set(&CountAlsaReport);
    int played = 0;
    for (int i = 0; i < 100; ++i) played += platform::PlayWave(wave) ? 1 : 0;
    fs::remove(wave);
    EXPECT_FALSE(first);
    EXPECT_EQ(played, 0);
    EXPECT_EQ(g_alsaReports.load(), 0) << "tries of a device after the first failed";
    // A thread of the audio library left running (its device watcher) tries the devices again
    // every few seconds for the rest of the run.
    EXPECT_EQ(SdlThreads(), "") << "threads of the audio library";
    return;
  }
  const bool played = platform::PlayWave(wave);
  fs::remove(wave);
  ASSERT_TRUE(played);
  std::printf("played\n");
  std::fflush(stdout);
  for (int i = 0; i < 600; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  ADD_FAILURE() << "no signal ended the wait";
}

QProcessEnvironment ChildEnv(const char* role, const char* driver) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("KOVA_SOUND_CHILD", role);
  env.insert("SDL_AUDIODRIVER", driver);
  return env;
}

// ALSA with a card that does not exist: the open fails and the library reports it (8 lines a try).
QProcessEnvironment NoCardEnv(const char* role) {
  QProcessEnvironment env = ChildEnv(role, "alsa");
  env.insert("ALSA_CARD", "kova_no_such_card");
  return env;
}

TEST(WavePlayer, WithoutAUsableDeviceAHundredSoundsWriteNothingToStderr) {
  if (ChildRole()) GTEST_SKIP();
  QProcess child;
  child.setProcessEnvironment(NoCardEnv("quiet"));
  child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=SoundChild.Run"});
  ASSERT_TRUE(child.waitForFinished(60000));
  const QString out = QString::fromUtf8(child.readAllStandardOutput());
  const QString err = QString::fromUtf8(child.readAllStandardError());
  EXPECT_EQ(child.exitCode(), 0) << out.toStdString();
  const qsizetype from = err.indexOf("<sounds>\n"), to = err.indexOf("</sounds>");
  ASSERT_GE(from, 0) << err.toStdString();
  ASSERT_GT(to, from) << err.toStdString();
  EXPECT_EQ(err.mid(from + 9, to - from - 9), QString()) << "written to stderr";
}

TEST(WavePlayer, WithoutAUsableDeviceNothingTriesTheDevicesAgain) {
  if (ChildRole()) GTEST_SKIP();
  QProcess child;
  child.setProcessEnvironment(NoCardEnv("watch"));
  child.setProcessChannelMode(QProcess::MergedChannels);
  child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=SoundChild.Run"});
  ASSERT_TRUE(child.waitForFinished(60000));
  EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(child.exitCode(), 0) << child.readAll().toStdString();
}

TEST(WavePlayer, SignalsEndTheProgramAfterASound) {
  if (ChildRole()) GTEST_SKIP();
  for (int sig : {SIGTERM, SIGINT}) {
    QProcess child;
    child.setProcessEnvironment(ChildEnv("signal", "dummy"));
    child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=SoundChild.Run"});
    ASSERT_TRUE(child.waitForStarted(10000));
    QByteArray out;
    while (!out.contains("played\n") && child.waitForReadyRead(30000)) out += child.readAllStandardOutput();
    ASSERT_TRUE(out.contains("played\n")) << out.toStdString() << child.readAllStandardError().toStdString();
    ::kill(static_cast<pid_t>(child.processId()), sig);
    const bool ended = child.waitForFinished(30000);
    if (!ended) child.kill(), child.waitForFinished(5000);
    EXPECT_TRUE(ended) << "still running after signal " << sig;
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit) << "signal " << sig;
  }
}

}  // namespace
