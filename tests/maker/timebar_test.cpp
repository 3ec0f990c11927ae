/*
 * Starts a ZymTimeBar countdown and records its Tick, Warning and TimeOut events as the letters T,
 * W and O, checking their order and timing, that Start raises nothing itself, and that stopping,
 * restarting or waiting in a nested loop from inside its own handlers keeps the sequence intact.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <string>

#include "platform/maker/ZymTimeBar.h"
#include "wait_until.h"

using platform::ZymTimeBar;

namespace {

struct Recorder {
  ZymTimeBar bar;
  std::string log;
  QElapsedTimer since;

  Recorder() {
    bar.Tick = [this] { log += "T"; };
    bar.Warning = [this] { log += "W"; };
    bar.TimeOut = [this] { log += "O"; };
  }
};

}  // namespace

TEST(TimeBar, RunsTickEachSecondWarnsAtTheMarkAndTimesOutAtZero) {
  struct Case {
    int seconds, warn;
    const char* events;
  };
  // W follows the first tick that leaves no more seconds than the mark, and only when the mark is
  // above 0; a 0-second run only times out.
  const Case cases[] = {
      {3, 1, "TTWTO"},  // 1 second left after the second tick
      {2, 5, "TWTO"},   // a run shorter than the mark warns at its first tick
      {2, 0, "TTO"},    // no mark, no warning
      {0, 5, "O"},      // nothing to count
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seconds);
    Recorder r;
    r.since.start();
    r.bar.Start(c.seconds, c.warn);
    EXPECT_EQ(r.log, "") << "Start raises nothing itself";
    ASSERT_TRUE(WaitUntil([&] { return r.log.find('O') != std::string::npos; }, c.seconds * 1000 + 3000));
    const qint64 took = r.since.elapsed();
    // Runs on past the time-out to show that no further event comes.
    RunEventsFor(1200);
    EXPECT_EQ(r.log, c.events);
    // The time-out may come up to 50 ms before the full run and still pass.
    EXPECT_GE(took, c.seconds * 1000 - 50);
    EXPECT_FALSE(r.bar.Running());
    EXPECT_EQ(r.bar.Ticks(), c.seconds);
  }
}

TEST(TimeBar, StopAndRestartFromInsideItsOwnEvents) {
  {
    SCOPED_TRACE("stop in the first tick");
    Recorder r;
    r.bar.Tick = [&] {
      r.log += "T";
      r.bar.Stop();
    };
    r.bar.Start(2, 5);
    RunEventsFor(2600);
    EXPECT_EQ(r.log, "T") << "no warning or time-out after the stop";
  }
  {
    SCOPED_TRACE("next turn started from the time-out");
    Recorder r;
    int runs = 0;
    r.bar.TimeOut = [&] {
      r.log += "O";
      // Only the first time-out restarts, so exactly two one-second runs happen.
      if (++runs == 1) r.bar.Start(1, 0);
    };
    r.bar.Start(1, 0);
    ASSERT_TRUE(WaitUntil([&] { return runs == 2; }, 5000));
    EXPECT_EQ(r.log, "TOTO");
  }
  {
    SCOPED_TRACE("a tick handler that waits does not get ticks inside the wait");
    Recorder r;
    int depth = 0, maxDepth = 0;
    r.bar.Tick = [&] {
      ++depth;
      maxDepth = std::max(maxDepth, depth);
      r.log += "T";
      // Only the first tick waits 1.5 s in a nested loop; the tick due inside that wait must come
      // after it returns, so depth never passes 1.
      if (r.log == "T") RunEventsFor(1500);
      --depth;
    };
    r.bar.Start(3, 0);
    ASSERT_TRUE(WaitUntil([&] { return r.log.find('O') != std::string::npos; }, 7000));
    EXPECT_EQ(maxDepth, 1);
    EXPECT_EQ(r.log, "TTTO") << "the held-back tick is not lost";
  }
}
