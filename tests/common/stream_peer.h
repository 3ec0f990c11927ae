#pragma once
// A plain blocking server on 127.0.0.1 on its own thread: it takes one connection, writes the chunks
// its source gives for as long as the client takes them, then ends its sending side. While the client
// does not read, its sends wait as TCP makes any server wait. Also the process's resident memory.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>

namespace peer {

// A socket listening on a free port of 127.0.0.1, and that port.
inline int ListenOnLoopback(int& port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  ::listen(fd, 1);
  socklen_t len = sizeof a;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  port = ntohs(a.sin_port);
  return fd;
}

class StreamPeer {
 public:
  // Fills the chunk with the next bytes to write; false when the stream is at its end.
  using Source = std::function<bool(std::string&)>;

  explicit StreamPeer(Source next) : next_(std::move(next)) {
    listen_ = ListenOnLoopback(port_);
    thread_ = std::thread([this] { Run(); });
  }
  ~StreamPeer() {
    stop_ = true;
    ::shutdown(listen_, SHUT_RDWR);  // wakes an accept that no client answered
    if (int c = conn_.load(); c >= 0) ::shutdown(c, SHUT_RDWR);  // and a send the client no longer takes
    thread_.join();
    if (conn_ >= 0) ::close(conn_);
    ::close(listen_);
  }
  int port() const { return port_; }
  // Bytes the client's system has taken so far.
  long long Sent() const { return sent_; }
  // True once the whole stream went out and the sending side is closed.
  bool Finished() const { return finished_; }

 private:
  void Run() {
    const int c = ::accept(listen_, nullptr, nullptr);
    if (c < 0) return;
    conn_ = c;
    if (stop_) return;
    int one = 1;
    ::setsockopt(c, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    std::string chunk;
    while (!stop_ && next_(chunk)) {
      for (std::size_t at = 0; at < chunk.size();) {
        const ssize_t w = ::send(c, chunk.data() + at, chunk.size() - at, MSG_NOSIGNAL);
        if (w <= 0) return;
        at += static_cast<std::size_t>(w);
        sent_ += w;
      }
    }
    ::shutdown(c, SHUT_WR);
    finished_ = true;
    char drop[4096];
    while (::recv(c, drop, sizeof drop, 0) > 0) {
    }
  }

  Source next_;
  int listen_ = -1;
  int port_ = 0;
  std::atomic<int> conn_{-1};
  std::atomic<bool> stop_{false}, finished_{false};
  std::atomic<long long> sent_{0};
  std::thread thread_;
};

// A field of /proc/self/status in bytes ("VmRSS", "VmHWM"), or -1.
inline long long StatusBytes(const char* field) {
  long long kb = -1;
  if (FILE* f = std::fopen("/proc/self/status", "r")) {
    char line[256];
    const std::size_t n = std::strlen(field);
    while (std::fgets(line, sizeof line, f))
      if (std::strncmp(line, field, n) == 0 && line[n] == ':') {
        kb = std::atoll(line + n + 1);
        break;
      }
    std::fclose(f);
  }
  return kb < 0 ? -1 : kb * 1024;
}

// Starts the peak of resident memory (VmHWM) again from what is resident now; false where the system
// does not allow it.
inline bool ResetPeakResident() {
  FILE* f = std::fopen("/proc/self/clear_refs", "w");
  if (!f) return false;
  const bool ok = std::fputs("5", f) >= 0;
  return std::fclose(f) == 0 && ok;
}

}  // namespace peer
