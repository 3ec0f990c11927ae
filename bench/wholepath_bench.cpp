// The whole path of a big message or a burst: a peer on 127.0.0.1 writes it to the main window's
// socket control in one write, the router hands it to the room dispatcher or the game handler, the
// real controls (user list, chat, table) take it, and the window settles: one iteration ends when a
// game start written behind it has been handled and the event loop has gone round twice more.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "bench_support.h"
#include "room/GameMsg.h"
#include "room/RoomMsg.h"
#include "rules/GameData.h"
#include "shared/Codec.h"
#include "shared/GameWaits.h"
#include "shared/MsgBox.h"
#include "shared/modPublicDefine.h"
#include "shell/frmGameMain.h"
#include "stream_peer.h"

namespace {

using Bytes = std::vector<uint8_t>;

using bench::Msg;

void Frame(std::string& out, const Bytes& m) {
  const uint32_t n = static_cast<uint32_t>(m.size());
  for (int k = 3; k >= 0; --k) out += static_cast<char>((n >> (8 * k)) & 0xFF);
  out.append(reinterpret_cast<const char*>(m.data()), m.size());
}

const Bytes kStart{17, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 4, 1, 20, 0};

// A blocking peer on its own thread: writes what it is given, reads and drops what the client sends.
class Peer {
 public:
  Peer() {
    listen_ = peer::ListenOnLoopback(port_);
    writer_ = std::thread([this] {
      conn_ = ::accept(listen_, nullptr, nullptr);
      int one = 1;
      ::setsockopt(conn_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
      reader_ = std::thread([this] {
        char buf[4096];
        while (::recv(conn_, buf, sizeof buf, 0) > 0) {
        }
      });
      for (;;) {
        std::string out;
        {
          std::unique_lock<std::mutex> l(m_);
          cv_.wait(l, [this] { return stop_ || !pending_.empty(); });
          if (stop_) break;
          out.swap(pending_);
        }
        for (size_t at = 0; at < out.size();) {
          ssize_t w = ::send(conn_, out.data() + at, out.size() - at, MSG_NOSIGNAL);
          if (w <= 0) break;
          at += static_cast<size_t>(w);
        }
      }
    });
  }
  ~Peer() {
    {
      std::lock_guard<std::mutex> l(m_);
      stop_ = true;
    }
    cv_.notify_all();
    ::shutdown(listen_, SHUT_RDWR);
    writer_.join();
    if (conn_ >= 0) ::shutdown(conn_, SHUT_RDWR);
    if (reader_.joinable()) reader_.join();
    if (conn_ >= 0) ::close(conn_);
    ::close(listen_);
  }
  int port() const { return port_; }
  void Write(std::string bytes) {
    {
      std::lock_guard<std::mutex> l(m_);
      pending_ += bytes;
    }
    cv_.notify_all();
  }

 private:
  int listen_ = -1, conn_ = -1, port_ = 0;
  std::thread writer_, reader_;
  std::mutex m_;
  std::condition_variable cv_;
  std::string pending_;
  bool stop_ = false;
};

long ResidentBytes() {
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return resident * ::sysconf(_SC_PAGESIZE);
}

// The main window, shown offscreen and connected to the peer; counts the messages it is handed.
struct Room {
  Peer peer;
  long handled = 0;
  Room() {
    InitPublicDefine();
    bench::UseStagedSkin();
    InitMsgObjects();
    InitGameData();
    strMyUserName = "me";
    frmGameMain& f = GameMain();
    f.Show();
    auto route = f.ZymSckClient.DataArrival;
    f.ZymSckClient.DataArrival = [this, route](const Bytes& m) {
      route(m);
      ++handled;
    };
    f.ZymSckClient.Connect("127.0.0.1", peer.port(), 5);
    QElapsedTimer t;
    t.start();
    while (!f.ZymSckClient.IsConnected() && t.elapsed() < 10000)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  static Room& Get() {
    static Room r;
    return r;
  }
  // Writes the bytes and a game start behind them; returns once the start is handled and the
  // event loop has gone round twice more. The longest time between two turns of the event loop
  // meanwhile goes to `stall`.
  void Through(const std::string& bytes, long messages, double& stall) {
    std::string all = bytes;
    Frame(all, kStart);
    const long want = handled + messages + 1;
    QElapsedTimer gap;
    gap.start();
    qint64 worst = 0;
    QTimer tick;
    tick.setInterval(0);
    QObject::connect(&tick, &QTimer::timeout, [&] {
      worst = std::max(worst, gap.nsecsElapsed());
      gap.restart();
    });
    tick.start();
    peer.Write(std::move(all));
    while (handled < want) QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    tick.stop();
    stall = std::max(stall, worst / 1e6);
  }
  void Reset() {
    RouteRoomServerMsg(Bytes{130, 1});
    bench::UseStagedSkin();
    strMyUserName = "me";
    GameMain().ZymChat.Init();
    QCoreApplication::processEvents();
  }
};

std::string Row(const std::string& name, const std::string& watched, int chair) {
  return name + "`10001`120`120`" + watched + "`35`54`2`19`14`2`0`1002`" + std::to_string(chair) + "`0`0";
}

void Report(benchmark::State& state, double stall) { state.counters["longest_stall_ms"] = stall; }

void BM_WholePath_ChatOfOneMebibyteWord(benchmark::State& state) {
  Room& r = Room::Get();
  std::string bytes;
  Frame(bytes, Msg({105, 0, 0}, std::string((1u << 20) - 3, 'A')));
  double stall = 0;
  for (auto _ : state) {
    state.PauseTiming();
    r.Reset();
    state.ResumeTiming();
    r.Through(bytes, 1, stall);
  }
  Report(state, stall);
}
BENCHMARK(BM_WholePath_ChatOfOneMebibyteWord)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_WholePath_ChatOfOneMebibyteWithBlanks(benchmark::State& state) {
  Room& r = Room::Get();
  std::string text;
  while (text.size() < (1u << 20) - 3) text += "word ";
  text.resize((1u << 20) - 3);
  std::string bytes;
  Frame(bytes, Msg({105, 0, 0}, text));
  double stall = 0;
  for (auto _ : state) {
    state.PauseTiming();
    r.Reset();
    state.ResumeTiming();
    r.Through(bytes, 1, stall);
  }
  Report(state, stall);
}
BENCHMARK(BM_WholePath_ChatOfOneMebibyteWithBlanks)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_WholePath_UserOfOneMebibyteName(benchmark::State& state) {
  Room& r = Room::Get();
  const std::string rest = Row("", "", 0);
  std::string bytes;
  Frame(bytes, Msg({130, 4}, std::string((1u << 20) - 2 - rest.size(), 'N') + rest));
  double stall = 0;
  for (auto _ : state) {
    state.PauseTiming();
    r.Reset();
    state.ResumeTiming();
    r.Through(bytes, 1, stall);
  }
  state.counters["rows"] = GameMain().lstUser.RowCount();
  Report(state, stall);
}
BENCHMARK(BM_WholePath_UserOfOneMebibyteName)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// About 150,000 rows of one field: memory per listed user from the first load.
void BM_WholePath_ListOfOneFieldRows(benchmark::State& state) {
  Room& r = Room::Get();
  std::string rows;
  for (int i = 0;; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "u%06d", i);
    if (rows.size() + 8 > (1u << 20) - 2) break;
    if (!rows.empty()) rows += '\n';
    rows += name;
  }
  std::string bytes;
  Frame(bytes, Msg({130, 2}, rows));
  double stall = 0;
  double perUser = 0;
  bool first = true;
  for (auto _ : state) {
    state.PauseTiming();
    r.Reset();
    const long before = ResidentBytes();
    state.ResumeTiming();
    r.Through(bytes, 1, stall);
    if (first) {
      perUser = static_cast<double>(ResidentBytes() - before) / std::max(1, GameMain().lstUser.RowCount());
      first = false;
    }
  }
  state.counters["rows"] = GameMain().lstUser.RowCount();
  state.counters["bytes_per_user"] = perUser;
  Report(state, stall);
}
BENCHMARK(BM_WholePath_ListOfOneFieldRows)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// 10,000 game overs in one write: the longest stall shows how long the window went unanswered.
void BM_WholePath_BurstOfGameOvers(benchmark::State& state) {
  Room& r = Room::Get();
  Bytes over{22, 1};
  over.resize(2 + 24 + 4, 0);
  std::string bytes;
  for (int i = 0; i < 10000; ++i) Frame(bytes, over);
  double stall = 0;
  for (auto _ : state) {
    state.PauseTiming();
    r.Reset();
    for (int c = 0; c < 4; ++c) udtSeat[c].strUserName = c == 0 ? "me" : "p" + std::to_string(c);
    strViewUserName = "me";
    InitViewChair();
    state.ResumeTiming();
    r.Through(bytes, 10000, stall);
  }
  Report(state, stall);
}
BENCHMARK(BM_WholePath_BurstOfGameOvers)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  bench::UseHeadlessPlatform();
  QApplication app(argc, argv);
  return bench::RunBenchmarks(argc, argv);
}
