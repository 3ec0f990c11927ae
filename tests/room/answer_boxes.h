#pragma once
// The game's waits answered at once: the program's own boxes pressed on their first button as soon as
// their loop runs, system boxes recorded instead of shown, pauses and bomb frames cut short.
#include <QObject>
#include <QTimer>

#include <memory>

#include "platform/SystemBox.h"
#include "shared/GameWaits.h"
#include "shared/MsgBox.h"

namespace roomtest {

class AnswerBoxes {
 public:
  explicit AnswerBoxes(int intervalMs = 0) : recorder_(std::make_unique<platform::SystemBoxRecorder>()) {
    GamePauseHook = [](int32_t) {};
    timer_.setInterval(intervalMs);
    QObject::connect(&timer_, &QTimer::timeout, [] {
      for (int32_t i = lngMsgObjectCount; i >= 0; --i) {
        if (static_cast<size_t>(i) >= udtMsgObject.size()) continue;
        frmMsg* b = udtMsgObject[i].frmMsgObject;
        if (b && b->bteMsgType == MsgBoxTypeOk) {
          b->cmdUser_Click(0);
          return;
        }
      }
    });
    timer_.start();
  }
  ~AnswerBoxes() { GamePauseHook = nullptr; }
  platform::SystemBoxRecorder& Recorder() { return *recorder_; }

 private:
  std::unique_ptr<platform::SystemBoxRecorder> recorder_;
  QTimer timer_;
};

}  // namespace roomtest
