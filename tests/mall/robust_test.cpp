// Outside input: item messages cut at every length and seeded random item texts through the router,
// with the mall loaded and not, then seeded random mouse input on the mall; every buy request that
// leaves is well formed and names an item of the page.
#include <QApplication>
#include <QHostAddress>
#include <QMouseEvent>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <random>

#include "../room/room_socket.h"
#include "mall_fixture.h"
#include "room/RoomMsg.h"
#include "shared/Codec.h"
#include "shell/frmGameMain.h"

namespace malltest {
namespace {

using Bytes = std::vector<uint8_t>;

// Starts the message with 133 and the sub code before BuildMsg adds the text; the tests send sub 0
// with catalogue text and sub 1 with owned-list text.
Bytes ItemMsg(uint8_t sub, const std::string& text) {
  Bytes m{133, sub};
  BuildMsg(text, m, 2, {133, sub});
  return m;
}

// A catalogue text opens with a count from -1 to 4, since rng() % 6 gives 0 to 5 minus one, then
// has up to 79 pieces, each followed one time in three by a separator: a backquote in catalogue
// text, a colon in an owned list. The pieces include ids, overflowing integers, a fraction,
// spaces, a tab, Chinese text and the empty string.
std::string RandomText(std::mt19937& rng, bool catalogue) {
  static const char* const kPieces[] = {"`", ":", "0", "1", "-1", "2", "3", "255", "256", "1001", "2.5", " ",
                                        "99999999999", "-2147483649", "2147483647", "礼物", "", "abc", "1 0", "\t"};
  std::string s = catalogue ? std::to_string(static_cast<int>(rng() % 6) - 1) : "";
  const int n = static_cast<int>(rng() % 80);
  for (int i = 0; i < n; ++i) {
    s += kPieces[rng() % std::size(kPieces)];
    if (rng() % 3 == 0) s += catalogue ? "`" : ":";
  }
  return s;
}

class Robust : public MallFixture {
 protected:
  // Releases the main window that the mouse test creates and sets blnExiting back to false before
  // the fixture's own teardown, so the next test starts without either.
  void TearDown() override {
    ReleaseGameMain();
    blnExiting = false;
    MallFixture::TearDown();
  }
};

TEST_F(Robust, ItemMessagesCutAndRandomThroughTheRouter) {
  const std::string good = Catalogue({"功能", "礼物", "积分"}, {{"1001", "0", "小喇叭"}, {"1002", "1", "鲜花", "5"},
                                                              {"1003", "2", "臭鸡蛋"}, {"1004", "1", "护身符"}});
  const Bytes full0 = ItemMsg(0, good), full1 = ItemMsg(1, "1001:2:2012030208:1002:1:2013010100:9:1:0");
  // A fixed seed sends the same 400 messages on every run, so a failure repeats.
  std::mt19937 rng(20240515);
  // The first pass routes every message with no mall window; the second opens it first, and each
  // message must leave it loaded.
  for (bool loaded : {false, true}) {
    SCOPED_TRACE(loaded ? "mall loaded" : "mall not loaded");
    if (loaded) ShowDaoJuMaket();
    for (const Bytes* full : {&full0, &full1})
      for (size_t len = 0; len <= full->size(); ++len) {
        // len 0 sends an empty message and len 1 only the 133 byte, so every cut through header
        // and text is routed.
        RouteRoomServerMsg(Bytes(full->begin(), full->begin() + static_cast<long>(len)));
        if (loaded) ASSERT_NE(DaoJuMaketLoaded(), nullptr);
      }
    for (int i = 0; i < 400; ++i) {
      const bool cat = rng() % 2 == 0;
      Bytes m = ItemMsg(cat ? 0 : 1, RandomText(rng, cat));
      // Now and then bytes that are no GBK text at all.
      if (rng() % 8 == 0) m.push_back(static_cast<uint8_t>(0x80 + rng() % 128));
      RouteRoomServerMsg(m);
      // The name list keeps one entry even when empty, as the bare header below shows, hence
      // kMaxDaoJuTypes plus one; the type records must match it in count.
      ASSERT_LE(strDaoJuTypeName.size(), static_cast<size_t>(kMaxDaoJuTypes) + 1);
      ASSERT_EQ(udtDaoJuType.size(), strDaoJuTypeName.size());
    }
    // Laying out the tabs and painting whatever the random texts left must not fail.
    if (loaded) {
      DaoJuMaketLoaded()->SetTypeButLayout();
      DaoJuMaketLoaded()->PaintDaoJuMaket();
    }
  }
  // The catalogue survives bytes that do not decode; only the bare header is the empty text.
  RouteRoomServerMsg(full0);
  RouteRoomServerMsg(full1);
  // A lone 0xB0 and a 0x80 before 'A' do not decode, so full0 and full1 stay: type 1 items 1002
  // and 1004 on tab 2, owned 1002 on tab 2.
  RouteRoomServerMsg(Bytes{133, 0, 0xB0});
  RouteRoomServerMsg(Bytes{133, 1, 0x80, 0x41});
  EXPECT_EQ(TabIds(2), (std::vector<int32_t>{1002, 1004}));
  EXPECT_EQ(OwnedIds(2), std::vector<int32_t>{1002});
  RouteRoomServerMsg(Bytes{133, 1});
  EXPECT_TRUE(OwnedIds(1).empty() && OwnedIds(2).empty());
  RouteRoomServerMsg(Bytes{133, 0});
  EXPECT_EQ(strDaoJuTypeName.size(), 1u);
}

TEST_F(Robust, RandomMouseOnTheMallSendsOnlyWellFormedBuys) {
  QTcpServer server;
  ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
  frmGameMain& w = GameMain();
  w.ZymSckClient.Connect("127.0.0.1", static_cast<int32_t>(server.serverPort()), 5);
  // Waits in 10 ms steps, at most 500 of them, until the server has the connection and the client
  // reports it connected.
  for (int i = 0; i < 500 && !(server.hasPendingConnections() && w.ZymSckClient.IsConnected()); ++i)
    platform::RunEventsFor(10);
  QTcpSocket* peer = server.nextPendingConnection();
  ASSERT_NE(peer, nullptr);
  roomtest::ReadFrame(*peer);  // the login

  std::vector<Item> items;
  for (int i = 0; i < 11; ++i) items.push_back({std::to_string(1001 + i), std::to_string(i % 3), "道具"});
  SetDaoJuListInfo(Catalogue({"a", "b", "c"}, items));
  std::string owned;
  // Twelve owned ids, 1001 to 1012; 1012 is not in the catalogue.
  for (int i = 0; i < 12; ++i) owned += (i ? ":" : "") + std::to_string(1001 + i) + ":1:2012030208";
  SetMyDaoJuListInfo(owned);

  std::mt19937 rng(77);
  int opened = 0;
  for (int i = 0; i < 1500; ++i) {
    // Random clicks may hit the close button; the mall is shown again and each opening counted.
    if (!DaoJuMaketLoaded()) {
      ShowDaoJuMaket();
      ++opened;
    }
    frmDaoJuMaket& f = *DaoJuMaketLoaded();
    // A click on the minimise button leaves it minimised; restoring keeps the random events
    // landing on a shown window.
    if (f.GetWindowState() == platform::WindowState::Minimized) f.SetWindowState(platform::WindowState::Normal);
    // At i = 150, 450, 750, 1050 and 1350 the catalogue drops to two types while the third tab may
    // be chosen.
    if (i % 300 == 150) SetDaoJuListInfo(Catalogue({"a", "b"}, items));
    QWidget* top = f.widget();
    // x runs from -10 to 749 and y from -10 to 559, past the window's edges on every side.
    const QPoint p(static_cast<int>(rng() % 760) - 10, static_cast<int>(rng() % 570) - 10);
    QWidget* target = top->childAt(p);
    if (!target) target = top;
    const QPoint local = target->mapFrom(top, p);
    static const QEvent::Type kTypes[] = {QEvent::MouseMove, QEvent::MouseButtonPress, QEvent::MouseButtonRelease};
    const QEvent::Type t = kTypes[rng() % 3];
    const Qt::MouseButton b = rng() % 4 == 0 ? Qt::RightButton : Qt::LeftButton;
    // A press holds button b, a release names b with nothing held, a move names no button.
    QMouseEvent e(t, QPointF(local), QPointF(target->mapToGlobal(local)), t == QEvent::MouseMove ? Qt::NoButton : b,
                  t == QEvent::MouseButtonPress ? b : Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(target, &e);
    if (i % 50 == 0) platform::ProcessPendingEvents();
  }
  platform::RunEventsFor(200);
  EXPECT_GT(opened, 0);

  // Every frame on the wire: [133, 0] and the decimal id of an item of the catalogue.
  QByteArray all = peer->readAll();
  int buys = 0;
  // Each frame is a 4-byte big-endian length and that many bytes: a buy of 1005 has length 6,
  // [133, 0] then "1005", 10 bytes in all.
  for (qsizetype k = 0; k + 4 <= all.size();) {
    const quint32 n = (quint8(all[k]) << 24) | (quint8(all[k + 1]) << 16) | (quint8(all[k + 2]) << 8) | quint8(all[k + 3]);
    ASSERT_LE(k + 4 + static_cast<qsizetype>(n), all.size());
    const QByteArray m = all.mid(k + 4, static_cast<qsizetype>(n));
    ASSERT_GE(m.size(), 3);
    EXPECT_EQ(m.left(2), QByteArray("\x85\x00", 2));
    bool ok = false;
    // toInt sets ok to false for text that is not a whole number, so stray bytes after the header
    // fail the check.
    const int id = m.mid(2).toInt(&ok);
    EXPECT_TRUE(ok && id >= 1001 && id <= 1011) << m.toHex(' ').toStdString();
    ++buys;
    k += 4 + static_cast<qsizetype>(n);
  }
  EXPECT_GT(buys, 0) << "the random clicks bought something";
}

}  // namespace
}  // namespace malltest
