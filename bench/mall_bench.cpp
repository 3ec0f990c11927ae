// The item mall on the default skin: a page turn (four items), the panel on a slot change, the full
// repaint, and a catalogue of 200 items whose notes come from a 200-section INI file.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <string>

#include "bench_support.h"
#include "buildconfig.h"
#include "mall/DaoJuData.h"
#include "mall/frmDaoJuMaket.h"
#include "platform/EventLoop.h"
#include "shared/Codec.h"
#include "shared/modPublicDefine.h"

namespace {

// Three tabs; tab 1 holds the six sample ids (pictures and notes) twice over.
std::string Catalogue(int items) {
  std::string s = "3`功能道具`礼物`积分卡`" + std::to_string(items);
  for (int i = 0; i < items; ++i)
    s += "`" + std::to_string(1001 + i % 6) + "`" + std::to_string(i < 12 ? 0 : i % 3) + "`道具" + std::to_string(i) +
         "`5`72`10`8`9`7`1";
  return s;
}

frmDaoJuMaket& OpenMall() {
  bench::UseStagedSkin();
  InitDaoJuMaketData();
  SetDaoJuListInfo(Catalogue(12));
  SetMyDaoJuListInfo("1001:2:2030123123:1002:1:2030123123");
  ShowDaoJuMaket();
  platform::ProcessPendingEvents();
  return *DaoJuMaketLoaded();
}

void CloseMall() {
  UnloadDaoJuMaket();
  platform::ProcessPendingEvents();
}

void BM_PageTurn(benchmark::State& state) {
  frmDaoJuMaket& f = OpenMall();
  int link = 3;
  for (auto _ : state) {
    // "下页" and "首页" in turn: every turn draws a page of four items.
    f.labPage_Click(link);
    link = link == 3 ? 1 : 3;
  }
  CloseMall();
}
BENCHMARK(BM_PageTurn)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_PanelOnSlotChange(benchmark::State& state) {
  frmDaoJuMaket& f = OpenMall();
  int slot = 0;
  for (auto _ : state) {
    lngMouseDaoJuIdx = slot;
    f.PaintDaoJuInfo();
    slot = (slot + 1) % 4;
  }
  CloseMall();
}
BENCHMARK(BM_PanelOnSlotChange)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_FullMallRepaint(benchmark::State& state) {
  frmDaoJuMaket& f = OpenMall();
  lngMouseDaoJuIdx = 1;
  for (auto _ : state) f.PaintDaoJuMaket();
  CloseMall();
}
BENCHMARK(BM_FullMallRepaint)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_Catalogue200ItemsWithNotes(benchmark::State& state) {
  QTemporaryDir dir;
  QDir().mkpath(dir.filePath("Res/DaoJu"));
  std::string ini;
  for (int i = 0; i < 200; ++i)
    ini += "[DaoJuInfo_ID_" + std::to_string(1001 + i) + "]\r\nNote=第" + std::to_string(i) +
           "号道具的说明，用来试一试读出二百个说明要多久。\r\n\r\n";
  std::vector<uint8_t> gbk;
  BuildMsg(ini, gbk, 0, {});
  QFile f(dir.filePath("Res/DaoJu/DaoJuInfo.ini"));
  if (!f.open(QIODevice::WriteOnly)) return state.SkipWithError("cannot write the INI file");
  f.write(reinterpret_cast<const char*>(gbk.data()), static_cast<qint64>(gbk.size()));
  f.close();
  strAppPath = dir.path().toStdString() + "/";
  std::string text = "4`a`b`c`d`200";
  for (int i = 0; i < 200; ++i)
    text += "`" + std::to_string(1001 + i) + "`" + std::to_string(i % 4) + "`道具`1`24`10`8`9`7`0";
  InitDaoJuMaketData();
  for (auto _ : state) SetDaoJuListInfo(text);
  InitDaoJuMaketData();
}
BENCHMARK(BM_Catalogue200ItemsWithNotes)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  bench::UseHeadlessPlatform();
  QApplication app(argc, argv);
  InitPublicDefine();
  strGameCaption = "KOVA";
  return bench::RunBenchmarks(argc, argv);
}
