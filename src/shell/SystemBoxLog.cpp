/*
 * Installs, only when KOVA_SYSTEMBOX_LOG names a non-empty path, a box handler bound to a copy of
 * that path and reports whether it did.
 */
#include "shell/SystemBoxLog.h"

#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/SystemBox.h"

bool InstallSystemBoxLogFromEnvironment() {
  const char* path = std::getenv("KOVA_SYSTEMBOX_LOG");
  if (!path || !*path) return false;
  const std::string file = path;
  platform::SetSystemBoxHandler([file](const platform::SystemBoxCall& c) {
    const char* icon = c.icon == platform::BoxIcon::Error     ? "error"
                       : c.icon == platform::BoxIcon::Warning ? "warning"
                                                              : "information";
    // Opened anew for each box in append mode, so lines from earlier boxes and runs stay.
    std::ofstream out(file, std::ios::app | std::ios::binary);
    out << icon << '\t' << c.title << '\t' << c.text << '\n';
  });
  return true;
}
