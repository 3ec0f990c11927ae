#include "platform/App.h"

#include <QApplication>
#include <QEvent>
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "platform/Files.h"
#include "platform/Sound.h"

namespace platform {

namespace {

// Owned here and destroyed only by AppShutdown: the C exit handlers run after Qt's own statics are
// gone, and the application object's teardown crashes then.
QApplication* g_app = nullptr;
bool g_appRunning = false;

// Qt's X plugin, and Xlib under it, call exit themselves when the connection to the display breaks
// (the server ends, the client is killed through X), from inside the event loop. exit runs its
// handlers latest first: those registered after this one (statics first built later, libraries
// loaded later) have run when it comes; the sound is shut down here and, as the windows cannot go
// down with no display, the process ends with exit's own status at once, so the handlers registered
// before this one never run.
void EndWithApplication(int status, void*) {
  if (!g_app) return;
  SoundShutdown();
  std::fflush(nullptr);
  ::_exit(status);
}

// Qt aborts the program when the X display does not answer: the display is tried first.
bool DisplayAnswers() {
  const char* platformName = std::getenv("QT_QPA_PLATFORM");
  if (platformName && *platformName && std::string(platformName).rfind("xcb", 0) != 0) return true;
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  const bool ok = xcb_connection_has_error(c) == 0;
  xcb_disconnect(c);
  return ok;
}

}  // namespace

bool AppInit(int& argc, char** argv) {
  if (QCoreApplication::instance()) return true;
  if (!DisplayAnswers()) {
    const char* display = std::getenv("DISPLAY");
    const char* name = argc > 0 && argv[0] ? argv[0] : "kova-client";
    if (const char* slash = std::strrchr(name, '/')) name = slash + 1;
    std::fprintf(stderr, "%s: cannot open the X display %s\n", name,
                 display && *display ? display : "(DISPLAY is not set)");
    return false;
  }
  g_app = new QApplication(argc, argv);
  // Registered once the application stands, so it runs before the exit handlers of its statics.
  on_exit(&EndWithApplication, nullptr);
  return true;
}

bool AppExists() { return QCoreApplication::instance() != nullptr; }

int AppRun() {
  if (!QCoreApplication::instance()) return 0;
  g_appRunning = true;
  const int code = QCoreApplication::exec();
  g_appRunning = false;
  return code;
}

bool AppRunning() { return g_appRunning; }

void AppQuit(int code) {
  if (QCoreApplication::instance()) QCoreApplication::exit(code);
}

void AppShutdown() {
  if (!g_app) return;
  // A released window may post its own release in turn: a few rounds let such chains finish.
  for (int round = 0; round < 4; ++round) {
    QCoreApplication::sendPostedEvents(nullptr, 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  delete g_app;
  g_app = nullptr;
}

std::string AppPath() { return ProgramFolder(); }

}  // namespace platform
