// Events of the main window whose handling belongs to the turn flow; each is empty until its module
// is built and moves its body there.
#include "shell/frmGameMain.h"

// Turn flow and hand interaction.
void frmGameMain::picGameBack_MouseDown(int, int, int, int) {}
void frmGameMain::picGameBack_MouseMove(int, int, int, int) {}
void frmGameMain::picGameBack_MouseUp(int, int, int, int) {}
void frmGameMain::YuClock_Tick() {}
void frmGameMain::YuClock_Warning() {}
void frmGameMain::YuClock_TimeOut() {}
