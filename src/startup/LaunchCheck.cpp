/*
 * Refuses a launch whose split words are not the lobby's, showing an error box first.
 */
#include "startup/LaunchCheck.h"

#include "buildconfig.h"
#include "platform/SystemBox.h"

namespace {
void LaunchError(const char* text) { platform::ShowSystemBox(platform::BoxIcon::Error, text, "游戏提示"); }
}  // namespace

int CheckLaunch(const std::vector<std::string>& args) {
  // Ten entries are the empty slot 0 plus nine words.
  if (args.size() != 10) {
    LaunchError("1号错误，无法正常启动游戏！");
    return 1;
  }
  if (args[1] != KOVA_LAUNCH_TOKEN) {
    LaunchError("2号错误，无法正常启动游戏！");
    return 2;
  }
  return 0;
}
