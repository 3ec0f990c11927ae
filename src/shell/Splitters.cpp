#include "shell/Splitters.h"

#include "platform/Files.h"
#include "platform/ScreenBand.h"
#include "rules/GameData.h"
#include "shared/modPublicDefine.h"
#include "shell/frmGameMain.h"

int32_t lngSplitDownX = 0;
int32_t lngSplitDownY = 0;
POINT ptSplitOld{};
POINT ptSplitNew{};

namespace {

constexpr int kMinSplitX = 650;
constexpr int kRightRoom = 100;
constexpr int kMidBand = 60;
constexpr int kAdvHeight = 182;

bool g_vSplitterPainting = false;
// The band drawn by the drag and not yet taken away.
bool g_bandShown = false;

platform::Picture Skin(const std::string& name) {
  const std::string path = strAppPath + name;
  if (!platform::FileExists(path)) return {};
  return platform::Picture::Load(path);
}

int MidLo(const frmGameMain& f) { return (f.picSplitter.ScaleHeight() - kMidBand) / 2; }
int MidHi(const frmGameMain& f) { return (f.picSplitter.ScaleHeight() + kMidBand) / 2; }

// The band at a place of the window, in the splitter's size.
void BandAt(frmGameMain& f, POINT p) {
  int x = p.x, y = p.y;
  f.ClientToScreen(x, y);
  DrawSplitterDragBar(x, y, f.picSplitter.Width() - 4, f.picSplitter.Height());
}

void TakeBandAway(frmGameMain& f) {
  if (!g_bandShown) return;
  BandAt(f, ptSplitOld);
  g_bandShown = false;
}

// A child's move asks for no frame repaint here; a flag left set would skip the next real one.
void ClearRepaintFlags() {
  blnHSplit1Moving = 0;
  blnHSplit2Moving = 0;
  blnVSplitMoved = 0;
}

}  // namespace

void PaintVSplitter() {
  frmGameMain* f = GameMainLoaded();
  if (!f || g_vSplitterPainting) return;
  g_vSplitterPainting = true;
  platform::Surface& s = f->picSplitter.Canvas();
  const int h = f->picSplitter.ScaleHeight();
  if (platform::Picture bk = Skin("res/VSpliterBk.bmp"))
    for (int y = 0; y <= h; y += 3) s.PaintPicture(bk, 0, y);
  if (platform::Picture mid = Skin("res/VSpliterMidBk.bmp"))
    for (int y = (h - kMidBand) / 2; y <= (h - kMidBand) / 2 + kMidBand; y += 3) s.PaintPicture(mid, 0, y);
  if (platform::Picture arrow = Skin(bteSplitFolded ? "res/VSpliterMid_Left.bmp" : "res/VSpliterMid_Right.bmp"))
    s.PaintPicture(arrow, 0, h / 2 - 4);
  g_vSplitterPainting = false;
}

void DrawSplitterDragBar(int32_t x, int32_t y, int32_t w, int32_t h) {
  if (w < 0 || h <= 0) return;
  // Two-pixel columns from x while they start at or before x + w, side by side: one block.
  const int64_t columns = (static_cast<int64_t>(w) / 2 + 1) * 2;
  platform::ToggleScreenXorRect(x, y, static_cast<int>(columns), h);
}

bool SplitterDragBarShown() { return g_bandShown; }

int32_t BoundSplitX(int32_t x, int32_t scaleWidth, bool folded) {
  const int32_t right = folded ? scaleWidth - 12 - 2 : scaleWidth - kRightRoom;
  if (x > right) x = right;
  if (x < kMinSplitX) x = kMinSplitX;
  return x;
}

void frmGameMain::picSplitter_Paint() { PaintVSplitter(); }

void frmGameMain::picSplitter_MouseDown(int Button, int, int X, int Y) {
  if (blnBombPlaying) return;
  // Another button pressed during a drag is no press of the splitter's: the drag goes on to its
  // left release.
  if (g_bandShown && picSplitter.Tag == "MOVE" && Button != platform::vbLeftButton) return;
  // A press while a band is still up (its release never came) starts afresh.
  TakeBandAway(*this);
  if (MidLo(*this) < Y && Y < MidHi(*this)) {
    if (bteSplitFolded != 0) {
      lngSplitX = lngSplitXSaved;
      bteSplitFolded = 0;
    } else {
      // Its place from before a narrower window took it in: unfolded in a wider window, the column
      // comes back where it would have been had it never folded.
      lngSplitXSaved = SplitXWanted();
      lngSplitX = ScaleWidth() - 12 - 2;
      bteSplitFolded = 1;
    }
    picSplitter.Tag = "";
    Form_Resize();
    PaintVSplitter();
    return;
  }
  if (Button != platform::vbLeftButton) return;
  lngSplitDownX = X;
  lngSplitDownY = Y;
  ptSplitOld = {picSplitter.Left(), picSplitter.Top()};
  ptSplitNew = ptSplitOld;
  BandAt(*this, ptSplitOld);
  g_bandShown = true;
  picSplitter.Tag = "MOVE";
}

void frmGameMain::picSplitter_MouseMove(int Button, int, int X, int Y) {
  if (blnBombPlaying) return;
  const bool mid = MidLo(*this) <= Y && Y <= MidHi(*this);
  picSplitter.SetMousePointer(mid ? platform::MousePointer::Arrow : platform::MousePointer::Custom);
  if (picSplitter.Tag != "MOVE" || !g_bandShown) return;
  if (!(Button & platform::vbLeftButton)) {
    // The release went elsewhere (a box took the mouse): the drag is over and moves nothing.
    TakeBandAway(*this);
    return;
  }
  ptSplitNew = {picSplitter.Left() + (X - lngSplitDownX), picSplitter.Top()};
  if (kMinSplitX <= ptSplitNew.x && ptSplitNew.x <= ScaleWidth() - kRightRoom) {
    BandAt(*this, ptSplitOld);
    ptSplitOld = ptSplitNew;
    BandAt(*this, ptSplitOld);
  }
}

void frmGameMain::picSplitter_MouseUp(int Button, int, int, int) {
  if (blnBombPlaying) {
    // The animation owns the table: the band goes, the splitter stays.
    TakeBandAway(*this);
    return;
  }
  if (picSplitter.Tag != "MOVE" || Button != platform::vbLeftButton || !g_bandShown) return;
  TakeBandAway(*this);
  lngSplitX = BoundSplitX(ptSplitNew.x, ScaleWidth(), false);
  // Moved off the right edge, a folded splitter uncovers the column.
  bteSplitFolded = 0;
  blnVSplitMoved = -1;
  Form_Resize();
  PaintVSplitter();
  ClearRepaintFlags();
}

void frmGameMain::HSplitterBar_BeginMove() {
  blnHSplit1Moving = -1;
  ClearRepaintFlags();
}

void frmGameMain::HSplitterBar1_BeginMove() {
  blnHSplit2Moving = -1;
  ClearRepaintFlags();
}

void frmGameMain::HSplitterBar_Moved() {
  blnHSplit1Moving = -1;
  const int sh = ScaleHeight();
  int y = HSplitterBar.Top();
  if (y < 200) y = 200;
  if (y > sh - kAdvHeight - 100) y = sh - kAdvHeight - 100;
  lngAdvTop = y;
  HSplitterBar.SetTop(y);
  lstUser.Move(lstUser.Left(), lstUser.Top(), lstUser.Width(), y - lstUser.Top());
  y += HSplitterBar.Height();
  picAdvBack.Move(lstUser.Left(), y, lstUser.Width(), kAdvHeight);
  y += kAdvHeight;
  HSplitterBar1.SetTop(y);
  lngChatTop = y;
  ZymChat.Move(lstUser.Left(), y + HSplitterBar1.Height(), lstUser.Width(), sh - y - HSplitterBar1.Height() - 5);
  ClearRepaintFlags();
}

void frmGameMain::HSplitterBar1_Moved() {
  blnHSplit2Moving = -1;
  const int sh = ScaleHeight();
  int y = HSplitterBar1.Top();
  if (y < 382) y = 382;
  if (y > sh - 100) y = sh - 100;
  lngChatTop = y;
  HSplitterBar1.SetTop(y);
  ZymChat.Move(lstUser.Left(), y + HSplitterBar1.Height(), lstUser.Width(), sh - y - HSplitterBar1.Height() - 2 - 4);
  y -= kAdvHeight;
  picAdvBack.Move(lstUser.Left(), y, lstUser.Width(), kAdvHeight);
  y -= HSplitterBar.Height();
  HSplitterBar.SetTop(y);
  lngAdvTop = y;
  lstUser.Move(lstUser.Left(), lstUser.Top(), lstUser.Width(), y - lstUser.Top());
  ClearRepaintFlags();
}
