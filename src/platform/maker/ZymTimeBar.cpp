/*
 * Shows a bar that shrinks over a run and raises the owner's Tick, Warning and TimeOut events from
 * a 100 ms timer. The width follows the wall clock, while ticks count whole elapsed seconds. Each
 * start or stop bumps a run counter, so a handler that stops or restarts the bar cuts short the
 * step that raised it. The control's destructor clears the widget's owner, after which no event is
 * raised.
 */
#include "platform/maker/ZymTimeBar.h"

#include <QElapsedTimer>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <algorithm>

namespace platform {

class TimeBarWidget : public QWidget {
 public:
  explicit TimeBarWidget(QWidget* parent) : QWidget(parent) {
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(100);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] { step(); });
    resize(120, 12);
  }

  void start(std::int32_t seconds, std::int32_t warn) {
    ++run_;
    seconds_ = seconds;
    warn_ = warn;
    ticks_ = 0;
    warned_ = false;
    running_ = true;
    clock_.start();
    timer_.start();
    update();
  }

  void stop() {
    ++run_;
    running_ = false;
    timer_.stop();
    update();
  }

  ZymTimeBar* owner_ = nullptr;
  bool running_ = false;
  std::int32_t seconds_ = 0, warn_ = 0, ticks_ = 0;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), QColor(20, 30, 60));
    if (!running_ || seconds_ <= 0) return;
    // The width comes from elapsed time, not ticks, so it shrinks smoothly: 2500 ms into a 10 s
    // run leaves 0.75, which is 90 of 120 pixels.
    double left = 1.0 - double(clock_.elapsed()) / (double(seconds_) * 1000.0);
    left = std::clamp(left, 0.0, 1.0);
    int w = static_cast<int>(left * width());
    QColor c = warned_ ? QColor(230, 60, 40) : QColor(60, 200, 80);
    p.fillRect(QRect(0, 1, w, std::max(0, height() - 2)), c);
  }

 private:
  // Calls one event; false when the run changed (stopped, restarted) or the control went away inside it.
  bool raise(const std::function<void()>& event) {
    if (!owner_) return false;
    if (!event) return true;
    // The event is copied so the handler may reassign it. While the handler runs, busy_ makes
    // timer steps inside a nested wait return at once. If the handler destroys the widget, no
    // member is touched afterwards.
    auto copy = event;
    const unsigned run = run_;
    QPointer<TimeBarWidget> self(this);
    busy_ = true;
    copy();
    if (!self) return false;
    busy_ = false;
    return run == run_ && owner_;
  }

  void step() {
    update();
    if (!running_ || busy_ || !owner_) return;
    if (seconds_ <= 0) {
      stop();
      raise(owner_->TimeOut);
      return;
    }
    // A step raises at most one tick: at 1000 ms elapsed with no ticks, 1 > 0 raises the first. A
    // late timer catches up one tick per 100 ms step.
    if (clock_.elapsed() / 1000 <= ticks_) return;
    ++ticks_;
    if (!raise(owner_->Tick)) return;
    const std::int32_t left = seconds_ - ticks_;
    // With 10 seconds and warn 3, the seventh tick leaves 3 and raises Warning, once per run.
    if (!warned_ && warn_ > 0 && left <= warn_) {
      warned_ = true;
      if (!raise(owner_->Warning)) return;
    }
    if (left <= 0) {
      stop();
      raise(owner_->TimeOut);
    }
  }

  QTimer timer_;
  QElapsedTimer clock_;
  unsigned run_ = 0;
  bool warned_ = false;
  bool busy_ = false;
};

ZymTimeBar::ZymTimeBar(QWidget* parent)
    : Control(new TimeBarWidget(parent)), bar_(static_cast<TimeBarWidget*>(widget())) {
  bar_->owner_ = this;
}

// The widget goes with the control, or earlier with its window; it never calls a control that is gone.
ZymTimeBar::~ZymTimeBar() {
  if (!widget()) return;
  bar_->stop();
  bar_->owner_ = nullptr;
}

void ZymTimeBar::Move(int left, int top, int width) { Control::Move(left, top, width, Height()); }

void ZymTimeBar::Start(std::int32_t seconds, std::int32_t warn) {
  if (widget()) bar_->start(seconds, warn);
}
void ZymTimeBar::Stop() {
  if (widget()) bar_->stop();
}
bool ZymTimeBar::Running() const { return widget() && bar_->running_; }
std::int32_t ZymTimeBar::Seconds() const { return widget() ? bar_->seconds_ : 0; }
std::int32_t ZymTimeBar::Ticks() const { return widget() ? bar_->ticks_ : 0; }

}  // namespace platform
