#include "platform/App.h"

#include <QApplication>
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

int AppRun() { return QCoreApplication::instance() ? QCoreApplication::exec() : 0; }

void AppQuit(int code) {
  if (QCoreApplication::instance()) QCoreApplication::exit(code);
}

std::string AppPath() { return ProgramFolder(); }

}  // namespace platform
