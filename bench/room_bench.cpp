// Hostile sizes through the router into the real main window: a chat line of one 1 MiB word, a
// 1 MiB user list, one user entering a room of 10,000 and one leaving a room of 50,000.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench_support.h"
#include "buildconfig.h"
#include "room/RoomMsg.h"
#include "rules/GameData.h"
#include "shared/Codec.h"
#include "shared/MsgBox.h"
#include "shared/modPublicDefine.h"
#include "shell/frmGameMain.h"

namespace {

using Bytes = std::vector<uint8_t>;

using bench::Msg;

// A 16-field user row; a spectator (watched player set) when watched is not empty.
std::string Row(const std::string& name, const std::string& watched, int chair) {
  return name + "`10001`120`120`" + watched + "`35`54`2`19`14`2`0`1002`" + std::to_string(chair) + "`0`0";
}

frmGameMain& Window() {
  static bool once = [] {
    InitPublicDefine();
    bench::UseStagedSkin();
    InitMsgObjects();
    InitGameData();
    strMyUserName = "me";
    GameMain().Show();
    QApplication::processEvents();
    return true;
  }();
  (void)once;
  return GameMain();
}

void Settle() { QApplication::processEvents(); }

void Reset(frmGameMain& f) {
  RouteRoomServerMsg(Bytes{130, 1});
  bench::UseStagedSkin();  // the reset took the program's own folder
  f.ZymChat.Init();
  Settle();
}

void BM_ChatLineOfOneMebibyteWord(benchmark::State& state) {
  frmGameMain& f = Window();
  const Bytes msg = Msg({105, 0, 0}, std::string((1u << 20) - 3, 'A'));
  for (auto _ : state) {
    state.PauseTiming();
    Reset(f);
    state.ResumeTiming();
    RouteRoomServerMsg(msg);
    Settle();
  }
}
BENCHMARK(BM_ChatLineOfOneMebibyteWord)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_UserListOfOneMebibyte(benchmark::State& state) {
  frmGameMain& f = Window();
  std::string rows;
  for (int i = 0; rows.size() < (1u << 20) - 200; ++i) {
    if (!rows.empty()) rows += '\n';
    rows += Row("玩家" + std::to_string(i), i < 4 ? "" : "玩家0", i < 4 ? i : 0);
  }
  const Bytes msg = Msg({130, 2}, rows);
  int count = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Reset(f);
    state.ResumeTiming();
    RouteRoomServerMsg(msg);
    Settle();
    count = f.lstUser.RowCount();
  }
  state.counters["rows"] = count;
}
BENCHMARK(BM_UserListOfOneMebibyte)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_OneEnterAtTenThousandUsers(benchmark::State& state) {
  frmGameMain& f = Window();
  Reset(f);
  std::string rows;
  for (int i = 0; i < 10000; ++i) {
    if (!rows.empty()) rows += '\n';
    rows += Row("玩家" + std::to_string(i), i < 4 ? "" : "玩家0", i < 4 ? i : 0);
  }
  RouteRoomServerMsg(Msg({130, 2}, rows));
  Settle();
  const Bytes enter = Msg({130, 4}, Row("新来的", "玩家1", 0));
  const Bytes leave = Msg({110, 0}, "新来的");
  for (auto _ : state) {
    RouteRoomServerMsg(enter);
    state.PauseTiming();
    RouteRoomServerMsg(leave);
    state.ResumeTiming();
  }
  state.counters["rows"] = f.lstUser.RowCount();
}
BENCHMARK(BM_OneEnterAtTenThousandUsers)->Unit(benchmark::kMicrosecond)->Iterations(200)->UseRealTime();

}  // namespace

// A user's leave from a room of 50,000: the list row, the chat's recipient choice and the notice.
void BM_OneLeaveAtFiftyThousandUsers(benchmark::State& state) {
  frmGameMain& f = Window();
  Reset(f);
  std::string rows;
  for (int i = 0; i < 50000; ++i) {
    if (!rows.empty()) rows += '\n';
    rows += Row("玩家" + std::to_string(i), i < 4 ? "" : "玩家0", i < 4 ? i : 0);
  }
  RouteRoomServerMsg(Msg({130, 2}, rows));
  Settle();
  // Leaves from the front of the list, so every later row and name moves up.
  int next = 4;
  for (auto _ : state) {
    const std::string name = "玩家" + std::to_string(next++);
    const Bytes leave = Msg({110, 0}, name);
    RouteRoomServerMsg(leave);
    state.PauseTiming();
    RouteRoomServerMsg(Msg({130, 4}, Row(name, "玩家1", 0)));
    state.ResumeTiming();
  }
  state.counters["rows"] = f.lstUser.RowCount();
}
BENCHMARK(BM_OneLeaveAtFiftyThousandUsers)->Unit(benchmark::kMicrosecond)->Iterations(2000)->UseRealTime();
