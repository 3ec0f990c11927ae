#include "platform/Timer.h"

#include <QTimer>

namespace platform {

struct Timer::Impl {
  QTimer t;
};

Timer::Timer() : d_(std::make_unique<Impl>()) {
  d_->t.setTimerType(Qt::PreciseTimer);
  QObject::connect(&d_->t, &QTimer::timeout, [this] {
    // Copy first: the handler may switch the timer off or replace itself.
    auto tick = Tick;
    if (tick) tick();
  });
}

Timer::~Timer() = default;

void Timer::SetInterval(int ms) {
  interval_ = ms < 0 ? 0 : ms;
  apply();
}

// Switching on a timer that already runs keeps its current interval going.
void Timer::SetEnabled(bool on) {
  if (on == enabled_) return;
  enabled_ = on;
  apply();
}

void Timer::apply() {
  if (enabled_ && interval_ > 0) d_->t.start(interval_);
  else d_->t.stop();
}

}  // namespace platform
