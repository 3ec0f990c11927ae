#include "startup/Main.h"

#include <string>

#include "platform/App.h"
#include "platform/Sound.h"
#include "mall/DaoJuData.h"
#include "rules/GameData.h"
#include "shared/MsgBox.h"
#include "shared/modPublicDefine.h"
#include "shared/vb.h"
#include "shell/frmGameMain.h"
#include "startup/CommandLine.h"
#include "startup/LaunchCheck.h"

namespace {
// All the application object sees of the command line is the program's name: the lobby's words are
// no window-system options (a user called "-platform" would otherwise end the start at once).
int appArgc = 1;
std::string appName;
char* appArgv[] = {nullptr, nullptr};
}  // namespace

int KovaStartUp(int argc, char** argv) {
  varArgs = SplitCommandLine(JoinArguments(argc, argv));

  if (!platform::AppExists()) {
    appName = argc > 0 && argv && argv[0] ? argv[0] : "kova-client";
    appArgv[0] = appName.data();
    if (!platform::AppInit(appArgc, appArgv)) return 1;
  }
  if (int error = CheckLaunch(varArgs); error != 0) return error;

  strRoomServerIP = varArgs[2];
  strRoomServerPort = varArgs[3];
  strGameCaption = varArgs[4];
  strLevelInfo = varArgs[5];
  strMyUserName = varArgs[8];
  bteScoreMode = static_cast<uint8_t>(vb::ValRounded(varArgs[9], 0, 255));

  // Fixed order: the message boxes take their icon folder from the lobby path set here first.
  InitPublicDefine();
  InitDaoJuMaketData();
  InitMsgObjects();
  InitGameData();
  return 0;
}

int KovaMain(int argc, char** argv) {
  int code = KovaStartUp(argc, argv);
  // The window: loaded, placed over the screen, shown, connected; the program runs until it goes.
  if (code == 0) code = RunGameMainWindow();
  // Every way out, a refused launch too: the platform goes down here, in order, before the C exit
  // handlers run (the application object left to them crashes).
  platform::SoundShutdown();
  platform::AppShutdown();
  return code;
}
