#include <QApplication>
#include <cstdlib>
#include <gtest/gtest.h>

// Test discovery runs this binary outside ctest's environment, so the headless settings live here.
int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
