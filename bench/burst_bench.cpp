// A server faster than the client's pauses: N round ends sent at once, then a game start. The time
// from the connection until the start is handled should stay flat in N, since every round end's pause
// gives way to the message behind it.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <string>
#include <vector>

#include "bench_support.h"
#include "platform/maker/ZymSckClient.h"
#include "room/GameMsg.h"
#include "room/RoomMsg.h"
#include "shared/GameWaits.h"
#include "stream_peer.h"

namespace {

using Bytes = std::vector<uint8_t>;

void Frame(std::string& out, const Bytes& m) {
  const uint32_t n = static_cast<uint32_t>(m.size());
  for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<char>(n >> s));
  out.append(m.begin(), m.end());
}

Bytes Start(uint8_t first, uint8_t seconds) { return {17, 0, 0, 5, 0, 0, 0, 0, 0, 0, 0, 1, 1, seconds, first}; }

void BM_StartHandledBehindRoundEnds(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::string stream;
  Frame(stream, Start(1, 20));
  Frame(stream, {19, 0, 0, 3, 16, 29, 0, 1, 2, 4, 5, 6, 7, 8, 9, 10});
  for (int i = 0; i < n; ++i) {
    const uint8_t x = static_cast<uint8_t>(i % 4);
    Frame(stream, {20, 0, static_cast<uint8_t>((x + 1) % 4), 1, 0, x, 1, static_cast<uint8_t>(40 + i % 8)});
  }
  Frame(stream, Start(2, 77));  // the start behind them: its 77 seconds tell it has been handled
  GamePauseHook = nullptr;
  for (auto _ : state) {
    bench::SeatedTable();
    bteGameRunning = 0;
    bool sent = false;
    peer::StreamPeer server([&](std::string& chunk) {
      if (sent) return false;
      chunk = stream;
      sent = true;
      return true;
    });
    platform::ZymSckClientMain client;
    client.DataArrival = [](const Bytes& m) { RouteRoomServerMsg(m); };
    QElapsedTimer t;
    t.start();
    client.Connect("127.0.0.1", server.port(), 5);
    while (bteTurnSeconds != 77 && t.elapsed() < 300000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    state.SetIterationTime(t.nsecsElapsed() / 1e9);
    if (bteTurnSeconds != 77) state.SkipWithError("the start was not handled");
    client.Close();
    ClearHeldArrivals();
  }
}
BENCHMARK(BM_StartHandledBehindRoundEnds)->ArgName("round_ends")->Arg(10)->Arg(100)->Arg(1000)->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
