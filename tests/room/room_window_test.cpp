// The room dispatcher with the main window loaded: what the user list, the chat pane and the
// message boxes show, and the connection's login and end over real TCP.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <gtest/gtest.h>

#include "platform/Form.h"
#include "platform/Sound.h"
#include "room/PlayGameSound.h"
#include "room_fixture.h"
#include "room_socket.h"
#include "shared/MsgBox.h"
#include "shell/frmGameMain.h"

namespace roomtest {
namespace {

// Each test loads the main window afresh and empties its user list and chat users, so rows,
// history and seats from one test never reach the next.
class RoomWindow : public RoomFixture {
 protected:
  void SetUp() override {
    RoomFixture::SetUp();
    // Cleared before loading, since the TCP test ends with it set once the room closes.
    blnExiting = false;
    // The box table exists before any room message can open a notice, which OpenBoxes then counts.
    InitMsgObjects();
    w = &GameMain();
    w->lstUser.Clear();
    w->ZymChat.Init();
    w->ZymChat.ClearUsers();
  }
  // Order matters: boxes are unloaded first and their posted releases run before the window is
  // released; the base then unloads the game-set dialog.
  void TearDown() override {
    UnloadMsgObjects(0);
    // Closed boxes are released by a posted event; let it run before the next test.
    QCoreApplication::sendPostedEvents();
    ReleaseGameMain();
    blnExiting = false;
    RoomFixture::TearDown();
  }

  std::string History() const { return w->ZymChat.HistoryText(); }
  // Counts table entries with a box form attached; repeated waiting notices that reuse one box
  // keep this at 1.
  static int OpenBoxes() {
    int n = 0;
    for (const MsgObject& o : udtMsgObject) n += o.frmMsgObject != nullptr;
    return n;
  }

  // Set in SetUp from GameMain; released only through ReleaseGameMain, never deleted here.
  frmGameMain* w = nullptr;
};

bool Contains(const std::string& hay, const std::string& needle) { return hay.find(needle) != std::string::npos; }

// Code 130 with sub-code 4 is an arrival: the row's chair field (1) picks udtSeat[1], and the name
// also goes to the list, the history and the chat's users.
TEST_F(RoomWindow, UserEnterListsNotifiesAndSeatsOnce) {
  DoRoomMsg(Msg({130, 4}, Row("甲", "", "3", "1")));
  EXPECT_EQ(w->lstUser.GetRow("甲"), Row("甲", "", "3", "1"));
  EXPECT_TRUE(Contains(History(), "甲 进来了..."));
  EXPECT_EQ(udtSeat[1].strUserName, "甲");
  EXPECT_EQ(w->ZymChat.Users(), std::vector<std::string>{"甲"});

  // Listed already: nothing is repeated and the seat stays even when the row names another chair.
  const std::string before = History();
  // A repeat arrival naming icon 9 and chair 2 is ignored whole: seat 1 keeps icon 3 and chair 2
  // stays empty.
  DoRoomMsg(Msg({130, 4}, Row("甲", "", "9", "2")));
  EXPECT_EQ(History(), before);
  EXPECT_EQ(udtSeat[1].strUserName, "甲");
  EXPECT_EQ(udtSeat[2].strUserName, "");
  EXPECT_EQ(udtSeat[1].lngIconNo, 3);
}

// Rows with an empty name field are dropped before any seat, list or chat change.
TEST_F(RoomWindow, UserEnterWithoutANameChangesNothing) {
  DoRoomMsg(Msg({130, 4}, Row("乙", "", "3", "1")));
  const std::string before = History();
  DoRoomMsg(Msg({130, 4}, Row("", "", "9", "1")));  // seated row, no name, the chair of 乙
  DoRoomMsg(Msg({130, 4}, Row("", "", "9", "2")));  // an empty chair
  EXPECT_EQ(History(), before);
  EXPECT_EQ(SeatNames(), (std::vector<std::string>{"", "乙", "", ""}));
  EXPECT_EQ(udtSeat[1].lngIconNo, 3);
  // Chair 2 keeps the icon value the fixture's reset leaves in an empty chair.
  EXPECT_EQ(udtSeat[2].lngIconNo, -1);
  EXPECT_EQ(w->lstUser.Names(), std::vector<std::string>{"乙"});
  EXPECT_EQ(w->ZymChat.Users(), std::vector<std::string>{"乙"});
}

// Code 130 with sub-code 0 and a watched player lists the user but seats nobody, though the row
// names chair 1.
TEST_F(RoomWindow, SpectatorComesAndGoesWithoutASeat) {
  DoRoomMsg(Msg({130, 0}, Row("看", "甲", "3", "1")));
  EXPECT_NE(w->lstUser.GetRow("看"), "");
  EXPECT_TRUE(Contains(History(), "看 进来了，正在旁观 甲 游戏..."));
  EXPECT_EQ(SeatNames(), (std::vector<std::string>{"", "", "", ""}));

  // A seated row, a second arrival, or a blank watched player is no spectator arrival.
  const std::string before = History();
  DoRoomMsg(Msg({130, 0}, Row("看", "甲", "3", "1")));
  // A watched field of blanks only counts as no watched player, so 乙 is neither listed nor
  // announced.
  DoRoomMsg(Msg({130, 0}, Row("乙", "  ", "3", "1")));
  EXPECT_EQ(History(), before);
  EXPECT_EQ(w->lstUser.GetRow("乙"), "");

  // Code 108 with sub-code 4 removes a spectator from list and chat; a second removal finds no row
  // and writes nothing.
  DoRoomMsg(Msg({108, 4}, "看"));
  EXPECT_EQ(w->lstUser.GetRow("看"), "");
  EXPECT_TRUE(Contains(History(), "旁观用户 看 走了..."));
  EXPECT_TRUE(w->ZymChat.Users().empty());
  const std::string after = History();
  DoRoomMsg(Msg({108, 4}, "看"));  // gone already
  EXPECT_EQ(History(), after);
}

// Only sub-code 0 of code 110 removes a user, and only one with a list row; the seat is then
// cleared to name "", icon 0 and both flags false.
TEST_F(RoomWindow, LeaveNeedsSubCodeZeroAndAListRow) {
  DoRoomMsg(Msg({130, 4}, Row("甲", "", "3", "1")));
  udtSeat[1].blnHandUp = true;
  udtSeat[1].blnDropped = true;
  Seat(2, "乙");  // seated, never listed

  DoRoomMsg(Msg({110, 1}, "甲"));
  EXPECT_EQ(udtSeat[1].strUserName, "甲");
  DoRoomMsg(Msg({110, 0}, "乙"));
  EXPECT_EQ(udtSeat[2].strUserName, "乙");
  EXPECT_FALSE(Contains(History(), "乙 走了..."));

  DoRoomMsg(Msg({110, 0}, "甲"));
  EXPECT_EQ(w->lstUser.GetRow("甲"), "");
  EXPECT_TRUE(Contains(History(), "甲 走了..."));
  const PlayerInfo& s = udtSeat[1];
  EXPECT_EQ(s.strUserName, "");
  EXPECT_EQ(s.lngIconNo, 0);
  EXPECT_FALSE(s.blnHandUp);
  EXPECT_FALSE(s.blnDropped);
}

// Code 108 sub-codes 3 and 0 announce a seated player dropped and back; 丁 sits nowhere, so nothing
// is written for it.
TEST_F(RoomWindow, NoticesOfDroppedAndOnlinePlayers) {
  Seat(3, "丙");
  DoRoomMsg(Msg({108, 3}, "丙"));
  DoRoomMsg(Msg({108, 0}, "丙"));
  DoRoomMsg(Msg({108, 3}, "丁"));
  EXPECT_TRUE(Contains(History(), "不好，丙 掉线了..."));
  EXPECT_TRUE(Contains(History(), "哈哈，丙 终于上线了..."));
  EXPECT_FALSE(Contains(History(), "丁"));
}

// 130/2 loads a newline-separated list, 108/6 replaces one row, 130/3 takes its first field as the
// own name, 105 goes to the history as it stands.
TEST_F(RoomWindow, ListLoadUpdateSelfInformationAndServerText) {
  DoRoomMsg(Msg({130, 4}, Row("旧", "", "3", "1")));
  DoRoomMsg(Msg({130, 2}, Row("甲", "", "1", "0") + "\n" + Row("乙", "", "2", "1")));
  EXPECT_EQ(w->lstUser.GetRow("旧"), "");  // a whole-list load replaces the list
  EXPECT_EQ(w->lstUser.Names(), (std::vector<std::string>{"甲", "乙"}));
  DoRoomMsg(Msg({108, 6}, Row("乙", "", "5", "1", "1")));
  EXPECT_EQ(w->lstUser.GetRow("乙"), Row("乙", "", "5", "1", "1"));

  DoRoomMsg(Msg({130, 3}, "甲`乙"));
  EXPECT_EQ(w->lstUser.MyUserName(), "甲");
  EXPECT_EQ(w->ZymChat.MyUserName(), "甲");

  DoRoomMsg(Msg({105, 0, 0}, "系统：今晚维护"));
  EXPECT_TRUE(Contains(History(), "系统：今晚维护"));
}

// Code 130 with sub-code 1 empties list, seats, chat users and view name and closes open boxes,
// but keeps the own name.
TEST_F(RoomWindow, ResetEmptiesListSeatsChatUsersRecipientAndBoxes) {
  DoRoomMsg(Msg({130, 4}, Row("甲", "", "3", "1")));
  w->ZymChat.SetToUserName("甲");
  strViewUserName = "甲";
  // Code 111, sub-code 0, with these fields opens one notice box, the precondition for the reset
  // closing it.
  DoRoomMsg(Msg({111, 0}, "1`甲`0`0`0`1`0"));  // the waiting notice
  ASSERT_EQ(OpenBoxes(), 1);
  DoRoomMsg(Msg({130, 1}));
  EXPECT_EQ(OpenBoxes(), 0);
  EXPECT_EQ(w->lstUser.RowCount(), 0);
  EXPECT_TRUE(w->ZymChat.Users().empty());
  EXPECT_EQ(w->ZymChat.ToUserName(), "所有人");
  EXPECT_EQ(SeatNames(), (std::vector<std::string>{"", "", "", ""}));
  EXPECT_EQ(strViewUserName, "");
  EXPECT_EQ(strMyUserName, "me");  // a launch setting, kept
}

// The waiting notice is a plain notice: no caption, no button captions, no timeout.
TEST_F(RoomWindow, WaitingNoticeStaysUntilAHandIsRaised) {
  Seat(1, "乙");
  DoRoomMsg(Msg({111, 0}, "1`乙`0`0`0`1`0"));
  ASSERT_EQ(OpenBoxes(), 1);
  const frmMsg* box = nullptr;
  for (const MsgObject& o : udtMsgObject)
    if (o.frmMsgObject) box = o.frmMsgObject;
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->bteMsgType, MsgBoxTypeNotice);
  EXPECT_EQ(box->strNote, "等待桌主进行本桌游戏设置...");
  EXPECT_EQ(box->strCaption, "");
  EXPECT_EQ(box->strYesCmdCaption, "");
  EXPECT_EQ(box->strNoCmdCaption, "");
  EXPECT_EQ(box->lngMaxDelayTime, 0);
  for (int i = 0; i < 3; ++i) DoRoomMsg(Msg({111, 0}, "1`乙`0`0`0`1`0"));  // repeated: still one box
  EXPECT_EQ(OpenBoxes(), 1);
  DoRoomMsg(Msg({112, 0}, "丙"));  // nobody of that name: nothing at all
  // An empty name matches no seat, though chairs 0, 2 and 3 also have empty names.
  DoRoomMsg(Msg({112, 0}, "`100`200`50`10`20`5"));  // no name: nobody's, not the first empty chair's
  EXPECT_EQ(OpenBoxes(), 1);
  EXPECT_EQ(GameSetLoaded(), nullptr);
  for (int chair = 0; chair < 4; ++chair) EXPECT_FALSE(udtSeat[chair].blnHandUp) << "chair " << chair;
  // Only a 112/0 naming the seated 乙 closes the notice.
  DoRoomMsg(Msg({112, 0}, "乙"));
  EXPECT_EQ(OpenBoxes(), 0);
}

// Code 130 sub-code 5 hides the window when its byte is 1 and shows it when 0.
TEST_F(RoomWindow, ShowWindowMessage) {
  w->Show();
  DoRoomMsg(Bytes{130, 5, 1});
  EXPECT_FALSE(w->Visible());
  DoRoomMsg(Bytes{130, 5, 0});
  EXPECT_TRUE(w->Visible());
}

TEST_F(RoomWindow, ConnectsLogsInRoutesAndUnloadsWhenTheRoomCloses) {
  QTcpServer server;
  // Port 0 lets the system pick a free port, then handed to the client as text.
  ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
  strRoomServerIP = "127.0.0.1";
  strRoomServerPort = std::to_string(server.serverPort());
  // Set only while the login frame is produced and read, then back to 0.
  bteAllowPangGuanSeePai = 1;
  w->Show();
  ConnectRoomServer();

  QElapsedTimer t;
  t.start();
  while (!server.hasPendingConnections() && t.elapsed() < 10000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  QTcpSocket* peer = server.nextPendingConnection();
  ASSERT_NE(peer, nullptr);
  // The login is code 130 (0x82), sub-code 0, then the text: 12 bytes in all.
  EXPECT_EQ(ReadFrame(*peer), QByteArray("\x82\x00" "500`KOVA`1", 12));
  bteAllowPangGuanSeePai = 0;

  // A room message arrives through the router.
  peer->write(QByteArray("\x00\x00\x00\x05\x82\x03" "a`b", 9));
  peer->flush();
  t.restart();
  while (strViewUserName != "b" && t.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  // "a`b" under 130/3 sets own name a and view name b; the loop above waits on b, the later of the
  // two.
  EXPECT_EQ(strMyUserName, "a");

  // The leave request goes out on the same connection; without an own name nothing goes out.
  SendLeaveTable();
  // Leaving is code 110 (0x6e), sub-code 0, carrying the own name.
  EXPECT_EQ(ReadFrame(*peer), QByteArray("\x6e\x00" "a", 3));
  strMyUserName.clear();
  // With no own name this sends nothing, so the next frame read must be the game-set result,
  // passed out unchanged.
  SendLeaveTable();
  SendGameSetResult(Bytes{112, 1, 'a'});
  EXPECT_EQ(ReadFrame(*peer), QByteArray("\x70\x01" "a", 3));
  strMyUserName = "a";

  // A close from the server side unloads the window and sets blnExiting.
  peer->disconnectFromHost();
  t.restart();
  while (w->Loaded() && t.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  EXPECT_FALSE(w->Loaded());
  EXPECT_TRUE(blnExiting);
}

TEST_F(RoomWindow, RefusedConnectionUnloadsTheWindow) {
  QTcpServer probe;
  ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
  const quint16 port = probe.serverPort();
  // The port was just free and now has no listener, so the connect is refused.
  probe.close();  // nothing listens there now
  strRoomServerIP = "127.0.0.1";
  strRoomServerPort = std::to_string(port);
  w->Show();
  ConnectRoomServer();
  QElapsedTimer t;
  t.start();
  while (w->Loaded() && t.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  EXPECT_FALSE(w->Loaded());
}

}  // namespace
}  // namespace roomtest

namespace roomtest {
namespace {

// A second of silence as 8-bit mono PCM.
void WriteWave(const std::string& path) {
  // 8000 one-byte samples at 8000 Hz last one second.
  const uint32_t rate = 8000, n = 8000;
  std::string w = "RIFF";
  auto u32 = [&](uint32_t v) { for (int k = 0; k < 4; ++k) w += static_cast<char>(v >> (8 * k)); };
  auto u16 = [&](uint16_t v) { for (int k = 0; k < 2; ++k) w += static_cast<char>(v >> (8 * k)); };
  // RIFF size 36 + 8000 = 8036: "WAVE", the 24-byte format chunk and the 8-byte data header, then
  // the samples.
  u32(36 + n);
  w += "WAVEfmt ";
  u32(16);
  // Format 1 (PCM), one channel.
  u16(1);
  u16(1);
  u32(rate);
  // Byte rate equals sample rate: one channel of one byte.
  u32(rate);
  // Block align 1 byte, 8 bits per sample.
  u16(1);
  u16(8);
  w += "data";
  u32(n);
  // Unsigned 8-bit PCM is centred on 128, so every sample is silence.
  w.append(n, static_cast<char>(128));
  QFile f(QString::fromStdString(path));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(w.data(), static_cast<qint64>(w.size()));
}

TEST_F(RoomWindow, SpectatorSoundsOnlyWhileTheWindowShowsAndSoundIsOn) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  strAppPath = dir.path().toStdString() + "/";
  ASSERT_TRUE(QDir().mkpath(dir.filePath("Res/Sound")));
  const std::string in = strAppPath + "Res/Sound/PangGuanIn.wav", out = strAppPath + "Res/Sound/PangGuanOut.wav";
  // Skipped only after the folder exists, so a machine without audio leaves no partial state.
  if (!platform::SoundDeviceAvailable()) GTEST_SKIP() << "no audio device, not even the dummy one";

  struct Case {
    const char* what;
    bool shown;
    bool minimised;
    uint8_t soundOn;
    bool plays;
  } cases[] = {
      {"shown, sound on", true, false, 1, true},
      {"sound off", true, false, 0, false},
      {"hidden", false, false, 1, false},
      {"minimised", true, true, 1, false},
  };
  for (const Case& c : cases) {
    platform::StopSound();
    if (c.shown) w->Show(); else w->Hide();
    w->SetWindowState(c.minimised ? platform::WindowState::Minimized : platform::WindowState::Normal);
    bteSoundOn = c.soundOn;
    // Only the file of the sound each message should play exists at that moment.
    QFile::remove(QString::fromStdString(out));
    // Written before the arrival, so only PangGuanIn can sound for it.
    WriteWave(in);
    DoRoomMsg(Msg({130, 0}, Row("看", "甲", "3", "1")));
    EXPECT_EQ(platform::SoundPlaying(), c.plays) << c.what << " (in)";
    platform::StopSound();
    QFile::remove(QString::fromStdString(in));
    WriteWave(out);
    DoRoomMsg(Msg({108, 4}, "看"));
    EXPECT_EQ(platform::SoundPlaying(), c.plays) << c.what << " (out)";
  }
  platform::StopSound();
  bteSoundOn = 1;
  // Numbers 8 and 9 map to the two spectator files under strAppPath; 10 and -1 give no file.
  EXPECT_EQ(GameSoundFile(8), in);
  EXPECT_EQ(GameSoundFile(9), out);
  EXPECT_EQ(GameSoundFile(10), "");
  EXPECT_EQ(GameSoundFile(-1), "");
}

}  // namespace
}  // namespace roomtest
