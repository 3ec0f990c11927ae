#pragma once
// A timer of a form: interval in milliseconds, on or off, a Tag text and a tick handler. An interval of
// 0 never ticks. Switching it on (or changing the interval while on) starts a fresh interval; switching on
// a timer that is already on changes nothing.
#include <functional>
#include <memory>
#include <string>

namespace platform {

class Timer {
 public:
  Timer();
  ~Timer();
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  int Interval() const { return interval_; }
  void SetInterval(int ms);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool on);

  std::string Tag;
  std::function<void()> Tick;

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
  int interval_ = 0;
  bool enabled_ = false;
  void apply();
};

}  // namespace platform
