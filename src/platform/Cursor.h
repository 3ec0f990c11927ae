#pragma once
// Mouse-pointer shapes, the application-wide pointer and the cursor position in screen pixels.
#include <string>

namespace platform {

class Picture;

// Numbered as the form library numbers them, so a stored value passes through.
enum class MousePointer : int {
  Default = 0,
  Arrow = 1,
  Cross = 2,
  IBeam = 3,
  SizeAll = 5,
  SizeNESW = 6,  // diagonal, top-right to bottom-left
  SizeNS = 7,    // up-down
  SizeNWSE = 8,  // diagonal, top-left to bottom-right
  SizeWE = 9,    // left-right
  Hourglass = 11,
  Custom = 99,   // the control's own picture
};

// The pointer shape over every window of the program; Default gives each control its own again.
void SetScreenMousePointer(MousePointer p);
MousePointer ScreenMousePointer();

// Platform side only: the Qt::CursorShape value of a built-in shape (the arrow for Default and Custom).
int QtCursorShape(MousePointer p);

// Cursor position in screen pixels.
void GetCursorPos(int& x, int& y);
void SetCursorPos(int x, int y);

}  // namespace platform
