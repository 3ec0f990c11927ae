// One frame of each bomb kind on the default skin's frames: save the rectangle, load the JPEG frame,
// put the rectangle back, paint the frame through the two key masks, put the rectangle back.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>

#include "buildconfig.h"
#include "render/BombAnim.h"
#include "shared/modPublicDefine.h"

namespace {

void BM_BombFrame(benchmark::State& state) {
  strAppPath = std::string(KOVA_STAGE_APP) + "/";
  const int kind = static_cast<int>(state.range(0));
  const BombFrameSet& k = udtBombFrames[kind];
  platform::Surface table(1000, 700, platform::RGB(11, 72, 141));
  platform::Surface save, scratch;
  platform::Picture holder;
  const int frame = k.lngFrames / 2 + 1;
  for (auto _ : state) {
    PlayImageFrames(strAppPath + k.strPrefix, ".jpg", frame, frame, k.lngWidth, k.lngHeight, k.lngKey, 0, table, 400,
                    300, save, scratch, holder);
    benchmark::DoNotOptimize(table.Point(450, 350));
  }
  if (!holder) state.SkipWithError("frame did not load: is the default skin built?");
}
BENCHMARK(BM_BombFrame)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);

}  // namespace
