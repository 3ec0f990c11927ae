// The room simulator's verdict is what the end-to-end tests rest on: it must see a wrong byte, a
// missing message and a closed connection, and put the right bytes on the wire.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <cctype>
#include <string>
#include <gtest/gtest.h>

#include "GameEngine.h"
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

// Reads the simulator's frames one at a time, each with its length prefix; bytes of the next frame
// stay for the next call.
struct FrameReader {
  QTcpSocket& s;
  QByteArray buf;
  QByteArray Next() {
    for (;;) {
      if (buf.size() >= 4) {
        quint32 n = (quint8(buf[0]) << 24) | (quint8(buf[1]) << 16) | (quint8(buf[2]) << 8) | quint8(buf[3]);
        if (static_cast<quint32>(buf.size()) >= 4 + n) {
          QByteArray f = buf.left(static_cast<int>(4 + n));
          buf.remove(0, static_cast<int>(4 + n));
          return f;
        }
      }
      if (!s.waitForReadyRead(5000)) return buf;
      buf += s.readAll();
    }
  }
};

std::string TestName(const char* what) {
  std::string name;
  for (const char* c = what; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
  return name;
}

struct VerdictCase {
  const char* what;
  const char* scenario;
  QByteArray sent;      // what the test client sends, framed one by one
  bool closeEarly;      // the client hangs up after sending
  int exitCode;
};

void PrintTo(const VerdictCase& c, std::ostream* os) { *os << c.what; }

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
const QByteArray kEmpty = Frame(QByteArray("\x02\x00\x00", 3));
const QByteArray kEmptyOf1 = Frame(QByteArray("\x02\x00\x01", 3));
const QByteArray kReady = Frame(QByteArray("\x12\x00", 2));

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
                    false, 1},
        // The client's emptied seat may announce itself again while the turn is still its own (a notice
        // makes the client refresh the turn); once the turn has moved on, or with none told, it may not,
        // nor for a seat whose turn it is not; nothing else repeats.
        VerdictCase{"hand-empty repeated on the seat's turn",
                    "game play next=0 chair=3 cards=254\n"
                    "expect 2 0 0\ngame notice text=hi\nexpect 18 0\nclose\n",
                    kEmpty + kEmpty + kReady, false, 0},
        VerdictCase{"hand-empty repeated in silence",
                    "game play next=0 chair=3 cards=254\n"
                    "expect 2 0 0\nexpect-none 500\nclose\n",
                    kEmpty + kEmpty + kEmpty, false, 0},
        VerdictCase{"hand-empty repeated after the turn moved on",
                    "game play next=0 chair=3 cards=254\n"
                    "expect 2 0 0\ngame play next=1 chair=0 cards=254\nexpect 18 0\nclose\n",
                    kEmpty + kEmpty + kReady, false, 1},
        VerdictCase{"hand-empty repeated on the turn a snapshot gives",
                    "send 109 0 1 0  1 4 1 30 0 2 0  be16:120 be16:45 be16:15  1 23 1 2 1  0 0 0 0  20 20 20 20  0  2 10 23"
                    "  1 254  0  20 0 13 26 39 1 14 2 15 3 16 29 42 5 18 31 44 52 53 11 24  0\n"
                    "expect 2 0 0\nexpect 18 0\nclose\n",
                    kEmpty + kEmpty + kReady, false, 0},
        VerdictCase{"hand-empty repeated when a snapshot gives another seat the turn",
                    "send 109 0 1 0  1 4 1 30 3 2 0  be16:120 be16:45 be16:15  1 23 1 2 1  0 0 0 0  20 20 20 20  0  2 10 23"
                    "  1 254  0  20 0 13 26 39 1 14 2 15 3 16 29 42 5 18 31 44 52 53 11 24  0\n"
                    "expect 2 0 0\nexpect 18 0\nclose\n",
                    kEmpty + kEmpty + kReady, false, 1},
        VerdictCase{"hand-empty repeated with no turn told", "expect 2 0 0\nexpect 18 0\nclose\n",
                    kEmpty + kEmpty + kReady, false, 1},
        VerdictCase{"hand-empty repeated for a seat not to move",
                    "game play next=0 chair=3 cards=254\n"
                    "expect 2 0 1\nexpect 18 0\nclose\n",
                    kEmptyOf1 + kEmptyOf1 + kReady, false, 1},
        VerdictCase{"hand-empty not expected", "expect 18 0\nclose\n", kEmpty + kReady, false, 1},
        VerdictCase{"other message repeated", "expect 18 0\nexpect 2 0 0\nclose\n", kReady + kReady + kEmpty, false, 1}),
    [](const auto& info) { return TestName(info.param.what); });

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
    FrameReader r{s, {}};
    EXPECT_EQ(r.Next().toHex(' '), Frame(c.body).toHex(' ')) << c.line;
    EXPECT_EQ(sim.Finish(), 0) << sim.Output();
  }
}

// The demo seats the client at chair 0 with three users who are not ready yet, offers the mall and
// answers a purchase; on the client's raised hand the three raise theirs and the game starts; chat is
// relayed.
TEST(RoomSim, DemoSeatsTheClientAndAnswersTheTable) {
  QProcess demo;
  demo.setProcessChannelMode(QProcess::MergedChannels);
  demo.start(e2e::SimProgram(), {"--demo", "--user", "p1"});
  ASSERT_TRUE(demo.waitForStarted(5000));
  ASSERT_TRUE(demo.waitForReadyRead(5000));
  QByteArray line = demo.readLine();
  const quint16 port = static_cast<quint16>(line.mid(line.lastIndexOf(':') + 1).trimmed().toUInt());
  QTcpSocket s;
  s.connectToHost("127.0.0.1", port);
  ASSERT_TRUE(s.waitForConnected(5000));
  s.write(Frame(Login('0')));
  FrameReader r{s, {}};
  auto body = [&]() { return r.Next().mid(4); };
  EXPECT_EQ(body(), QByteArray("\x82\x03" "p1`p1", 7));
  EXPECT_EQ(body(), QByteArray("\x82\x02", 2));
  for (int chair = 0; chair < 4; ++chair) {
    QList<QByteArray> f = body().mid(2).split('`');
    ASSERT_EQ(f.size(), 16) << chair;
    EXPECT_EQ(f[13].toInt(), chair);
    EXPECT_EQ(f[14], "0") << "nobody is ready before the user";
    if (chair == 0) EXPECT_EQ(f[0], "p1");
  }
  EXPECT_EQ(body().left(1), QByteArray("\x69"));
  EXPECT_EQ(body(), QByteArray("\x6d\x00\x00\x00\x00\x00\x00\x00\x00", 9));
  EXPECT_EQ(body().left(1), QByteArray("\x6f"));
  // The mall's catalogue and owned items; a purchase is answered with a notice and the item once more.
  EXPECT_EQ(body().left(4), QByteArray("\x85\x00" "3`", 4));
  EXPECT_EQ(body(), QByteArray("\x85\x01" "1001:2:2030123123:1002:1:2030123123:1005:1:2030123123"));
  s.write(Frame(QByteArray("\x85\x00" "1003", 6)));
  EXPECT_EQ(body().left(2), QByteArray("\x85\x02", 2));
  EXPECT_EQ(body(), QByteArray("\x85\x01" "1001:2:2030123123:1002:1:2030123123:1003:1:2030123123:1005:1:2030123123"));
  s.write(Frame(QByteArray("\x70\x01" "p1", 4)));
  EXPECT_EQ(body(), QByteArray("\x70\x00" "p1", 4));
  for (int sim = 1; sim < 4; ++sim) {
    const QByteArray hand = body();
    EXPECT_EQ(hand.left(2), QByteArray("\x70\x00", 2)) << sim;
    EXPECT_GT(hand.size(), 2) << sim;
  }
  const QByteArray start = body();
  EXPECT_EQ(start.size(), 15);
  EXPECT_EQ(start.left(1), QByteArray("\x11"));
  EXPECT_EQ(start[11], 4) << "four decks";
  s.write(Frame(QByteArray("\x01" "a`b", 4)));
  EXPECT_EQ(body(), QByteArray("\x01" "a`b", 4));
  s.disconnectFromHost();
  ASSERT_TRUE(demo.waitForFinished(10000));
  EXPECT_EQ(demo.exitCode(), 0) << demo.readAll().toStdString();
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

// Asked for its options, the simulator lists them on stdout and ends well. A wrong argument is named,
// with why, on the first line of stderr, the usage after it; nothing goes to stdout and it ends with
// status 2 before it listens.
TEST(RoomSim, SaysWhichArgumentIsWrong) {
  const std::string usage = "usage: kova-roomsim [options] SCENARIO   play a scenario against one client";
  struct Case {
    QStringList args;
    int status;
    std::string first;  // the first line: of stdout with status 0, of stderr otherwise
  } cases[] = {
      {{"--help"}, 0, usage},
      {{"--game", "--decks", "2", "--help"}, 0, usage},
      {{"--bogus"}, 2, "kova-roomsim: unknown option '--bogus'"},
      {{"--game", "--decks", "9"}, 2, "kova-roomsim: --decks takes 1 to 4, not 9"},
      {{"--game", "--first", "one"}, 2, "kova-roomsim: --first takes 0 to 3, not one"},
      {{"--game", "--seconds"}, 2, "kova-roomsim: --seconds needs a value"},
      {{"--game", "--seconds", "--decks", "1"}, 2, "kova-roomsim: --seconds takes 0 to 255, not --decks"},
      {{"scenario.txt", "--set", "hold"}, 2, "kova-roomsim: --set takes NAME=VALUE, not hold"},
      {{"--game", "--demo"}, 2, "kova-roomsim: only one of a scenario, --demo and --game at a time"},
      {{"a.txt", "b.txt"}, 2, "kova-roomsim: one scenario at a time, not both a.txt and b.txt"},
      {{}, 2, "kova-roomsim: nothing to run: give a scenario, --demo or --game"},
  };
  for (const Case& c : cases) {
    const std::string what = c.args.join(' ').toStdString();
    QProcess sim;
    sim.start(e2e::SimProgram(), c.args);
    ASSERT_TRUE(sim.waitForStarted(5000)) << what;
    const bool ended = sim.waitForFinished(10000);
    if (!ended) sim.kill(), sim.waitForFinished(2000);
    ASSERT_TRUE(ended) << what << ": still running";
    const std::string out = sim.readAllStandardOutput().toStdString(), err = sim.readAllStandardError().toStdString();
    EXPECT_EQ(sim.exitCode(), c.status) << what << "\n" << err;
    const std::string& said = c.status == 0 ? out : err;
    EXPECT_EQ(said.substr(0, said.find('\n')), c.first) << what;
    EXPECT_EQ(c.status == 0 ? err : out, "") << what;
    if (c.status != 0) EXPECT_NE(err.find("\n" + usage + "\n"), std::string::npos) << what << "\n" << err;
  }
}

// A length past any message leaves nothing the simulator could frame: in every mode and state it
// says so once on stderr and once as a FAIL line, reads no further (neither a message held from
// before the bad length nor the bytes after it come up again), and ends with its status line and
// status 1, whether the peer stays or hangs up after the bytes. A peer that only hangs up ends the run
// too, said on stderr: a failure before the login or while a scenario expects a message; in the room's
// own games the client leaving, which it may do at any time.
struct BadFrameCase {
  const char* what;
  QStringList args;
  const char* scenario;  // scenario mode when set
  int after;             // the bad length goes after the simulator's first message of this code;
                         // 0 right after the login, -1 in place of it
  int leaveExit;         // status when the peer only hangs up there
  QByteArray before;     // sent just before the bad length: a message the simulator takes or holds there
};

void PrintTo(const BadFrameCase& c, std::ostream* os) { *os << c.what; }

class RoomSimBadFrame : public ::testing::TestWithParam<BadFrameCase> {};

int Count(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST_P(RoomSimBadFrame, EndsWithStatusOneAndSaysWhy) {
  const BadFrameCase& c = GetParam();
  enum Peer { Stays, HangsUp, OnlyHangsUp };
  for (Peer peer : {Stays, HangsUp, OnlyHangsUp}) {
    SCOPED_TRACE(peer == Stays ? "the peer stays" : peer == HangsUp ? "the peer hangs up" : "the peer only hangs up");
    QTemporaryDir dir;
    QStringList args = c.args;
    if (c.scenario) {
      QFile f(dir.filePath("scenario.txt"));
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(c.scenario);
      args << f.fileName();
    }
    QProcess sim;
    sim.start(e2e::SimProgram(), args);
    ASSERT_TRUE(sim.waitForStarted(5000));
    while (!sim.canReadLine()) ASSERT_TRUE(sim.waitForReadyRead(5000));
    const QByteArray line = sim.readLine();
    QTcpSocket s;
    s.connectToHost("127.0.0.1", static_cast<quint16>(line.mid(line.lastIndexOf(':') + 1).trimmed().toUInt()));
    ASSERT_TRUE(s.waitForConnected(5000));
    if (c.after >= 0) s.write(Frame(Login('0')));
    FrameReader r{s, {}};
    for (QByteArray m; c.after > 0 && (m.isEmpty() || quint8(m[0]) != c.after);) {
      m = r.Next().mid(4);
      ASSERT_FALSE(m.isEmpty()) << "no message " << c.after << " came";
      if (quint8(m[0]) == 17 && c.after != 17) s.write(Frame(QByteArray("\x13\x00", 2)));
    }
    // One write: the message, the length and a well-framed message after it arrive together.
    if (peer != OnlyHangsUp)
      s.write((c.before.isEmpty() ? QByteArray() : Frame(c.before)) + QByteArray("\xff\xff\xff\xff", 4) +
              Frame(QByteArray("\x12\x01", 2)));
    while (s.bytesToWrite() > 0) ASSERT_TRUE(s.waitForBytesWritten(5000));
    if (peer != Stays) s.disconnectFromHost();
    const bool ended = sim.waitForFinished(20000);
    if (!ended) sim.kill(), sim.waitForFinished(2000);
    ASSERT_TRUE(ended) << "still running 20 s later";
    EXPECT_EQ(sim.exitCode(), peer == OnlyHangsUp ? c.leaveExit : 1);
    const std::string err = sim.readAllStandardError().toStdString(), out = sim.readAllStandardOutput().toStdString();
    EXPECT_EQ(Count(err, peer == OnlyHangsUp ? "the client closed the connection"
                                             : "frame length of 4294967295 bytes, above the limit"),
              1)
        << err;
    QStringList lines = QString::fromStdString(out).split('\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty());
    const QString status = lines.takeLast();
    EXPECT_TRUE(QRegularExpression("^(roomsim: \\d+ checked, \\d+ failed|game: \\d+ games, \\d+ relays, (FAILED|all as "
                                   "expected))$")
                    .match(status)
                    .hasMatch())
        << "the run ends with its status line:\n" << out;
    EXPECT_EQ(status.endsWith(" 0 failed") || status.endsWith("all as expected"), sim.exitCode() == 0) << out;
    const QStringList fails = lines.filter(QRegularExpression("^FAIL"));
    if (peer == OnlyHangsUp) {
      EXPECT_EQ(fails.isEmpty(), c.leaveExit == 0) << out;
    } else {
      ASSERT_EQ(fails.size(), 1) << out;
      EXPECT_TRUE(fails[0].endsWith("length above the limit")) << out;
      EXPECT_EQ(lines.last(), fails[0]) << "nothing is read or judged after the bad length:\n" << out;
    }
    EXPECT_EQ(out.find("unexpected"), std::string::npos) << out;
  }
}

const QStringList kGame{"--game", "--user", "p1", "--no-pauses", "--seat-wait", "60000"};
// The client's see-my-hand option, taken at any time.
const QByteArray kSeeOption("\x71\x01" "p1`1", 6);
const char* const kExpectsAfterTheLogin = "expect 130 0 text:500`KOVA`0\nexpect 18 0\nexpect 18 1\nexpect-closed\n";

INSTANTIATE_TEST_SUITE_P(
    States, RoomSimBadFrame,
    ::testing::Values(
        BadFrameCase{"scenario at an expectation", {}, kExpectsAfterTheLogin, 0, 1, QByteArray("\x12\x00", 2)},
        BadFrameCase{"scenario going on after failures", {"--keep-going"}, kExpectsAfterTheLogin, 0, 1, QByteArray("\x12\x00", 2)},
        BadFrameCase{"game at the login", kGame, nullptr, -1, 1, {}},
        BadFrameCase{"game waiting for the ready", kGame, nullptr, 0, 0, kSeeOption},
        BadFrameCase{"game waiting for the start answer", kGame + QStringList{"--auto-ready"}, nullptr, 17, 0, kSeeOption},
        BadFrameCase{"game at the client's turn", kGame + QStringList{"--auto-ready", "--first", "0"}, nullptr, 19, 0,
                     kSeeOption},
        // The pass comes before the client's turn: the pause holds it for that turn.
        BadFrameCase{"paced game in a pause",
                     QStringList{"--game", "--user", "p1", "--pace", "300", "--auto-ready", "--first", "1",
                                 "--seat-wait", "60000"},
                     nullptr, 20, 0, QByteArray("\x14\x00\x00\x00\x00\x00\x01\xfe", 8)},
        BadFrameCase{"game watched", kGame + QStringList{"--auto-ready", "--spectate", "2"}, nullptr, 0, 0, kSeeOption},
        BadFrameCase{"demo waiting for the hand", QStringList{"--demo", "--user", "p1"}, nullptr, 0, 0, kSeeOption}),
    [](const auto& info) { return TestName(info.param.what); });

}  // namespace

namespace {

// A peer that plays the client's part by hand: answers the start, owes the hand-empty message on an
// emptied seat's turn, and otherwise lets the simulator play its seat.
struct GamePeer {
  QProcess sim;
  quint16 port = 0;
  // Paced: the simulator pauses after every relay (and waits out the client's pauses), as the demo does.
  bool Start(QStringList args, bool paced = false) {
    sim.setProcessChannelMode(QProcess::MergedChannels);
    sim.start(e2e::SimProgram(),
              QStringList{"--game", "--user", "p1"} + (paced ? QStringList{"--pace", "150"} : QStringList{"--no-pauses"}) +
                  args);
    if (!sim.waitForStarted(5000) || !sim.waitForReadyRead(5000)) return false;
    QByteArray line = sim.readLine();
    port = static_cast<quint16>(line.mid(line.lastIndexOf(':') + 1).trimmed().toUInt());
    return port != 0;
  }
};

// Seed 10 with one deck: the seat empties with ten of its turns still to come. Each game ends with
// the seat's removal, which the peer answers by leaving: the simulator reads all the peer sent after
// the last relay before the run ends.
TEST(RoomSimGame, WholeGameAgainstAPeerThatAnswersAsTheClientMust) {
  // How the peer announces its emptied seat: once per turn as it must; twice at once on the turn, as
  // a client that refreshes the turn again before the next relay reaches it; or where no turn of the
  // seat takes it: too early, while it still holds cards; once more after its pass is relayed; after
  // every relay that gives the turn to another seat.
  enum class Empty { Once, Twice, AgainAfterThePass, OnOtherTurns, WhileHolding };
  struct Row {
    const char* what;
    bool wrongAnswer;
    Empty empty;
    bool paced;
    int exit;
  };
  const Row rows[] = {
      {"as the client must", false, Empty::Once, false, 0},
      {"a wrong answer to the start", true, Empty::Once, false, 1},
      {"hand-empty twice at once", false, Empty::Twice, false, 0},
      {"hand-empty again after the pass", false, Empty::AgainAfterThePass, false, 1},
      {"hand-empty on the other seats' turns", false, Empty::OnOtherTurns, false, 1},
      {"paced, hand-empty twice at once", false, Empty::Twice, true, 0},
      {"paced, hand-empty again after the pass", false, Empty::AgainAfterThePass, true, 1},
      {"paced, hand-empty on the other seats' turns", false, Empty::OnOtherTurns, true, 1},
      {"hand-empty while holding cards", false, Empty::WhileHolding, false, 1},
  };
  const QByteArray handEmpty = Frame(QByteArray("\x02\x00\x00", 3));
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    GamePeer p;
    // Paced without the long pauses of a round's end: every relay still has its pause.
    ASSERT_TRUE(p.Start({"--decks", "1", "--seed", "10", "--auto-ready", "--seat-wait", "0", "--replace", "--no-pauses",
                         "--remove-self"},
                        row.paced));
    QTcpSocket s;
    s.connectToHost("127.0.0.1", p.port);
    ASSERT_TRUE(s.waitForConnected(5000));
    s.write(Frame(Login('0')));
    FrameReader r{s, {}};
    int own = -1, relays = 0, replaced = 0, emptyTurns = 0;
    bool over = false;
    while (!over) {
      const QByteArray m = r.Next().mid(4);
      if (m.isEmpty()) break;  // the simulator ended the run
      const auto b = [&](int i) { return static_cast<quint8>(m[i]); };
      switch (b(0)) {
        case 17:
          // Too early: with the answer, before the first turn.
          s.write(Frame(QByteArray(row.wrongAnswer ? "\x13\x01" : "\x13\x00", 2)) +
                  (row.empty == Empty::WhileHolding ? handEmpty : QByteArray()));
          s.waitForBytesWritten(2000);
          if (row.wrongAnswer) over = true;
          break;
        case 19:
          ASSERT_EQ(m.size(), 13 + 3);
          own = 13;
          break;
        case 2:
          // The hand sent again: both hands with their real counts, though the deal had no partner's.
          ASSERT_EQ(m.size(), 3 + 13 + 1 + 13);
          EXPECT_EQ(b(2), 13);
          EXPECT_EQ(b(3 + 13), 13);
          ++replaced;
          break;
        case 20:
          ++relays;
          if (b(5) == 0 && b(7) != 254) own -= b(6);
          if (b(5) == 0 && b(7) == 254 && own == 0 && row.empty == Empty::AgainAfterThePass) s.write(handEmpty);
          if (b(2) != 0 && b(3) != 0 && own == 0 && row.empty == Empty::OnOtherTurns) s.write(handEmpty);
          if (b(2) == 0 && b(3) != 0 && own == 0) {
            ++emptyTurns;
            s.write(row.empty == Empty::Twice ? handEmpty + handEmpty : handEmpty);
          }
          break;
        case 5:  // the seat removed
          over = true;
          break;
        default:
          break;
      }
    }
    // What the peer wrote after the last read goes out before it leaves.
    if (s.bytesToWrite() > 0) s.waitForBytesWritten(5000);
    s.disconnectFromHost();
    ASSERT_TRUE(p.sim.waitForFinished(20000));
    const std::string out = p.sim.readAll().toStdString();
    EXPECT_EQ(p.sim.exitCode(), row.exit) << out;
    if (row.exit == 0) {
      EXPECT_TRUE(over) << out;
      EXPECT_GT(relays, 13) << out;
      EXPECT_EQ(replaced, 1);
      EXPECT_GT(emptyTurns, 1) << "the seed no longer empties the seat early: pick one that does";
      EXPECT_NE(out.find("all as expected"), std::string::npos) << out;
    }
    if (row.empty == Empty::Twice) {
      EXPECT_NE(out.find("repeated hand-empty taken"), std::string::npos) << out;
      EXPECT_EQ(out.find("unexpected message"), std::string::npos) << out;
    }
    if (row.empty == Empty::WhileHolding || row.empty == Empty::AgainAfterThePass || row.empty == Empty::OnOtherTurns)
      EXPECT_NE(out.find("unexpected message from the client: 02 00 00"), std::string::npos) << out;
  }
}

}  // namespace

namespace {

// The client's own plays on its turns come before the seat wait: a held single when leading, a pass
// when following, each relayed; a card it does not hold fails the run. Paced, the peer answers each
// turn at once, inside the simulator's pause: what it sent is taken and checked when the pause ends.
TEST(RoomSimGame, ClientsOwnPlaysAreCheckedAndRelayed) {
  struct Row {
    bool cheat, paced;
  };
  for (const Row row : {Row{false, false}, Row{true, false}, Row{false, true}}) {
    const bool cheat = row.cheat;
    SCOPED_TRACE(row.paced ? "paced" : "unpaced");
    GamePeer p;
    ASSERT_TRUE(p.Start({"--decks", "1", "--seed", "3", "--auto-ready", "--seat-wait", "5000", "--first", "0"},
                        row.paced));
    QTcpSocket s;
    s.connectToHost("127.0.0.1", p.port);
    ASSERT_TRUE(s.waitForConnected(5000));
    s.write(Frame(Login('0')));
    FrameReader r{s, {}};
    QByteArray hand;
    int own = 0;
    auto play = [&](bool lead) {
      QByteArray m("\x14\x00\x00\x00\x00\x00\x01", 7);
      if (!lead) m += '\xfe';
      else if (cheat) {
        char missing = 0;
        while (hand.contains(missing)) ++missing;
        m += missing;
      } else m += hand.back();
      s.write(Frame(m));
      s.waitForBytesWritten(2000);
      ++own;
    };
    bool over = false;
    while (!over) {
      const QByteArray m = r.Next().mid(4);
      if (m.isEmpty()) break;
      const auto b = [&](int i) { return static_cast<quint8>(m[i]); };
      if (b(0) == 17) s.write(Frame(QByteArray("\x13\x00", 2)));
      if (b(0) == 19) {
        hand = m.mid(3);
        play(true);  // chair 0 leads the first round
      }
      if (b(0) == 20) {
        if (b(5) == 0 && b(7) != 254)
          for (int i = 0; i < b(6); ++i) hand.remove(hand.indexOf(m[7 + i]), 1);
        if (b(2) == 0 && b(3) != 0) {
          if (hand.isEmpty()) s.write(Frame(QByteArray("\x02\x00\x00", 3)));
          else play(b(3) == 1);
        }
      }
      if (b(0) == 22) over = true;
    }
    s.disconnectFromHost();
    ASSERT_TRUE(p.sim.waitForFinished(60000));
    const std::string out = p.sim.readAll().toStdString();
    EXPECT_EQ(p.sim.exitCode(), cheat ? 1 : 0) << out;
    if (cheat) EXPECT_NE(out.find("cards not held"), std::string::npos) << out;
    else EXPECT_GT(own, 3) << out;
    if (!cheat) EXPECT_NE(out.find("all as expected"), std::string::npos) << out;
  }
}

}  // namespace

namespace {

// With no seat wait the simulator plays the client's seat at once, but a play the client has already
// sent comes first: the peer sends its lead with its answer to the start, before the deal reaches it,
// and picks a card the simulator would not have led for it.
TEST(RoomSimGame, NoSeatWaitTakesAPlayAlreadySentFirst) {
  for (const int decks : {1, 4}) {
    SCOPED_TRACE(testing::Message() << decks << " decks");
    roomsim::GameConfig cfg;
    cfg.decks = decks;
    cfg.seed = 3;
    const roomsim::GameEngine eng(cfg);
    const PaiList chosen = eng.Choose();
    char lead = 0;
    for (uint8_t card : eng.Hand(0))
      if (!(PaiList{card} == chosen)) lead = static_cast<char>(card);
    GamePeer p;
    ASSERT_TRUE(p.Start({"--decks", QString::number(decks), "--seed", "3", "--first", "0", "--auto-ready", "--seat-wait", "0"}));
    QTcpSocket s;
    s.connectToHost("127.0.0.1", p.port);
    ASSERT_TRUE(s.waitForConnected(5000));
    s.write(Frame(Login('0')));
    FrameReader r{s, {}};
    int own = eng.Count(0);
    QByteArray first;  // the relay of the seat's first play
    for (bool over = false; !over;) {
      const QByteArray m = r.Next().mid(4);
      if (m.isEmpty()) break;
      const auto b = [&](int i) { return static_cast<quint8>(m[i]); };
      if (b(0) == 17)
        s.write(Frame(QByteArray("\x13\x00", 2)) + Frame(QByteArray("\x14\x00\x00\x00\x00\x00\x01", 7) + lead));
      if (b(0) == 20) {
        if (b(5) == 0 && first.isEmpty()) first = m;
        if (b(5) == 0 && b(7) != 254) own -= b(6);
        if (b(2) == 0 && b(3) != 0 && own == 0) s.write(Frame(QByteArray("\x02\x00\x00", 3)));
      }
      over = b(0) == 22;
    }
    s.disconnectFromHost();
    ASSERT_TRUE(p.sim.waitForFinished(20000));
    const std::string out = p.sim.readAll().toStdString();
    EXPECT_EQ(p.sim.exitCode(), 0) << out;
    EXPECT_NE(out.find("all as expected"), std::string::npos) << out;
    EXPECT_EQ(first.mid(5).toHex(' '), (QByteArray("\x00\x01", 2) + lead).toHex(' ')) << "the peer's lead, relayed";
  }
}

}  // namespace
