#pragma once
// What the benchmark programs share: a headless start and the skin the build stages.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

#include "buildconfig.h"
#include "render/TableLayout.h"
#include "rules/GameData.h"
#include "shared/Codec.h"
#include "shared/modPublicDefine.h"
#include "shell/frmGameMain.h"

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

// A message built from its header bytes and its text, as the server sends it.
inline std::vector<uint8_t> Msg(std::initializer_list<uint8_t> head, const std::string& text) {
  std::vector<uint8_t> out;
  BuildMsg(text, out, static_cast<uint8_t>(head.size()), std::vector<uint8_t>(head));
  return out;
}

// The program and lobby folders the build stages with the default skin.
inline void UseStagedSkin() {
  strAppPath = std::string(KOVA_STAGE_APP) + "/";
  strLobbyPath = std::string(KOVA_STAGE_LOBBY) + "/";
}

// A 1000 x 700 table on the staged skin with four named users seated, seen from chair 0's own seat.
inline frmGameMain& SeatedTable() {
  UseStagedSkin();
  InitGameData();
  frmGameMain& f = GameMain();
  f.picGameBack.Canvas().Resize(1000, 700);
  SetGameBackLayoutFor(1000, 700, 1280);
  const char* names[] = {"东风", "南风玩家", "West", "北方的牌手"};
  for (int c = 0; c < 4; ++c) {
    udtSeat[c].strUserName = names[c];
    udtSeat[c].lngIconNo = 1000 + c;
  }
  strMyUserName = strViewUserName = names[0];
  InitViewChair();
  return f;
}

}  // namespace bench
