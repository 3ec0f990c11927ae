/*
 * Checks the path helpers: joining two parts with exactly one separator, resolving a path whose
 * components differ in case from what is on disk, telling files from folders, and finding the
 * running program's folder. The fixture builds a small tree in a temporary folder before each
 * test, with two sibling folders whose names differ only in case, so the tests can check which one
 * a lookup picks.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/Files.h"

using namespace platform;
namespace fs = std::filesystem;

// A trailing slash on the first part and a leading slash on the second collapse to one. An empty
// first part gives the second unchanged, and an empty second part leaves the first with its slash.
TEST(PathJoin, PutsExactlyOneSeparatorBetweenParts) {
  struct Case {
    const char *a, *b, *expected;
  };
  const Case cases[] = {{"/app/", "UserSet.ini", "/app/UserSet.ini"}, {"/app", "UserSet.ini", "/app/UserSet.ini"},
                        {"/app/", "/Res", "/app/Res"},                {"/app", "/Res", "/app/Res"},
                        {"", "Res", "Res"},                           {"/app/", "", "/app/"}};
  for (const Case& c : cases) EXPECT_EQ(PathJoin(c.a, c.b), c.expected) << c.a << " + " << c.b;
}

class FileLookup : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(tmp_.isValid());
    // root_ ends in a slash, so every relative path below is appended by plain concatenation.
    root_ = tmp_.path().toStdString() + "/";
    fs::create_directories(root_ + "Res/ResKt");
    fs::create_directories(root_ + "Res/Sound");
    fs::create_directories(root_ + "res/Other");  // a second folder differing only in case
    Touch("Res/ResKt/Kt15.bmp");
    Touch("Res/ResKt/KtMask.BMP");
    Touch("Res/Sound/Start.wav");
  }
  // Writes one byte, so the file exists and is not empty; the stream closes at the end of the
  // statement.
  void Touch(const std::string& rel) { std::ofstream(root_ + rel) << "x"; }

  // Owns the temporary folder and removes it with its contents when the fixture is destroyed.
  QTemporaryDir tmp_;
  std::string root_;
};

TEST_F(FileLookup, FallsBackToACaseInsensitiveMatchOfEachComponent) {
  struct Case {
    const char* asked;
    const char* found;  // relative to the root; nullptr: nothing matches, the path comes back as asked
  };
  const Case cases[] = {
      {"Res/ResKt/Kt15.bmp", "Res/ResKt/Kt15.bmp"},  // as written
      {"res/reskt/kt15.bmp", "Res/ResKt/Kt15.bmp"},  // every component in another case
      {"RES/RESKT/KTMASK.bmp", "Res/ResKt/KtMask.BMP"},
      {"Res/sound/START.WAV", "Res/Sound/Start.wav"},
      {"res/Other", "res/Other"},                    // exact spelling wins over a caseless match
      {"RES/other", "res/Other"},                    // only the folder holding "Other" can match it
      {"Res/ResKt/", "Res/ResKt/"},
      {"Res/ResKt/Kt16.bmp", nullptr},
      {"Res/Missing/Kt15.bmp", nullptr},
  };
  for (const Case& c : cases) {
    std::string asked = root_ + c.asked;
    // A null found means ResolvePath must return the full asked path unchanged, e.g. root_ +
    // "Res/ResKt/Kt16.bmp".
    std::string expected = c.found ? root_ + c.found : asked;
    EXPECT_EQ(ResolvePath(asked), expected) << c.asked;
  }
}

TEST_F(FileLookup, ExistsTellsFilesFromFolders) {
  struct Case {
    const char* path;
    bool file, dir;
  };
  // These paths also go through case folding: the lower-case file path counts as a file and not a
  // folder, and the upper-case folder path the reverse.
  const Case cases[] = {{"res/reskt/kt15.BMP", true, false}, {"RES/RESKT", false, true}, {"Res/ResKt/nothing", false, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(FileExists(root_ + c.path), c.file) << c.path;
    EXPECT_EQ(DirExists(root_ + c.path), c.dir) << c.path;
  }
  EXPECT_FALSE(FileExists(""));
  EXPECT_FALSE(DirExists(""));
}

TEST(ProgramFolder, IsTheFolderOfTheRunningProgram) {
  std::string dir = ProgramFolder();
  ASSERT_FALSE(dir.empty());
  EXPECT_EQ(dir.back(), '/');
  // This relies on the test binary being named test_platform, and on ProgramFolder ending in a
  // slash so the two concatenate directly.
  EXPECT_TRUE(fs::exists(dir + "test_platform"));
}
