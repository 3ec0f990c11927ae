// Messages per second through the socket control to an echo peer on 127.0.0.1 and back.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <QCoreApplication>
#include <QEventLoop>
#include <cstdlib>
#include <thread>
#include <vector>

#include "bench_support.h"
#include "platform/maker/ZymSckClient.h"

namespace {

// A plain blocking echo peer on its own thread: whatever bytes arrive go straight back, so the
// control's frames come back as they left.
class EchoPeer {
 public:
  EchoPeer() {
    listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(listen_, 1);
    socklen_t len = sizeof a;
    ::getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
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

}  // namespace

int main(int argc, char** argv) {
  bench::UseHeadlessPlatform();
  QApplication app(argc, argv);
  return bench::RunBenchmarks(argc, argv);
}
