/*
 * Decides whether an X window manager runs by reading the _NET_SUPPORTING_WM_CHECK property on the
 * root window, then the same property on the window it names. Only a window that names itself
 * counts. Without an X11 connection the answer is true.
 */
#include "platform/WindowManager.h"

#include <QGuiApplication>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

namespace platform {

namespace {

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
  // With only_if_exists set, a name the server has never interned gives XCB_ATOM_NONE instead of
  // creating the atom. The reply is released with free.
  xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, static_cast<uint16_t>(strlen(name)), name), nullptr);
  xcb_atom_t a = r ? r->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
  std::free(r);
  return a;
}

// The window a supporting-WM check property names, or 0.
xcb_window_t CheckWindow(xcb_connection_t* c, xcb_window_t on, xcb_atom_t prop) {
  xcb_get_property_reply_t* r =
      xcb_get_property_reply(c, xcb_get_property(c, 0, on, prop, XCB_ATOM_WINDOW, 0, 1), nullptr);
  xcb_window_t w = 0;
  // Exactly one window id is read, and only when the reply holds 32-bit data of window type with
  // at least 4 bytes.
  if (r && r->type == XCB_ATOM_WINDOW && r->format == 32 && xcb_get_property_value_length(r) >= 4)
    w = *static_cast<xcb_window_t*>(xcb_get_property_value(r));
  std::free(r);
  return w;
}

}  // namespace

bool HasWindowManager() {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  // No X11 interface or connection means another platform, which keeps window states itself.
  if (!x11 || !x11->connection()) return true;
  xcb_connection_t* c = x11->connection();
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  if (!screen) return false;
  xcb_atom_t check = Atom(c, "_NET_SUPPORTING_WM_CHECK");
  // If the atom is unknown to the server, no manager has ever announced itself.
  if (check == XCB_ATOM_NONE) return false;
  xcb_window_t w = CheckWindow(c, screen->root, check);
  // A manager that died leaves its property behind; its own window then no longer names itself.
  return w != 0 && CheckWindow(c, w, check) == w;
}

}  // namespace platform
