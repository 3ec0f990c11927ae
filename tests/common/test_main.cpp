#include <QApplication>
#include <QDir>
#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/stat.h>

// Test discovery runs this binary outside ctest's environment, so the headless settings live here.
int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  // Without one Qt makes runtime-USER in TMPDIR and leaves it there; the programs the tests start
  // inherit this one.
  if (!getenv("XDG_RUNTIME_DIR")) {
    const char* runtime = KOVA_TEST_OUTPUT_DIR "/runtime";
    QDir().mkpath(KOVA_TEST_OUTPUT_DIR);
    if (mkdir(runtime, 0700) == 0 || chmod(runtime, 0700) == 0) setenv("XDG_RUNTIME_DIR", runtime, 1);
  }
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
