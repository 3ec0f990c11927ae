// The item data: catalogue and owned items from their texts, the notes from the INI file, the buy
// request over a real connection, called directly and through the buy buttons.
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <functional>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include "../room/room_socket.h"
#include "mall_fixture.h"
#include "shared/Codec.h"
#include "shell/frmGameMain.h"

namespace malltest {
namespace {

using Data = MallFixture;

// Gives the bytes that BuildMsg makes of a UTF-8 text (with 0 and no further arguments); the tests
// write these into the notes files.
std::string Gbk(const std::string& utf8) {
  std::vector<uint8_t> b;
  BuildMsg(utf8, b, 0, {});
  return std::string(b.begin(), b.end());
}

void WriteFile(const std::string& path, const std::string& bytes) {
  QFile f(QString::fromStdString(path));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

TEST_F(Data, TwoTabCatalogueWithItsNote) {
  QTemporaryDir app;
  strAppPath = app.path().toStdString() + "/";
  QDir().mkpath(app.filePath("Res/DaoJu"));
  // The note has blanks at both ends, which the check further down expects to be removed.
  WriteFile(strAppPath + "Res/DaoJu/DaoJuInfo.ini", Gbk("[DaoJuInfo_ID_1001]\r\nNote=  向全场广播一条消息  \r\n"));
  // Both start at 2 so that the check below shows loading a catalogue puts them back to 1.
  bteCurTypeIdx = 2;
  bteCurMeTypeIdx = 2;

  // Item type 1 goes to tab 2: a type t lands in tab t + 1, with tab 0 for type -1, so two
  // captions give three tabs and an empty caption at 0.
  SetDaoJuListInfo("2`功能道具`礼物`1`1001`1`小喇叭`1`24`10`8`9`7`0");

  ASSERT_EQ(strDaoJuTypeName, (std::vector<std::string>{"", "功能道具", "礼物"}));
  EXPECT_EQ(TabIds(1), std::vector<int32_t>{});
  ASSERT_EQ(TabIds(2), std::vector<int32_t>{1001});
  const DaoJuInfo& d = udtDaoJuType[2].udtDaoJu[1];
  EXPECT_EQ(d.strName, "小喇叭");
  EXPECT_EQ(d.lngNum, 1);
  EXPECT_EQ(d.lngValidHour, 24);
  EXPECT_EQ(d.lngPrice, 10);
  EXPECT_EQ(d.lngNowPrice, 8);
  EXPECT_EQ(d.lngMemberPrice, 9);
  EXPECT_EQ(d.lngMemberNowPrice, 7);
  EXPECT_EQ(d.bteUseSelf, 0);
  EXPECT_EQ(d.strDaoJuNote, "向全场广播一条消息");
  EXPECT_EQ(bteCurTypeIdx, 1);
  EXPECT_EQ(bteCurMeTypeIdx, 1);
  ASSERT_EQ(udtMyDaoJuType.size(), 3u);
  for (const auto& t : udtDaoJuType) EXPECT_EQ(t.lngFirstIdx, 1);
}

TEST_F(Data, EveryItemTakesItsNoteAndABadNotesFileGivesNone) {
  QTemporaryDir app;
  strAppPath = app.path().toStdString() + "/";
  QDir().mkpath(app.filePath("Res/DaoJu"));
  const std::string ini = strAppPath + "Res/DaoJu/DaoJuInfo.ini";
  WriteFile(ini, Gbk("[DaoJuInfo_ID_3]\r\nNote=三\r\n[DaoJuInfo_ID_1]\r\nNote=一\r\n[DaoJuInfo_ID_1]\r\nNote=后一\r\n"));
  // One id in two tabs, one without a section, the file's sections in another order than the items.
  const std::string text = Catalogue({"a", "b"}, {{"1", "1", "x"}, {"2", "0", "y"}, {"3", "0", "z"}, {"1", "0", "w"}});
  // Walks tabs 1 and 2 from index 1 up to Upper, as TabIds does.
  auto notes = [] {
    std::vector<std::string> n;
    for (int t = 1; t <= 2; ++t)
      for (int k = 1; k <= udtDaoJuType[static_cast<size_t>(t)].Upper(); ++k)
        n.push_back(udtDaoJuType[static_cast<size_t>(t)].udtDaoJu[static_cast<size_t>(k)].strDaoJuNote);
    return n;
  };
  SetDaoJuListInfo(text);
  // Tab 1 holds ids 2, 3 and 1, and tab 2 holds id 1. Id 2 has no section, id 1 gets its note in
  // both tabs, and of the two sections for id 1 the first one's Note wins.
  EXPECT_EQ(notes(), (std::vector<std::string>{"", "三", "一", "一"}));

  // A folder, a pipe nobody writes and an endless device in the file's place: no notes, and the
  // catalogue is there all the same.
  const std::vector<std::pair<const char*, std::function<bool()>>> bad = {
      {"folder", [&] { return QDir().mkdir(QString::fromStdString(ini)); }},
      {"fifo", [&] { return mkfifo(ini.c_str(), 0600) == 0; }},
      {"link to /dev/zero", [&] { return symlink("/dev/zero", ini.c_str()) == 0; }},
  };
  for (const auto& [what, make] : bad) {
    SCOPED_TRACE(what);
    QFile::remove(QString::fromStdString(ini));
    QDir().rmdir(QString::fromStdString(ini));
    // If the thing cannot be made, the case would only test a missing file, so the case stops
    // here.
    ASSERT_TRUE(make());
    SetDaoJuListInfo(text);
    // Within a tab the items keep their order in the text: 2, 3, then 1.
    EXPECT_EQ(TabIds(1), (std::vector<int32_t>{2, 3, 1}));
    EXPECT_EQ(notes(), (std::vector<std::string>{"", "", "", ""}));
  }
}

TEST_F(Data, OwnedItemsFindTheirTabNameAndDate) {
  SetDaoJuListInfo(Catalogue({"a", "b"}, {{"1001", "1", "小喇叭", "1", "24", "1", "1", "1", "1", "0"},
                                          {"1002", "0", "鲜花", "1", "24", "1", "1", "1", "1", "3"}}));
  bteCurMeTypeIdx = 2;
  // Triples of id, count and expiry, with the expiry as YYYYMMDDHH: 2012030208 is year 2012, month
  // 3, day 2, hour 8.
  SetMyDaoJuListInfo("1001:3:2012030208:777:5:2013123123:1002:1:0");

  EXPECT_EQ(bteCurMeTypeIdx, 2) << "an owned-items message keeps the selected tab";
  ASSERT_EQ(OwnedIds(2), std::vector<int32_t>{1001});
  const MyDaoJuInfo& m = udtMyDaoJuType[2].udtMyDaoJu[1];
  EXPECT_EQ(m.strName, "小喇叭");
  EXPECT_EQ(m.lngNum, 3);
  EXPECT_EQ(m.bteUseSelf, 0);
  EXPECT_EQ((std::vector<int32_t>{m.lngYear, m.lngMonth, m.lngDay, m.lngHour}), (std::vector<int32_t>{2012, 3, 2, 8}));
  // Unknown ids go to tab 1 as "未知名称", used on oneself; known ones take the catalogue's target.
  ASSERT_EQ(OwnedIds(1), (std::vector<int32_t>{777, 1002}));
  EXPECT_EQ(udtMyDaoJuType[1].udtMyDaoJu[1].strName, "未知名称");
  EXPECT_EQ(udtMyDaoJuType[1].udtMyDaoJu[1].bteUseSelf, 1);
  EXPECT_EQ(udtMyDaoJuType[1].udtMyDaoJu[2].bteUseSelf, 3);

  SetMyDaoJuListInfo("1001:3");
  EXPECT_EQ(OwnedIds(2), std::vector<int32_t>{1001}) << "two fields change nothing";
  SetMyDaoJuListInfo("");
  EXPECT_TRUE(OwnedIds(1).empty() && OwnedIds(2).empty()) << "an empty text empties every owned tab";
}

TEST_F(Data, OwnedItemsBeforeAnyCatalogueAreNotKept) {
  SetMyDaoJuListInfo("1001:3:2012030208");
  EXPECT_EQ(udtMyDaoJuType.size(), 1u);
  EXPECT_TRUE(OwnedIds(0).empty());
  // And a catalogue then carries nothing over.
  SetDaoJuListInfo(Catalogue({"a"}, {{"1001", "0", "x"}}));
  EXPECT_TRUE(OwnedIds(1).empty());
}

TEST_F(Data, NewCatalogueRegroupsOwnedItemsKeepingTheirFields) {
  SetDaoJuListInfo(Catalogue({"a", "b"}, {{"1", "0", "one"}, {"2", "1", "two", "1", "24", "1", "1", "1", "1", "1"}}));
  SetMyDaoJuListInfo("2:4:2012010101:1:5:2012010101:9:1:0");
  // Moved off their defaults so that the regrouping can be seen to reset both to 1.
  udtMyDaoJuType[1].lngFirstIdx = 2;
  bteCurMeTypeIdx = 2;

  // Id 2 moves to tab 3, id 1 vanishes from the catalogue (tab 1), 9 stays in tab 1.
  SetDaoJuListInfo(Catalogue({"a", "b", "c"}, {{"2", "2", "renamed"}}));
  EXPECT_EQ(OwnedIds(1), (std::vector<int32_t>{1, 9}));
  ASSERT_EQ(OwnedIds(3), std::vector<int32_t>{2});
  const MyDaoJuInfo& m = udtMyDaoJuType[3].udtMyDaoJu[1];
  EXPECT_EQ(m.strName, "two") << "the stored name is kept";
  EXPECT_EQ(m.bteUseSelf, 1);
  EXPECT_EQ(m.lngNum, 4);
  EXPECT_EQ(udtMyDaoJuType[1].lngFirstIdx, 1);
  EXPECT_EQ(bteCurMeTypeIdx, 1);

  // A catalogue without tabs has nowhere to keep them.
  SetDaoJuListInfo("0`0");
  EXPECT_EQ(udtMyDaoJuType.size(), 1u);
  EXPECT_TRUE(OwnedIds(0).empty());
}

TEST_F(Data, CatalogueEdgeCases) {
  // One whole item of ten fields, each with a leading backtick: id 5, type 0, so it goes to tab 1.
  const std::string item10 = "`5`0`x`1`1`1`1`1`1`0";
  struct Case {
    const char* what;
    std::string text;
    size_t tabs;
    std::vector<std::vector<int32_t>> ids;  // tab 0 first
  };
  const std::string many = [] {
    std::string s = "256";
    for (int t = 1; t <= 256; ++t) s += "`t" + std::to_string(t);
    return s + "`3`1`0`a`1`1`1`1`1`1`0`2`254`b`1`1`1`1`1`1`0`3`255`c`1`1`1`1`1`1`0";
  }();
  // In the first case three items are announced, but the second ends after five fields, so only id
  // 5 is kept. In every case a type t is kept only for -1 <= t < T.
  const Case cases[] = {
      {"a cut item ends the list", "1`a`3" + item10 + "`6`0`y`1`1", 1, {{}, {5}}},
      {"more items announced than given", "1`a`9" + item10, 1, {{}, {5}}},
      {"T = -1 counts as 0: the count in field 1, type -1 in tab 0", "-1`2`7`-1`x`1`1`1`1`1`1`0`8`0`y`1`1`1`1`1`1`0", 0,
       {{7}}},
      {"T = 0: only type -1 lands in tab 0", "0`2`7`-1`x`1`1`1`1`1`1`0`8`0`y`1`1`1`1`1`1`0", 0, {{7}}},
      {"types below -1 and from T on are dropped, the next still read",
       "2`a`b`3`1`-2`x`1`1`1`1`1`1`0`2`2`y`1`1`1`1`1`1`0`3`1`z`1`1`1`1`1`1`0", 2, {{}, {}, {3}}},
      {"T = 256 makes 255 tabs, type 255 dropped", many, 255, {}},
      {"no item count", "1`a", 1, {{}, {}}},
      {"empty text", "", 0, {{}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetDaoJuListInfo(c.text);
    // Tab 0 exists even for an empty text, so both sizes are T + 1.
    ASSERT_EQ(strDaoJuTypeName.size(), c.tabs + 1);
    ASSERT_EQ(udtDaoJuType.size(), c.tabs + 1);
    for (size_t t = 0; t < c.ids.size(); ++t) EXPECT_EQ(TabIds(static_cast<int>(t)), c.ids[t]) << "tab " << t;
  }
  // All 256 captions are still skipped, so the count 3 and the items are read in place; only t1 to
  // t255 are kept.
  SetDaoJuListInfo(many);
  EXPECT_EQ(strDaoJuTypeName[255], "t255");
  EXPECT_EQ(TabIds(1), std::vector<int32_t>{1});
  EXPECT_EQ(TabIds(255), std::vector<int32_t>{2});

  // 255 empty captions, then one item of type 254: this is the largest kept T, and its last tab,
  // 255, is still filled.
  SetDaoJuListInfo("255" + std::string(255, '`') + "`1`4`254`d`1`1`1`1`1`1`0");
  EXPECT_EQ(strDaoJuTypeName.size(), 256u);
  EXPECT_EQ(TabIds(255), std::vector<int32_t>{4});
}

TEST_F(Data, NumbersInItemTexts) {
  // Blanks or tabs anywhere in a number are dropped, halves round to the even neighbour and text
  // after the digits is ignored. No digits, or a value outside 32 bits, gives 0.
  const std::pair<const char*, int32_t> cases[] = {
      {"1001", 1001},     {"1 001", 1001},      {" 12 ", 12},          {"2.5", 2},          {"3.5", 4},
      {"-2.5", -2},       {"12abc", 12},        {"abc", 0},            {"", 0},             {"2147483647", 2147483647},
      {"2147483648", 0},  {"-2147483648", -2147483647 - 1}, {"-2147483649", 0}, {"99999999999", 0}, {"1\t2", 12},
  };
  for (const auto& [text, want] : cases) EXPECT_EQ(DaoJuNumber(text), want) << '"' << text << '"';

  // Through the catalogue: blanks in a price, a use target out of a byte, an expiry out of 32 bits.
  SetDaoJuListInfo("1`a`1`1 001`0`x`5`2.5`1 0`8`9`7`256");
  // Field by field: id "1 001" is 1001, hours 2.5 round to 2, price "1 0" is 10, and target 256
  // reads as 0.
  const DaoJuInfo& d = udtDaoJuType[1].udtDaoJu[1];
  EXPECT_EQ(d.lngID, 1001);
  EXPECT_EQ(d.lngValidHour, 2);
  EXPECT_EQ(d.lngPrice, 10);
  EXPECT_EQ(d.bteUseSelf, 0);

  // Owned items' expiries: year, month, day and hour.
  const std::pair<const char*, std::vector<int32_t>> expiries[] = {
      {"99999999999", {0, 0, 0, 0}},
      {"-2012030208", {-2012, -3, -2, -8}},
      {"2012123118", {2012, 12, 31, 18}},
  };
  std::string owned;
  // Builds "1001:1:99999999999:1001:1:-2012030208:1001:1:2012123118"; the same id three times
  // gives three entries, all in tab 1 through 1001's type 0.
  for (const auto& [text, want] : expiries) owned += std::string(owned.empty() ? "" : ":") + "1001:1:" + text;
  SetMyDaoJuListInfo(owned);
  ASSERT_EQ(udtMyDaoJuType[1].udtMyDaoJu.size(), std::size(expiries) + 1);
  for (size_t i = 0; i < std::size(expiries); ++i) {
    const MyDaoJuInfo& m = udtMyDaoJuType[1].udtMyDaoJu[i + 1];
    // The expiry is split by division, so a negative one gives negative parts, and one past 32
    // bits first becomes 0.
    EXPECT_EQ((std::vector<int32_t>{m.lngYear, m.lngMonth, m.lngDay, m.lngHour}), expiries[i].second)
        << expiries[i].first;
  }
}

TEST_F(Data, NotesFromAGbkIniFile) {
  QTemporaryDir dir;
  const std::string ini = dir.filePath("DaoJuInfo.ini").toStdString();
  const std::string longNote(1500, 'n');
  WriteFile(ini, Gbk("[DaoJuInfo_ID_7]\r\nNote=  两端的空格去掉  \r\n[daojuinfo_id_8]\r\nnote=" + longNote +
                     "\r\n[DaoJuInfo_ID_9]\r\nOther=x\r\n"));
  EXPECT_EQ(GetDaoJuNote(ini, 7), "两端的空格去掉");
  EXPECT_EQ(GetDaoJuNote(ini, 8), std::string(1023, 'n')) << "at most 1023 bytes, names in any case";
  EXPECT_EQ(GetDaoJuNote(ini, 9), "") << "no such key";
  EXPECT_EQ(GetDaoJuNote(ini, 10), "") << "no such section";
  EXPECT_EQ(GetDaoJuNote(dir.filePath("none.ini").toStdString(), 7), "") << "no such file";
}

// Connects the game window's client socket to a local server and keeps the server's end as peer,
// so each test can read the frames the client sends.
class Buy : public MallFixture {
 protected:
  void SetUp() override {
    MallFixture::SetUp();
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    frmGameMain& w = GameMain();
    w.ZymSckClient.Connect("127.0.0.1", static_cast<int32_t>(server.serverPort()), 5);
    // Up to 500 rounds of 10 ms, about five seconds, until the server has the connection and the
    // client also reports it is up.
    for (int i = 0; i < 500 && !(server.hasPendingConnections() && w.ZymSckClient.IsConnected()); ++i)
      platform::RunEventsFor(10);
    peer = server.nextPendingConnection();
    ASSERT_NE(peer, nullptr);
    // Consumed so that a test's first ReadFrame returns its own request.
    roomtest::ReadFrame(*peer);  // the login
  }
  void TearDown() override {
    ReleaseGameMain();
    MallFixture::TearDown();
  }
  QTcpServer server;
  QTcpSocket* peer = nullptr;
};

TEST_F(Buy, RequestForTheSlotsItemOrNothing) {
  std::vector<Item> items;
  for (int i = 1; i <= 9; ++i) items.push_back({std::to_string(1000 + i), "1", "x"});
  // Nine items of type 1, so tab 2 holds ids 1001 to 1009 at indexes 1 to 9.
  SetDaoJuListInfo(Catalogue({"a", "b"}, items));
  bteCurTypeIdx = 2;
  udtDaoJuType[2].lngFirstIdx = 5;

  SendBuyDaoJu(2);
  // The item index is the first index plus the slot, 5 + 2 = 7, and its id follows the two leading
  // bytes as text.
  EXPECT_EQ(roomtest::ReadFrame(*peer), QByteArray("\x85\x00" "1007", 6)) << "first index 5, slot 2: item 7";
  // Nothing for these; the next frame is the next good request.
  SendBuyDaoJu(-1);
  SendBuyDaoJu(5);  // item 10 does not exist
  bteCurTypeIdx = 1;
  SendBuyDaoJu(0);  // tab 1 is empty
  bteCurTypeIdx = 9;
  SendBuyDaoJu(0);  // no such tab
  bteCurTypeIdx = 2;
  udtDaoJuType[2].lngFirstIdx = 1;
  SendBuyDaoJu(0);
  EXPECT_EQ(roomtest::ReadFrame(*peer), QByteArray("\x85\x00\x31\x30\x30\x31", 6));
  EXPECT_EQ(udtDaoJuType[2].Upper(), 9) << "buying changes none of the client's data";

  // Through the mouse: a release on the pressed button, up to its far edge, buys its slot's item.
  ShowDaoJuMaket();
  frmDaoJuMaket& f = *DaoJuMaketLoaded();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(f.widget()));
  Mouse m{f};
  // This click must leave tab 2 selected, and the first index is set only after it.
  m.Click(10 + 85 + 5, 45);
  ASSERT_EQ(bteCurTypeIdx, 2);
  udtDaoJuType[2].lngFirstIdx = 5;
  const struct {
    QPoint press, release;
    const char* id;  // nullptr: nothing is sent
  } clicks[] = {
      {{506 + 5, 348 + 5}, {506 + 55, 348 + 23}, "1008"},
      {{227 + 5, 348 + 5}, {227 + 56, 348 + 5}, nullptr},
      {{227 + 5, 348 + 5}, {227 + 5, 348 + 24}, nullptr},
      {{227 + 5, 190 + 5}, {227, 190}, "1005"},
      {{506 + 50, 190 + 20}, {506 + 50, 190 + 20}, "1006"},
      {{227 + 30, 348 + 10}, {227 + 30, 348 + 10}, "1007"},
  };
  for (const auto& c : clicks) {
    SCOPED_TRACE(testing::Message() << "press " << c.press.x() << "," << c.press.y() << " release "
                                    << c.release.x() << "," << c.release.y());
    m.Press(c.press.x(), c.press.y());
    m.Release(c.release.x(), c.release.y());
    // A case without an id reads nothing, so a stray frame from it would fail the next case's
    // read.
    if (c.id) EXPECT_EQ(roomtest::ReadFrame(*peer), QByteArray("\x85\x00", 2) + c.id) << "the next frame";
  }
}

}  // namespace
}  // namespace malltest
