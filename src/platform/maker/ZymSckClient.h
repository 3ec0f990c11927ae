#pragma once
// The socket-client control of the room connection: one TCP connection, whole messages both ways.
// On the wire each message is a 4-byte big-endian length N followed by N bytes; N = 0 is skipped and
// N above kMaxMessage is a protocol violation that closes the connection and raises Failed.
// Messages are handed on for a few milliseconds at a time, then the event loop runs before the next.
// Reading stops while a few MiB read are not yet handed on, so a server faster than the handlers
// waits, as TCP makes it, instead of filling this process.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Control.h"

namespace platform {

class SckClientCore;

class ZymSckClientMain : public Control {
 public:
  static constexpr std::size_t kMaxMessage = 1048576;
  // Reading stops while this many bytes read are not yet handed on: room for several of the largest
  // frames, so a whole one always fits and a larger limit cannot stop reading for good.
  static constexpr std::size_t kMaxUnread = 4 * (kMaxMessage + 4);

  explicit ZymSckClientMain(QWidget* parent = nullptr);
  ~ZymSckClientMain() override;

  // Starts connecting and returns at once; Connected or Failed follows on the window thread.
  // timeoutSeconds bounds the name lookup and the connect (values below 1 mean 1).
  void Connect(const std::string& host, std::int32_t port, std::int32_t timeoutSeconds);
  // Sends one whole message. False (and nothing sent) when not connected, once the peer has closed
  // (Closed may still be to come), or when the message is too long.
  bool Send(const std::vector<std::uint8_t>& message);
  // The same for the elements first..last of an array indexed from 0.
  bool Send(const std::vector<std::uint8_t>& bytes, std::int64_t first, std::int64_t last);
  // Ends the connection without raising Closed or Failed.
  void Close();
  // True from the Connected event until the connection ends.
  bool IsConnected() const;
  // While paused no message is handed on and nothing more is read, so the peer's sending waits
  // once the system's buffers are full; resuming goes on in order.
  void PauseReading(bool on);
  bool ReadingPaused() const;

  // What reading this connection has cost so far, for tests and benchmarks.
  struct ReadCounts {
    std::uint64_t read = 0;       // bytes taken from the socket
    std::uint64_t moved = 0;      // bytes moved inside the control to make room
    std::size_t peakUnread = 0;   // most bytes read and not yet handed on at one time
  };
  ReadCounts Counts() const;

  // The control's flag property: kept, no effect.
  bool Flag() const { return flag_; }
  void SetFlag(bool on) { flag_ = on; }

  // Events, all on the window thread and never inside a call of the socket, so a handler may wait in
  // a nested event loop or destroy the control. Exactly one of Closed or Failed ends each attempt.
  std::function<void()> Connected;
  std::function<void(const std::vector<std::uint8_t>&)> DataArrival;  // one whole message
  std::function<void()> Closed;                                      // the peer ended the connection
  std::function<void()> Failed;                                      // refused, timed out, broken, bad frame

 private:
  friend class SckClientCore;
  std::unique_ptr<SckClientCore> core_;
  bool flag_ = false;
};

}  // namespace platform
