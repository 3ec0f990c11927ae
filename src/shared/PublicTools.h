#pragma once
// Waits that keep the program responsive, and the pump that ends the program once closing has begun.
#include <cstdint>
#include <functional>

// Runs every pending event of the program (paint, timers, socket messages, input); then, when blnExiting
// is set, ends the program at once: no further event, close or unload handler runs.
void PumpEventsCheckExit();

// Returns after at least lngMs milliseconds, running events meanwhile (sleeping between them, never
// spinning). 0 or less returns at once without running any event. Ends the program as
// PumpEventsCheckExit does as soon as blnExiting is seen set.
// With `stop`, it also returns once `stop` answers true after a batch of events.
void WaitMs(int32_t lngMs, const std::function<bool()>& stop = {});
