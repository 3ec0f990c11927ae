// A deal on a skin whose 54 card faces are 2000 x 2000 bitmaps (the rest of the default skin as it is):
// the start and deal messages of a four-deck game through the in-game handler with all its repaints,
// then the full repaint, each deal in its own pass of the event loop. The counter gives the program's
// resident memory after the deals.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <cstdio>
#include <string>
#include <vector>

#include "bench_support.h"
#include "platform/EventLoop.h"
#include "render/TableLayout.h"
#include "room/GameMsg.h"
#include "shared/GameWaits.h"

namespace {

using Bytes = std::vector<uint8_t>;

double ResidentMiB() {
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return static_cast<double>(resident) * 4096 / (1 << 20);
}

// A program folder whose "Res" links every piece of the staged skin but the card folder, which holds
// the staged mask and big faces.
bool MakeBigSkin(const QString& root) {
  const QString staged = QString(KOVA_STAGE_APP) + "/Res";
  if (!QDir().mkpath(root + "/Res/ResKt")) return false;
  for (const QString& e : QDir(staged).entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
    if (e != "ResKt" && !QFile::link(staged + "/" + e, root + "/Res/" + e)) return false;
  if (!QFile::link(staged + "/ResKt/KtMask.bmp", root + "/Res/ResKt/KtMask.bmp")) return false;
  QImage face(2000, 2000, QImage::Format_RGB32);
  for (int n = 0; n < 54; ++n) {
    face.fill(qRgb(100 + n, 200, 50));
    if (!face.save(root + QString("/Res/ResKt/Kt%1.bmp").arg(n), "BMP")) return false;
  }
  return true;
}

void BM_DealOnABigPictureSkin(benchmark::State& state) {
  QTemporaryDir dir;
  if (!dir.isValid() || !MakeBigSkin(dir.path())) {
    state.SkipWithError("skin not written");
    return;
  }
  frmGameMain& f = bench::SeatedTable();
  strAppPath = dir.path().toStdString() + "/";
  SetGameBackLayoutFor(1000, 700, 1280);
  GamePauseHook = [](int32_t) {};
  Bytes deal{19, 0, 0};
  for (size_t i = 0; i < 54; ++i) deal.push_back(static_cast<uint8_t>(i % 54));
  for (auto _ : state) {
    state.PauseTiming();
    platform::ProcessPendingEvents();
    state.ResumeTiming();
    ProcGameMsg(Bytes{17, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 4, 1, 20, 1});
    ProcGameMsg(deal);
    f.picGameBack_Paint();
  }
  state.counters["resident_MiB"] = ResidentMiB();
  ReleaseGameMain();
  GamePauseHook = nullptr;
}
BENCHMARK(BM_DealOnABigPictureSkin)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3);

}  // namespace
