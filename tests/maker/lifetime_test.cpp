/*
 * Checks that maker controls created with a QWidget parent are not destroyed with that widget, and
 * that a time bar can be destroyed from inside its own time-out handler. In both checks, events
 * keep running after the destruction, so any later use of the destroyed object would happen during
 * the test.
 */
#include <gtest/gtest.h>

#include <QWidget>
#include <memory>

#include "platform/maker/Maker.h"
#include "wait_until.h"

// A window destroyed before the controls placed in it takes their widgets along.
TEST(MakerLifetime, ControlsOutliveTheWindowTheyWereIn) {
  auto form = std::make_unique<QWidget>();
  auto list = std::make_unique<platform::FrmZymListGm>(form.get());
  auto chat = std::make_unique<platform::TeoChat>(form.get());
  auto split = std::make_unique<platform::HSplitterBar>(form.get());
  auto clock = std::make_unique<platform::ZymTimeBar>(form.get());
  auto web = std::make_unique<platform::ZymWebMain>(form.get());
  auto sock = std::make_unique<platform::ZymSckClientMain>(form.get());
  bool ticked = false;
  clock->Tick = [&] { ticked = true; };
  clock->Start(1, 0);
  // The form goes first. The 1200 ms of events that follow would let the started clock fire if it
  // were still running, so `ticked` must stay false.
  form.reset();
  RunEventsFor(1200);
  EXPECT_FALSE(ticked);
  list->AddRow("u`1");
  EXPECT_EQ(list->GetRow("u"), "u`1") << "the rows do not live in the widget";
  list.reset();
  chat.reset();
  split.reset();
  clock.reset();
  web.reset();
  sock.reset();
}

TEST(MakerLifetime, TimeOutHandlerMayDestroyTheTimeBar) {
  // The escape limit unloads the main window from inside the time-out.
  for (bool parented : {false, true}) {
    SCOPED_TRACE(parented);
    QWidget form;
    auto clock = std::make_unique<platform::ZymTimeBar>(parented ? &form : nullptr);
    // The handler resets the unique_ptr that owns the bar while the bar is inside its own
    // time-out. WaitUntil waits for the pointer to become null, and then more events run.
    clock->TimeOut = [&] { clock.reset(); };
    clock->Start(1, 0);
    ASSERT_TRUE(WaitUntil([&] { return !clock; }, 3000));
    RunEventsFor(300);
  }
}
