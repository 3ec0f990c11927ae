#include "platform/EventLoop.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <chrono>
#include <cstdlib>

namespace platform {

void ProcessPendingEvents() {
  if (!QCoreApplication::instance()) return;
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void RunEventsFor(int64_t ms, const std::function<void()>& afterEvents) {
  if (ms <= 0 || !QCoreApplication::instance()) return;
  QElapsedTimer clock;
  clock.start();
  // The wake-up timer only makes the blocked dispatcher return at the deadline; it does nothing itself.
  QTimer wake;
  wake.setSingleShot(true);
  wake.setTimerType(Qt::PreciseTimer);
  QObject::connect(&wake, &QTimer::timeout, [] {});
  for (;;) {
    int64_t left = ms - clock.elapsed();
    if (left <= 0) return;
    wake.start(static_cast<int>(left > 0x7FFFFFFF ? 0x7FFFFFFF : left));
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    if (afterEvents) afterEvents();
  }
}

uint32_t TickCount() {
  using namespace std::chrono;
  return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void PostTask(std::function<void()> task) {
  if (!QCoreApplication::instance() || !task) return;
  QTimer::singleShot(0, QCoreApplication::instance(), std::move(task));
}

void ExitProcessNow(int code) { std::_Exit(code); }

}  // namespace platform
