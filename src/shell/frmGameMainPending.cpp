// Events of the main window whose handling belongs to the skinned frame, the splitters, the turn
// flow; each is empty until its module is built and moves its body there.
#include "shell/frmGameMain.h"

// Skinned frame and guarded close.
void frmGameMain::tmrForm_Timer() {}
void frmGameMain::Form_MouseDown(int, int, int, int) {}
void frmGameMain::Form_MouseUp(int, int, int, int) {}
void frmGameMain::Form_MouseMove(int, int, int, int) {}
void frmGameMain::picUserButBk_Paint() {}
void frmGameMain::picUserButBk_MouseMove(int, int, int, int) {}
void frmGameMain::picUserButBk_MouseUp(int, int, int, int) {}

// Pane splitters.
void frmGameMain::picSplitter_Paint() {}
void frmGameMain::picSplitter_MouseDown(int, int, int, int) {}
void frmGameMain::picSplitter_MouseMove(int, int, int, int) {}
void frmGameMain::picSplitter_MouseUp(int, int, int, int) {}
void frmGameMain::HSplitterBar_BeginMove() {}
void frmGameMain::HSplitterBar_Moved() {}
void frmGameMain::HSplitterBar1_BeginMove() {}
void frmGameMain::HSplitterBar1_Moved() {}

// Turn flow and hand interaction.
void frmGameMain::picGameBack_MouseDown(int, int, int, int) {}
void frmGameMain::picGameBack_MouseMove(int, int, int, int) {}
void frmGameMain::picGameBack_MouseUp(int, int, int, int) {}
void frmGameMain::YuClock_Tick() {}
void frmGameMain::YuClock_Warning() {}
void frmGameMain::YuClock_TimeOut() {}
