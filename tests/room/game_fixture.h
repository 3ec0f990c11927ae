#pragma once
// A loaded main window with a laid-out 1000 x 700 table on the default skin, the user seated at chair
// 0 with three others, boxes answered as soon as they open (or left open on request), pauses cut short
// and recorded, sounds recorded, and a real 127.0.0.1 peer that reads what the client sends.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "buildconfig.h"
#include "platform/SystemBox.h"
#include "render/TableLayout.h"
#include "room/GameMsg.h"
#include "room/PlayGameSound.h"
#include "room_fixture.h"
#include "shared/GameWaits.h"
#include "shared/MsgBox.h"
#include "shell/frmGameMain.h"

namespace roomtest {

class GameFixture : public RoomFixture {
 protected:
  void SetUp() override {
    RoomFixture::SetUp();
    blnExiting = false;
    strAppPath = std::string(KOVA_STAGE_APP) + "/";
    strLobbyPath = std::string(KOVA_STAGE_LOBBY) + "/";
    InitMsgObjects();
    w = &GameMain();
    w->picGameBack.Canvas().Resize(1000, 700);
    SetGameBackLayoutFor(1000, 700, 1280);
    Fresh();
    GamePauseHook = [this](int32_t ms) {
      pauses.push_back(ms);
      if (onPause) onPause(ms);
    };
    GameSoundRequested = [this](int i) { sounds.push_back(i); };
    recorder = std::make_unique<platform::SystemBoxRecorder>();
    answer.setInterval(5);
    QObject::connect(&answer, &QTimer::timeout, [this] { AnswerBoxes(); });
    answer.start();
  }
  void TearDown() override {
    answer.stop();
    GamePauseHook = nullptr;
    GameSoundRequested = nullptr;
    recorder.reset();
    UnloadMsgObjects(0);
    QCoreApplication::sendPostedEvents();
    peer.reset();
    ReleaseGameMain();
    ClearHeldArrivals();
    blnExiting = false;
    InitGameData();
    RoomFixture::TearDown();
  }

  // Presses "确定" on every open box of the program's own, newest first, and records its text.
  void AnswerBoxes() {
    if (holdBoxes && !holdBoxes()) return;
    for (int32_t i = lngMsgObjectCount; i >= 0; --i) {
      if (static_cast<size_t>(i) >= udtMsgObject.size()) continue;
      frmMsg* b = udtMsgObject[i].frmMsgObject;
      if (!b || b->bteMsgType != MsgBoxTypeOk) continue;
      boxes.push_back({b->strNote, b->strCaption});
      b->cmdUser_Click(0);
      return;  // one at a time: the box's own loop ends first
    }
  }

  // Connects the window's socket to a listening peer on 127.0.0.1.
  void Connect() {
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    w->ZymSckClient.Connect("127.0.0.1", server.serverPort(), 5);
    QElapsedTimer t;
    t.start();
    while (!server.hasPendingConnections() && t.elapsed() < 10000)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    peer.reset(server.nextPendingConnection());
    ASSERT_TRUE(peer);
    peer->setParent(nullptr);
    t.restart();
    while (!w->ZymSckClient.IsConnected() && t.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  // Every message the client sent within `ms`.
  std::vector<Bytes> Sent(int ms = 150) {
    std::vector<Bytes> out;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
      if (peer) buf += peer->readAll();
    }
    while (buf.size() >= 4) {
      const quint32 n = (quint8(buf[0]) << 24) | (quint8(buf[1]) << 16) | (quint8(buf[2]) << 8) | quint8(buf[3]);
      if (static_cast<quint32>(buf.size()) < 4 + n) break;
      out.emplace_back(buf.begin() + 4, buf.begin() + 4 + n);
      buf.remove(0, static_cast<int>(4 + n));
    }
    return out;
  }
  // Sends framed messages from the peer, as the room server would.
  void PeerSend(const Bytes& m) {
    QByteArray f(4, '\0');
    const quint32 n = static_cast<quint32>(m.size());
    for (int k = 0; k < 4; ++k) f[k] = static_cast<char>(n >> (8 * (3 - k)));
    f.append(reinterpret_cast<const char*>(m.data()), static_cast<qsizetype>(m.size()));
    peer->write(f);
  }

  // No game, the four seated, the bottom player `view` (the user, or the player the user watches).
  void Fresh(const std::string& view = "me") {
    InitGameData();
    const char* names[4] = {"me", "乙", "丙", "丁"};
    for (int c = 0; c < 4; ++c) Seat(c, names[c]);
    strViewUserName = view;
    InitViewChair();
  }

  // A started game of `decks` with every seat's hand count `n` and the user's hand.
  void StartGame(uint8_t decks = 1, uint8_t first = 0) {
    ProcGameMsg(Bytes{17, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, decks, 1, 20, first});
  }

  struct Box {
    std::string note, caption;
  };
  frmGameMain* w = nullptr;
  std::vector<int32_t> pauses;
  std::vector<int> sounds;
  std::vector<Box> boxes;
  std::function<void(int32_t)> onPause;
  std::function<bool()> holdBoxes;  // while it returns false, boxes stay open
  std::unique_ptr<platform::SystemBoxRecorder> recorder;
  QTimer answer;
  QTcpServer server;
  std::unique_ptr<QTcpSocket> peer;
  QByteArray buf;
};

}  // namespace roomtest
