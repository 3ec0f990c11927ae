#include "platform/App.h"

#include <QApplication>
#include <QEvent>
#include <memory>

#include "platform/Files.h"

namespace platform {

namespace {
std::unique_ptr<QApplication>& OwnApp() {
  static std::unique_ptr<QApplication> app;
  return app;
}
}  // namespace

void AppInit(int& argc, char** argv) {
  if (QCoreApplication::instance()) return;
  OwnApp() = std::make_unique<QApplication>(argc, argv);
}

bool AppExists() { return QCoreApplication::instance() != nullptr; }

namespace {
bool g_appRunning = false;
}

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
  auto& app = OwnApp();
  if (!app) return;
  // A released window may post its own release in turn: a few rounds let such chains finish.
  for (int round = 0; round < 4; ++round) {
    QCoreApplication::sendPostedEvents(nullptr, 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  app.reset();
}

std::string AppPath() { return ProgramFolder(); }

}  // namespace platform
