#pragma once
// The server side of one client connection: 4-byte big-endian length, then the message bytes.
#include <QTcpServer>
#include <QTcpSocket>

#include <memory>

#include "Scenario.h"

namespace roomsim {

// Longest message either side may send; a longer length is a protocol violation.
constexpr uint32_t kMaxMessage = 1048576;

class Wire {
 public:
  enum class Got { Message, Timeout, Closed, Violation };

  bool Listen(quint16 port);
  quint16 Port() const { return server_.serverPort(); }
  QString ListenError() const { return server_.errorString(); }

  bool Accept(int ms);
  bool Connected() const;

  bool Send(const Bytes& msg);
  bool SendRaw(const Bytes& raw);
  // Waits up to ms for one whole message; messages already buffered come first. After a violation
  // every call answers Violation: nothing past the bad length can be framed.
  Got Receive(Bytes& msg, int ms);
  // The length that broke the framing.
  uint32_t BadLength() const { return badLength_; }
  void Close();

 private:
  bool TakeBuffered(Bytes& msg, bool& violation);

  QTcpServer server_;
  std::unique_ptr<QTcpSocket> sock_;
  QByteArray buf_;
  uint32_t badLength_ = 0;
};

}  // namespace roomsim
