/*
 * Drives an HSplitterBar with mouse events sent straight to its widget, checking that a left drag
 * moves it only vertically, clamped inside its parent, with BeginMove seeing the old top and Moved
 * the new one.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>
#include <string>

#include "platform/maker/HSplitterBar.h"

using platform::HSplitterBar;

namespace {

// Builds a mouse event at a point local to w: a press or move holds the button and a release holds
// none, while a move reports NoButton as its own button, as Qt does for moves.
void Send(QWidget* w, QEvent::Type type, Qt::MouseButton button, QPoint local) {
  Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
  if (type == QEvent::MouseMove && button == Qt::NoButton) held = Qt::NoButton;
  QMouseEvent e(type, QPointF(local), QPointF(w->mapToGlobal(local)), type == QEvent::MouseMove ? Qt::NoButton : button,
                held, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

}  // namespace

TEST(SplitterBar, DragMovesItVerticallyInsideItsParentAndReportsStartAndEnd) {
  QWidget parent;
  parent.resize(300, 600);
  HSplitterBar bar(&parent);
  bar.SetBackColor(platform::RGB(250, 250, 250));
  bar.SetHeight(5);
  bar.Move(10, 200, 150);
  EXPECT_EQ(bar.Height(), 5);
  EXPECT_EQ(bar.Width(), 150);
  std::string log;
  bar.BeginMove = [&] { log += "B" + std::to_string(bar.Top()); };
  bar.Moved = [&] { log += "M" + std::to_string(bar.Top()); };

  struct Case {
    int dy;
    int top;
  };
  // Each drag starts from top 200 in a parent 600 high with a bar 5 high, so the top is clamped to
  // 0..595, e.g. 200 - 1000 gives 0.
  const Case cases[] = {{-50, 150}, {37, 237}, {-1000, 0}, {1000, 595}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dy);
    bar.SetTop(200);
    log.clear();
    QWidget* w = bar.widget();
    Send(w, QEvent::MouseButtonPress, Qt::LeftButton, QPoint(20, 2));
    // The 13-pixel sideways part of the move must be ignored.
    Send(w, QEvent::MouseMove, Qt::LeftButton, QPoint(20 + 13, 2 + c.dy));
    Send(w, QEvent::MouseButtonRelease, Qt::LeftButton, QPoint(20, 2 + c.dy));
    EXPECT_EQ(log, "B200M" + std::to_string(c.top));
    EXPECT_EQ(bar.Left(), 10) << "only vertical";
  }

  log.clear();
  Send(bar.widget(), QEvent::MouseButtonPress, Qt::RightButton, QPoint(20, 2));
  Send(bar.widget(), QEvent::MouseMove, Qt::RightButton, QPoint(20, 40));
  Send(bar.widget(), QEvent::MouseButtonRelease, Qt::RightButton, QPoint(20, 40));
  Send(bar.widget(), QEvent::MouseMove, Qt::NoButton, QPoint(20, 80));
  EXPECT_EQ(log, "") << "only a left drag moves it";
  // No SetTop since the last case, so the bar keeps the 595 that case left.
  EXPECT_EQ(bar.Top(), 595);
}
