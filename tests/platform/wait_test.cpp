// Millisecond waits: events (timers, socket data) keep running inside them, they last at least as long
// as asked, and closing ends the program from inside a wait.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

#include "platform/Form.h"
#include "shared/PublicTools.h"
#include "shared/modPublicDefine.h"

namespace {

// Room above a wait's own length for a machine many times busier than this one.
constexpr qint64 kBusyMachineMs = 5000;

TEST(WaitMsTest, RunsTimersAndSocketDataAndLastsAsLongAsAsked) {
  QTcpServer server;
  ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
  QTcpSocket client;
  client.connectToHost(QHostAddress::LocalHost, server.serverPort());
  ASSERT_TRUE(client.waitForConnected(2000));
  ASSERT_TRUE(server.waitForNewConnection(2000));
  QTcpSocket* peer = server.nextPendingConnection();
  ASSERT_NE(peer, nullptr);

  QByteArray received;
  QObject::connect(&client, &QTcpSocket::readyRead, [&] { received += client.readAll(); });
  int ticks = 0;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
  timer.start(20);
  // The peer sends after the wait has begun, so only the wait's own event handling can read it.
  QTimer::singleShot(50, peer, [peer] {
    peer->write("hello");
    peer->flush();
  });

  for (int ms : {300, 37}) {
    SCOPED_TRACE(ms);
    received.clear();
    ticks = 0;
    QElapsedTimer clock;
    clock.start();
    WaitMs(ms);
    EXPECT_GE(clock.elapsed(), ms);
    EXPECT_LT(clock.elapsed(), ms + kBusyMachineMs);
    EXPECT_GT(ticks, 0);
    if (ms == 300) EXPECT_EQ(received, QByteArray("hello"));
  }
}

TEST(WaitMsTest, NoTimeRunsNothing) {
  for (int ms : {0, -1, -100000}) {
    SCOPED_TRACE(ms);
    bool ran = false;
    QTimer::singleShot(0, qApp, [&] { ran = true; });
    QElapsedTimer clock;
    clock.start();
    WaitMs(ms);
    EXPECT_FALSE(ran);
    EXPECT_LT(clock.elapsed(), kBusyMachineMs);
    QCoreApplication::processEvents();
    EXPECT_TRUE(ran);
  }
}

TEST(WaitMsTest, PumpRunsPendingEventsWithoutWaiting) {
  bool ran = false;
  QTimer::singleShot(0, qApp, [&] { ran = true; });
  QElapsedTimer clock;
  clock.start();
  PumpEventsCheckExit();
  EXPECT_TRUE(ran);
  EXPECT_LT(clock.elapsed(), kBusyMachineMs);
}

TEST(WaitMsTest, NestedWaitsEachLastTheirTime) {
  QElapsedTimer inner;
  qint64 innerTook = -1;
  // Due at once, so the outer wait's first poll runs it however late this process gets the processor.
  QTimer::singleShot(0, qApp, [&] {
    inner.start();
    WaitMs(150);
    innerTook = inner.elapsed();
  });
  QElapsedTimer outer;
  outer.start();
  WaitMs(60);
  // The outer wait returns only once the handler waiting inside it has finished.
  EXPECT_GE(innerTook, 150);
  EXPECT_GE(outer.elapsed(), 150);
  EXPECT_LT(outer.elapsed(), 150 + kBusyMachineMs);
}

// Closing begun while a wait runs ends the process at once: the code after the wait, the window's unload
// handler and later timers never run.
void CloseDuringWait(bool setBeforeWait) {
  platform::Form form;
  // Each of these would end the child with its own code.
  form.Unload = [](int&) { std::_Exit(4); };
  form.Show();
  QTimer::singleShot(40, qApp, [] { blnExiting = true; });
  // Far enough behind that a busy machine never has both timers due in one pass of the events.
  QTimer::singleShot(2000, qApp, [] { std::_Exit(5); });
  if (setBeforeWait) blnExiting = true;
  WaitMs(5000);
  std::exit(3);
}

TEST(WaitMsDeathTest, ClosingEndsTheProgramInsideAWait) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (bool before : {false, true}) {
    SCOPED_TRACE(before);
    EXPECT_EXIT(CloseDuringWait(before), ::testing::ExitedWithCode(0), "");
  }
}

TEST(WaitMsDeathTest, PumpEndsTheProgramWhenClosing) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        blnExiting = true;
        PumpEventsCheckExit();
        std::exit(3);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
