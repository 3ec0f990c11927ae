/*
 * Counts the GUI thread's event-loop passes in g_pass, bumped by dispatcher signals and by
 * ProcessPendingEvents, and runs nested event loops for a fixed time. It also gives a wrapping
 * millisecond tick, posts tasks to the loop and ends the process at once.
 */
#include "platform/EventLoop.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <cstdlib>

namespace platform {

namespace {
// Starts at 1 and only grows, so a real pass number is never the 0 returned off the GUI thread.
std::atomic<uint64_t> g_pass{1};
}  // namespace

uint64_t EventLoopPass() {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app || QThread::currentThread() != app->thread()) return 0;
  QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance();
  if (!d) return 0;
  // Some dispatchers announce a pass as they wake, others after its events: both ends count.
  static QPointer<QAbstractEventDispatcher> hooked;
  if (hooked != d) {
    QObject::connect(d, &QAbstractEventDispatcher::aboutToBlock, d, [] { g_pass.fetch_add(1); });
    QObject::connect(d, &QAbstractEventDispatcher::awake, d, [] { g_pass.fetch_add(1); });
    hooked = d;
    // Starting to count with a new dispatcher is itself a new pass.
    g_pass.fetch_add(1);
  }
  return g_pass.load();
}

void ProcessPendingEvents() {
  if (!QCoreApplication::instance()) return;
  // A manual run of events is a new pass too, so nothing checked before this call is trusted after
  // it.
  g_pass.fetch_add(1);
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void RunEventsFor(int64_t ms, const std::function<void()>& afterEvents, const std::function<bool()>& stop) {
  if (ms <= 0 || !QCoreApplication::instance()) return;
  QElapsedTimer clock;
  clock.start();
  // The wake-up timer only makes the blocked dispatcher return at the deadline; it does nothing itself.
  QTimer wake;
  wake.setSingleShot(true);
  wake.setTimerType(Qt::PreciseTimer);
  QObject::connect(&wake, &QTimer::timeout, [] {});
  for (;;) {
    // Recomputed from the clock each round, so early wake-ups never stretch the total wait.
    int64_t left = ms - clock.elapsed();
    if (left <= 0) return;
    // QTimer takes an int, so a longer wait is split into rounds of at most 0x7FFFFFFF ms, about
    // 24.8 days.
    wake.start(static_cast<int>(left > 0x7FFFFFFF ? 0x7FFFFFFF : left));
    // Blocks until some event arrives; the timer guarantees one at the deadline.
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    if (afterEvents) afterEvents();
    if (stop && stop()) return;
  }
}

uint32_t TickCount() {
  using namespace std::chrono;
  // Keeps the low 32 bits, so the value wraps to 0 every 2^32 ms, about 49.7 days.
  return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void PostTask(std::function<void()> task) {
  if (!QCoreApplication::instance() || !task) return;
  // A zero-delay single shot with the application as context runs the task once control is back in
  // the event loop.
  QTimer::singleShot(0, QCoreApplication::instance(), std::move(task));
}

void ExitProcessNow(int code) { std::_Exit(code); }

}  // namespace platform
