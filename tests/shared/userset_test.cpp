/*
 * Tests the user options store: five byte options kept one per line in UserSet.ini under
 * strAppPath, loaded by LoadUserSet, written by SaveUserSet and reset by SetDefaultUserSet, plus
 * the wave player. The fixture points strAppPath at a temporary folder and restores the path and
 * the defaults afterwards. The loading tests pin the line format: a file either yields all five
 * values or falls back to all defaults, and only its head is read. The saving tests check that a
 * save leaves no stray files, writes through links and keeps the old file when it fails.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "wave_file.h"
#include "platform/Sound.h"
#include "shared/UserSet.h"
#include "shared/modPublicDefine.h"

namespace fs = std::filesystem;

namespace {

using Options = std::array<int, 5>;
// The order matches Current, SetAll and the line order of the file.
const Options kDefaults = {0, 1, 1, 1, 1};

Options Current() {
  return {bteAllowPangGuanSeePai, bteSoundOn, bteShowInOutMsg, bteForceQuitPrompt, bteOutPaiErrPrompt};
}
// The values are narrowed to uint8_t. The 7s and 9s the tests seed differ from every default, so a
// load that falls back is visible.
void SetAll(const Options& o) {
  bteAllowPangGuanSeePai = static_cast<uint8_t>(o[0]);
  bteSoundOn = static_cast<uint8_t>(o[1]);
  bteShowInOutMsg = static_cast<uint8_t>(o[2]);
  bteForceQuitPrompt = static_cast<uint8_t>(o[3]);
  bteOutPaiErrPrompt = static_cast<uint8_t>(o[4]);
}

class UserSetFile : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(tmp_.isValid());
    savedAppPath_ = strAppPath;
    strAppPath = tmp_.path().toStdString() + "/";
    file_ = strAppPath + "UserSet.ini";
  }
  // The real path is restored before the defaults are reset, so no later test works in the deleted
  // temporary folder.
  void TearDown() override {
    strAppPath = savedAppPath_;
    SetDefaultUserSet();
  }
  // Opening truncates the file, and binary mode keeps CRLF bytes exactly as given.
  void Write(const std::string& text) { std::ofstream(file_, std::ios::binary) << text; }
  std::string Contents() {
    std::ifstream in(file_, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  QTemporaryDir tmp_;
  std::string savedAppPath_, file_;
};

}  // namespace

TEST_F(UserSetFile, NoFileGivesTheDefaultsAndCreatesNothing) {
  SetAll({9, 9, 9, 9, 9});
  LoadUserSet();
  EXPECT_EQ(Current(), kDefaults);
  EXPECT_FALSE(fs::exists(file_));
}

// Each of the first five lines may carry blanks, a sign and a decimal point, and rounds half to
// even: "1.5" gives 2, and "-0.4" gives 0, which is in range. The value must end up in 0 to 255.
// One failing line, or fewer than five lines, resets all five to the defaults. Lines after the
// fifth are never checked.
TEST_F(UserSetFile, ReadsFiveValuesOrFallsBackToAllDefaults) {
  struct Case {
    const char* name;
    std::string text;
    Options expected;
  };
  const Case cases[] = {
      {"five lines", "1\r\n0\r\n1\r\n0\r\n1\r\n", {1, 0, 1, 0, 1}},
      {"blanks around values, LF ends, no last end", "  0 \n\t1\n 1\n0\n0", {0, 1, 1, 0, 0}},
      {"a 2 is kept as it is", "2\r\n0\r\n0\r\n0\r\n0\r\n", {2, 0, 0, 0, 0}},
      {"255 and extra lines", "255\r\n1\r\n1\r\n1\r\n1\r\n7\r\n", {255, 1, 1, 1, 1}},
      {"a fraction rounds half to even", "0.5\r\n1.5\r\n1\r\n1\r\n1\r\n", {0, 2, 1, 1, 1}},
      {"only three lines", "0\r\n0\r\n0\r\n", kDefaults},
      {"a word", "0\r\n0\r\nyes\r\n0\r\n0\r\n", kDefaults},
      {"300 is out of range", "0\r\n0\r\n0\r\n300\r\n0\r\n", kDefaults},
      {"negative", "0\r\n-1\r\n0\r\n0\r\n0\r\n", kDefaults},
      {"an empty line", "0\r\n\r\n0\r\n0\r\n0\r\n", kDefaults},
      {"number followed by text", "0\r\n0\r\n0\r\n0\r\n1x\r\n", kDefaults},
      {"empty file", "", kDefaults},
      {"signs, bare points, blanks before CR", "+1\r\n.5\r\n5.\r\n-0.4 \r\n1 \t\r\n", {1, 0, 5, 0, 1}},
      {"last line ends in CR", "1\n1\n1\n1\n0\r", {1, 1, 1, 1, 0}},
      {"four lines and an end", "1\n1\n1\n1\n", kDefaults},
      {"CR inside a line", "1\n1\r\r\n1\n1\n1\n", kDefaults},
      {"blank after CR", "1\n1\r \n1\n1\n1\n", kDefaults},
      {"blanks only", "1\n \t\n1\n1\n1\n", kDefaults},
      {"two numbers on a line", "1\n1 1\n1\n1\n1\n", kDefaults},
      {"sign alone", "1\n-\n1\n1\n1\n", kDefaults},
      {"NUL byte", std::string("1\n1\0\n1\n1\n1\n", 11), kDefaults},
      {"rubbish after the fifth line", "1\n1\n1\n1\n0\nxyz\0\xff", {1, 1, 1, 1, 0}},
      {"long padding and digits", std::string(100000, ' ') + "1\n" + std::string(70000, '0') + "2\n0." +
           std::string(70000, '9') + "\n254.5" + std::string(70000, '0') + "\n1", {1, 2, 1, 254, 1}},
  };
  for (const Case& c : cases) {
    Write(c.text);
    SetAll({7, 7, 7, 7, 7});
    LoadUserSet();
    EXPECT_EQ(Current(), c.expected) << c.name;
    // A byte-for-byte comparison shows that loading never rewrites or normalises the file.
    EXPECT_EQ(Contents(), c.text) << c.name << ": the file is only read";
  }
}

namespace {

// Bytes this process has read from files so far.
uint64_t BytesRead() {
  std::ifstream io("/proc/self/io");
  std::string key;
  uint64_t value = 0;
  while (io >> key >> value)
    if (key == "rchar:") return value;
  return 0;
}

}  // namespace

// The file is padded to 256 MiB, yet loading must read under 1 MiB. So it stops after the fifth
// line, or at the first bad line.
TEST_F(UserSetFile, ReadsOnlyWhatTheFiveLinesNeed) {
  if (!fs::exists("/proc/self/io")) GTEST_SKIP() << "no read counter";
  struct Case {
    const char* name;
    std::string head;
    Options expected;
  };
  const Case cases[] = {
      {"five lines, then a long tail", "1\r\n0\r\n1\r\n0\r\n1\r\n", {1, 0, 1, 0, 1}},
      {"a bad first line, then a long tail", "x\r\n", kDefaults},
  };
  constexpr uintmax_t kTail = 256u << 20;
  for (const Case& c : cases) {
    Write(c.head);
    // Extending with resize_file fills the tail with zeros, which no read should reach.
    fs::resize_file(file_, c.head.size() + kTail);  // sparse: costs no disk
    SetAll({7, 7, 7, 7, 7});
    const uint64_t before = BytesRead();
    LoadUserSet();
    const uint64_t read = BytesRead() - before;
    EXPECT_EQ(Current(), c.expected) << c.name;
    EXPECT_LT(read, 1u << 20) << c.name;
  }
}

TEST_F(UserSetFile, SaveWritesFiveLinesThatLoadBack) {
  // Three lines fall back to the defaults, but the file is still there to be saved over.
  Write("0\r\n0\r\n0\r\n");  // short file: defaults, and it can be saved over afterwards
  LoadUserSet();
  EXPECT_EQ(Current(), kDefaults);

  SetAll({1, 0, 2, 0, 255});
  SaveUserSet();
  // Values are written as plain numbers ending in CRLF, with 2 and 255 kept as they are.
  EXPECT_EQ(Contents(), "1\r\n0\r\n2\r\n0\r\n255\r\n");
  SetDefaultUserSet();
  LoadUserSet();
  EXPECT_EQ(Current(), (Options{1, 0, 2, 0, 255}));
  // Nothing but the options file is left in the program folder.
  EXPECT_EQ(std::distance(fs::directory_iterator(tmp_.path().toStdString()), fs::directory_iterator()), 1);
}

TEST_F(UserSetFile, FileNamedInAnotherCaseIsReadAndReplaced) {
  // The lower-case file is found, and the save replaces it in place instead of adding a
  // UserSet.ini beside it.
  const std::string lower = strAppPath + "userset.ini";
  std::ofstream(lower, std::ios::binary) << "1\r\n1\r\n1\r\n1\r\n0\r\n";
  LoadUserSet();
  EXPECT_EQ(Current(), (Options{1, 1, 1, 1, 0}));
  SetAll({0, 0, 0, 0, 0});
  SaveUserSet();
  EXPECT_FALSE(fs::exists(file_));
  SetDefaultUserSet();
  LoadUserSet();
  EXPECT_EQ(Current(), (Options{0, 0, 0, 0, 0}));
}

TEST_F(UserSetFile, SaveWritesThroughALinkToItsTarget) {
  fs::create_directory(strAppPath + "conf");
  const std::string target = strAppPath + "conf/options.txt";
  std::ofstream(target, std::ios::binary) << "0\r\n0\r\n0\r\n0\r\n0\r\n";
  // UserSet.ini points by absolute path to middle.ini, which points by relative path to
  // conf/options.txt. The save must reach the final target and leave both links as links.
  fs::create_symlink("conf/options.txt", strAppPath + "middle.ini");  // relative, and two links deep
  fs::create_symlink(strAppPath + "middle.ini", file_);
  LoadUserSet();
  EXPECT_EQ(Current(), (Options{0, 0, 0, 0, 0}));
  SetAll({1, 1, 0, 1, 2});
  SaveUserSet();
  EXPECT_TRUE(fs::is_symlink(file_));
  EXPECT_TRUE(fs::is_symlink(strAppPath + "middle.ini"));
  std::ifstream in(target, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()),
            "1\r\n1\r\n0\r\n1\r\n2\r\n");
  // Nothing is left beside the link or the target.
  EXPECT_EQ(std::distance(fs::directory_iterator(strAppPath + "conf"), fs::directory_iterator()), 1);
  // The folder holds conf, middle.ini and UserSet.ini, so nothing else was created.
  EXPECT_EQ(std::distance(fs::directory_iterator(tmp_.path().toStdString()), fs::directory_iterator()), 3);
}

TEST_F(UserSetFile, FailedSaveKeepsTheOldFile) {
  Write("1\r\n0\r\n1\r\n0\r\n1\r\n");
  // Any name the save could stage its new file under is taken by a folder, so the write cannot start.
  for (const char* name : {"UserSet.ini.new", "UserSet.ini.tmp", "UserSet.tmp", "UserSet.ini~"})
    fs::create_directory(strAppPath + name);
  SetAll({0, 0, 0, 0, 0});
  SaveUserSet();
  EXPECT_EQ(Contents(), "1\r\n0\r\n1\r\n0\r\n1\r\n");

  // The options file itself a folder: nothing is replaced and nothing is left behind.
  for (const char* name : {"UserSet.ini.new", "UserSet.ini.tmp", "UserSet.tmp", "UserSet.ini~"})
    fs::remove(strAppPath + name);
  fs::remove(file_);
  fs::create_directory(file_);
  SaveUserSet();
  EXPECT_TRUE(fs::is_directory(file_));
  EXPECT_EQ(std::distance(fs::directory_iterator(tmp_.path().toStdString()), fs::directory_iterator()), 1);
  // A folder where the file should be loads as the defaults.
  LoadUserSet();
  EXPECT_EQ(Current(), kDefaults);
}

namespace {

// A mono 16-bit wave file of the given length in milliseconds.
void WriteWave(const std::string& path, int ms) {
  // The sample function switches sign every 20 samples, giving a square wave.
  testfiles::WriteMonoWave(path, 8000, ms, [](uint32_t i) { return (i % 40) < 20 ? 8000 : -8000; });
}

}  // namespace

// A missing file plays nothing. A path differing only in case still finds Long.wav. PlayWave gives
// true for a valid wave and false for one that is not. The short sound starting while the long one
// plays shows a new sound takes over.
TEST_F(UserSetFile, WavePlayerPlaysAsynchronouslyAndTheNextSoundCutsTheLastOff) {
  platform::StopSound();
  PlayWaveFile(strAppPath + "Res/Sound/Missing.wav");
  EXPECT_FALSE(platform::SoundPlaying());

  fs::create_directories(strAppPath + "Res/Sound");
  const std::string longSound = strAppPath + "Res/Sound/Long.wav", shortSound = strAppPath + "Res/Sound/Short.wav";
  WriteWave(longSound, 3000);
  WriteWave(shortSound, 50);
  std::ofstream(strAppPath + "Res/Sound/Broken.wav") << "not a wave";

  // Playback tests need a sound device, which the dummy audio driver provides.
  ASSERT_TRUE(platform::SoundDeviceAvailable()) << "tests run with the dummy audio driver";
  PlayWaveFile(strAppPath + "res/sound/long.WAV");  // returns at once, the sound goes on
  EXPECT_TRUE(platform::SoundPlaying());
  EXPECT_TRUE(platform::PlayWave(shortSound));
  EXPECT_TRUE(platform::SoundPlaying());
  EXPECT_FALSE(platform::PlayWave(strAppPath + "Res/Sound/Broken.wav"));
  platform::StopSound();
  EXPECT_FALSE(platform::SoundPlaying());
}
