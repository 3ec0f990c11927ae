// The item mall on the default skin: a page turn (four items), the panel on a slot change, the full
// repaint; catalogues whose notes come from an INI file of as many sections (or from no file), owned
// items against a large catalogue, and one note behind a 20 MB section.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <string>
#include <vector>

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

// A program folder in a temporary directory, with a notes file of the given GBK text unless it is null.
class NotesFolder {
 public:
  explicit NotesFolder(const std::string* ini) {
    QDir().mkpath(dir_.filePath("Res/DaoJu"));
    if (ini) {
      std::vector<uint8_t> gbk;
      BuildMsg(*ini, gbk, 0, {});
      QFile f(dir_.filePath("Res/DaoJu/DaoJuInfo.ini"));
      ok_ = f.open(QIODevice::WriteOnly) &&
            f.write(reinterpret_cast<const char*>(gbk.data()), static_cast<qint64>(gbk.size())) ==
                static_cast<qint64>(gbk.size());
    }
    strAppPath = dir_.path().toStdString() + "/";
  }
  bool ok() const { return ok_ && dir_.isValid(); }

 private:
  QTemporaryDir dir_;
  bool ok_ = true;
};

std::string NotesIni(int sections) {
  std::string ini;
  for (int i = 0; i < sections; ++i)
    ini += "[DaoJuInfo_ID_" + std::to_string(1001 + i) + "]\r\nNote=第" + std::to_string(i) +
           "号道具的说明，用来试一试读出许多说明要多久。\r\n\r\n";
  return ini;
}

// Four tabs, ids 1001 on.
std::string NumberedCatalogue(int items) {
  std::string text = "4`a`b`c`d`" + std::to_string(items);
  for (int i = 0; i < items; ++i)
    text += "`" + std::to_string(1001 + i) + "`" + std::to_string(i % 4) + "`道具`1`24`10`8`9`7`0";
  return text;
}

// Ids of the catalogue and, every fourth one, an id it does not hold.
std::string OwnedIds(int ids, int catalogueItems) {
  std::string text;
  for (int i = 0; i < ids; ++i) {
    const int id = i % 4 == 3 ? 900000 + i : 1001 + i % catalogueItems;
    text += (i ? ":" : "") + std::to_string(id) + ":2:2030123123";
  }
  return text;
}

// Argument: the number of items and of sections in the notes file.
void BM_CatalogueWithNotes(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::string ini = NotesIni(n);
  NotesFolder folder(&ini);
  if (!folder.ok()) return state.SkipWithError("cannot write the INI file");
  const std::string text = NumberedCatalogue(n);
  InitDaoJuMaketData();
  for (auto _ : state) SetDaoJuListInfo(text);
  if (udtDaoJuType[2].udtDaoJu[1].strDaoJuNote.empty()) state.SkipWithError("no note read");
  InitDaoJuMaketData();
}
BENCHMARK(BM_CatalogueWithNotes)->Arg(200)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond)->Repetitions(3)
    ->ReportAggregatesOnly(true);

void BM_CatalogueWithoutNotesFile(benchmark::State& state) {
  NotesFolder folder(nullptr);
  const std::string text = NumberedCatalogue(static_cast<int>(state.range(0)));
  InitDaoJuMaketData();
  for (auto _ : state) SetDaoJuListInfo(text);
  InitDaoJuMaketData();
}
BENCHMARK(BM_CatalogueWithoutNotesFile)->Arg(10000)->Unit(benchmark::kMillisecond)->Repetitions(3)
    ->ReportAggregatesOnly(true);

// 60,000 owned ids against a catalogue of 10,000 items.
void BM_OwnedItems(benchmark::State& state) {
  NotesFolder folder(nullptr);
  InitDaoJuMaketData();
  SetDaoJuListInfo(NumberedCatalogue(10000));
  const std::string owned = OwnedIds(static_cast<int>(state.range(0)), 10000);
  for (auto _ : state) SetMyDaoJuListInfo(owned);
  InitDaoJuMaketData();
}
BENCHMARK(BM_OwnedItems)->Arg(60000)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

// A new catalogue of 10,000 items carrying 60,000 owned items over to its tabs.
void BM_CatalogueCarriesOwnedItems(benchmark::State& state) {
  NotesFolder folder(nullptr);
  const std::string text = NumberedCatalogue(10000);
  const std::string owned = OwnedIds(static_cast<int>(state.range(0)), 10000);
  InitDaoJuMaketData();
  SetDaoJuListInfo(text);
  for (auto _ : state) {
    state.PauseTiming();
    SetMyDaoJuListInfo(owned);
    state.ResumeTiming();
    SetDaoJuListInfo(text);
  }
  InitDaoJuMaketData();
}
BENCHMARK(BM_CatalogueCarriesOwnedItems)->Arg(60000)->Unit(benchmark::kMillisecond)->Repetitions(3)
    ->ReportAggregatesOnly(true);

// One note whose section stands behind a section of 20 MB.
void BM_NoteBehind20MBSection(benchmark::State& state) {
  std::string ini = "[DaoJuInfo_ID_1]\r\n";
  const std::string line = "Other=" + std::string(90, 'x') + "\r\n";
  while (ini.size() < 20u << 20) ini += line;
  ini += "[DaoJuInfo_ID_1001]\r\nNote=在后面的说明\r\n";
  NotesFolder folder(&ini);
  if (!folder.ok()) return state.SkipWithError("cannot write the INI file");
  const std::string file = strAppPath + "Res/DaoJu/DaoJuInfo.ini";
  for (auto _ : state)
    if (GetDaoJuNote(file, 1001).empty()) return state.SkipWithError("no note read");
}
BENCHMARK(BM_NoteBehind20MBSection)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  bench::UseHeadlessPlatform();
  QApplication app(argc, argv);
  InitPublicDefine();
  strGameCaption = "KOVA";
  return bench::RunBenchmarks(argc, argv);
}
