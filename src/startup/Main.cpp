#include "startup/Main.h"

#include "platform/App.h"
#include "rules/GameData.h"
#include "shared/MsgBox.h"
#include "shared/modPublicDefine.h"
#include "shared/vb.h"
#include "startup/CommandLine.h"
#include "startup/LaunchCheck.h"

int KovaStartUp(int& argc, char** argv) {
  // Split before the application object exists: it would take Qt's own options out of argv.
  varArgs = SplitCommandLine(JoinArguments(argc, argv));

  platform::AppInit(argc, argv);
  if (int error = CheckLaunch(varArgs); error != 0) return error;

  strRoomServerIP = varArgs[2];
  strRoomServerPort = varArgs[3];
  strGameCaption = varArgs[4];
  strLevelInfo = varArgs[5];
  strMyUserName = varArgs[8];
  bteScoreMode = static_cast<uint8_t>(vb::ValRounded(varArgs[9], 0, 255));

  // Fixed order: the message boxes take their icon folder from the lobby path set here first.
  InitPublicDefine();
  InitMsgObjects();
  InitGameData();
  return 0;
}

int KovaMain(int& argc, char** argv) { return KovaStartUp(argc, argv); }
