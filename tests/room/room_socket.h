#pragma once
// Reading what the client's socket control put on a 127.0.0.1 connection.
#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpSocket>

namespace roomtest {

// The next message as the socket control frames it (4-byte big-endian length, then the bytes),
// letting the client's events run meanwhile; empty after 10 s without a whole frame. Bytes of a
// later frame read along with it are dropped, so read one message per send.
inline QByteArray ReadFrame(QTcpSocket& s) {
  QByteArray got;
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < 10000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    got += s.readAll();
    if (got.size() >= 4) {
      quint32 n = (quint8(got[0]) << 24) | (quint8(got[1]) << 16) | (quint8(got[2]) << 8) | quint8(got[3]);
      if (static_cast<quint32>(got.size()) >= 4 + n) return got.mid(4, static_cast<int>(n));
    }
  }
  return QByteArray();
}

}  // namespace roomtest
