/*
 * Reports the primary screen's size and free area in pixels, unless OverrideSize has set a
 * pretended size, which each query checks first; with no primary screen the sizes read 0.
 */
#include "platform/Screen.h"

#include <QGuiApplication>
#include <QScreen>

namespace platform {

namespace {
int g_w = 0, g_h = 0;
}

int Screen::WidthPixels() {
  if (g_w > 0) return g_w;
  QScreen* s = QGuiApplication::primaryScreen();
  return s ? s->geometry().width() : 0;
}

int Screen::HeightPixels() {
  if (g_h > 0) return g_h;
  QScreen* s = QGuiApplication::primaryScreen();
  return s ? s->geometry().height() : 0;
}

void Screen::AvailableArea(int& left, int& top, int& width, int& height) {
  QRect r;
  // The pretended area needs both sizes set; with only one set, the real free area is used.
  if (g_w > 0 && g_h > 0) r = QRect(0, 0, g_w, g_h);
  else if (QScreen* s = QGuiApplication::primaryScreen()) r = s->availableGeometry();
  left = r.left();
  top = r.top();
  width = r.width();
  height = r.height();
}

void Screen::OverrideSize(int widthPixels, int heightPixels) {
  // A zero or negative size sends that axis back to the real screen.
  g_w = widthPixels > 0 ? widthPixels : 0;
  g_h = heightPixels > 0 ? heightPixels : 0;
}

}  // namespace platform
