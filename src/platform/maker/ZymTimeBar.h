#pragma once
// The turn time bar: a bar that empties over the given seconds, with Tick each second, Warning once
// when the seconds left reach the warning mark, and TimeOut when none are left.
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/Control.h"

namespace platform {

class TimeBarWidget;

class ZymTimeBar : public Control {
 public:
  explicit ZymTimeBar(QWidget* parent = nullptr);
  ~ZymTimeBar() override;

  using Control::Move;
  // Left, top and width; the height stays.
  void Move(int left, int top, int width);

  // Starts (or restarts) a run of `seconds`; Warning follows the first tick that leaves `warn` seconds
  // or fewer. A run of 0 seconds or less times out at once (after returning).
  void Start(std::int32_t seconds, std::int32_t warn);
  void Stop();
  bool Running() const;
  std::int32_t Seconds() const;
  // Ticks raised in the current or last run.
  std::int32_t Ticks() const;

  // Events. While a handler runs (a nested wait, say), the next tick waits for it to return.
  std::function<void()> Tick;
  std::function<void()> Warning;
  std::function<void()> TimeOut;

 private:
  friend class TimeBarWidget;
  TimeBarWidget* bar_;
};

}  // namespace platform
