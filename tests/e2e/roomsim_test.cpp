// The room simulator's verdict is what the end-to-end tests rest on: it must see a wrong byte, a
// missing message and a closed connection, and put the right bytes on the wire.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "e2e_support.h"

namespace {

using e2e::Sim;

QByteArray Frame(const QByteArray& body) {
  QByteArray f(4, '\0');
  quint32 n = static_cast<quint32>(body.size());
  for (int k = 0; k < 4; ++k) f[k] = static_cast<char>(n >> (8 * (3 - k)));
  return f + body;
}

QByteArray Login(char option) { return QByteArray("\x82\x00", 2) + "500`KOVA`" + option; }

// Reads one frame from the simulator, its length prefix included.
QByteArray ReadRawFrame(QTcpSocket& s) {
  QByteArray got;
  while (got.size() < 4 && s.waitForReadyRead(5000)) got += s.readAll();
  if (got.size() < 4) return got;
  quint32 n = (quint8(got[0]) << 24) | (quint8(got[1]) << 16) | (quint8(got[2]) << 8) | quint8(got[3]);
  while (static_cast<quint32>(got.size()) < 4 + n && s.waitForReadyRead(5000)) got += s.readAll();
  return got;
}

struct VerdictCase {
  const char* what;
  const char* scenario;
  QByteArray sent;      // what the test client sends, framed one by one
  bool closeEarly;      // the client hangs up after sending
  int exitCode;
};

class RoomSimVerdict : public ::testing::TestWithParam<VerdictCase> {};

TEST_P(RoomSimVerdict, JudgesTheClientsBytes) {
  const VerdictCase& c = GetParam();
  Sim sim;
  ASSERT_TRUE(sim.Start(c.scenario)) << sim.Output();
  QTcpSocket s;
  s.connectToHost("127.0.0.1", sim.port);
  ASSERT_TRUE(s.waitForConnected(5000));
  if (!c.sent.isEmpty()) s.write(c.sent);
  s.flush();
  s.waitForBytesWritten(2000);
  if (c.closeEarly) s.disconnectFromHost();
  while (s.state() == QAbstractSocket::ConnectedState && s.waitForReadyRead(200)) s.readAll();
  EXPECT_EQ(sim.Finish(), c.exitCode) << c.what << "\n" << sim.Output();
}

const QByteArray kLogin0 = Frame(Login('0'));

INSTANTIATE_TEST_SUITE_P(
    Cases, RoomSimVerdict,
    ::testing::Values(
        VerdictCase{"exact login", "expect 130 0 text:500`KOVA`0\nclose\n", kLogin0, false, 0},
        VerdictCase{"login given in hex", "expecthex 8200 3530 3060 4b4f 5641 6030\nclose\n", kLogin0, false, 0},
        VerdictCase{"last byte differs", "expect 130 0 text:500`KOVA`1\nclose\n", kLogin0, false, 1},
        VerdictCase{"one byte longer", "expect 130 0 text:500`KOVA`0\nclose\n", Frame(Login('0') + "0"), false, 1},
        VerdictCase{"prefix holds", "expect-prefix 130 0\nclose\n", kLogin0, false, 0},
        VerdictCase{"prefix fails", "expect-prefix 130 1\nclose\n", kLogin0, false, 1},
        VerdictCase{"skips to the match", "skip-until 18 2\nclose\n",
                    Frame("\x01x") + Frame(QByteArray("\x12\x02", 2)), false, 0},
        VerdictCase{"nothing sent", "timeout 300\nexpect 130 0 text:500`KOVA`0\n", QByteArray(), false, 1},
        VerdictCase{"client hung up", "expect 130 0 text:500`KOVA`0\nexpect 18 0\n", kLogin0, true, 1},
        VerdictCase{"expected hang-up", "expect 130 0 text:500`KOVA`0\nexpect-closed\n", kLogin0, true, 0},
        VerdictCase{"silence broken", "expect-none 500\nclose\n", kLogin0, false, 1},
        VerdictCase{"frame length above the limit", "expect 130 0\nclose\n", QByteArray("\x00\x10\x00\x01", 4),
                    false, 1}));

TEST(RoomSim, PutsLengthPrefixedGbkOnTheWire) {
  struct Case {
    const char* line;
    QByteArray body;
  } cases[] = {
      {"send 130 3 text:A中`b", QByteArray("\x82\x03" "A\xd6\xd0`b", 7)},
      {"send 130 2 text:a\\nb\\x80", QByteArray("\x82\x02" "a\nb\x80", 6)},
      {"send 22 1 be32:-2 be16:300", QByteArray("\x16\x01\xff\xff\xff\xfe\x01\x2c", 8)},
      {"sendhex 6d00 0000 0102", QByteArray("\x6d\x00\x00\x00\x01\x02", 6)},
      {"send-empty", QByteArray()},
  };
  for (const Case& c : cases) {
    Sim sim;
    ASSERT_TRUE(sim.Start(std::string(c.line) + "\nclose\n")) << sim.Output();
    QTcpSocket s;
    s.connectToHost("127.0.0.1", sim.port);
    ASSERT_TRUE(s.waitForConnected(5000));
    EXPECT_EQ(ReadRawFrame(s).toHex(' '), Frame(c.body).toHex(' ')) << c.line;
    EXPECT_EQ(sim.Finish(), 0) << sim.Output();
  }
}

TEST(RoomSim, RefusesBadScenarios) {
  const char* bad[] = {"frobnicate\n", "send 256\n", "send text:\\q\n", "sendhex 8\n", "expect\n",
                       "send 1 ${nobody}\n", "wait soon\n"};
  for (const char* text : bad) {
    Sim sim;
    EXPECT_FALSE(sim.Start(text)) << text;
    EXPECT_EQ(sim.Finish(), 2) << text << sim.Output();
  }
}

}  // namespace
