// Closing the main window: the exiting flag stays set through the resets, open message boxes close,
// shared and game state are reset, and the server hears nothing but the connection going away.
#include <QTcpServer>
#include <QTcpSocket>
#include <gtest/gtest.h>

#include "platform/EventLoop.h"
#include "platform/Screen.h"
#include "room/UserMenu.h"
#include "rules/GameData.h"
#include "shared/MsgBox.h"
#include "shared/modPublicDefine.h"
#include "shell/frmGameMain.h"

namespace {

template <class Pred>
bool RunUntil(Pred done, int ms = 5000) {
  for (int waited = 0; waited < ms && !done(); waited += 10) platform::RunEventsFor(10);
  return done();
}

int OpenBoxes() {
  int n = 0;
  for (const MsgObject& o : udtMsgObject) n += o.frmMsgObject != nullptr;
  return n;
}

TEST(ClosingTest, UnloadResetsStateKeepsExitingAndSendsNothing) {
  platform::Screen::OverrideSize(1024, 768);
  InitMsgObjects();
  frmGameMain& f = GameMain();
  f.MoveOuter(0, 0, 1024, 736);
  f.Show();

  QTcpServer server;
  ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
  f.ZymSckClient.Connect("127.0.0.1", server.serverPort(), 5);
  ASSERT_TRUE(RunUntil([&] { return server.hasPendingConnections(); }));
  QTcpSocket* peer = server.nextPendingConnection();
  ASSERT_TRUE(RunUntil([&] { return f.ZymSckClient.IsConnected(); }));
  // Whatever the connected event sent (the login) arrives first; the closing must add nothing.
  platform::RunEventsFor(200);
  const QByteArray before = peer->readAll();

  ShowMsgBox(0, &f, MsgBoxTypeNotice, "等待中", "", 0, "", "", true);
  ASSERT_EQ(OpenBoxes(), 1);
  strViewUserName = "Ann";
  bteGameRunning = 1;
  blnCanStart = true;
  udtSeat[2].strUserName = "Bob";
  blnGameDataReset = false;
  f.picSaveGameBack.SetAutoRedraw(true);
  UserMenu();  // the user-menu host is one of the other windows still open

  platform::Unload(f);

  EXPECT_TRUE(blnExiting) << "stays set through InitPublicDefine";
  EXPECT_EQ(OpenBoxes(), 0);
  EXPECT_EQ(UserMenuLoaded(), nullptr);
  EXPECT_EQ(bteGameRunning, 0);
  EXPECT_FALSE(blnCanStart);
  EXPECT_TRUE(strViewUserName.empty());
  EXPECT_TRUE(udtSeat[2].strUserName.empty());
  EXPECT_TRUE(blnGameDataReset);
  EXPECT_FALSE(f.picSaveGameBack.AutoRedraw());

  ReleaseGameMain();
  EXPECT_EQ(GameMainLoaded(), nullptr);
  ASSERT_TRUE(RunUntil([&] { return peer->state() != QAbstractSocket::ConnectedState || peer->bytesAvailable(); }));
  EXPECT_EQ(peer->readAll(), QByteArray()) << "nothing sent on closing (" << before.size() << " bytes before)";
  EXPECT_TRUE(RunUntil([&] { return peer->state() != QAbstractSocket::ConnectedState; }));

  blnExiting = false;  // test process only: later waits must not end it
  platform::Screen::OverrideSize(0, 0);
}

}  // namespace
