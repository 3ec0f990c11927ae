// The socket control against real peers on 127.0.0.1: messages per second to an echo peer and back,
// and the memory a burst from a fast server takes.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <QCoreApplication>
#include <QEventLoop>
#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "bench_support.h"
#include "platform/maker/ZymSckClient.h"
#include "stream_peer.h"

namespace {

// A plain blocking echo peer on its own thread: whatever bytes arrive go straight back, so the
// control's frames come back as they left.
class EchoPeer {
 public:
  EchoPeer() {
    listen_ = peer::ListenOnLoopback(port_);
    thread_ = std::thread([this] {
      int c = ::accept(listen_, nullptr, nullptr);
      // Echoes go out at once, so the figures are the control's and not the peer's coalescing.
      int one = 1;
      ::setsockopt(c, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
      std::vector<char> buf(256 * 1024);
      for (;;) {
        ssize_t n = ::recv(c, buf.data(), buf.size(), 0);
        if (n <= 0) break;
        for (ssize_t at = 0; at < n;) {
          ssize_t w = ::send(c, buf.data() + at, static_cast<size_t>(n - at), MSG_NOSIGNAL);
          if (w <= 0) break;
          at += w;
        }
      }
      ::close(c);
    });
  }
  ~EchoPeer() {
    ::shutdown(listen_, SHUT_RDWR);  // wakes an accept that no client answered
    thread_.join();
    ::close(listen_);
  }
  int port() const { return port_; }

 private:
  int listen_ = -1;
  int port_ = 0;
  std::thread thread_;
};

double ThreadCpuSeconds() {
  timespec t{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Runs events until done or the connection has ended (which would otherwise wait for ever).
void RunUntil(const bool& done, const bool& broken) {
  while (!done && !broken) QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

// batch = messages in flight at once: 1 is a strict ping-pong, more lets the control pipeline.
void BM_Echo(benchmark::State& state) {
  const auto size = static_cast<std::size_t>(state.range(0));
  const auto batch = static_cast<int>(state.range(1));
  EchoPeer peer;
  {
    platform::ZymSckClientMain sock;
    bool connected = false;
    long long back = 0;
    long long want = 0;
    bool done = false;
    bool broken = false;
    sock.Connected = [&] { connected = true; };
    sock.DataArrival = [&](const std::vector<std::uint8_t>& m) {
      if (m.size() != size) state.SkipWithError("message changed on the way");
      if (++back == want) done = true;
    };
    sock.Failed = sock.Closed = [&] { broken = true; };
    sock.Connect("127.0.0.1", peer.port(), 5);
    RunUntil(connected, broken);
    std::vector<std::uint8_t> msg(size, 0x5A);
    for (auto _ : state) {
      done = false;
      want = back + batch;
      for (int i = 0; i < batch; ++i) sock.Send(msg);
      RunUntil(done, broken);
      if (broken) {
        state.SkipWithError("connection ended");
        break;
      }
    }
    state.SetItemsProcessed(back);
    state.counters["round_trips/s"] = benchmark::Counter(static_cast<double>(back), benchmark::Counter::kIsRate);
    sock.Close();
  }
}
BENCHMARK(BM_Echo)->ArgNames({"bytes", "in_flight"})->Args({8, 1})->Args({1024, 1})->Args({8, 64})->Args({1024, 64})
    ->UseRealTime();

// 100 MiB of two-byte ready messages from a server that sends as fast as TCP lets it, to a handler
// that is bare or, as a seated client's repaints make it, busy for a millisecond every busy_every
// messages.
// peak_growth_MiB is how far the resident memory rose above its level before the burst;
// moved_per_read is the bytes the control moved to make room per byte it read; outside_handler_cpu_ms
// is this thread's processor time less the handler's busy time, which is what the control takes.
void BM_ReadyBurst(benchmark::State& state) {
  const long long count = (100ll << 20) / 6;
  const long long busyEvery = state.range(0);
  std::string frames;
  for (int i = 0; i < 65536 / 6; ++i) frames.append("\0\0\0\2\x12\x01", 6);
  double peak = 0;
  platform::ZymSckClientMain::ReadCounts counts;
  double outsideHandler = 0;
  for (auto _ : state) {
    long long written = 0;
    peer::StreamPeer server([&](std::string& chunk) {
      const long long n = std::min<long long>(count - written, static_cast<long long>(frames.size() / 6));
      chunk.assign(frames, 0, static_cast<std::size_t>(n) * 6);
      written += n;
      return n > 0;
    });
    platform::ZymSckClientMain sock;
    long long got = 0;
    bool ended = false;
    double busy = 0;
    sock.DataArrival = [&](const std::vector<std::uint8_t>& m) {
      if (m.size() != 2 || m[0] != 18) state.SkipWithError("message changed on the way");
      if (busyEvery > 0 && ++got % busyEvery == 0) {
        const double from = ThreadCpuSeconds();
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(1);
        while (std::chrono::steady_clock::now() < until) {
        }
        busy += ThreadCpuSeconds() - from;
      }
    };
    sock.Closed = sock.Failed = [&] { ended = true; };
    if (!peer::ResetPeakResident()) {
      state.SkipWithError("the peak of resident memory cannot be reset here");
      break;
    }
    const long long before = peer::StatusBytes("VmRSS");
    const double cpuFrom = ThreadCpuSeconds();
    sock.Connect("127.0.0.1", server.port(), 5);
    RunUntil(ended, ended);
    outsideHandler += ThreadCpuSeconds() - cpuFrom - busy;
    peak = std::max(peak, static_cast<double>(peer::StatusBytes("VmHWM") - before) / (1 << 20));
    const auto c = sock.Counts();
    counts.read += c.read;
    counts.moved += c.moved;
    if (!server.Finished()) state.SkipWithError("the burst did not go out whole");
  }
  state.SetBytesProcessed(state.iterations() * count * 6);
  state.counters["peak_growth_MiB"] = peak;
  state.counters["outside_handler_cpu_ms"] = 1000 * outsideHandler / static_cast<double>(state.iterations());
  state.counters["moved_per_read"] = counts.read ? static_cast<double>(counts.moved) / static_cast<double>(counts.read) : 0;
}
BENCHMARK(BM_ReadyBurst)->ArgName("busy_every")->Arg(0)->Arg(4096)->Arg(1024)->Unit(benchmark::kMillisecond)
    ->Iterations(1)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  bench::UseHeadlessPlatform();
  QApplication app(argc, argv);
  return bench::RunBenchmarks(argc, argv);
}
