/*
 * Drives the main window's own frame. A timer poll, CheckFormSizeType, holds the window at its
 * minimum size, records its edges and sorts the cursor into a resize zone, the move zone or none,
 * setting the cursor shape to match. A mouse press then hands that zone to the system's move or
 * resize. Painting draws the border, the skinned caption, the three system buttons and the two
 * user buttons, and mouse moves repaint the hot button. Clicks minimise, maximise or restore,
 * close, or open the options and help; closing goes through GuardedCloseGameMain, which may ask
 * first.
 */
#include "shell/FormFrame.h"

#include <algorithm>

#include "buildconfig.h"
#include "dialogs/frmUserSet.h"
#include "platform/Cursor.h"
#include "platform/Files.h"
#include "platform/Shell.h"
#include "render/HighLight.h"
#include "rules/GameData.h"
#include "shared/MsgBox.h"
#include "shared/modPublicDefine.h"
#include "shell/frmGameMain.h"

// Holds a zone name, "Move", or empty outside both; button clicks act only while it is empty.
std::string strSizeZone;
// Client positions of the minimise, maximise/restore and close slots, set by SetFormButtonPos.
std::array<POINT, 3> ptSysBut{};
std::array<POINT, 2> ptUserBut{};
// -1 means no user button is hot.
int32_t lngUserButHot = -1;
std::function<void()> lngOldWndProc;

namespace {

constexpr int kZone = 5;
constexpr int kCaptionBottom = 35;
constexpr int kSysButSize = 21;
constexpr int kUserButWidth = 41, kUserButHeight = 25;
constexpr int kMinWidth = 800, kMinHeight = 570;

// The four border shades, outermost first.
constexpr platform::Colour kBorder[4] = {platform::RGB(115, 113, 115), platform::RGB(173, 174, 173),
                                         platform::RGB(214, 211, 214), platform::RGB(231, 231, 231)};

// The escape question is open: a further close request asks nothing.
bool g_closeAsking = false;

// The outer edges at the poll before. A window manager's size loop cannot be bounded from here: the
// edge that stayed since then tells which one it dragged.
struct Edges {
  int left = 0, top = 0, right = 0, bottom = 0;
};
Edges g_polled;

platform::Picture Skin(const std::string& name) {
  const std::string path = strAppPath + name;
  if (!platform::FileExists(path)) return {};
  return platform::Picture::Load(path);
}

bool NormalState(const frmGameMain& f) { return f.GetWindowState() == platform::WindowState::Normal; }

// Cell of slot 1 in the window's present state.
int MaxCell(const frmGameMain& f) { return NormalState(f) ? 1 : 2; }

// Maps slot to skin cell: slot 0 to cell 0, slot 1 to cell 1 or 2 by state, slot 2 to cell 3.
int CellOfSlot(const frmGameMain& f, int slot) { return slot == 0 ? 0 : slot == 1 ? MaxCell(f) : 3; }

}  // namespace

void CheckFormSizeType() {
  frmGameMain* f = GameMainLoaded();
  if (!f) return;
  if (NormalState(*f)) {
    const int l = f->Left(), t = f->Top(), w = f->OuterWidth(), h = f->OuterHeight();
    // Dragging the left edge from L = 100, R = 900 to l = 150, w = 750 keeps l + w = 900, so
    // leftDragged holds; nw = 800 places the window at 150 + 750 - 800 = 100, and the right edge
    // stays at 900.
    if (w < kMinWidth || h < kMinHeight) {
      // A left or top edge dragged past the minimum stops there, the opposite edge staying; any other
      // size keeps its top-left corner.
      const bool leftDragged = l != g_polled.left && l + w == g_polled.right;
      const bool topDragged = t != g_polled.top && t + h == g_polled.bottom;
      const int nw = std::max(w, kMinWidth), nh = std::max(h, kMinHeight);
      f->MoveOuter(leftDragged ? l + w - nw : l, topDragged ? t + h - nh : t, nw, nh);
    }
  }

  // The edges are recorded after the correction, so the next poll compares against the corrected
  // window.
  const int L = f->Left(), T = f->Top();
  const int R = L + f->OuterWidth(), B = T + f->OuterHeight();
  g_polled = {L, T, R, B};
  int x = 0, y = 0;
  platform::GetCursorPos(x, y);

  using platform::MousePointer;
  MousePointer shape = MousePointer::Default;
  // Corners are tested before sides, so a cursor within 5 pixels of two edges counts as a corner.
  if (x < L + kZone && y < T + kZone) {
    strSizeZone = "LeftUp";
    shape = MousePointer::SizeNWSE;
  } else if (x > R - kZone && y > B - kZone) {
    strSizeZone = "RightDown";
    shape = MousePointer::SizeNWSE;
  } else if (x > R - kZone && y < T + kZone) {
    strSizeZone = "RightUp";
    shape = MousePointer::SizeNESW;
  } else if (x < L + kZone && y > B - kZone) {
    strSizeZone = "LeftDown";
    shape = MousePointer::SizeNESW;
  } else if (x < L + kZone) {
    strSizeZone = "Left";
    shape = MousePointer::SizeWE;
  } else if (x > R - kZone) {
    strSizeZone = "Right";
    shape = MousePointer::SizeWE;
  } else if (y < T + kZone) {
    strSizeZone = "Up";
    shape = MousePointer::SizeNS;
  } else if (y > B - kZone) {
    strSizeZone = "Down";
    shape = MousePointer::SizeNS;
  } else {
    int cx = x, cy = y;
    f->ScreenToClient(cx, cy);
    // Converts to client coordinates to match ptSysBut. The move zone is only the caption band
    // below the top resize zone, away from the system buttons.
    strSizeZone = T + kZone < y && y < T + kCaptionBottom && GetSysButtonIdx(cx, cy) < 0 ? "Move" : "";
  }
  // The shape is set on every poll, falling back to the default outside the zones.
  platform::SetScreenMousePointer(shape);
}

void BeginFormSizeMove() {
  frmGameMain* f = GameMainLoaded();
  if (!f) return;
  using namespace platform;
  struct Edge {
    const char* zone;
    int edges;
  };
  // Maps each resize zone name to its edge flags; an empty or unknown zone starts nothing.
  static const Edge kEdges[] = {
      {"Left", EdgeLeft},          {"Right", EdgeRight},           {"Up", EdgeTop},
      {"LeftUp", EdgeLeft | EdgeTop}, {"RightUp", EdgeRight | EdgeTop}, {"Down", EdgeBottom},
      {"LeftDown", EdgeLeft | EdgeBottom}, {"RightDown", EdgeRight | EdgeBottom},
  };
  if (strSizeZone == "Move") {
    f->StartSystemMove();
    return;
  }
  for (const Edge& e : kEdges)
    if (strSizeZone == e.zone) {
      // The minimum size is passed on, so a system resize also stops at 800 by 570.
      f->StartSystemResize(e.edges, kMinWidth, kMinHeight);
      return;
    }
}

void SetFormButtonPos() {
  frmGameMain* f = GameMainLoaded();
  if (!f) return;
  const int sw = f->ScaleWidth();
  // Buttons sit 26 pixels apart from the right edge: for sw = 1000, they are at 900, 926 and 952.
  ptSysBut[0] = {sw - 100, 7};
  ptSysBut[1] = {sw - 74, 7};
  ptSysBut[2] = {sw - 48, 7};
  // User buttons are placed by thirds of the background width: a width of 300 gives d = 100, so x
  // = 70 and 190.
  const int d = f->picUserButBk.Width() / 3;
  ptUserBut[0] = {d - 30, 4};
  ptUserBut[1] = {2 * d - 10, 4};
}

void PaintFormBorder() {
  frmGameMain* f = GameMainLoaded();
  if (!f) return;
  platform::Surface& s = f->Canvas();
  const int sw = f->ScaleWidth(), sh = f->ScaleHeight();
  // Four nested one-pixel rectangles, each inset one pixel more.
  for (int k = 0; k < 4; ++k) s.Box(k, k, sw - 1 - k, sh - 1 - k, kBorder[k]);
}

void PaintFormCaption(const std::string& strText) {
  frmGameMain* f = GameMainLoaded();
  if (!f) return;
  const int sw = f->ScaleWidth();
  // Nothing is drawn when the splitter reaches the right edge, or when the window is too narrow
  // for one 12 pixel tile.
  if (f->picSplitter.Left() + f->picSplitter.Width() >= sw || (sw - 2) - 5 < 12) return;
  platform::Surface& s = f->Canvas();

  if (platform::Picture mid = Skin("Res/CaptionMid.bmp"))
    for (int x = 5; x <= sw - 2; x += 12) s.PaintPicture(mid, x, 2);
  if (platform::Picture cap = Skin("Res/CaptionLR.bmp")) {
    s.PaintPicture(cap, 19, 2, -15, cap.Height(), 0, 0, cap.Width(), cap.Height());
    s.PaintPicture(cap, sw - 19, 2);
  }
  PaintSysButton(0, false);
  // The middle slot shows maximise or restore to suit the window's state.
  PaintSysButton(MaxCell(*f), false);
  PaintSysButton(3, false);
  s.PaintPicture(f->imgLogo.GetPicture(), 25, 6);

  // The title is drawn twice, light at (55, 13) and then black one pixel up and left, giving it a
  // shadow.
  s.ForeColor = platform::RGB(230, 250, 240);
  s.CurrentX = 55;
  s.CurrentY = 13;
  s.Print(strText);
  s.ForeColor = platform::RGB(0, 0, 0);
  s.CurrentX = 54;
  s.CurrentY = 12;
  s.Print(strText);
}

void PaintSysButton(int32_t lngCell, bool blnHot) {
  frmGameMain* f = GameMainLoaded();
  if (!f || lngCell < 0 || lngCell > 3) return;
  // Cells 1 and 2 share the middle slot. The skin holds four plain cells, then four hot ones: hot
  // close reads from x = 3 * 21 + 84 = 147.
  const int slot = lngCell == 0 ? 0 : lngCell == 3 ? 2 : 1;
  platform::Picture pic = Skin("Res/SysMenu.bmp");
  if (!pic) return;
  f->Canvas().PaintPicture(pic, ptSysBut[slot].x, ptSysBut[slot].y, kSysButSize, kSysButSize,
                           kSysButSize * lngCell + (blnHot ? 4 * kSysButSize : 0), 0, kSysButSize, kSysButSize);
}

// The tests are strict, so a button's outermost pixels do not count as inside it.
int32_t GetSysButtonIdx(int32_t x, int32_t y) {
  for (int i = 0; i < 3; ++i)
    if (ptSysBut[i].x < x && x < ptSysBut[i].x + kSysButSize && ptSysBut[i].y < y && y < ptSysBut[i].y + kSysButSize)
      return i;
  return -1;
}

void SetSysButtonHot(int32_t lngIdx) {
  frmGameMain* f = GameMainLoaded();
  if (!f) return;
  // The same hot button again repaints nothing; -1 always goes on, so any hot button is cleared.
  if (lngIdx != -1 && lngIdx == lngSysButHot) return;
  // The previous hot button is repainted plain, in the cell for the window's present state.
  if (lngSysButHot >= 0 && lngSysButHot <= 2) PaintSysButton(CellOfSlot(*f, lngSysButHot), false);
  if (lngIdx < 0 || lngIdx > 2) {
    lngSysButHot = -1;
    return;
  }
  PaintSysButton(CellOfSlot(*f, lngIdx), true);
  lngSysButHot = lngIdx;
}

void ExecSysButton(int32_t lngIdx) {
  frmGameMain* f = GameMainLoaded();
  if (!f) return;
  switch (lngIdx) {
    case 0:
      f->SetWindowState(platform::WindowState::Minimized);
      break;
    case 1:
      // The middle slot is repainted with the cell for the state it is going to: cell 2 when
      // maximising, cell 1 when restoring.
      if (NormalState(*f)) {
        PaintSysButton(2, false);
        f->SetWindowState(platform::WindowState::Maximized);
      } else {
        PaintSysButton(1, false);
        f->SetWindowState(platform::WindowState::Normal);
      }
      break;
    case 2:
      GuardedCloseGameMain();
      break;
    default:
      break;
  }
}

void PaintUserButton(int32_t lngIdx, bool blnHot) {
  frmGameMain* f = GameMainLoaded();
  if (!f || lngIdx < 0 || lngIdx > 1) return;
  platform::Picture pic = Skin("Res/UserButton.bmp");
  if (!pic) return;
  // The sheet holds two plain cells, then two hot ones: hot button 1 reads from x = 41 + 82 = 123.
  f->picUserButBk.Canvas().PaintPicture(pic, ptUserBut[lngIdx].x, ptUserBut[lngIdx].y, kUserButWidth, kUserButHeight,
                                        kUserButWidth * lngIdx + (blnHot ? 2 * kUserButWidth : 0), 0, kUserButWidth,
                                        kUserButHeight);
}

int32_t GetUserButtonIdx(int32_t x, int32_t y) {
  for (int i = 0; i < 2; ++i)
    if (ptUserBut[i].x < x && x < ptUserBut[i].x + kUserButWidth && ptUserBut[i].y < y &&
        y < ptUserBut[i].y + kUserButHeight)
      return i;
  return -1;
}

void SetUserButtonHot(int32_t lngIdx) {
  // Same rule as SetSysButtonHot: a repeat does nothing, and -1 clears the hot button.
  if (lngIdx != -1 && lngIdx == lngUserButHot) return;
  if (lngUserButHot >= 0 && lngUserButHot <= 1) PaintUserButton(lngUserButHot, false);
  if (lngIdx < 0 || lngIdx > 1) {
    lngUserButHot = -1;
    return;
  }
  PaintUserButton(lngIdx, true);
  lngUserButHot = lngIdx;
}

void ExecUserButton(int32_t lngIdx) {
  if (lngIdx == 0) {
    ShowUserSet();
  } else if (lngIdx == 1) {
    platform::OpenUrl(std::string(KOVA_WEB_HOST) + "/help/Quorin/KOVA.htm");
  }
}

void GuardedCloseGameMain() {
  frmGameMain* f = GameMainLoaded();
  // A close request is ignored while the question is open or once closing has begun.
  if (!f || g_closeAsking || blnExiting) return;
  // Asks only a playing user, with game data not reset, start not possible, and the prompt option
  // on.
  if (!blnPangGuan && !blnGameDataReset && !blnCanStart && bteForceQuitPrompt != 0) {
    g_closeAsking = true;
    // The default is the second button, so when the 10-count runs out the answer is false and the
    // window stays.
    const bool quit = ShowMsgBox(0, f, MsgBoxTypeYesNo,
                                 "大伙正在游戏，如果你现在退出是很不道德的，并且系统会算你逃跑！你是否强退？",
                                 "系统提示", 10, "强退", "取消", false);
    g_closeAsking = false;
    // The window may have been unloaded while the question was open (the connection closed).
    f = GameMainLoaded();
    if (!quit || !f || blnExiting) return;
  }
  platform::Unload(*f);
}

int32_t GameWindowProc(int32_t, uint32_t uMsg, int32_t wParam, int32_t) {
  // The system close command takes the same guarded path as the close button.
  if (uMsg == WM_SYSCOMMAND && wParam == SC_CLOSE) {
    GuardedCloseGameMain();
    return 0;
  }
  // The platform hands the window nothing else; anything else goes the previous way.
  if (lngOldWndProc) lngOldWndProc();
  return 0;
}

// ---- the window's events ----

void frmGameMain::tmrForm_Timer() { CheckFormSizeType(); }

void frmGameMain::Form_MouseDown(int Button, int, int, int) {
  // Only the left button in a zone starts a move or resize, and never while the bomb plays.
  if (Button != platform::vbLeftButton || blnBombPlaying || strSizeZone.empty()) return;
  // A maximized window is neither moved nor resized.
  if (GetWindowState() == platform::WindowState::Maximized) return;
  BeginFormSizeMove();
}

void frmGameMain::Form_MouseUp(int Button, int, int X, int Y) {
  // A click on a button counts only when the cursor is in no zone.
  if (Button != platform::vbLeftButton || blnBombPlaying || !strSizeZone.empty()) return;
  const int idx = GetSysButtonIdx(X, Y);
  if (idx >= 0) ExecSysButton(idx);
}

void frmGameMain::Form_MouseMove(int, int, int X, int Y) {
  // Any highlighted range from lngSelPaiFirst to lngSelPaiLast is cleared and its count label
  // hidden once the mouse moves over the form.
  if (lngSelPaiFirst > 0 && lngSelPaiLast > 0) {
    PaintCurUserPaiHighLight(lngSelPaiFirst, lngSelPaiLast, false);
    lngSelPaiFirst = -1;
    lngSelPaiLast = -1;
    labSelectPaiNum.SetVisible(false);
  }
  if (!blnBombPlaying) SetSysButtonHot(GetSysButtonIdx(X, Y));
}

void frmGameMain::picUserButBk_Paint() {
  // The flag stops a nested paint from starting while this one runs.
  if (blnUserButPainting_) return;
  blnUserButPainting_ = true;
  picUserButBk.Cls();
  PaintUserButton(0, false);
  PaintUserButton(1, false);
  blnUserButPainting_ = false;
}

void frmGameMain::picUserButBk_MouseMove(int, int, int X, int Y) { SetUserButtonHot(GetUserButtonIdx(X, Y)); }

void frmGameMain::picUserButBk_MouseUp(int Button, int, int X, int Y) {
  // As on the form, a click counts only outside every zone.
  if (Button != platform::vbLeftButton || !strSizeZone.empty()) return;
  const int idx = GetUserButtonIdx(X, Y);
  if (idx >= 0) ExecUserButton(idx);
}
