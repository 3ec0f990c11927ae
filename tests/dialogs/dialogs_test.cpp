// The table-settings and user-options dialogs as real windows over a real connection: every answer
// read back byte for byte from a 127.0.0.1 peer, the countdown, the key and paste filters, the
// check's warnings, and the options file each dialog writes.
#include <QApplication>
#include <QByteArray>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "dialogs/frmGameSet.h"
#include "dialogs/frmUserSet.h"
#include "platform/EventLoop.h"
#include "platform/Screen.h"
#include "platform/SystemBox.h"
#include "room/RoomMsg.h"
#include "rules/GameData.h"
#include "shared/Codec.h"
#include "shared/UserSet.h"
#include "shared/modPublicDefine.h"
#include "shell/frmGameMain.h"

namespace {

// The bytes BuildMsg makes of text behind head bytes b0 and b1, as one frame the peer should read;
// the expected messages are built the same way as those the client sends, so no test spells out an
// encoding by hand.
QByteArray Gbk(const std::string& text, uint8_t b0, uint8_t b1) {
  std::vector<uint8_t> m;
  BuildMsg(text, m, 2, {b0, b1});
  return QByteArray(reinterpret_cast<const char*>(m.data()), static_cast<int>(m.size()));
}

// The main window and the peer connection are shared by the whole suite through static members;
// each test loads its own dialog and gets its own temporary program folder.
class DialogsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // A fixed screen size keeps the window placement the same on every machine that runs the
    // suite.
    platform::Screen::OverrideSize(1024, 768);
    frmGameMain& f = GameMain();
    f.SetQuitOnUnload(false);
    f.Show();
    server_ = new QTcpServer;
    ASSERT_TRUE(server_->listen(QHostAddress::LocalHost, 0));
    f.ZymSckClient.Connect("127.0.0.1", server_->serverPort(), 5);
    QElapsedTimer t;
    t.start();
    // Pumps events in 10 ms steps for up to 10 s, until the server has the connection waiting and
    // the client reports itself connected; if that never happens peer_ stays null and the next
    // assertion stops the suite.
    while ((!server_->hasPendingConnections() || !f.ZymSckClient.IsConnected()) && t.elapsed() < 10000)
      platform::RunEventsFor(10);
    peer_ = server_->nextPendingConnection();
    ASSERT_NE(peer_, nullptr);
  }
  static void TearDownTestSuite() {
    // Both dialogs go before the main window is released, and blnExiting is put back to false
    // whatever the unloads left it at.
    UnloadGameSet();
    UnloadUserSet();
    ReleaseGameMain();
    platform::ProcessPendingEvents();
    platform::Screen::OverrideSize(0, 0);
    delete server_;
    server_ = nullptr;
    peer_ = nullptr;
    blnExiting = false;
  }
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    strAppPath = dir_.path().toStdString() + "/";
    strMyUserName = "桌主";
    strGameCaption = "升级";
    SetDefaultUserSet();
    // Drains bytes sent during earlier tests, so each test's Frames calls see only the messages it
    // caused.
    Frames();  // whatever an earlier test left
  }
  void TearDown() override {
    // Unloads whatever dialog a failed assertion left open, so the next test loads a fresh one.
    UnloadGameSet();
    UnloadUserSet();
    platform::ProcessPendingEvents();
  }

  // Every message the peer received within ms.
  static std::vector<QByteArray> Frames(int ms = 150) {
    // Keeps reading for the full ms before splitting anything, so a message that arrives late in
    // the window is still counted.
    std::vector<QByteArray> out;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
      platform::RunEventsFor(10);
      buf_ += peer_->readAll();
    }
    // Each message carries a 4-byte big-endian length before it: 00 00 00 03 'a' 'b' 'c' gives the
    // frame "abc". A frame that is not complete yet stays in buf_ for the next call.
    while (buf_.size() >= 4) {
      quint32 n = (quint8(buf_[0]) << 24) | (quint8(buf_[1]) << 16) | (quint8(buf_[2]) << 8) | quint8(buf_[3]);
      if (static_cast<quint32>(buf_.size()) < 4 + n) break;
      out.push_back(buf_.mid(4, static_cast<int>(n)));
      buf_.remove(0, static_cast<int>(4 + n));
    }
    return out;
  }

  // The default text has the six backquote-separated fields that SetInitGameSetInfo accepts.
  frmGameSet& Fill(bool master, const std::string& text = "10`100`1`50`500`0") {
    frmGameSet& d = LoadGameSet();
    EXPECT_TRUE(d.SetInitGameSetInfo(master, text));
    d.Show();
    return d;
  }

  std::string OptionsFile() {
    QFile f(QString::fromStdString(strAppPath) + "UserSet.ini");
    return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string("<none>");
  }

  QTemporaryDir dir_;
  // Static inline so the static suite set-up and teardown can share them with the tests.
  static inline QTcpServer* server_ = nullptr;
  static inline QTcpSocket* peer_ = nullptr;
  static inline QByteArray buf_;
};

TEST_F(DialogsTest, GameSetWindowAndFilling) {
  frmGameSet& d = LoadGameSet();
  EXPECT_EQ(d.ScaleWidth(), 306);
  EXPECT_EQ(d.ScaleHeight(), 176);
  EXPECT_EQ(d.Caption(), "升级 游戏设置");
  EXPECT_EQ(d.txtUser[0].Left(), 128);
  EXPECT_EQ(d.txtUser[1].Top(), 56);
  EXPECT_EQ(d.Label1.Left(), 16);
  EXPECT_EQ(d.Label1.Top(), 35);
  EXPECT_EQ(d.Label2.Caption(), "逃跑者应扣除的积分");
  EXPECT_EQ(d.cmdUser[1].Left(), 224);
  EXPECT_TRUE(d.Topmost());
  // Five, seven and zero fields are refused, and none of them starts the countdown timer.
  for (const char* bad : {"10`100`1`50`500", "10`100`1`50`500`0`7", ""}) {
    EXPECT_FALSE(d.SetInitGameSetInfo(true, bad)) << bad;
    EXPECT_FALSE(d.tmrDelay.Enabled());
  }
  // Fields are read by position: from "10`100`1`50`500`0" the first box shows field 0 (10) and the
  // second field 3 (50); the size range is field 2 to field 1 (1..100) and the penalty range is
  // field 5 to field 4 (0..500).
  ASSERT_TRUE(d.SetInitGameSetInfo(true, "10`100`1`50`500`0"));
  EXPECT_EQ(d.txtUser[0].Text(), "10");
  EXPECT_EQ(d.txtUser[1].Text(), "50");
  EXPECT_EQ(d.lngDeskSizeMin, 1);
  EXPECT_EQ(d.lngDeskSizeMax, 100);
  EXPECT_EQ(d.lngTaoPaoScoreMin, 0);
  EXPECT_EQ(d.lngTaoPaoScoreMax, 500);
  EXPECT_EQ(d.famGameSet.Caption(), "你是桌主，请进行本桌游戏设置");
  EXPECT_EQ(d.cmdUser[0].Caption(), "确定");
  EXPECT_EQ(d.cmdUser[1].Caption(), "取消");
  EXPECT_FALSE(d.txtUser[0].Locked());
  EXPECT_TRUE(d.tmrDelay.Enabled());
  // Out-of-range numbers clamp to the 32-bit limits, so 99999999999 becomes 2147483647 and
  // -99999999999 becomes -2147483648. The non-number "x" in field 5 reads as 0.
  ASSERT_TRUE(d.SetInitGameSetInfo(false, "1`99999999999`-99999999999`2`12345678901`x"));
  EXPECT_EQ(d.famGameSet.Caption(), "桌主对本桌游戏进行的设置情况");
  EXPECT_EQ(d.cmdUser[1].Caption(), "不同意");
  EXPECT_TRUE(d.txtUser[1].Locked());
  EXPECT_EQ(d.lngDeskSizeMax, 2147483647) << "clamped";
  EXPECT_EQ(d.lngDeskSizeMin, -2147483647 - 1);
  EXPECT_EQ(d.lngTaoPaoScoreMax, 2147483647);
  EXPECT_EQ(d.lngTaoPaoScoreMin, 0);
  // A close request is no answer.
  QCloseEvent e;
  // A close request neither unloads the dialog nor sends anything.
  QApplication::sendEvent(d.widget(), &e);
  EXPECT_EQ(GameSetLoaded(), &d);
  EXPECT_TRUE(Frames().empty());
}

TEST_F(DialogsTest, CountdownShowsItsCaptionsAndPressesAtTick21) {
  for (bool master : {true, false}) {
    frmGameSet& d = Fill(master);
    const std::string yes = master ? "确定" : "同意";
    EXPECT_EQ(d.cmdUser[0].Caption(), yes);
    // Ticks 1 to 20 show the count from 20 down to 1 after the button caption. The 21st tick shows
    // 0 and presses the button: as master it sends 112,0 with the name and all six fields,
    // otherwise 112,1 with the name only.
    for (int tick = 1; tick <= 20; ++tick) {
      // A refill during the countdown keeps it running where it stood.
      if (tick == 10) ASSERT_TRUE(d.SetInitGameSetInfo(master, "10`100`1`50`500`0"));
      // Tick 10 still shows 11 after the refill, which proves the refill did not restart the
      // count.
      d.tmrDelay_Timer();
      EXPECT_EQ(d.cmdUser[0].Caption(), yes + " " + std::to_string(21 - tick)) << tick;
      ASSERT_EQ(GameSetLoaded(), &d);
    }
    EXPECT_TRUE(Frames(50).empty());
    d.tmrDelay_Timer();  // shows 0 and presses
    EXPECT_EQ(GameSetLoaded(), nullptr);
    std::vector<QByteArray> sent = Frames();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], master ? Gbk("桌主`10`100`1`50`500`0", 112, 0) : Gbk("桌主", 112, 1));
  }
}

TEST_F(DialogsTest, AnswersByButtonAsTypedAndWithoutAName) {
  struct Case {
    bool master;
    int button;
    std::string size, penalty;
    QByteArray want;
  } cases[] = {
      {true, 0, "7", "0050", Gbk("桌主`7`100`1`0050`500`0", 112, 0)},
      {true, 1, "10", "50", Gbk("桌主", 110, 0)},
      {false, 1, "10", "50", Gbk("桌主", 110, 0)},
      {false, 0, "10", "50", Gbk("桌主", 112, 1)},
      // The ends of both ranges, and exactly seven digits, pass the check.
      {true, 0, "1", "500", Gbk("桌主`1`100`1`500`500`0", 112, 0)},
      {true, 0, "100", "0", Gbk("桌主`100`100`1`0`500`0", 112, 0)},
      {true, 0, "0000010", "0000050", Gbk("桌主`0000010`100`1`0000050`500`0", 112, 0)},
  };
  for (const Case& c : cases) {
    frmGameSet& d = Fill(c.master);
    d.txtUser[0].SetText(c.size);
    d.txtUser[1].SetText(c.penalty);
    // The recorder takes the place of real boxes; any box here means the check failed, and
    // unloading the dialog then keeps the loop going.
    platform::SystemBoxRecorder boxes;
    d.cmdUser[c.button].PerformClick();
    EXPECT_TRUE(boxes.calls.empty()) << (boxes.calls.empty() ? "" : boxes.calls[0].text);
    if (!boxes.calls.empty()) UnloadGameSet();
    EXPECT_EQ(GameSetLoaded(), nullptr);
    std::vector<QByteArray> sent = Frames();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], c.want);
  }
  // With no own name of their own, neither button sends anything, yet both still unload the
  // dialog.
  strMyUserName.clear();
  for (int button : {0, 1}) {
    frmGameSet& d = Fill(false);
    d.cmdUser[button].PerformClick();
    EXPECT_EQ(GameSetLoaded(), nullptr);
  }
  EXPECT_TRUE(Frames().empty()) << "no hand up or leave without an own name";
}

TEST_F(DialogsTest, KeysAndPastedTextKeepOnlyDigits) {
  frmGameSet& d = Fill(true);
  // The key filter sets to 0 every key other than the digits and 8, which includes Enter (13), the
  // blank and the backquote.
  for (int key : {int('a'), int('-'), int('+'), 13, int(' '), int('`')}) {
    int k = key;
    d.txtUser_KeyPress(0, k);
    EXPECT_EQ(k, 0) << key;
  }
  for (int key : {int('0'), int('9'), 8}) {
    int k = key;
    d.txtUser_KeyPress(1, k);
    EXPECT_EQ(k, key);
  }
  // A paste, a drop or a composed text goes in the way QLineEdit::insert puts it: of what comes in
  // only the digits stay, and what the box held is left alone, the server's values as sent among it.
  struct Case {
    const char* settings;
    int box;
    int at;  // cursor before the insert; -1 replaces the whole text
    const char* inserted;
    const char* shown;  // as filled
    const char* after;
  } cases[] = {
      {"10`100`1`50`500`0", 0, -1, "1`2a3", "10", "123"},
      {"10`100`1`50`500`0", 1, -1, "四5", "50", "5"},
      {"-5`100`-9`1.5`500`0", 0, 2, "x7", "-5", "-57"},
      {"-5`100`-9`1.5`500`0", 1, 0, "a1", "1.5", "11.5"},
      {"10 `100`1`+3`500`0", 0, 1, "-", "10 ", "10 "},
      {"10 `100`1`+3`500`0", 1, 2, "9", "+3", "+39"},
      {"大小`100`1`四`500`0", 0, 2, "五6", "大小", "大小6"},
      {"大小`100`1`四`500`0", 1, 1, "四", "四", "四"},
  };
  // Only the inserted text is filtered. Non-digits already in the box, such as "-5" or "1.5" from
  // the server, stay where they are, while "1`2a3" replacing the whole text leaves "123".
  for (const Case& c : cases) {
    SCOPED_TRACE(c.settings);
    ASSERT_TRUE(d.SetInitGameSetInfo(true, c.settings));
    EXPECT_EQ(d.txtUser[c.box].Text(), c.shown) << "shown unchanged";
    auto* line = qobject_cast<QLineEdit*>(d.txtUser[c.box].widget());
    ASSERT_NE(line, nullptr);
    // Selecting all makes the insert replace the text instead of adding at the cursor.
    if (c.at < 0) line->selectAll();
    else line->setCursorPosition(c.at);
    line->insert(QString::fromUtf8(c.inserted));
    EXPECT_EQ(d.txtUser[c.box].Text(), c.after) << c.inserted;
  }
  // Left alone, the server's values go back as they came.
  ASSERT_TRUE(d.SetInitGameSetInfo(true, "-5`100`-9`1.5`500`0"));
  d.cmdUser[0].PerformClick();
  EXPECT_EQ(Frames(), std::vector<QByteArray>{Gbk("桌主`-5`100`-9`1.5`500`0", 112, 0)});
}

TEST_F(DialogsTest, CheckWarnsAndKeepsTheCountdown) {
  struct Case {
    std::string size, penalty, warning;
  } cases[] = {
      {"101", "50", "本桌大小必须在 1 和 100 之间！"},
      {"", "50", "本桌大小必须在 1 和 100 之间！"},
      {"12345678", "99999999", "每个输入区域的数字不能超过 7 位！"},
      {"10", "501", "逃跑者扣分大小必须在 0 和 500 之间！"},
      {"10", "12345678", "每个输入区域的数字不能超过 7 位！"},
  };
  // The digit-count warning wins over the range warning: "12345678" is also above 100, yet it gets
  // the length warning. An empty size gets the range warning.
  for (const Case& c : cases) {
    frmGameSet& d = Fill(true);
    // One tick before the click shows 20; the tick after the warning shows 19, so the warning
    // neither resets nor stops the countdown.
    d.tmrDelay_Timer();
    d.txtUser[0].SetText(c.size);
    d.txtUser[1].SetText(c.penalty);
    platform::SystemBoxRecorder boxes;
    d.cmdUser[0].PerformClick();
    ASSERT_EQ(boxes.calls.size(), 1u) << c.size;
    EXPECT_EQ(boxes.calls[0].icon, platform::BoxIcon::Warning);
    EXPECT_EQ(boxes.calls[0].text, c.warning);
    EXPECT_EQ(boxes.calls[0].title, "升级");
    EXPECT_EQ(boxes.calls[0].owner, &d);
    EXPECT_EQ(GameSetLoaded(), &d);
    EXPECT_TRUE(d.tmrDelay.Enabled());
    d.tmrDelay_Timer();
    EXPECT_EQ(d.cmdUser[0].Caption(), "确定 19") << "the countdown goes on where it stood";
    UnloadGameSet();
  }
  EXPECT_TRUE(Frames().empty());
}

TEST_F(DialogsTest, ALateFailingCheckWarnsOnceAndWaits) {
  frmGameSet& d = Fill(true);
  // A size of 0 is below the minimum of 1. The 21st tick's press warns once, then the timer stops
  // and the caption loses its number, and nothing is sent until a corrected click.
  d.txtUser[0].SetText("0");
  platform::SystemBoxRecorder boxes;
  for (int tick = 0; tick < 21; ++tick) d.tmrDelay_Timer();
  EXPECT_EQ(boxes.calls.size(), 1u);
  EXPECT_FALSE(d.tmrDelay.Enabled());
  EXPECT_EQ(d.cmdUser[0].Caption(), "确定");
  EXPECT_TRUE(Frames().empty());
  d.txtUser[0].SetText("5");
  d.cmdUser[0].PerformClick();
  std::vector<QByteArray> sent = Frames();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0], Gbk("桌主`5`100`1`50`500`0", 112, 0));
}

TEST_F(DialogsTest, RefillOrUnloadDuringTheWarning) {
  {
    frmGameSet& d = Fill(true);
    d.txtUser[0].SetText("101");
    platform::SystemBoxRecorder boxes;
    int ticksPressed = 0;
    // onShow runs while the warning is up. A refill and 30 ticks happen meanwhile, yet no tick
    // presses the button; afterwards the dialog keeps the refilled 20 with its countdown still
    // running.
    boxes.onShow = [&](const platform::SystemBoxCall&) {
      // A refill arrives under the warning and its countdown runs: no tick presses meanwhile.
      EXPECT_TRUE(d.SetInitGameSetInfo(true, "20`100`1`50`500`0"));
      for (int i = 0; i < 30; ++i) d.tmrDelay_Timer();
      ticksPressed = static_cast<int>(Frames(20).size());
    };
    d.cmdUser[0].PerformClick();
    EXPECT_EQ(boxes.calls.size(), 1u);
    EXPECT_EQ(ticksPressed, 0);
    EXPECT_EQ(GameSetLoaded(), &d);
    EXPECT_EQ(d.txtUser[0].Text(), "20");
    EXPECT_TRUE(d.tmrDelay.Enabled());
    boxes.onShow = nullptr;
    d.cmdUser[0].PerformClick();
    std::vector<QByteArray> sent = Frames();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], Gbk("桌主`20`100`1`50`500`0", 112, 0));
  }
  {
    // A refused refill under the warning: the room unloads the dialog and leaves; the dialog adds nothing.
    frmGameSet& d = Fill(true);
    d.txtUser[0].SetText("101");
    platform::SystemBoxRecorder boxes;
    // A room message with nine fields in place of the master's layout is refused. The room unloads
    // the dialog and sends 110,0, and the interrupted click adds no second message.
    boxes.onShow = [&](const platform::SystemBoxCall&) {
      DoRoomMsg([] {
        std::vector<uint8_t> m;
        BuildMsg("1`桌主`0`1`0`1`0`1`2", m, 2, {111, 0});
        return m;
      }());
    };
    d.cmdUser[0].PerformClick();
    EXPECT_EQ(GameSetLoaded(), nullptr);
    std::vector<QByteArray> sent = Frames();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], Gbk("桌主", 110, 0));
  }
}

TEST_F(DialogsTest, RoomRefusesABadSettingsTextWithTheRealDialog) {
  struct Case {
    std::vector<uint8_t> head;
    std::string text;
  } cases[] = {
      {{111, 0}, "1`桌主`0`1`0`1`0`1`2`3`4"},         // master, five settings fields
      {{111, 0}, "1`桌主`0`0`0`1`1`1`2`3`4`5`6`7"},   // asked to agree, seven
      {{112, 0}, "乙`1`2`3`4`5"},                     // another's hand up with five
  };
  // Seat 1 holds the name used by the third case's sender, and it is cleared afterwards so later
  // tests find the seat empty.
  udtSeat[1].strUserName = "乙";
  for (const Case& c : cases) {
    std::vector<uint8_t> m;
    BuildMsg(c.text, m, 2, c.head);
    // None of the three field counts opens the dialog, and each case sends exactly one 110,0
    // answer.
    DoRoomMsg(m);
    EXPECT_EQ(GameSetLoaded(), nullptr) << c.text;
    std::vector<QByteArray> sent = Frames();
    ASSERT_EQ(sent.size(), 1u) << c.text;
    EXPECT_EQ(sent[0], Gbk("桌主", 110, 0));
  }
  udtSeat[1].strUserName.clear();
}

TEST_F(DialogsTest, SeededRandomSettingsTextsAreTakenOnlyWithSixFields) {
  // The fixed seed makes the 3000 texts the same on every run. Indexing the alphabet by byte can
  // also cut the Chinese characters and the raw high bytes into broken sequences.
  std::mt19937 rng(20261215);
  const std::string alphabet = "0123456789`-+. e\xff\x80中文";
  frmGameSet& d = LoadGameSet();
  for (int i = 0; i < 3000; ++i) {
    std::string text;
    const int len = static_cast<int>(rng() % 40);
    for (int k = 0; k < len; ++k) text += alphabet[rng() % alphabet.size()];
    // Empty text counts as zero fields, otherwise the backquotes plus one; only exactly six is
    // accepted.
    const size_t fields = text.empty() ? 0 : std::count(text.begin(), text.end(), '`') + 1;
    const bool master = rng() % 2;
    ASSERT_EQ(d.SetInitGameSetInfo(master, text), fields == 6) << text;
    // The lock follows the master flag on every call, refused texts included.
    EXPECT_EQ(d.txtUser[0].Locked(), !master);
  }
  // Stops the countdown left running by the last accepted fill.
  d.tmrDelay.SetEnabled(false);
}

// ---- user options ----

TEST_F(DialogsTest, UserSetWindowShowsTheOptions) {
  // A stored 2 shows as checked, the same as 1; the values below expect {1,0,1,1,1}.
  bteAllowPangGuanSeePai = 2;
  bteSoundOn = 0;
  ShowUserSet();
  frmUserSet* d = UserSetLoaded();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->ScaleWidth(), 346);
  EXPECT_EQ(d->ScaleHeight(), 231);
  EXPECT_EQ(d->Caption(), "用户设置");
  EXPECT_TRUE(d->Topmost());
  const char* captions[5] = {"允许旁观者看我的牌", "启用音效", "显示用户进出消息", "强退时给出提示", "出牌不对时给出提示"};
  const int values[5] = {1, 0, 1, 1, 1};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(d->chkUser[i].Caption(), captions[i]);
    EXPECT_EQ(d->chkUser[i].Value(), values[i]) << i;
  }
  EXPECT_EQ(d->famBase.Caption(), "基本设置");
  EXPECT_EQ(d->famPrompt.Caption(), "提示设置");
  EXPECT_EQ(d->cmdUser[0].Caption(), "默认值(&D)");
  EXPECT_EQ(d->cmdUser[1].Caption(), "确定(&Y)");
  EXPECT_EQ(d->cmdUser[2].Caption(), "取消(&C)");
  EXPECT_EQ(d->cmdUser[1].Left(), 200);
  EXPECT_EQ(d->cmdUser[2].Top(), 200);
  // Showing again returns the dialog already loaded instead of loading a second one.
  ShowUserSet();
  EXPECT_EQ(UserSetLoaded(), d) << "shown again, the same dialog";
  // The system's close request is the cancel button.
  QCloseEvent e;
  // The close request acts as cancel: it unloads the dialog and writes no file.
  QApplication::sendEvent(d->widget(), &e);
  EXPECT_EQ(UserSetLoaded(), nullptr);
  EXPECT_EQ(OptionsFile(), "<none>");
}

TEST_F(DialogsTest, UserSetAnswers) {
  struct Case {
    const char* what;
    uint8_t first;
    std::function<void(frmUserSet&)> act;
    std::string file;
    std::vector<QByteArray> sent;
  } cases[] = {
      {"OK unchanged", 0, [](frmUserSet& d) { d.cmdUser[1].PerformClick(); }, "0\r\n1\r\n1\r\n1\r\n1\r\n", {}},
      {"first on", 0,
       [](frmUserSet& d) {
         d.chkUser[0].SetValue(1);
         d.cmdUser[1].PerformClick();
       },
       "1\r\n1\r\n1\r\n1\r\n1\r\n", {Gbk("桌主`1", 113, 1)}},
      {"first on and off", 0,
       [](frmUserSet& d) {
         d.chkUser[0].SetValue(1);
         d.chkUser[0].SetValue(0);
         d.cmdUser[1].PerformClick();
       },
       "0\r\n1\r\n1\r\n1\r\n1\r\n", {}},
      {"first off", 1,
       [](frmUserSet& d) {
         d.chkUser[0].SetValue(0);
         d.chkUser[3].SetValue(0);
         d.cmdUser[1].PerformClick();
       },
       "0\r\n1\r\n1\r\n0\r\n1\r\n", {Gbk("桌主`0", 113, 1)}},
      {"only the fifth off", 1,
       [](frmUserSet& d) {
         d.chkUser[4].SetValue(0);
         d.cmdUser[1].PerformClick();
       },
       "1\r\n1\r\n1\r\n1\r\n0\r\n", {}},
      {"a stored 2 stays on", 2, [](frmUserSet& d) { d.cmdUser[1].PerformClick(); }, "1\r\n1\r\n1\r\n1\r\n1\r\n", {}},
      {"defaults then cancel", 0,
       [](frmUserSet& d) {
         d.cmdUser[0].PerformClick();
         d.cmdUser[2].PerformClick();
       },
       "<none>", {}},
      {"defaults then OK", 0,
       [](frmUserSet& d) {
         d.cmdUser[0].PerformClick();
         d.cmdUser[1].PerformClick();
       },
       "1\r\n1\r\n1\r\n1\r\n1\r\n", {Gbk("桌主`1", 113, 1)}},
      {"first on without an own name", 0,
       [](frmUserSet& d) {
         strMyUserName.clear();
         d.chkUser[0].SetValue(1);
         d.cmdUser[1].PerformClick();
       },
       "1\r\n1\r\n1\r\n1\r\n1\r\n", {QByteArray("\x71\x01`1", 4)}},
      {"every option off, then defaults and OK", 0,
       [](frmUserSet& d) {
         for (int i = 0; i < 5; ++i) d.chkUser[i].SetValue(0);
         d.cmdUser[0].PerformClick();
         d.cmdUser[1].PerformClick();
       },
       "1\r\n1\r\n1\r\n1\r\n1\r\n", {Gbk("桌主`1", 113, 1)}},
  };
  for (const Case& c : cases) {
    strMyUserName = "桌主";
    // Removing the file and resetting the options makes every case start from the same state.
    QFile::remove(QString::fromStdString(strAppPath) + "UserSet.ini");
    SetDefaultUserSet();
    bteAllowPangGuanSeePai = c.first;
    bteSoundOn = 1;
    ShowUserSet();
    c.act(*UserSetLoaded());
    EXPECT_EQ(UserSetLoaded(), nullptr) << c.what;
    EXPECT_EQ(OptionsFile(), c.file) << c.what;
    EXPECT_EQ(Frames(), c.sent) << c.what;
    // Cancel leaves the stored value as it was, 0 in that case.
    if (c.file == "<none>") EXPECT_EQ(bteAllowPangGuanSeePai, c.first) << c.what;
  }
}

}  // namespace
