/*
 * Hands a web address to the handler set by SetOpenUrlHandler while one is set; otherwise parses
 * it strictly and passes only a valid, non-empty one to the desktop's opener.
 */
#include "platform/Shell.h"

#include <QDesktopServices>
#include <QUrl>

namespace platform {

namespace {
OpenUrlHandler& Handler() {
  static OpenUrlHandler h;
  return h;
}
}  // namespace

bool OpenUrl(const std::string& url) {
  if (Handler()) {
    // A copy, so a handler that replaces itself while it runs is not destroyed during its own
    // call.
    OpenUrlHandler h = Handler();
    return h(url);
  }
  QUrl u(QString::fromStdString(url), QUrl::StrictMode);
  if (!u.isValid() || u.isEmpty()) return false;
  return QDesktopServices::openUrl(u);
}

OpenUrlHandler SetOpenUrlHandler(OpenUrlHandler handler) {
  OpenUrlHandler old = std::move(Handler());
  Handler() = std::move(handler);
  return old;
}

}  // namespace platform
