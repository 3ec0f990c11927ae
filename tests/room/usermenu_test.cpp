// The user list's side of the seats, the user menu and the chat message, with the main window loaded.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QImage>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "platform/Controls.h"
#include "platform/EventLoop.h"
#include "render/GameBack.h"
#include "render/TableLayout.h"
#include "room/UserMenu.h"
#include "room_fixture.h"
#include "room_socket.h"
#include "shell/frmGameMain.h"

namespace roomtest {
namespace {

// The chat's recipient when no user is chosen; tests compare against it to tell that a click did
// not pick anyone.
constexpr const char* kEveryone = "所有人";

// Each test gets the main window with an empty user list and chat, a three-level table and score
// mode 0. The pop-up menu handler is replaced by one that counts calls, records the captions and
// returns `choice`, so no real menu opens. TearDown puts the handler, levels and score mode back.
class UserMenuTest : public RoomFixture {
 protected:
  void SetUp() override {
    RoomFixture::SetUp();
    // Saved here and restored in TearDown, since the tests overwrite these globals.
    levels_ = udtLevel;
    scoreMode_ = bteScoreMode;
    // The rows' fourth field, 260, is the only one of MenuRow's distinct values between 200 and
    // 1000, which is what the expected "级别:高手" caption relies on.
    ParseLevelInfo("新手_0`高手_200`大师_1000");
    bteScoreMode = 0;
    w = &GameMain();
    w->lstUser.Clear();
    w->ZymChat.Init();
    w->ZymChat.ClearUsers();
    w->ZymChat.SetToUserName(kEveryone);
    // Returning -1 stands for the menu closed without a choice; any other value is the index of
    // the chosen item.
    oldHandler_ = platform::SetPopupMenuHandler([this](const platform::PopupMenu& m) {
      ++popups;
      shown.clear();
      for (int i = 0; i < m.Count(); ++i) shown.push_back(m.Caption(i));
      return choice;
    });
  }
  // The handler is restored first, then the menu host is unloaded and queued events run, so a
  // release it posted happens before the main window goes.
  void TearDown() override {
    platform::SetPopupMenuHandler(oldHandler_);
    UnloadUserMenu();
    platform::ProcessPendingEvents();
    ReleaseGameMain();
    udtLevel = levels_;
    bteScoreMode = scoreMode_;
    RoomFixture::TearDown();
  }

  // Right click on a user; the pop-up answers `choice`.
  void RightClick(const std::string& name, const std::string& row) { UserListUserClick(*w, 1, name, row); }

  frmGameMain* w = nullptr;
  // Pop-ups since the last reset; a rejected row must still raise exactly one.
  int popups = 0;
  int choice = -1;
  // Captions of the most recent pop-up only; each call clears them first.
  std::vector<std::string> shown;

 private:
  std::vector<LevelInfo> levels_;
  uint8_t scoreMode_ = 0;
  platform::PopupMenuHandler oldHandler_;
};

// Every field distinct, so a caption that reads the wrong field shows it.
std::string MenuRow(const std::string& name, const std::string& icon, const std::string& watched = "") {
  // Sixteen backtick-separated fields. The expected captions place the game ID second, experience
  // or score third, the watched user fifth, the icon thirteenth and the counts of games, win rate,
  // escape rate, wins, losses and draws between.
  return name + "`8001`1500`260`" + watched + "`40`55`3`20`15`5`x`" + icon + "`0`0`0";
}

// The identity caption comes from the icon number divided by 1000. For example, 2500 gives 2, 4999
// gives 4, and 5000 gives 5, which has no name. The experience label turns to 积分 in score mode 1.
TEST_F(UserMenuTest, CaptionsFollowTheRowIconAndScoreMode) {
  struct Case {
    const char* icon;
    uint8_t scoreMode;
    const char* watched;
    const char* item0;
    const char* item7;
  };
  const Case cases[] = {
      {"2500", 0, "", "甲   身份：蓝钻会员", "经验:1500   胜:20   输:15   和:5   总局数:40"},
      {"5000", 0, "", "甲   身份：未知身份", "经验:1500   胜:20   输:15   和:5   总局数:40"},
      // Truncating division: -1 and -999 are kind 0, -1000 is kind -1.
      {"-1", 0, "", "甲   身份：普通用户", "经验:1500   胜:20   输:15   和:5   总局数:40"},
      {"-999", 0, "", "甲   身份：普通用户", "经验:1500   胜:20   输:15   和:5   总局数:40"},
      {"-1000", 0, "", "甲   身份：未知身份", "经验:1500   胜:20   输:15   和:5   总局数:40"},
      {"4999", 1, "乙", "甲   身份：绿钻会员", "积分:1500   胜:20   输:15   和:5   总局数:40"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.icon);
    bteScoreMode = c.scoreMode;
    RightClick("甲", MenuRow("甲", c.icon, c.watched));
    const std::vector<std::string> want{c.item0,
                                        "游戏ID：8001",
                                        std::string("旁观对象：") + c.watched,
                                        "-",
                                        "与他（她）交谈",
                                        "-",
                                        "级别:高手   胜率:55%   逃跑率:3%",
                                        c.item7};
    EXPECT_EQ(shown, want);
    // The host stays loaded between menus and is rebuilt to exactly eight items, all for this user.
    frmUserMenu* m = UserMenuLoaded();
    ASSERT_NE(m, nullptr);
    // After the pop-up returns, the host is still loaded but not shown.
    EXPECT_FALSE(m->Visible());
    ASSERT_EQ(m->mnuUserItem.size(), 8u);
    for (int i = 0; i < 8; ++i) {
      EXPECT_EQ(m->mnuUserItem[i].Tag, "甲") << i;
      EXPECT_TRUE(m->mnuUser.ItemVisible(i)) << i;
    }
  }
  // One pop-up per case; every row here is well formed.
  EXPECT_EQ(popups, 6);
}

// Rows with 15 or 17 fields, or an empty row, leave the previous user's eight items in place, yet
// the menu still pops up.
TEST_F(UserMenuTest, RowOfOtherFieldCountKeepsTheMenuAndStillPopsUp) {
  const std::string good = MenuRow("甲", "2500");
  RightClick("甲", good);
  const std::vector<std::string> before = shown;
  const std::string row17 = MenuRow("乙", "0") + "`9";
  // row17 ends "`0`9". rfind from size-3 finds the backtick before the last "0", so the substring
  // drops "`0`9", leaving 15 fields.
  const std::string row15 = row17.substr(0, row17.rfind('`', row17.size() - 3));  // two fields fewer
  for (const std::string& bad : {row15, row17, std::string()}) {
    SCOPED_TRACE(bad);
    popups = 0;
    RightClick("乙", bad);
    EXPECT_EQ(popups, 1);
    EXPECT_EQ(shown, before);
    ASSERT_NE(UserMenuLoaded(), nullptr);
    EXPECT_EQ(UserMenuLoaded()->mnuUserItem[4].Tag, "甲");
  }
}

// Item 4 makes the row's user the recipient, while information items change nothing. Any chosen
// item releases the host; closing without a choice keeps it loaded.
TEST_F(UserMenuTest, ChosenItemActsThenTheHostGoes) {
  struct Case {
    int choice;
    const char* recipient;
    bool hostStays;
  };
  const Case cases[] = {
      {4, "乙", false},       // talk to this user
      {0, kEveryone, false},  // information lines only close the menu
      {7, kEveryone, false},
      {-1, kEveryone, true},  // closed without a choice
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.choice);
    w->ZymChat.SetToUserName(kEveryone);
    choice = c.choice;
    RightClick("乙", MenuRow("乙", "0"));
    EXPECT_EQ(w->ZymChat.ToUserName(), c.recipient);
    EXPECT_EQ(UserMenuLoaded() != nullptr, c.hostStays);
    // The host released by its own choice is gone once the loop ran; the next menu gets a new one.
    platform::ProcessPendingEvents();
    choice = -1;
    RightClick("丙", MenuRow("丙", "0"));
    ASSERT_NE(UserMenuLoaded(), nullptr);
    EXPECT_EQ(UserMenuLoaded()->mnuUserItem[4].Tag, "丙");
  }
}

// ExecUserMenu acts only for index 4 and reads that item's tag at call time. Other indices and an
// empty tag leave the recipient alone, while a tag set by hand becomes the recipient.
TEST_F(UserMenuTest, ExecUserMenuNeedsATaggedItemFour) {
  choice = -1;
  RightClick("乙", MenuRow("乙", "0"));
  frmUserMenu* m = UserMenuLoaded();
  ASSERT_NE(m, nullptr);
  for (int idx : {-1, 3, 5, 8, 100}) ExecUserMenu(*w, idx);
  EXPECT_EQ(w->ZymChat.ToUserName(), kEveryone);
  m->mnuUserItem[4].Tag.clear();
  ExecUserMenu(*w, 4);
  EXPECT_EQ(w->ZymChat.ToUserName(), kEveryone);
  m->mnuUserItem[4].Tag = "丁";
  ExecUserMenu(*w, 4);
  EXPECT_EQ(w->ZymChat.ToUserName(), "丁");
}

// Button 0 picks the recipient straight away; no pop-up is raised and no host is loaded.
TEST_F(UserMenuTest, PlainClickChoosesTheRecipientWithoutAMenu) {
  UserListUserClick(*w, 0, "乙", MenuRow("乙", "0"));
  EXPECT_EQ(w->ZymChat.ToUserName(), "乙");
  EXPECT_EQ(popups, 0);
  EXPECT_EQ(UserMenuLoaded(), nullptr);
}

// The defaults describe an empty seat: no name, icon -1, neither ready nor dropped.
struct SeatWant {
  std::string name;
  int32_t icon = -1;  // an empty seat's
  bool handUp = false;
  bool dropped = false;
};

// Each case is read by its expected seats: chair 6 lands on chair 2, and a negative chair takes
// none. A running game clears ready marks, and a row naming a watched user reaches only the chat.
// A watched field of blanks still seats the user. 2.5 gives icon 2, and 0.5 reads as not ready
// while 0.6 reads as ready. Chair 3 keeps 丁 in every case because no row names 丁.
TEST_F(UserMenuTest, SeatRefreshFromTheNamedRows) {
  struct Case {
    const char* what;
    std::vector<std::string> rows;
    std::string names;
    uint8_t running;
    std::array<SeatWant, 4> seats;
    std::vector<std::string> chatUsers;
  };
  // Chair 3 holds "丁" before each case, ready and dropped; no case names it.
  const SeatWant ding{"丁", 9, true, true};
  const Case cases[] = {
      {"chair 6 is chair 2",
       {Row("甲", "", "7", "6", "1", "1")},
       "甲",
       0,
       {SeatWant{}, SeatWant{}, SeatWant{"甲", 7, true, true}, ding},
       {"甲"}},
      {"negative chair takes no seat",
       {Row("甲", "", "7", "-1", "1")},
       "甲",
       0,
       {SeatWant{}, SeatWant{}, SeatWant{}, ding},
       {"甲"}},
      {"running game clears the ready marks",
       {Row("甲", "", "1", "0", "1"), Row("乙", "", "2", "1", "1", "1")},
       "甲`乙",
       1,
       {SeatWant{"甲", 1}, SeatWant{"乙", 2, false, true}, SeatWant{}, ding},
       {"甲", "乙"}},
      {"spectator reaches the chat only",
       {Row("看", "甲", "3", "1", "1"), Row("空", "  ", "4", "0")},
       "看`空",
       0,
       {SeatWant{"空", 4}, SeatWant{}, SeatWant{}, ding},
       {"看", "空"}},
      {"short and missing rows are skipped, a longer one is read",
       {"短`1`2`3``5`6`7`8`9`10`11`5`1`1", Row("长", "", "5", "1") + "`extra"},
       "短`无`长",
       0,
       {SeatWant{}, SeatWant{"长", 5}, SeatWant{}, ding},
       {"短", "无", "长"}},
      {"ready and dropped read as rounded numbers",
       {Row("甲", "", "2.5", "0.4", "0.6", "abc"), Row("乙", "", "-3", "1", "0.5", " 2")},
       "甲`乙",
       0,
       {SeatWant{"甲", 2, true, false}, SeatWant{"乙", -3, false, true}, SeatWant{}, ding},
       {"甲", "乙"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Game data is reset before each case so no seat carries over; chair 3 is then set by hand.
    InitGameData();
    w->lstUser.Clear();
    w->ZymChat.ClearUsers();
    udtSeat[3].strUserName = ding.name;
    udtSeat[3].lngIconNo = ding.icon;
    udtSeat[3].blnHandUp = ding.handUp;
    udtSeat[3].blnDropped = ding.dropped;
    bteGameRunning = c.running;
    for (const std::string& r : c.rows) w->lstUser.AddRow(r);
    UserListUsersChanged(*w, c.names);
    for (int chair = 0; chair < 4; ++chair) {
      const PlayerInfo& s = udtSeat[chair];
      const SeatWant& e = c.seats[chair];
      EXPECT_EQ(s.strUserName, e.name) << chair;
      EXPECT_EQ(s.lngIconNo, e.icon) << chair;
      EXPECT_EQ(s.blnHandUp, e.handUp) << chair;
      EXPECT_EQ(s.blnDropped, e.dropped) << chair;
    }
    std::vector<std::string> users = w->ZymChat.Users(), want = c.chatUsers;
    std::sort(users.begin(), users.end());
    std::sort(want.begin(), want.end());
    EXPECT_EQ(users, want);
  }
}

// The lobby path points at a scratch folder holding a green 1.ico. With the user at chair 1, chair
// 1 is drawn at the bottom and chair 3 at the top, so the green picture appears at the bottom
// seat.
TEST_F(UserMenuTest, SeatRefreshTurnsTheTableToTheViewedPlayerAndRepaints) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string oldApp = strAppPath, oldLobby = strLobbyPath;
  strLobbyPath = dir.path().toStdString() + "/";
  strAppPath = strLobbyPath + "KOVA/";
  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(strLobbyPath) + "UserRes/LargeUser"));
  QImage icon(32, 32, QImage::Format_ARGB32);
  icon.fill(qRgb(0, 255, 0));
  ASSERT_TRUE(icon.save(QString::fromStdString(strLobbyPath) + "UserRes/LargeUser/1.ico", "ICO"));

  platform::Surface& t = w->picGameBack.Canvas();
  t.Resize(900, 700);
  SetGameBackLayoutFor(900, 700, 1024);
  t.Clear(lngGameBackColor);
  // With this set, the seat refresh paints the table; it is cleared again at the end.
  blnTableDrawn = true;

  strViewUserName = "me";
  w->lstUser.AddRow(Row("me", "", "0", "1", "1"));
  UserListUsersChanged(*w, "me");
  // The viewed player sits at the bottom; the others follow around the table.
  EXPECT_EQ(bteShowPos[1], ShowPos::Bottom);
  EXPECT_EQ(bteShowPos[3], ShowPos::Top);
  const POINT bottom = ptSeatPic[ShowPos::Bottom];
  EXPECT_EQ(t.Point(bottom.x + 5, bottom.y + 5), platform::RGB(0, 255, 0));

  // Every seat is blanked before it is drawn again: a player whose picture is now missing leaves no
  // trace of the old one, and an empty seat is erased.
  const POINT top = ptSeatPic[ShowPos::Top];
  // A red block on the empty top seat shows whether the refresh erases seats it does not redraw.
  t.FillBox(top.x, top.y, top.x + 31, top.y + 31, platform::RGB(255, 0, 0));
  w->lstUser.UpdateRow(Row("me", "", "7", "1", "1"));  // 8.ico does not exist
  UserListUsersChanged(*w, "me");
  EXPECT_EQ(udtSeat[1].lngIconNo, 7);
  EXPECT_EQ(t.Point(bottom.x + 5, bottom.y + 5), lngGameBackColor);
  EXPECT_EQ(t.Point(top.x + 5, top.y + 5), lngGameBackColor);

  blnTableDrawn = false;
  strAppPath = oldApp;
  strLobbyPath = oldLobby;
}

// With the event wired, a room list load reaches the seats through the list's own event. A row
// update later turns 甲's ready mark off and dropped on.
TEST_F(UserMenuTest, RoomListLoadAndUpdateSeatThroughTheListEvent) {
  // As the main window wires it: the client relies on the list's event for rows a load brings in.
  w->lstUser.UsersChanged = [this](const std::string& names) { UserListUsersChanged(*w, names); };
  DoRoomMsg(Msg({130, 2}, Row("甲", "", "3", "2", "1") + "\n" + Row("看", "甲", "4", "0")));
  EXPECT_EQ(SeatNames(), (std::vector<std::string>{"", "", "甲", ""}));
  EXPECT_TRUE(udtSeat[2].blnHandUp);
  std::vector<std::string> users = w->ZymChat.Users();
  std::sort(users.begin(), users.end());
  EXPECT_EQ(users, (std::vector<std::string>{"甲", "看"}));

  DoRoomMsg(Msg({108, 6}, Row("甲", "", "3", "2", "0", "1")));
  EXPECT_FALSE(udtSeat[2].blnHandUp);
  EXPECT_TRUE(udtSeat[2].blnDropped);
}

// A local server accepts the connection and reads frames from it; each wait is capped at ten
// seconds.
TEST_F(UserMenuTest, ChatSendGoesOutInGbkOverTheConnection) {
  QTcpServer server;
  ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
  w->ZymSckClient.Connect("127.0.0.1", server.serverPort(), 5);
  QElapsedTimer t;
  t.start();
  while (!server.hasPendingConnections() && t.elapsed() < 10000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  QTcpSocket* peer = server.nextPendingConnection();
  ASSERT_NE(peer, nullptr);
  t.restart();
  while (!w->ZymSckClient.IsConnected() && t.elapsed() < 10000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  ASSERT_TRUE(w->ZymSckClient.IsConnected());
  // The login the connected event sends comes first.
  ASSERT_EQ(ReadFrame(*peer).left(2), QByteArray("\x82\x00", 2));

  struct Case {
    std::vector<std::string> texts;
    QByteArray bytes;
  };
  // Ten empty texts give the chat code followed by nine backticks. In the second case the ASCII
  // fields pass unchanged, while the Chinese ones become GBK bytes.
  const Case cases[] = {
      {std::vector<std::string>(10), QByteArray("\x01`````````", 10)},
      {{"me", "所有人", "me", "所有人", "20:10:05", "#FF0000", "9", "1", "", "你好"},
       QByteArray("\x01me`\xcb\xf9\xd3\xd0\xc8\xcb`me`\xcb\xf9\xd3\xd0\xc8\xcb`20:10:05`#FF0000`9`1``\xc4\xe3\xba\xc3")},
  };
  for (const Case& c : cases) {
    ChatSendMsg(*w, c.texts);
    EXPECT_EQ(ReadFrame(*peer).toHex(' ').toStdString(), c.bytes.toHex(' ').toStdString());
  }
  // Closing here keeps the client from outliving the server that goes with this scope.
  w->ZymSckClient.Close();
}

}  // namespace
}  // namespace roomtest
