/*
 * Carries length-framed messages between the simulated server and its single client over a
 * loopback TCP socket. Listen opens the server socket, and Accept takes the first connection and
 * then stops listening. Send and SendRaw write and then block until the bytes are out. Receive
 * appends whatever the socket holds to buf_ and lets TakeBuffered cut whole frames from its front,
 * so bytes that arrive early wait for the next call. Close flushes, disconnects and drops the
 * socket, after which Receive answers Closed once buf_ holds no whole message.
 */
#include "Wire.h"

#include <QElapsedTimer>
#include <QHostAddress>

#include <algorithm>

namespace roomsim {

bool Wire::Listen(quint16 port) { return server_.listen(QHostAddress::LocalHost, port); }

bool Wire::Accept(int ms) {
  if (sock_) return true;
  if (!server_.hasPendingConnections() && !server_.waitForNewConnection(ms)) return false;
  QTcpSocket* s = server_.nextPendingConnection();
  if (!s) return false;
  // Detached from the server so the unique_ptr alone owns the socket and no QObject parent deletes
  // it a second time.
  s->setParent(nullptr);
  sock_.reset(s);
  sock_->setSocketOption(QAbstractSocket::LowDelayOption, 1);
  server_.close();  // one client per run
  return true;
}

bool Wire::Connected() const { return sock_ && sock_->state() == QAbstractSocket::ConnectedState; }

bool Wire::SendRaw(const Bytes& raw) {
  if (!Connected()) return false;
  const char* p = reinterpret_cast<const char*>(raw.data());
  if (sock_->write(p, static_cast<qint64>(raw.size())) != static_cast<qint64>(raw.size())) return false;
  // Blocks until every byte has left Qt's buffer, so a following step or Close cannot overtake the
  // data; each wait allows 5 s.
  while (sock_->bytesToWrite() > 0)
    if (!sock_->waitForBytesWritten(5000)) return false;
  return true;
}

bool Wire::Send(const Bytes& msg) {
  Bytes framed;
  framed.reserve(msg.size() + 4);
  uint32_t n = static_cast<uint32_t>(msg.size());
  // The header is the length, most significant byte first; a 300-byte message gets 00 00 01 2C.
  for (int k = 3; k >= 0; --k) framed.push_back(static_cast<uint8_t>(n >> (8 * k)));
  framed.insert(framed.end(), msg.begin(), msg.end());
  return SendRaw(framed);
}

bool Wire::TakeBuffered(Bytes& msg, bool& violation) {
  violation = false;
  if (buf_.size() < 4) return false;
  const auto* u = reinterpret_cast<const uint8_t*>(buf_.constData());
  uint32_t n = (uint32_t(u[0]) << 24) | (uint32_t(u[1]) << 16) | (uint32_t(u[2]) << 8) | uint32_t(u[3]);
  // The header stays in buf_, so every later call finds the same length and reports the violation
  // again.
  if (n > kMaxMessage) {
    violation = true;
    badLength_ = n;
    return false;
  }
  if (static_cast<uint64_t>(buf_.size()) < 4 + uint64_t(n)) return false;
  msg.assign(u + 4, u + 4 + n);
  buf_.remove(0, static_cast<qsizetype>(4 + n));
  return true;
}

Wire::Got Wire::Receive(Bytes& msg, int ms) {
  QElapsedTimer t;
  t.start();
  for (;;) {
    bool violation = false;
    if (TakeBuffered(msg, violation)) return Got::Message;
    if (violation) return Got::Violation;
    if (!sock_) return Got::Closed;
    if (sock_->bytesAvailable() > 0) {
      buf_.append(sock_->readAll());
      continue;
    }
    if (sock_->state() != QAbstractSocket::ConnectedState) return Got::Closed;
    // One look at the socket even with no time left: what the client already sent is taken.
    const qint64 left = std::max<qint64>(ms - t.elapsed(), 0);
    if (sock_->waitForReadyRead(static_cast<int>(left)) || sock_->bytesAvailable() > 0) continue;
    if (sock_->state() != QAbstractSocket::ConnectedState) return Got::Closed;
    if (t.elapsed() >= ms) return Got::Timeout;
  }
}

void Wire::Close() {
  if (!sock_) return;
  if (sock_->state() == QAbstractSocket::ConnectedState) {
    sock_->flush();
    sock_->disconnectFromHost();
    if (sock_->state() != QAbstractSocket::UnconnectedState) sock_->waitForDisconnected(2000);
  }
  sock_.reset();
}

}  // namespace roomsim
