#include <dlfcn.h>
#include <execinfo.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QTcpServer>
#include <QTcpSocket>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/maker/ZymSckClient.h"
#include "stream_peer.h"
#include "wait_until.h"

using platform::ZymSckClientMain;
using Bytes = std::vector<std::uint8_t>;

namespace {

Bytes Pattern(std::size_t n, std::uint8_t seed) {
  Bytes b(n);
  for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>(seed + i * 7 + (i >> 8));
  return b;
}

QByteArray Frame(const Bytes& m) {
  QByteArray f;
  std::uint32_t n = static_cast<std::uint32_t>(m.size());
  f.append(char(n >> 24)).append(char(n >> 16)).append(char(n >> 8)).append(char(n));
  f.append(reinterpret_cast<const char*>(m.data()), static_cast<qsizetype>(m.size()));
  return f;
}

// The server side, in this process, speaking the same framing with its own parser.
struct Peer {
  QTcpServer server;
  QTcpSocket* conn = nullptr;
  QByteArray in;
  bool peerSawClose = false;

  Peer() {
    EXPECT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    QObject::connect(&server, &QTcpServer::newConnection, [this] {
      conn = server.nextPendingConnection();
      QObject::connect(conn, &QTcpSocket::readyRead, [this] { in.append(conn->readAll()); });
      QObject::connect(conn, &QTcpSocket::disconnected, [this] { peerSawClose = true; });
    });
  }
  int port() const { return server.serverPort(); }

  // Writes in chunks of the given sizes (cycled), letting the client read between chunks.
  void WriteSplit(const QByteArray& data, const std::vector<int>& chunks) {
    qsizetype at = 0;
    std::size_t k = 0;
    while (at < data.size()) {
      qsizetype n = std::min<qsizetype>(chunks[k++ % chunks.size()], data.size() - at);
      conn->write(data.constData() + at, n);
      conn->flush();
      at += n;
      QCoreApplication::processEvents();
    }
  }

  std::vector<Bytes> Messages() const {
    std::vector<Bytes> out;
    qsizetype at = 0;
    while (in.size() - at >= 4) {
      auto* p = reinterpret_cast<const std::uint8_t*>(in.constData()) + at;
      std::size_t n = (std::size_t(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
      if (in.size() - at - 4 < static_cast<qsizetype>(n)) break;
      out.emplace_back(p + 4, p + 4 + n);
      at += 4 + static_cast<qsizetype>(n);
    }
    return out;
  }
};

// True when a frame of Qt's network library is on the stack: the caller runs inside one of a socket's
// own calls or signals, where a nested event loop could free the socket beneath that call.
bool InsideTheNetworkLibrary() {
  void* frames[256];
  const int n = backtrace(frames, 256);
  for (int i = 0; i < n; ++i) {
    Dl_info info{};
    if (dladdr(frames[i], &info) && info.dli_fname && std::strstr(info.dli_fname, "libQt6Network")) return true;
  }
  return false;
}

// A client with every event recorded, and each event checked to run outside the socket's calls.
struct Client {
  std::unique_ptr<ZymSckClientMain> sock = std::make_unique<ZymSckClientMain>();
  std::vector<Bytes> got;
  int connected = 0, closed = 0, failed = 0;
  int insideSocket = 0;

  Client() {
    sock->Connected = [this] { Note(connected); };
    sock->DataArrival = [this](const Bytes& m) {
      got.push_back(m);
      if (InsideTheNetworkLibrary()) ++insideSocket;
    };
    sock->Closed = [this] { Note(closed); };
    sock->Failed = [this] { Note(failed); };
  }
  ~Client() { EXPECT_EQ(insideSocket, 0) << "events raised inside a call of the socket"; }
  void Note(int& count) {
    ++count;
    if (InsideTheNetworkLibrary()) ++insideSocket;
  }
  bool ConnectTo(Peer& peer) {
    sock->Connect("127.0.0.1", peer.port(), 5);
    return WaitUntil([&] { return connected == 1 && peer.conn != nullptr; });
  }
};

const std::vector<Bytes> kSizes = {Pattern(1, 3), Pattern(64 * 1024, 5), Pattern(1024 * 1024, 9)};

}  // namespace

TEST(SocketControl, MessagesArriveWholeFromServerHoweverTcpCutsThem) {
  struct Case {
    const char* name;
    std::vector<int> chunks;
  };
  const Case cases[] = {
      {"byte by byte through the length field, then small chunks", {1, 1, 1, 2, 3, 517}},
      {"chunks of 4093 bytes", {4093}},
      {"length field split 3 + 1", {3, 1, 65536}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Peer peer;
    Client client;
    ASSERT_TRUE(client.ConnectTo(peer));
    QByteArray all;
    for (const auto& m : kSizes) all += Frame(m);
    peer.WriteSplit(all, c.chunks);
    ASSERT_TRUE(WaitUntil([&] { return client.got.size() >= kSizes.size(); }, 20000));
    RunEventsFor(50);
    ASSERT_EQ(client.got.size(), kSizes.size());
    for (std::size_t i = 0; i < kSizes.size(); ++i) EXPECT_EQ(client.got[i], kSizes[i]) << "message " << i;
    EXPECT_EQ(client.failed + client.closed, 0);
  }
}

TEST(SocketControl, SeveralMessagesInOneWriteArriveOneByOneInOrderAndEmptyFramesAreSkipped) {
  Peer peer;
  Client client;
  ASSERT_TRUE(client.ConnectTo(peer));
  QByteArray all;
  std::vector<Bytes> sent;
  for (int i = 0; i < 50; ++i) {
    sent.push_back(Pattern(1 + i * 37, static_cast<std::uint8_t>(i)));
    all += Frame(sent.back());
    if (i % 10 == 0) all += Frame({});
  }
  all += Frame(kSizes[2]);
  sent.push_back(kSizes[2]);
  peer.conn->write(all);
  ASSERT_TRUE(WaitUntil([&] { return client.got.size() >= sent.size(); }, 20000));
  RunEventsFor(50);
  EXPECT_EQ(client.got, sent);
}

TEST(SocketControl, ClientMessagesReachThePeerWholeAndInOrder) {
  Peer peer;
  Client client;
  // The client sends its login from inside the connected event.
  const Bytes login = Pattern(40, 2);
  bool sentInHandler = false;
  client.sock->Connected = [&] {
    ++client.connected;
    sentInHandler = client.sock->Send(login);
  };
  ASSERT_TRUE(client.ConnectTo(peer));
  EXPECT_TRUE(sentInHandler);
  std::vector<Bytes> sent = {login};
  sent.insert(sent.end(), kSizes.begin(), kSizes.end());
  sent.push_back(Pattern(2, 1));
  for (std::size_t i = 1; i < sent.size(); ++i) EXPECT_TRUE(client.sock->Send(sent[i]));
  // The range form sends elements first..last only.
  Bytes arr = {9, 8, 7, 6};
  EXPECT_TRUE(client.sock->Send(arr, 1, 2));
  sent.push_back({8, 7});
  ASSERT_TRUE(WaitUntil([&] { return peer.Messages().size() >= sent.size(); }, 20000));
  EXPECT_EQ(peer.Messages(), sent);
}

TEST(SocketControl, SendsThatCannotGoOutAreRefused) {
  Client idle;
  EXPECT_FALSE(idle.sock->Send(Bytes{1, 2}));  // never connected
  Peer peer;
  Client client;
  ASSERT_TRUE(client.ConnectTo(peer));
  EXPECT_FALSE(client.sock->Send(Bytes(ZymSckClientMain::kMaxMessage + 1, 0)));
  Bytes arr = {1, 2, 3};
  EXPECT_FALSE(client.sock->Send(arr, 2, 3));  // past the end
  EXPECT_FALSE(client.sock->Send(arr, -1, 1));
  EXPECT_FALSE(client.sock->Send(arr, 2, 1));
  RunEventsFor(50);
  EXPECT_TRUE(peer.in.isEmpty());
}

TEST(SocketControl, EachEndOfTheConnectionRaisesExactlyOneEvent) {
  {
    SCOPED_TRACE("refused");
    quint16 port;
    {
      QTcpServer probe;
      ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
      port = probe.serverPort();
    }
    Client client;
    client.sock->Connect("127.0.0.1", port, 5);
    EXPECT_EQ(client.failed, 0) << "the event must come after Connect returns";
    ASSERT_TRUE(WaitUntil([&] { return client.failed > 0; }));
    RunEventsFor(100);
    EXPECT_EQ(client.failed, 1);
    EXPECT_EQ(client.connected + client.closed, 0);
  }
  for (int port : {0, 70000}) {
    SCOPED_TRACE(port);
    Client client;
    client.sock->Connect("127.0.0.1", port, 5);
    ASSERT_TRUE(WaitUntil([&] { return client.failed > 0; }));
    RunEventsFor(50);
    EXPECT_EQ(client.failed, 1);
  }
  {
    SCOPED_TRACE("peer closes after a last message");
    Peer peer;
    Client client;
    ASSERT_TRUE(client.ConnectTo(peer));
    peer.conn->write(Frame(Pattern(300, 1)));
    peer.conn->disconnectFromHost();
    ASSERT_TRUE(WaitUntil([&] { return client.closed > 0; }));
    RunEventsFor(100);
    EXPECT_EQ(client.closed, 1);
    EXPECT_EQ(client.failed, 0);
    ASSERT_EQ(client.got.size(), 1u) << "the last message comes before the close";
    EXPECT_FALSE(client.sock->IsConnected());
  }
  {
    SCOPED_TRACE("frame over the limit");
    Peer peer;
    Client client;
    ASSERT_TRUE(client.ConnectTo(peer));
    QByteArray bad = Frame(Pattern(5, 1));
    const std::uint32_t n = ZymSckClientMain::kMaxMessage + 1;
    bad.append(char(n >> 24)).append(char(n >> 16)).append(char(n >> 8)).append(char(n));
    bad.append("more");
    peer.conn->write(bad);
    ASSERT_TRUE(WaitUntil([&] { return client.failed > 0; }));
    ASSERT_TRUE(WaitUntil([&] { return peer.peerSawClose; })) << "the control closes the connection";
    RunEventsFor(100);
    EXPECT_EQ(client.failed, 1);
    EXPECT_EQ(client.closed, 0);
    EXPECT_EQ(client.got.size(), 1u);
    EXPECT_FALSE(client.sock->Send(Bytes{1}));
  }
}

TEST(SocketControl, MessagesKeepArrivingWhileAHandlerWaitsInANestedLoop) {
  Peer peer;
  Client client;
  ASSERT_TRUE(client.ConnectTo(peer));
  std::vector<std::string> log;
  client.sock->DataArrival = [&](const Bytes& m) {
    log.push_back("begin " + std::to_string(m[0]));
    if (m[0] == 1) {
      // 3 is written only now, while this handler waits as the game's millisecond waits do.
      QTimer::singleShot(50, [&] { peer.conn->write(Frame({3})); });
      WaitUntil([&] { return log.size() >= 5; }, 3000);
    }
    log.push_back("end " + std::to_string(m[0]));
  };
  // 2 comes in the same write as 1.
  peer.conn->write(Frame({1}) + Frame({2}));
  ASSERT_TRUE(WaitUntil([&] { return log.size() >= 6; }));
  const std::vector<std::string> want = {"begin 1", "begin 2", "end 2", "begin 3", "end 3", "end 1"};
  EXPECT_EQ(log, want);
}

// The server sends its burst and closes before the client reads any of it, so the socket reads the
// end of the stream while messages wait to be handed on; the first handler waits in a nested loop,
// as a round end's pause does, and the rest, the close and the socket's end all come inside it. No
// handler may run inside a call of the socket, which could be freed in such a loop beneath that call.
TEST(SocketControl, AServerThatClosesBehindABurstWhoseFirstHandlerWaitsEndsCleanly) {
  struct Case {
    const char* what;
    std::vector<Bytes> burst;
    int waiters;  // handlers, from the first, that wait for the close
  };
  std::vector<Bytes> many;
  for (int i = 0; i < 200; ++i) many.push_back(Pattern(3 + i % 40, static_cast<std::uint8_t>(i)));
  const Case cases[] = {
      {"two messages, the first waits", {{1}, {2}}, 1},
      {"a message of the largest size behind the waiting one", {{1}, kSizes[2]}, 1},
      {"200 messages, the first two wait", many, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string stream;
    for (const Bytes& m : c.burst) stream += Frame(m).toStdString();
    std::atomic<bool> go{false};
    bool written = false;
    peer::StreamPeer server([&](std::string& chunk) {
      if (written) return false;
      while (!go) std::this_thread::yield();
      chunk = stream;
      written = true;
      return true;
    });
    Client client;
    std::vector<std::string> log;
    int waiting = 0;
    client.sock->DataArrival = [&](const Bytes& m) {
      client.got.push_back(m);
      if (InsideTheNetworkLibrary()) ++client.insideSocket;
      if (static_cast<int>(client.got.size()) > c.waiters) return;
      const std::size_t n = client.got.size();
      log.push_back("wait " + std::to_string(n));
      ++waiting;
      WaitUntil([&] { return client.closed > 0; }, 20000);
      --waiting;
      log.push_back("waited " + std::to_string(n));
    };
    client.sock->Closed = [&] {
      client.Note(client.closed);
      log.push_back("closed after " + std::to_string(client.got.size()) + (waiting ? " inside a wait" : ""));
    };
    client.sock->Connect("127.0.0.1", server.port(), 5);
    ASSERT_TRUE(WaitUntil([&] { return client.connected == 1; }));
    // Everything, the end of the stream too, reaches this side's buffers before the event loop runs again.
    go = true;
    while (!server.Finished()) std::this_thread::yield();
    ASSERT_TRUE(WaitUntil([&] { return client.closed > 0 && waiting == 0; }, 30000));
    RunEventsFor(100);
    EXPECT_EQ(client.got, c.burst);
    EXPECT_EQ(client.closed, 1);
    EXPECT_EQ(client.failed, 0);
    std::vector<std::string> want;
    for (int i = 1; i <= c.waiters; ++i) want.push_back("wait " + std::to_string(i));
    want.push_back("closed after " + std::to_string(c.burst.size()) + " inside a wait");
    for (int i = c.waiters; i >= 1; --i) want.push_back("waited " + std::to_string(i));
    EXPECT_EQ(log, want);
    EXPECT_FALSE(client.sock->IsConnected());
    EXPECT_FALSE(client.sock->Send(Bytes{1}));
  }
}

TEST(SocketControl, ABurstInOneWriteLetsTheEventLoopRunBetweenSlicesInOrder) {
  Peer peer;
  Client client;
  ASSERT_TRUE(client.ConnectTo(peer));
  constexpr int kCount = 400;
  // Each message keeps its handler busy for a millisecond, as a game's repaint does.
  client.sock->DataArrival = [&](const Bytes& m) {
    client.got.push_back(m);
    QElapsedTimer busy;
    busy.start();
    while (busy.nsecsElapsed() < 1000000) {
    }
  };
  std::vector<std::size_t> seenByTimer;
  QTimer tick;
  tick.setInterval(0);
  QObject::connect(&tick, &QTimer::timeout, [&] { seenByTimer.push_back(client.got.size()); });
  QByteArray all;
  for (int i = 0; i < kCount; ++i) all += Frame(Pattern(8 + i % 50, static_cast<std::uint8_t>(i)));
  peer.conn->write(all);
  peer.conn->flush();
  tick.start();
  ASSERT_TRUE(WaitUntil([&] { return client.got.size() >= kCount; }, 30000));
  tick.stop();
  ASSERT_EQ(client.got.size(), static_cast<std::size_t>(kCount));
  for (int i = 0; i < kCount; ++i) ASSERT_EQ(client.got[i], Pattern(8 + i % 50, static_cast<std::uint8_t>(i))) << i;
  // The timer ran while messages were still waiting, many times over.
  std::size_t between = 0;
  for (std::size_t n : seenByTimer)
    if (n > 0 && n < static_cast<std::size_t>(kCount)) ++between;
  EXPECT_GE(between, 10u);
}

TEST(SocketControl, PausedReadingLeavesTheBytesWithThePeerAndResumesInOrder) {
  Peer peer;
  Client client;
  ASSERT_TRUE(client.ConnectTo(peer));
  client.sock->PauseReading(true);
  EXPECT_TRUE(client.sock->ReadingPaused());
  // Far more than the system's buffers on both ends hold.
  constexpr int kCount = 512;
  QByteArray all;
  for (int i = 0; i < kCount; ++i) all += Frame(Pattern(64 * 1024, static_cast<std::uint8_t>(i)));
  peer.conn->write(all);
  // Then the peer closes: the close waits for its unsent bytes, and Closed for the last message.
  peer.conn->disconnectFromHost();
  // Waits until the peer's unsent bytes stop shrinking.
  qint64 last = -1;
  int steady = 0;
  ASSERT_TRUE(WaitUntil([&] {
    qint64 now = peer.conn->bytesToWrite();
    steady = now == last ? steady + 1 : 0;
    last = now;
    return steady >= 30;
  }, 30000));
  EXPECT_GT(peer.conn->bytesToWrite(), 0) << "the peer could send everything";
  EXPECT_TRUE(client.got.empty());
  EXPECT_EQ(client.closed, 0);
  client.sock->PauseReading(false);
  ASSERT_TRUE(WaitUntil([&] { return client.closed == 1; }, 30000));
  ASSERT_EQ(client.got.size(), static_cast<std::size_t>(kCount));
  for (int i = 0; i < kCount; ++i) ASSERT_EQ(client.got[i], Pattern(64 * 1024, static_cast<std::uint8_t>(i))) << i;
  EXPECT_EQ(client.failed, 0);
}

// A burst far larger than the control keeps unread, from a server that sends as fast as TCP lets it,
// to a handler that is slower now and then, as the game's repaints are: the burst waits with the
// server and the system, not in this process, and comes whole, in order, with Closed after the last.
TEST(SocketControl, ABurstWaitsWithTheServerWhileTheHandlerIsBehind) {
  struct Case {
    const char* what;
    long long count;
    std::function<void(long long, Bytes&)> message;  // message i, into a vector kept for the next
  };
  const Case cases[] = {
      {"100 MiB of two-byte ready messages", (100ll << 20) / 6, [](long long, Bytes& m) { m.assign({18, 1}); }},
      {"numbered messages of many sizes, every 64th of the largest size", 6000,
       [](long long i, Bytes& m) {
         m = i % 64 == 63 ? Pattern(ZymSckClientMain::kMaxMessage, static_cast<std::uint8_t>(i))
                          : Pattern(4 + static_cast<std::size_t>(i * 7919 % 9000), static_cast<std::uint8_t>(i));
         for (int k = 0; k < 4; ++k) m[k] = static_cast<std::uint8_t>(i >> (8 * k));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    long long written = 0;
    Bytes out;
    peer::StreamPeer server([&](std::string& chunk) {
      chunk.clear();
      while (written < c.count && chunk.size() < 65536) {
        c.message(written++, out);
        for (int k = 3; k >= 0; --k) chunk += static_cast<char>(out.size() >> (8 * k));
        chunk.append(reinterpret_cast<const char*>(out.data()), out.size());
      }
      return !chunk.empty();
    });
    Client client;
    // One small capture, so the control's copy of the handler for each message allocates nothing.
    struct Seen {
      const Case& c;
      long long got = 0, wrong = -1, closedAfter = -1;
      long long startRss = peer::StatusBytes("VmRSS"), peakRss = startRss;
      Bytes want;
    } seen{c};
    client.sock->DataArrival = [s = &seen](const Bytes& m) {
      s->c.message(s->got, s->want);
      if (s->wrong < 0 && m != s->want) s->wrong = s->got;
      if (++s->got % 4096 == 0) {
        s->peakRss = std::max(s->peakRss, peer::StatusBytes("VmRSS"));
        QElapsedTimer busy;
        busy.start();
        while (busy.nsecsElapsed() < 1000000) {
        }
      }
    };
    client.sock->Closed = [&] {
      ++client.closed;
      seen.closedAfter = seen.got;
    };
    client.sock->Connect("127.0.0.1", server.port(), 5);
    ASSERT_TRUE(WaitUntil([&] { return client.closed + client.failed > 0; }, 240000)) << seen.got << " handed on";
    EXPECT_EQ(client.failed, 0);
    EXPECT_EQ(seen.closedAfter, c.count) << "Closed after every message";
    EXPECT_EQ(seen.wrong, -1) << "first message out of order or changed";
    EXPECT_TRUE(server.Finished());
    const auto counts = client.sock->Counts();
    EXPECT_LE(counts.peakUnread, ZymSckClientMain::kMaxUnread);
    EXPECT_LE(counts.moved, counts.read) << "bytes moved to make room";
#ifndef __SANITIZE_ADDRESS__
    // The sanitizer keeps freed blocks resident for a while, so only a plain build counts memory.
    const long long grew = seen.peakRss - seen.startRss;
    EXPECT_LT(grew, 32ll << 20) << "resident memory grew by " << (grew >> 20) << " MiB";
#endif
  }
}

namespace {
// Qt's warnings while it lives, kept instead of printed.
struct QtWarnings {
  static inline std::vector<std::string>* sink = nullptr;
  std::vector<std::string> lines;
  QtMessageHandler before;
  QtWarnings() : before(qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) {
    if (sink) sink->push_back(m.toStdString());
  })) {
    sink = &lines;
  }
  ~QtWarnings() {
    qInstallMessageHandler(before);
    sink = nullptr;
  }
};
}  // namespace

// The server ends the connection while the game still hands on what it read and replies to each
// message: a reply after the close draws the server's reset, and the socket is broken for the next.
// Those replies go nowhere, quietly; the messages read before the close still come, one handler
// after another, and then Closed.
TEST(SocketControl, RepliesAfterTheServerClosedAreDroppedQuietly) {
  QtWarnings warnings;
  Peer peer;
  Client client;
  ASSERT_TRUE(client.ConnectTo(peer));
  std::vector<std::string> order;
  std::vector<bool> sent;  // every reply's answer, in order
  client.sock->DataArrival = [&](const Bytes& m) {
    order.push_back("begin " + std::to_string(m[0]));
    client.got.push_back(m);
    if (m[0] == 1) peer.conn->close();
    for (int i = 0; i < 3; ++i) sent.push_back(client.sock->Send(Bytes{19, m[0]}));
    order.push_back("end " + std::to_string(m[0]));
  };
  client.sock->Closed = [&] {
    ++client.closed;
    order.push_back("closed");
    sent.push_back(client.sock->Send(Bytes{2, 0, 1}));
  };
  // The control takes all three at once.
  peer.conn->write(Frame({1}) + Frame({2}) + Frame({3}));
  ASSERT_TRUE(WaitUntil([&] { return client.closed > 0; }));
  sent.push_back(client.sock->Send(Bytes{2, 0, 2}));
  RunEventsFor(100);
  const std::vector<std::string> want = {"begin 1", "end 1", "begin 2", "end 2", "begin 3", "end 3", "closed"};
  EXPECT_EQ(order, want);
  ASSERT_EQ(sent.size(), 11u);
  // The socket breaks at some reply after the close and refuses every one after it.
  const auto firstRefused = std::find(sent.begin(), sent.end(), false);
  EXPECT_LT(firstRefused - sent.begin(), 9) << "the reset never came";
  EXPECT_TRUE(std::all_of(firstRefused, sent.end(), [](bool b) { return !b; }));
  EXPECT_EQ(client.closed, 1);
  EXPECT_EQ(client.failed, 0);
  EXPECT_FALSE(client.sock->IsConnected());
  for (const std::string& line : warnings.lines) ADD_FAILURE() << "Qt warned: " << line;
}

// A handler slower than the server keeps the control's unread bytes at their bound: reading goes on
// only as messages are handed on, never past the bound, and the room it makes costs no more moving
// than the bytes read.
TEST(SocketControl, UnreadBytesStayWithinTheBoundAndCostLittleMoving) {
  constexpr std::size_t kBound = ZymSckClientMain::kMaxUnread;
  constexpr long long kCount = 3 * (kBound >> 10);  // 1 KiB messages, three times the bound
  long long written = 0;
  peer::StreamPeer server([&](std::string& chunk) {
    chunk.clear();
    for (; written < kCount && chunk.size() < 65536; ++written) {
      const Bytes m = Pattern(1020, static_cast<std::uint8_t>(written));
      chunk += std::string("\0\0\3\xfc", 4);
      chunk.append(reinterpret_cast<const char*>(m.data()), m.size());
    }
    return !chunk.empty();
  });
  Client client;
  // Each message takes longer than the control's slice, until the bound has been met for a while.
  long long got = 0, wrong = -1, slowUntil = 4000;
  client.sock->DataArrival = [&](const Bytes& m) {
    if (wrong < 0 && m != Pattern(1020, static_cast<std::uint8_t>(got))) wrong = got;
    const auto peak = client.sock->Counts().peakUnread;
    if (peak + 4096 >= kBound) slowUntil = std::min(slowUntil, got + 32);
    if (++got < slowUntil) {
      QElapsedTimer busy;
      busy.start();
      while (busy.nsecsElapsed() < 5000000) {
      }
    }
  };
  client.sock->Connect("127.0.0.1", server.port(), 5);
  ASSERT_TRUE(WaitUntil([&] { return client.closed + client.failed > 0; }, 120000)) << got << " handed on";
  EXPECT_EQ(client.closed, 1);
  EXPECT_EQ(got, kCount);
  EXPECT_EQ(wrong, -1) << "first message out of order or changed";
  const auto counts = client.sock->Counts();
  EXPECT_EQ(counts.read, static_cast<std::uint64_t>(kCount) * 1024);
  EXPECT_GE(counts.peakUnread + 4096, kBound) << "the handler never fell behind as far as the bound";
  EXPECT_LE(counts.peakUnread, kBound);
  EXPECT_LE(counts.moved, counts.read);
}

TEST(SocketControl, HandlerMayDestroyTheControl) {
  // The closed and failed handlers unload the main window, which destroys the control.
  {
    SCOPED_TRACE("in a data handler");
    Peer peer;
    Client client;
    ASSERT_TRUE(client.ConnectTo(peer));
    int data = 0;
    client.sock->DataArrival = [&](const Bytes&) {
      if (++data == 2) client.sock.reset();
    };
    peer.conn->write(Frame({1}) + Frame({2}) + Frame({3}));
    ASSERT_TRUE(WaitUntil([&] { return !client.sock; }));
    RunEventsFor(200);
    EXPECT_EQ(data, 2) << "nothing is delivered after the control is gone";
  }
  {
    SCOPED_TRACE("in the failed handler, for a frame over the limit");
    Peer peer;
    Client client;
    ASSERT_TRUE(client.ConnectTo(peer));
    client.sock->Failed = [&] { client.sock.reset(); };
    const std::uint32_t n = ZymSckClientMain::kMaxMessage + 1;
    peer.conn->write(Frame({1}) + QByteArray(1, char(n >> 24)) + char(n >> 16) + char(n >> 8) + char(n));
    ASSERT_TRUE(WaitUntil([&] { return !client.sock; }));
    RunEventsFor(100);
  }
  {
    SCOPED_TRACE("in the closed handler");
    Peer peer;
    Client client;
    ASSERT_TRUE(client.ConnectTo(peer));
    client.sock->Closed = [&] { client.sock.reset(); };
    peer.conn->disconnectFromHost();
    ASSERT_TRUE(WaitUntil([&] { return !client.sock; }));
    RunEventsFor(200);
  }
}

TEST(SocketControl, ConnectThatHangsTimesOut) {
  // A listener with a full accept queue leaves further connects waiting for an answer.
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  ASSERT_EQ(::listen(fd, 0), 0);
  socklen_t len = sizeof a;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  const int port = ntohs(a.sin_port);
  std::vector<std::unique_ptr<QTcpSocket>> fillers;
  for (int i = 0; i < 3; ++i) {
    fillers.push_back(std::make_unique<QTcpSocket>());
    fillers.back()->connectToHost(QHostAddress::LocalHost, static_cast<quint16>(port));
  }
  RunEventsFor(300);
  Client client;
  QElapsedTimer t;
  t.start();
  client.sock->Connect("127.0.0.1", port, 1);
  ASSERT_TRUE(WaitUntil([&] { return client.failed + client.connected > 0; }, 5000));
  if (client.connected) {
    ::close(fd);
    GTEST_SKIP() << "this system answered the connect; nothing hangs here";
  }
  EXPECT_GE(t.elapsed(), 900);
  EXPECT_LE(t.elapsed(), 4000);
  RunEventsFor(100);
  EXPECT_EQ(client.failed, 1);
  ::close(fd);
}
