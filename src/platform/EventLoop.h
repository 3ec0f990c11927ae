#pragma once
// Nested event loops for the waits of the program. Every kind of event keeps running inside them:
// paint, timers, socket notifications, mouse and keyboard input.
#include <cstdint>
#include <functional>

namespace platform {

// Runs every event that is pending now, then returns.
void ProcessPendingEvents();

// Runs events for `ms` milliseconds, sleeping between them (no polling); calls `afterEvents` after each
// batch of events. Returns no earlier than `ms` after the call, unless `stop` answers true after a batch.
// ms <= 0 returns at once, running nothing.
void RunEventsFor(int64_t ms, const std::function<void()>& afterEvents = {}, const std::function<bool()>& stop = {});

// The number of the GUI thread's current pass of its event loop: it changes between one batch of
// events and the next, nested loops included, so something checked in one pass can be trusted for the
// rest of it. 0 off the GUI thread or without a running dispatcher.
uint64_t EventLoopPass();

// Milliseconds from a fixed start, modulo 2^32, like the system tick counter.
uint32_t TickCount();

// Runs `task` from the event loop soon after the current handler has returned.
void PostTask(std::function<void()> task);

// Ends the process at once with `code`: no handler, destructor or exit function of the program runs.
[[noreturn]] void ExitProcessNow(int code = 0);

}  // namespace platform
