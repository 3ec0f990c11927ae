// The real client program through whole games of the simulated room: as a player (the simulator
// plays its seat at once; the client answers each start, owes the hand-empty message on its emptied
// seat's turns, and leaves when its seat is removed), as a player of the paced demo who goes out first
// (its hand-empty messages fall into the simulator's pauses), as a spectator (it answers nothing), and
// as a player of unpaused games, whose relays arrive inside the client's own waits.
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <vector>
#include <gtest/gtest.h>

#include "e2e_support.h"

namespace {

QStringList LaunchArgs(quint16 port, const QString& user) {
  return {KOVA_LAUNCH_TOKEN, "127.0.0.1", QString::number(port), "KOVA", QString::fromUtf8("新手_0`高手_100"),
          "-", "-", user, "0"};
}

struct GameRun {
  int simExit = -1;
  bool ended = false;
  int clientExit = -1;
  QStringList clientLines, simLines;
  std::string simOut, clientOut;
};

GameRun PlayAgainstGameMode(const QStringList& simArgs, const QString& mode = "--game", int decks = 1) {
  GameRun r;
  QTemporaryDir dir;
  const QString log = dir.filePath("wire.log"), portFile = dir.filePath("port");
  QProcess sim;
  sim.setProcessChannelMode(QProcess::MergedChannels);
  sim.start(e2e::SimProgram(), QStringList{mode, "--decks", QString::number(decks), "--auto-ready", "--seat-wait", "0", "--user",
                                           QString::fromUtf8("玩家一"), "--log", log, "--port-file", portFile} +
                                   simArgs);
  if (!sim.waitForStarted(5000) || !sim.waitForReadyRead(5000)) return r;
  QByteArray line = sim.readLine();
  const quint16 port = static_cast<quint16>(line.mid(line.lastIndexOf(':') + 1).trimmed().toUInt());

  QProcess client;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  env.insert("SDL_AUDIODRIVER", "dummy");
  client.setProcessEnvironment(env);
  client.setProcessChannelMode(QProcess::MergedChannels);
  client.start(e2e::ClientProgram(), LaunchArgs(port, QString::fromUtf8("玩家一")));
  if (!client.waitForStarted(10000)) return r;
  r.simExit = sim.waitForFinished(110000) && sim.exitStatus() == QProcess::NormalExit ? sim.exitCode() : -1;
  r.ended = client.waitForFinished(20000);
  if (!r.ended) client.kill(), client.waitForFinished(2000);
  r.clientExit = client.exitStatus() == QProcess::NormalExit ? client.exitCode() : -1;
  r.simOut = sim.readAll().toStdString();
  r.clientOut = client.readAll().toStdString();
  QFile f(log);
  if (f.open(QIODevice::ReadOnly))
    for (const QByteArray& l : f.readAll().split('\n'))
      if (l.startsWith("<- ")) r.clientLines << QString::fromLatin1(l.mid(3));
      else if (l.startsWith("-> ")) r.simLines << QString::fromLatin1(l.mid(3));
  return r;
}

const QString kLogin = "82 00 35 30 30 60 4b 4f 56 41 60 30";

TEST(ClientGame, PlaysAWholeGameThenLeavesWhenItsSeatIsRemoved) {
  // Seed 10: the user's seat empties early, so the client owes several hand-empty messages.
  const GameRun r = PlayAgainstGameMode({"--seed", "10", "--remove-self"});
  EXPECT_EQ(r.simExit, 0) << r.simOut << "\nclient said:\n" << r.clientOut;
  ASSERT_TRUE(r.ended) << "the client stayed after its seat was removed";
  EXPECT_EQ(r.clientExit, 0);
  ASSERT_FALSE(r.clientLines.isEmpty());
  EXPECT_EQ(r.clientLines.first(), kLogin);
  EXPECT_EQ(r.clientLines.count("13 00"), 1) << "one start, one answer";
  EXPECT_LE(r.clientLines.count("82 01"), 1);
  EXPECT_GT(r.clientLines.count("02 00 00"), 0) << r.simOut;
  for (const QString& l : r.clientLines)
    EXPECT_TRUE(l == kLogin || l == "13 00" || l == "82 01" || l == "02 00 00") << l.toStdString();
}

// The chair of each game's first finisher: the first play relayed with finishing place 1.
std::vector<int> FirstOut(const QStringList& simLines) {
  std::vector<int> firsts;
  bool found = false;
  for (const QString& l : simLines) {
    const QStringList b = l.split(' ');
    if (b[0] == "11") found = false;  // a game starts
    if (!found && b[0] == "14" && b.size() > 5 && b[4] == "01") {
      firsts.push_back(b[5].toInt(nullptr, 16));
      found = true;
    }
  }
  return firsts;
}

TEST(ClientGame, GoesOutFirstInThePacedDemoTwice) {
  // Seeds 16 and 17 with one deck: the simulator, playing the user's seat, empties it first both times;
  // from then on the client owes the hand-empty message on every turn of that seat, at once, while the
  // simulator still pauses after the relay that gave it the turn.
  const GameRun r = PlayAgainstGameMode({"--seed", "16", "--games", "2", "--pace", "100"}, "--demo");
  EXPECT_EQ(r.simExit, 0) << r.simOut << "\nclient said:\n" << r.clientOut;
  EXPECT_NE(r.simOut.find("game: 2 games"), std::string::npos) << r.simOut;
  EXPECT_NE(r.simOut.find("all as expected"), std::string::npos) << r.simOut;
  EXPECT_EQ(FirstOut(r.simLines), (std::vector<int>{0, 0})) << "the user's seat no longer goes out first: pick "
                                                                 "seeds where it does";
  ASSERT_TRUE(r.ended);
  EXPECT_EQ(r.clientExit, 0);
  EXPECT_EQ(r.clientLines.count("13 00"), 2) << "one answer a start";
  EXPECT_GT(r.clientLines.count("02 00 00"), 1) << r.simOut;
  for (const QString& l : r.clientLines)
    EXPECT_TRUE(l == kLogin || l == "13 00" || l == "82 01" || l == "02 00 00") << l.toStdString();
}

TEST(ClientGame, WatchesAWholeGameAnsweringNothing) {
  const GameRun r = PlayAgainstGameMode({"--seed", "14", "--spectate", "2", "--see-changes"});
  EXPECT_EQ(r.simExit, 0) << r.simOut << "\nclient said:\n" << r.clientOut;
  ASSERT_TRUE(r.ended) << "the client did not end when the room closed the connection";
  EXPECT_EQ(r.clientExit, 0);
  EXPECT_EQ(r.clientLines.count("13 00") + r.clientLines.count("13 02"), 0);
  for (const QString& l : r.clientLines) EXPECT_TRUE(l == kLogin || l == "82 01") << l.toStdString();
}

// Whole games at one and at four decks with nothing waited for: the relays reach the client inside
// its own waits (a round's end, a bomb's frames), so its emptied seat's turns come and go there.
struct Deal {
  int decks;
  int seed;
  int games = 1;
};

void PrintTo(const Deal& d, std::ostream* os) { *os << d.decks << " decks, seed " << d.seed << ", " << d.games << " games"; }

class ClientGameUnpaused : public ::testing::TestWithParam<Deal> {};

TEST_P(ClientGameUnpaused, TheRoomFindsAllAsExpected) {
  const Deal d = GetParam();
  // A generous time for each message the client owes: its waits nest on a busy machine.
  // The seat removed at the end: the judge then reads what the client sent after its last turn.
  const GameRun r = PlayAgainstGameMode({"--seed", QString::number(d.seed), "--games", QString::number(d.games),
                                         "--no-pauses", "--remove-self", "--timeout", "30000"},
                                        "--game", d.decks);
  std::string failed;
  for (size_t at = r.simOut.find("FAIL "); at != std::string::npos; at = r.simOut.find("FAIL ", at + 1))
    failed += r.simOut.substr(at, r.simOut.find('\n', at) - at) + "\n";
  EXPECT_EQ(r.simExit, 0) << failed << r.simOut << "\nclient said:\n" << r.clientOut;
  EXPECT_NE(r.simOut.find("all as expected"), std::string::npos) << failed;
  EXPECT_NE(r.simOut.find("game: " + std::to_string(d.games) + " game"), std::string::npos) << r.simOut;
  EXPECT_TRUE(r.ended) << "the client stayed after its seat was removed";
}

INSTANTIATE_TEST_SUITE_P(Deals, ClientGameUnpaused,
                         // Three games in a row: each game's end and start come behind the relays of the last.
                         ::testing::Values(Deal{1, 1}, Deal{1, 10}, Deal{1, 17}, Deal{4, 1}, Deal{4, 4}, Deal{4, 5},
                                           Deal{4, 3, 3}, Deal{4, 5, 3}, Deal{4, 8, 3}, Deal{4, 11, 3}),
                         [](const auto& info) {
                           return std::to_string(info.param.decks) + "_decks_seed_" + std::to_string(info.param.seed) +
                                  (info.param.games > 1 ? "_" + std::to_string(info.param.games) + "_games" : "");
                         });

}  // namespace
