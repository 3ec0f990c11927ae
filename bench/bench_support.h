#pragma once
// What the benchmark programs share: a headless start and the skin the build stages.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "buildconfig.h"
#include "shared/modPublicDefine.h"

namespace bench {

// Offscreen windows and a silent sound driver, unless the caller's environment says otherwise.
inline void UseHeadlessPlatform() {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
}

// Runs the benchmarks the command line picks; the application object, if any, is the caller's.
inline int RunBenchmarks(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

// The program and lobby folders the build stages with the default skin.
inline void UseStagedSkin() {
  strAppPath = std::string(KOVA_STAGE_APP) + "/";
  strLobbyPath = std::string(KOVA_STAGE_LOBBY) + "/";
}

}  // namespace bench
