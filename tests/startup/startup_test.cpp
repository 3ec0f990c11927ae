/*
 * Tests the client's start-up: how a lobby command line splits into words, which launches are
 * refused with an error box, how the nine lobby words land in the shared globals, and that those
 * words never reach the window system. Launch builds a C-style argument list and calls either the
 * full entry or only its start-up steps. A SystemBoxRecorder held in scope captures each box
 * instead of showing it. The entry writes shared globals, so each case first sets the globals it
 * checks to a known value. The last test starts the built program as a separate process.
 */
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "buildconfig.h"
#include "platform/SystemBox.h"
#include "rules/GameData.h"
#include "shared/MsgBox.h"
#include "shared/modPublicDefine.h"
#include "startup/CommandLine.h"
#include "startup/Main.h"

namespace {

using Args = std::vector<std::string>;

// Runs the entry (or only its start-up steps, which open no window) as the lobby would start it;
// callers hold a box recorder so nothing is shown.
int Launch(const Args& words, int (*entry)(int, char**) = KovaMain) {
  // The first element plays the program path, so the lobby words start at index 1, where the entry
  // reads them.
  std::vector<std::string> storage{"/opt/lobby/KOVA/kova-client"};
  storage.insert(storage.end(), words.begin(), words.end());
  std::vector<char*> argv;
  // Pointers go into `storage` only after it stops growing, so a reallocation cannot move the
  // buffers behind them.
  for (std::string& s : storage) argv.push_back(s.data());
  // The list ends in a null pointer as `main` receives it, and argc leaves that pointer out.
  argv.push_back(nullptr);
  int argc = static_cast<int>(storage.size());
  return entry(argc, argv.data());
}

Args Lobby(const std::string& token, const std::string& scoreMode = "1") {
  // Nine words, the count the entry accepts; the level info pairs a name with a score, separated
  // by backquotes.
  return {token, "127.0.0.1", "7001", "够级", "新手_0`高手_100", "x", "y", "张三", scoreMode};
}

}  // namespace

TEST(SplitCommandLine, WalksWordsLikeTheLobbyWritesThem) {
  struct Case {
    const char* name;
    std::string line;
    Args expected;  // from index 1
  };
  const Case cases[] = {
      {"empty", "", {}},
      {"only separators", " \t  \t", {}},
      {"single word", "a", {"a"}},
      {"runs of blanks and tabs, leading and trailing", "  \ta \t\tb   c\t ", {"a", "b", "c"}},
      {"quotes mean nothing", "\"a b\" 'c'", {"\"a", "b\"", "'c'"}},
      {"other control characters belong to the word", "a\nb c\rd", {"a\nb", "c\rd"}},
      {"multibyte text stays whole", "张三 够级`1", {"张三", "够级`1"}},
      {"ten words", "1 2 3 4 5 6 7 8 9 10", {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}},
      {"eleventh word dropped", "1 2 3 4 5 6 7 8 9 10 11 12", {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}},
  };
  // Only blanks and tabs separate words, and at most ten are kept: twelve words yield "1" through
  // "10".
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Args got = SplitCommandLine(c.line);
    ASSERT_FALSE(got.empty());
    // Index 0 always holds an empty word, so lobby words keep their argv positions.
    EXPECT_EQ(got[0], "");
    EXPECT_EQ(Args(got.begin() + 1, got.end()), c.expected);
  }
}

TEST(Launch, RefusesWhatTheLobbyDidNotStart) {
  std::string otherCase = KOVA_LAUNCH_TOKEN;
  // XOR with 0x20 flips ASCII letter case ('a', 0x61, becomes 'A', 0x41), which shows the token
  // check is case-sensitive.
  for (char& ch : otherCase)
    if (std::isalpha(static_cast<unsigned char>(ch))) ch ^= 0x20;
  Args nine = Lobby(KOVA_LAUNCH_TOKEN);
  Args ten = nine;
  ten.push_back("extra");

  struct Case {
    const char* name;
    Args words;
    const char* text;
  };
  // Error 1 is shown for a wrong word count and error 2 for a wrong token.
  const Case cases[] = {
      {"no arguments", {}, "1号错误，无法正常启动游戏！"},
      {"eight words", Args(nine.begin(), nine.end() - 1), "1号错误，无法正常启动游戏！"},
      {"ten words", ten, "1号错误，无法正常启动游戏！"},
      {"token in other letter case", Lobby(otherCase), "2号错误，无法正常启动游戏！"},
      {"token cut short", Lobby(std::string(KOVA_LAUNCH_TOKEN).substr(1)), "2号错误，无法正常启动游戏！"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A sentinel value: a refused launch must leave it unchanged.
    strRoomServerIP = "untouched";
    platform::SystemBoxRecorder boxes;
    EXPECT_NE(Launch(c.words), 0);
    ASSERT_EQ(boxes.calls.size(), 1u);
    EXPECT_EQ(boxes.calls[0].icon, platform::BoxIcon::Error);
    EXPECT_EQ(boxes.calls[0].text, c.text);
    EXPECT_EQ(boxes.calls[0].title, "游戏提示");
    EXPECT_EQ(strRoomServerIP, "untouched") << "nothing of a refused launch is stored";
  }
}

TEST(Launch, StoresArgumentsAndInitialises) {
  struct Case {
    const char* scoreMode;
    uint8_t stored;
  };
  // Expected stored values are rounded and clamped to 0..255: "1.6" gives 2, "0.5" gives 0, "300"
  // gives 255, "-1" gives 0, and "7点" keeps its leading 7.
  const Case cases[] = {{"0", 0}, {"1", 1}, {"2", 2}, {"1.6", 2}, {"2.5", 2}, {"0.5", 0},
                        {"300", 255}, {"-1", 0}, {"abc", 0}, {"7点", 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scoreMode);
    // These values are set first so the test sees start-up reset them.
    udtSeat[1].strUserName = "old";
    bteShowPos = {1, 1, 1, 1};
    strLobbyPath.clear();
    platform::SystemBoxRecorder boxes;
    EXPECT_EQ(Launch(Lobby(KOVA_LAUNCH_TOKEN, c.scoreMode), KovaStartUp), 0);
    EXPECT_TRUE(boxes.calls.empty());
    EXPECT_EQ(bteScoreMode, c.stored);
    EXPECT_EQ(strRoomServerIP, "127.0.0.1");
    EXPECT_EQ(strRoomServerPort, "7001");
    EXPECT_EQ(strGameCaption, "够级");
    EXPECT_EQ(strLevelInfo, "新手_0`高手_100");
    EXPECT_EQ(strMyUserName, "张三");
    // Score 100 matches the "高手_100" entry of the level info.
    EXPECT_EQ(GetLevelName(100), "高手");
    EXPECT_EQ(udtSeat[1].strUserName, "");
    EXPECT_EQ(bteShowPos, (std::array<uint8_t, 4>{0, 0, 0, 0}));
    EXPECT_FALSE(strAppPath.empty());
    EXPECT_EQ(strAppPath.back(), '/');
    EXPECT_EQ(strResPath, strLobbyPath + "res/") << "the box registry follows the lobby folder set before it";
  }
}

// An argument with a blank inside, as a shell may pass it, splits as the lobby's command line would.
TEST(Launch, ArgumentsAreSplitAfterJoining) {
  Args words = Lobby(KOVA_LAUNCH_TOKEN);
  // The words are joined and split again, so this launch carries ten words and is refused with
  // error 1.
  words[3] = "够 级";
  platform::SystemBoxRecorder boxes;
  EXPECT_NE(Launch(words), 0);
  ASSERT_EQ(boxes.calls.size(), 1u);
  EXPECT_EQ(boxes.calls[0].text, "1号错误，无法正常启动游戏！");
}

// The lobby's words are no options of the window system: the real program started for a user called
// "-platform" (whose next word would name a display plugin) comes up and ends by itself.
TEST(Launch, WordsReachNoWindowSystemOption) {
  const QString program = QStringLiteral(KOVA_STAGE_APP "/kova-client");
  if (!QFile::exists(program)) GTEST_SKIP() << "the program is not built";
  // The port is taken and then freed at once, so connecting to it fails quickly instead of
  // waiting.
  QTcpServer closed;  // a port nobody listens on, so a connection attempt fails at once
  ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
  const QString port = QString::number(closed.serverPort());
  closed.close();

  QProcess client;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  env.insert("SDL_AUDIODRIVER", "dummy");
  client.setProcessEnvironment(env);
  client.setProcessChannelMode(QProcess::MergedChannels);
  // A user name "-platform" followed by "none" would, if read as a window-system option, ask for a
  // plugin that does not exist.
  client.start(program, {KOVA_LAUNCH_TOKEN, "127.0.0.1", port, "KOVA", "a_0", "-", "-", "-platform", "none"});
  ASSERT_TRUE(client.waitForStarted(10000));
  const bool ended = client.waitForFinished(60000);
  // Killing a hung client keeps it from outliving the test.
  if (!ended) client.kill();
  const std::string said = client.readAll().toStdString();
  ASSERT_TRUE(ended) << said;
  EXPECT_EQ(client.exitStatus(), QProcess::NormalExit) << said;
  EXPECT_EQ(said.find("plugin"), std::string::npos) << said;
}
