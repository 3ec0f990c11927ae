#pragma once
// Inverted rectangles over the program's windows, as a drag band drawn by XOR on the screen would
// show: each rectangle shows what lies under it XORed with white, above every control, and lets the
// mouse through. Toggling the same rectangle again takes it away, leaving the window as it was.
namespace platform {

// Screen pixels; columns left .. left + width - 1, rows top .. top + height - 1. Outside every window
// of the program nothing is drawn.
void ToggleScreenXorRect(int left, int top, int width, int height);
// Rectangles shown now, over all windows (tests).
int ScreenXorRectCount();

}  // namespace platform
