#pragma once
// The real main window at a fixed screen size, its socket connected to a 127.0.0.1 peer, so a test
// reads back exactly the messages the client sent.
#include <QCoreApplication>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/EventLoop.h"
#include "platform/Screen.h"
#include "room/RoomWindow.h"
#include "room_fixture.h"
#include "shared/MsgBox.h"
#include "shell/frmGameMain.h"

namespace roomtest {

class TableFixture : public RoomFixture {
 protected:
  void SetUp() override {
    RoomFixture::SetUp();
    blnExiting = false;
    platform::Screen::OverrideSize(1280, 1024);
    InitMsgObjects();
    w = &GameMain();
    // An unload here must not end the test program's later event loops.
    w->SetQuitOnUnload(false);
    w->MoveOuter(0, 0, 1280, 992);
    w->Show();
    ASSERT_TRUE(server_.listen(QHostAddress::LocalHost, 0));
    w->ZymSckClient.Connect("127.0.0.1", server_.serverPort(), 5);
    ASSERT_TRUE(RunUntil([&] { return server_.hasPendingConnections(); }));
    peer_.reset(server_.nextPendingConnection());
    ASSERT_TRUE(RunUntil([&] { return w->ZymSckClient.IsConnected(); }));
    Sent();  // the login
    blnPangGuan = false;
    bteViewChair = 0;
  }
  void TearDown() override {
    UnloadMsgObjects(0);
    QCoreApplication::sendPostedEvents();
    peer_.reset();
    ReleaseGameMain();
    blnExiting = false;
    platform::Screen::OverrideSize(0, 0);
    RoomFixture::TearDown();
  }

  template <class Pred>
  static bool RunUntil(Pred done, int ms = 5000) {
    for (int waited = 0; waited < ms && !done(); waited += 5) platform::RunEventsFor(5);
    return done();
  }

  // Every message the client has sent since the last call, in order. A marker message sent last
  // through the same socket tells when all of them have arrived.
  std::vector<Bytes> Sent() {
    const Bytes marker{0xFE, 0xEE, 0xFE};
    if (GameMainLoaded()) RoomWindowSend(marker);
    std::vector<Bytes> out;
    RunUntil([&] {
      buf_ += peer_->readAll();
      while (buf_.size() >= 4) {
        const uint32_t n = (uint32_t(uint8_t(buf_[0])) << 24) | (uint32_t(uint8_t(buf_[1])) << 16) |
                           (uint32_t(uint8_t(buf_[2])) << 8) | uint8_t(buf_[3]);
        if (uint32_t(buf_.size()) < 4 + n) break;
        out.emplace_back(buf_.begin() + 4, buf_.begin() + 4 + n);
        buf_.remove(0, int(4 + n));
        if (out.back() == marker) {
          out.pop_back();
          return true;
        }
      }
      return false;
    });
    return out;
  }

  frmGameMain* w = nullptr;

 private:
  QTcpServer server_;
  std::unique_ptr<QTcpSocket> peer_;
  QByteArray buf_;
};

}  // namespace roomtest
