#pragma once
// The main window's own frame: border, skinned caption with logo, title and the three system
// buttons, the two user buttons in their strip, the border zones polled for moving and sizing, and
// the guarded close of every close request by the user.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "render/TableLayout.h"

// Zone under the cursor at the last poll: "LeftUp", "RightDown", "RightUp", "LeftDown", "Left",
// "Right", "Up", "Down", "Move" or "" (none).
extern std::string strSizeZone;
// Top-left corners of the caption buttons in window pixels: 0 minimise, 1 maximise/restore, 2 close.
extern std::array<POINT, 3> ptSysBut;
// Top-left corners of the user buttons in picUserButBk: 0 settings, 1 help.
extern std::array<POINT, 2> ptUserBut;
// The user button drawn in its hover look, -1 none.
extern int32_t lngUserButHot;
// The window's close-request handler before GameWindowProc took its place; put back on closing.
extern std::function<void()> lngOldWndProc;

// The system command message and its close command, the one request GameWindowProc takes itself.
constexpr uint32_t WM_SYSCOMMAND = 0x0112;
constexpr int32_t SC_CLOSE = 0xF060;

// The poll behind tmrForm: the minimum size, then the zone and pointer shape for the cursor.
void CheckFormSizeType();
// Hands the pressed mouse to the window system's move or size loop for strSizeZone; returns at once.
void BeginFormSizeMove();

void SetFormButtonPos();
void PaintFormCaption(const std::string& strText);
void PaintFormBorder();

// Cells 0 minimise, 1 maximise, 2 restore, 3 close; another cell draws nothing.
void PaintSysButton(int32_t lngCell, bool blnHot);
int32_t GetSysButtonIdx(int32_t x, int32_t y);
void SetSysButtonHot(int32_t lngIdx);
void ExecSysButton(int32_t lngIdx);

void PaintUserButton(int32_t lngIdx, bool blnHot);
int32_t GetUserButtonIdx(int32_t x, int32_t y);
void SetUserButtonHot(int32_t lngIdx);
void ExecUserButton(int32_t lngIdx);

// The escape question during a game, or the unload at once.
void GuardedCloseGameMain();
// The main window's close-request handler: the close command runs the guarded close.
int32_t GameWindowProc(int32_t hWnd, uint32_t uMsg, int32_t wParam, int32_t lParam);
