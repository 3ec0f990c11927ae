/*
 * Maps the program's pointer shapes onto Qt cursor shapes and keeps at most one application
 * override cursor of its own, tracked in g_screenPointer, which ScreenMousePointer reports. The
 * cursor position is read and set through QCursor.
 */
#include "platform/Cursor.h"

#include <QApplication>
#include <QCursor>

namespace platform {

namespace {
MousePointer g_screenPointer = MousePointer::Default;
}  // namespace

int QtCursorShape(MousePointer p) {
  switch (p) {
    case MousePointer::Cross: return Qt::CrossCursor;
    case MousePointer::IBeam: return Qt::IBeamCursor;
    case MousePointer::SizeAll: return Qt::SizeAllCursor;
    case MousePointer::SizeNESW: return Qt::SizeBDiagCursor;
    case MousePointer::SizeNS: return Qt::SizeVerCursor;
    case MousePointer::SizeNWSE: return Qt::SizeFDiagCursor;
    case MousePointer::SizeWE: return Qt::SizeHorCursor;
    case MousePointer::Hourglass: return Qt::WaitCursor;
    // Default, Arrow and Custom all come here and give the arrow.
    default: return Qt::ArrowCursor;
  }
}

void SetScreenMousePointer(MousePointer p) {
  // The poll sets the same shape ten times a second; the override stack must not grow with it.
  if (p == g_screenPointer) return;
  // Pops only the override this code pushed earlier, so the next shape replaces it rather than
  // stacking on it.
  if (g_screenPointer != MousePointer::Default) QApplication::restoreOverrideCursor();
  g_screenPointer = p;
  if (p != MousePointer::Default && p != MousePointer::Custom)
    QApplication::setOverrideCursor(QCursor(static_cast<Qt::CursorShape>(QtCursorShape(p))));
  // Custom pushes nothing, so it is recorded as Default; a later call then pops nothing that was
  // never pushed.
  if (p == MousePointer::Custom) g_screenPointer = MousePointer::Default;
}

MousePointer ScreenMousePointer() { return g_screenPointer; }

void GetCursorPos(int& x, int& y) {
  QPoint p = QCursor::pos();
  x = p.x();
  y = p.y();
}

void SetCursorPos(int x, int y) { QCursor::setPos(x, y); }

}  // namespace platform
