/*
 * Owns the one main window and its shared layout state: the vertical splitter's place and fold,
 * the splitter-moved paint flags and the hot caption button. GameMain creates the window lazily,
 * wires every control event to a member handler and runs Form_Load once; RunGameMainWindow then
 * sizes, shows and connects it, runs the event loop and releases it before the application shuts
 * down. Form_Resize lays out the table frame left of the splitter and the right column's strip,
 * list, ad pane and chat around lngAdvTop and lngChatTop. The paint handlers each guard against
 * re-entry, and Form_Paint skips one repaint after a splitter move.
 */
#include "shell/frmGameMain.h"

#include "buildconfig.h"
#include "dialogs/frmGameSet.h"
#include "dialogs/frmUserSet.h"
#include "mall/frmDaoJuMaket.h"
#include "platform/App.h"
#include "platform/BuiltinPictures.h"
#include "platform/Screen.h"
#include "render/GameBack.h"
#include "render/TableLayout.h"
#include "room/GameMsg.h"
#include "room/RoomMsg.h"
#include "room/StartReady.h"
#include "room/UserMenu.h"
#include "rules/GameData.h"
#include "shared/MsgBox.h"
#include "shared/UserSet.h"
#include "shared/modPublicDefine.h"
#include "shell/FormFrame.h"
#include "shell/Splitters.h"
#include "shell/SystemBoxLog.h"

// The vertical splitter's left edge in window pixels; lngSplitXSaved is where an unfold puts it
// back.
int32_t lngSplitX = 0;
int32_t lngSplitXSaved = 0;
// Non-zero while the splitter is folded against the right edge.
uint8_t bteSplitFolded = 0;
// Set to -1 by a splitter move; Form_Paint skips its repaint while any is set, then clears all
// three.
int16_t blnHSplit1Moving = 0;
int16_t blnHSplit2Moving = 0;
int16_t blnVSplitMoved = 0;
int32_t lngSelPaiFirst = -1;
int32_t lngSelPaiLast = -1;
// The caption button drawn hot, -1 none; Form_Load resets it.
int32_t lngSysButHot = -1;

namespace {

// Before the start-up's launch check can show a box.
[[maybe_unused]] const bool kSystemBoxLog = InstallSystemBoxLogFromEnvironment();

constexpr platform::Colour kWindowBack = platform::RGB(250, 250, 250);
// The caption strip's height: the splitter and right-column strip start at this y.
constexpr int kCaptionHeight = 35;
constexpr int kSplitterWidth = 12;
// Used only for the first lngChatTop in Form_Load.
constexpr int kAdvPaneHeight = 182;

// The window's widgets cannot outlive the application object: a window still held when the
// program's statics go after it is left to the process's end instead.
struct MainWindowHolder {
  std::unique_ptr<frmGameMain> p;
  ~MainWindowHolder() {
    if (!platform::AppExists()) (void)p.release();
  }
};
// Filled by GameMain, emptied by ReleaseGameMain.
MainWindowHolder g_frmGameMain;

// The screen's size in pixels: its size in twips over the twips per pixel of that axis.
int ScreenWidthPixels() { return platform::Screen::Width() / platform::Screen::TwipsPerPixelX(); }
int ScreenHeightPixels() { return platform::Screen::Height() / platform::Screen::TwipsPerPixelY(); }

// A move to a negative size fails and leaves the control where it was.
void MoveOrKeep(platform::Control& c, int left, int top, int width, int height) {
  if (width < 0 || height < 0) return;
  c.Move(left, top, width, height);
}

}  // namespace

// ZymAdvWeb is parented to picAdvBack and YuClock to picGameBack, so their Move positions are
// inside those pictures.
frmGameMain::frmGameMain()
    : lstUser(widget()),
      HSplitterBar(widget()),
      HSplitterBar1(widget()),
      ZymAdvWeb(picAdvBack.widget()),
      ZymChat(widget()),
      ZymSckClient(widget()),
      YuClock(picGameBack.widget()) {
  // What the window holds from the start, before its set-up runs.
  // A picture holder only: the caption draws the logo, and a press there reaches the caption.
  imgLogo.SetPicture(platform::BuiltinLogo());
  imgLogo.Move(25, 6);
  imgLogo.SetVisible(false);
  imgNetBreak.SetPicture(platform::BuiltinNetBreak());
  picSplitter.SetMouseIcon(platform::BuiltinSplitterCursor(), platform::kSplitterCursorHotX,
                           platform::kSplitterCursorHotY);
  // Custom shows the splitter cursor just set; picSplitter_MouseMove switches to the arrow over
  // the middle band.
  picSplitter.SetMousePointer(platform::MousePointer::Custom);
  cmdStart.SetCaption("可以开始");
  WireEvents();
}

frmGameMain::~frmGameMain() {
  // No timer or socket event may reach a window that is going away.
  tmrForm.SetEnabled(false);
  tmrStart.SetEnabled(false);
  tmrPaintLastOutPai.SetEnabled(false);
  ZymSckClient.Close();
}

// Every handler lambda captures this, which is why the destructor stops the timers and closes the
// socket before the window goes.
void frmGameMain::WireEvents() {
  Paint = [this] { Form_Paint(); };
  Resize = [this] { Form_Resize(); };
  Unload = [this](int& cancel) { Form_Unload(cancel); };
  MouseDown = [this](int b, int s, int x, int y) { Form_MouseDown(b, s, x, y); };
  MouseUp = [this](int b, int s, int x, int y) { Form_MouseUp(b, s, x, y); };
  MouseMove = [this](int b, int s, int x, int y) { Form_MouseMove(b, s, x, y); };

  picGameBack.Resize = [this] { picGameBack_Resize(); };
  picGameBack.Paint = [this] { picGameBack_Paint(); };
  picGameBack.MouseDown = [this](int b, int s, int x, int y) { picGameBack_MouseDown(b, s, x, y); };
  picGameBack.MouseMove = [this](int b, int s, int x, int y) { picGameBack_MouseMove(b, s, x, y); };
  picGameBack.MouseUp = [this](int b, int s, int x, int y) { picGameBack_MouseUp(b, s, x, y); };
  picAdvBack.Paint = [this] { picAdvBack_Paint(); };
  picAdvBack.Resize = [this] { picAdvBack_Resize(); };
  picUserButBk.Paint = [this] { picUserButBk_Paint(); };
  picUserButBk.MouseMove = [this](int b, int s, int x, int y) { picUserButBk_MouseMove(b, s, x, y); };
  picUserButBk.MouseUp = [this](int b, int s, int x, int y) { picUserButBk_MouseUp(b, s, x, y); };
  picSplitter.Paint = [this] { picSplitter_Paint(); };
  picSplitter.MouseDown = [this](int b, int s, int x, int y) { picSplitter_MouseDown(b, s, x, y); };
  picSplitter.MouseMove = [this](int b, int s, int x, int y) { picSplitter_MouseMove(b, s, x, y); };
  picSplitter.MouseUp = [this](int b, int s, int x, int y) { picSplitter_MouseUp(b, s, x, y); };
  HSplitterBar.BeginMove = [this] { HSplitterBar_BeginMove(); };
  HSplitterBar.Moved = [this] { HSplitterBar_Moved(); };
  HSplitterBar1.BeginMove = [this] { HSplitterBar1_BeginMove(); };
  HSplitterBar1.Moved = [this] { HSplitterBar1_Moved(); };

  tmrForm.Tick = [this] { tmrForm_Timer(); };
  tmrStart.Tick = [this] { tmrStart_Timer(); };
  tmrPaintLastOutPai.Tick = [this] { tmrPaintLastOutPai_Timer(); };
  cmdStart.Click = [this] { cmdStart_Click(); };
  YuClock.Tick = [this] { YuClock_Tick(); };
  YuClock.Warning = [this] { YuClock_Warning(); };
  YuClock.TimeOut = [this] { YuClock_TimeOut(); };
  lstUser.UsersChanged = [this](const std::string& names) { lstUser_UsersChanged(names); };
  lstUser.UserClick = [this](int16_t flag, int16_t index, const std::string& name, const std::string& row) {
    lstUser_UserClick(flag, index, name, row);
  };
  ZymChat.SendMsg = [this](const std::vector<std::string>& texts) { ZymChat_SendMsg(texts); };
  // A closed and a failed connection both end in RoomSocketEnded.
  ZymSckClient.Connected = [this] { ZymSckClient_Connect(); };
  ZymSckClient.DataArrival = [this](const std::vector<uint8_t>& msg) { ZymSckClient_DataArrival(msg); };
  ZymSckClient.Closed = [this] { ZymSckClient_Close(); };
  ZymSckClient.Failed = [this] { ZymSckClient_Error(); };
  // The item mall has no control of its own here: a key opens it.
  AddShortcut("Ctrl+M", [] { ShowDaoJuMaket(); });
}

// Run once, by GameMain, straight after construction.
void frmGameMain::Form_Load() {
  SetIcon(imgLogo.GetPicture());

  // Without auto-redraw the frame is drawn by Form_Paint on each Paint event.
  SetAutoRedraw(false);
  SetBackColor(kWindowBack);
  Canvas().BackColor = kWindowBack;

  HSplitterBar.SetBackColor(BackColor());
  HSplitterBar.SetHeight(5);
  // A third of the screen's height: on a 1080-pixel screen, 360.
  lngAdvTop = ScreenHeightPixels() / 3;
  HSplitterBar1.SetBackColor(BackColor());
  HSplitterBar1.SetHeight(5);
  // With the 5-pixel bar above: 5 + 360 + 182 + 4 = 551 on that screen.
  lngChatTop = HSplitterBar.Height() + lngAdvTop + kAdvPaneHeight + 4;

  // The table frame draws no border: the table surface is as large as the frame.
  famGameBack.SetBorder(false);
  picGameBack.SetAutoRedraw(true);
  lngGameBackColor = platform::RGB(11, 72, 141);
  picGameBack.SetBackColor(lngGameBackColor);
  picGameBack.Canvas().BackColor = lngGameBackColor;
  platform::Font tableFont;
  tableFont.Name = "宋体";
  tableFont.Size = 9;
  picGameBack.Canvas().SetFont(tableFont);

  picCurUserShouPaiBk.SetAutoRedraw(true);
  picCurUserShouPaiBk.SetBackColor(platform::RGB(0, 150, 0));
  picCurUserShouPaiBk.Canvas().BackColor = platform::RGB(0, 150, 0);
  picCurUserShouPaiBk.SetVisible(false);

  lngSelPaiFirst = -1;
  lngSelPaiLast = -1;
  labSelectPaiNum.SetVisible(false);

  picSaveGameBack.SetVisible(false);
  picSaveGameBack.SetAutoRedraw(false);

  picUserButBk.SetAutoRedraw(false);
  picUserButBk.SetBackColor(BackColor());

  // Every 100 ms the form timer polls the cursor's border zone.
  tmrForm.SetInterval(100);
  tmrForm.SetEnabled(true);
  lngSysButHot = -1;

  SetCaption(strGameCaption);

  const int w = ScreenWidthPixels();
  // Four fifths of the screen plus 24: a 1920-pixel screen gives 1536 + 24 = 1560; 800 pixels or
  // fewer give 680.
  lngSplitX = w > 800 ? w * 4 / 5 + 24 : 680;
  lngSplitXSaved = lngSplitX;

  picSplitter.SetAutoRedraw(false);
  bteSplitFolded = 0;
  // Keeps the splitter above the panes whose edges it borders.
  picSplitter.ZOrderTop();
  blnVSplitMoved = 0;

  // Borderless, yet with a system menu, so the system's close command still reaches the window.
  SetBorderStyle(platform::BorderStyle::None);
  SetControlBox(true);

  ZymSckClient.SetVisible(false);
  ZymSckClient.SetFlag(false);

  lstUser.SetMyUserName(strMyUserName);
  lstUser.SetHeadBackColor(platform::RGB(0, 138, 140));
  lstUser.SetHeadForeColor(platform::RGB(255, 255, 255));
  lstUser.SetRowPadding(4);
  lstUser.SetTitle("用户列表");
  // The score column's caption follows bteScoreMode: 0 takes the first text, any other value the
  // second; the column list below uses the same text.
  const std::string score = bteScoreMode == 0 ? "经验" : "积分";
  lstUser.SetScoreCaption(score);
  // Names are separated by backquotes; the eleven widths on the next line match the count passed
  // here.
  lstUser.SetColumns("用户名`用户ID`" + score + "`级别`旁观对象`总局数`胜率`逃跑率`胜`输`和`人物类型`图标号`实际椅子号`举手`掉线",
                     11);
  lstUser.SetColumnWidths("100`90`70`80`80`60`50`50`50`50`50");
  lstUser.SetLevelInfo(strLevelInfo);

  ZymChat.FacePath = strLobbyPath + "UserRes/face";
  ZymChat.AppPath = strAppPath;
  ZymChat.PageFile = "MeChatWeb.htm";
  ZymChat.SetMyUserName(strMyUserName);
  ZymChat.SetToUserName(platform::TeoChat::kEveryone);
  ZymChat.Init();
  ZymChat.SetShowTitle(true);
  ZymChat.SetTitle("聊天室");
  ZymChat.SetShowTime(false);

  picAdvBack.SetAutoRedraw(false);
  ZymAdvWeb.SetBorderStyle(1);
  ZymAdvWeb.SetUrl(std::string(KOVA_WEB_HOST) + "/adv/KOVA/ga.htm");

  picBomb1.SetVisible(false);
  picBomb2.SetVisible(false);
  imgBomb.SetVisible(false);
  imgNetBreak.SetVisible(false);
  cmdStart.SetVisible(false);

  tmrStart.SetEnabled(false);
  tmrStart.SetInterval(1000);
  tmrStart.Tag = "20";

  LoadUserSet();

  tmrPaintLastOutPai.SetEnabled(false);
  tmrPaintLastOutPai.SetInterval(1000);

  // No chair's clock runs: an empty Tag would read as chair 0.
  YuClock.Tag = "100";

  // The previous close handler is kept so Form_Unload can put it back; from here the system's
  // close command goes through GameWindowProc.
  lngOldWndProc = SysCommandClose;
  SysCommandClose = [] { GameWindowProc(0, WM_SYSCOMMAND, SC_CLOSE, 0); };
}

void frmGameMain::Form_Resize() {
  // A minimised window keeps its last layout.
  if (GetWindowState() == platform::WindowState::Minimized) return;

  // The height below the caption: 4 pixels of bottom border and 1 more come off, so a ScaleHeight
  // of 800 leaves 760.
  const int h = ScaleHeight() - 4 - kCaptionHeight - 1;
  // A narrower window takes the splitter back inside, so the right column and the caption's buttons
  // stay in sight; widened again, it gives the splitter back the place it took it from, unless the
  // splitter was placed anew meanwhile. Folded, it keeps to the right edge at every width, or the
  // column would show again.
  const int32_t wanted = bteSplitFolded ? ScaleWidth() : SplitXWanted();
  lngSplitX = BoundSplitX(wanted, ScaleWidth(), bteSplitFolded != 0);
  // Example: unfolded at 1560 in a 1000-wide window, BoundSplitX gives 900, so 1560 is remembered
  // and 900 laid out; widened to 1920, SplitXWanted returns 1560 because lngSplitX is still 900,
  // and BoundSplitX allows up to 1820, so 1560 comes back.
  lngSplitXTakenFrom_ = !bteSplitFolded && lngSplitX < wanted ? wanted : 0;
  lngSplitXLaidOut_ = lngSplitX;
  // With no room below the caption the splitter stays where it was.
  if (h > 0) picSplitter.Move(lngSplitX, kCaptionHeight, kSplitterWidth, h);
  PaintVSplitter();
  // The table frame runs from x 5 to one pixel left of the splitter.
  MoveOrKeep(famGameBack, 5, picSplitter.Top(), picSplitter.Left() - 6, h);

  // The right column's width: ScaleWidth 1920 with the splitter at 1560 gives 1920 - 1560 - 12 - 8
  // = 340.
  const int w = ScaleWidth() - picSplitter.Left() - picSplitter.Width() - 2 - 6;
  // Folded, the splitter sits at ScaleWidth - 14, so w is -6 and the whole right column is hidden.
  if (picSplitter.Width() > w) {
    picUserButBk.SetVisible(false);
    lstUser.SetVisible(false);
    ZymChat.SetVisible(false);
    HSplitterBar.SetVisible(false);
    HSplitterBar1.SetVisible(false);
    picAdvBack.SetVisible(false);
    ZymAdvWeb.SetVisible(false);
  } else {
    const int x = picSplitter.Left() + kSplitterWidth + 2;
    picUserButBk.Move(x, kCaptionHeight, w, 33);
    // The list runs from 33 pixels under the caption down to lngAdvTop; with no room it keeps its
    // old place.
    if (lngAdvTop - kCaptionHeight - 25 - 8 > 0)
      lstUser.Move(x, picSplitter.Top() + 25 + 8, w, lngAdvTop - kCaptionHeight - 33);
    HSplitterBar.Move(lstUser.Left(), lngAdvTop, lstUser.Width());
    // The ad pane fills the space between the two horizontal bars; a negative height leaves it as
    // it was.
    MoveOrKeep(picAdvBack, lstUser.Left(), HSplitterBar.Top() + HSplitterBar.Height(), lstUser.Width(),
               lngChatTop - HSplitterBar.Top() - HSplitterBar.Height());
    HSplitterBar1.Move(lstUser.Left(), lngChatTop, lstUser.Width());
    // The chat fills down to 4 pixels above the bottom, less a 2-pixel gap; with no room it is not
    // moved.
    const int c = ScaleHeight() - 4 - HSplitterBar1.Top() - HSplitterBar1.Height() - 2;
    if (c > 0) ZymChat.Move(lstUser.Left(), HSplitterBar1.Top() + HSplitterBar1.Height(), lstUser.Width(), c);
    picUserButBk.SetVisible(true);
    lstUser.SetVisible(true);
    ZymChat.SetVisible(true);
    HSplitterBar.SetVisible(true);
    HSplitterBar1.SetVisible(true);
    picAdvBack.SetVisible(true);
    ZymAdvWeb.SetVisible(true);
  }

  ResizeGamePicture();
  // After the splitter and strip have their final places, so the caption buttons follow the new
  // width.
  SetFormButtonPos();

  // The painters are called directly here only when the window or the user-button strip became
  // narrower or lower than at the last resize.
  if (Width() < lngLastWidth_ || Height() < lngLastHeight_) Form_Paint();
  lngLastWidth_ = Width();
  lngLastHeight_ = Height();
  if (picUserButBk.Width() < lngLastButBkWidth_ || picUserButBk.Height() < lngLastButBkHeight_) picUserButBk_Paint();
  lngLastButBkWidth_ = picUserButBk.Width();
  lngLastButBkHeight_ = picUserButBk.Height();
}

// A drag or fold since the last layout makes lngSplitX differ from lngSplitXLaidOut_, and then
// that new place wins.
int32_t frmGameMain::SplitXWanted() const {
  // Set anew since the last layout, the splitter forgets the place a narrower window took it from.
  return lngSplitXTakenFrom_ && lngSplitX == lngSplitXLaidOut_ ? lngSplitXTakenFrom_ : lngSplitX;
}

void frmGameMain::ResizeGamePicture() {
  const int w = famGameBack.Width(), h = famGameBack.Height();
  // A frame with a negative size leaves both table pictures where they were.
  if (w < 0 || h < 0) return;
  // 3000 twips above the frame: out of sight.
  picCurUserShouPaiBk.Move(0, -3000 / platform::Screen::TwipsPerPixelY(), w, h);
  picGameBack.Move(0, 0, w, h);
}

void frmGameMain::Form_Paint() {
  // A paint started from within a paint does nothing.
  if (blnFormPainting_) return;
  blnFormPainting_ = true;
  // A splitter move skips exactly one clear and frame redraw, because the flags are cleared below
  // whether or not it ran.
  if (!blnHSplit1Moving && !blnHSplit2Moving && !blnVSplitMoved) {
    Canvas().Cls();
    PaintFormCaption(strGameCaption);
    PaintFormBorder();
  }
  blnHSplit1Moving = 0;
  blnHSplit2Moving = 0;
  blnVSplitMoved = 0;
  blnFormPainting_ = false;
}

void frmGameMain::picAdvBack_Resize() {
  const int w = picAdvBack.ScaleWidth(), h = picAdvBack.ScaleHeight();
  // Below 10 pixels either way the ad web keeps its place; otherwise it is inset 4 pixels at the
  // sides and 3 at top and bottom.
  if (w < 10 || h < 10) return;
  ZymAdvWeb.Move(4, 3, w - 8, h - 6);
}

void frmGameMain::picAdvBack_Paint() {
  if (blnAdvPainting_) return;
  blnAdvPainting_ = true;
  platform::Surface& s = picAdvBack.Canvas();
  s.Cls();
  const int r = picAdvBack.ScaleWidth() - 1, b = picAdvBack.ScaleHeight() - 1;
  // Three nested one-pixel outlines, each one pixel inside the last.
  s.Box(0, 0, r, b, platform::RGB(0, 0, 150));
  s.Box(1, 1, r - 1, b - 1, platform::RGB(192, 192, 190));
  s.Box(2, 2, r - 2, b - 2, platform::RGB(0, 0, 250));
  blnAdvPainting_ = false;
}

void frmGameMain::Form_Unload(int& Cancel) {
  (void)Cancel;
  blnExiting = true;
  UnloadMsgObjects(0);
  InitPublicDefine();
  InitGameData();
  // The other windows still open: the two dialogs, the user-menu host and the item mall.
  if (GameSetLoaded()) UnloadGameSet();
  if (UserSetLoaded()) UnloadUserSet();
  if (UserMenuLoaded()) UnloadUserMenu();
  // Called with no loaded check, unlike the three windows above.
  UnloadDaoJuMaket();
  picSaveGameBack.Cls();
  picSaveGameBack.SetAutoRedraw(false);
  // Gives back the close handler that Form_Load saved.
  SysCommandClose = lngOldWndProc;
}

void frmGameMain::picGameBack_Resize() {
  // The layout runs first, so the clock is placed from the new time-bar values, 52 pixels right of
  // the bar's start.
  SetGameBackLayout();
  YuClock.Move(lngTimeBarX + 52, lngTimeBarY, lngTimeBarLen);
  // Form_Load turns auto-redraw on, so each resize normally repaints the table.
  if (picGameBack.AutoRedraw()) picGameBack_Paint();
}

void frmGameMain::picGameBack_Paint() {
  if (blnGameBackPainting_) return;
  blnGameBackPainting_ = true;
  // PaintGameBack clears the table itself.
  PaintGameBack();
  PaintTimeBar();
  // Cleared for the length of the redraw and set again only at its end.
  blnTableDrawn = false;
  PaintAllOutPai(false);
  // With no viewed user only the background, time bar and played cards are drawn.
  if (!strViewUserName.empty()) {
    for (uint8_t chair = 0; chair < 4; ++chair) {
      PaintSeatUser(chair);
      PaintSeatDropped(chair);
      PaintSeatHandUp(chair);
      // While the game data is reset, each chair's hand, rank and remaining cards are left
      // undrawn.
      if (!blnGameDataReset) {
        PaintUserShouPai(chair);
        PaintUserMingCi(chair);
        PaintUserLeftPai(chair);
      }
    }
    RefreshStartButton();
    PaintUserOptBut(0);
    PaintUserOptBut(1);
    PaintUserOutBut(0);
    PaintUserOutBut(1);
    PaintTimeBar();
    PaintUserClock(true);
  }
  blnTableDrawn = true;
  blnGameBackPainting_ = false;
}

void frmGameMain::lstUser_UsersChanged(const std::string& strNames) { UserListUsersChanged(*this, strNames); }
void frmGameMain::lstUser_UserClick(int16_t intFlag, int16_t, const std::string& strName, const std::string& strRow) {
  UserListUserClick(*this, intFlag, strName, strRow);
}
void frmGameMain::ZymChat_SendMsg(const std::vector<std::string>& strTexts) { ChatSendMsg(*this, strTexts); }

void frmGameMain::ZymSckClient_Connect() { RoomSocketConnected(); }
void frmGameMain::ZymSckClient_DataArrival(const std::vector<uint8_t>& bteMsg) { RouteRoomServerMsg(bteMsg); }
void frmGameMain::ZymSckClient_Close() { RoomSocketEnded(); }
void frmGameMain::ZymSckClient_Error() { RoomSocketEnded(); }

// The first call creates the window, makes its unload quit the application and runs Form_Load;
// every later call returns that same window.
frmGameMain& GameMain() {
  if (!g_frmGameMain.p) {
    g_frmGameMain.p = std::make_unique<frmGameMain>();
    g_frmGameMain.p->SetQuitOnUnload(true);
    g_frmGameMain.p->Form_Load();
  }
  return *g_frmGameMain.p;
}

// Null before GameMain's first call and after ReleaseGameMain.
frmGameMain* GameMainLoaded() { return g_frmGameMain.p.get(); }

void ReleaseGameMain() { g_frmGameMain.p.reset(); }

int RunGameMainWindow() {
  frmGameMain& f = GameMain();
  // The full screen's width, and its height less 32 pixels: 16200 twips at 15 per pixel give
  // (16200 - 480) / 15 = 1048.
  f.MoveOuter(0, 0, platform::Screen::WidthPixels(),
              (platform::Screen::Height() - 32 * platform::Screen::TwipsPerPixelY()) /
                  platform::Screen::TwipsPerPixelY());
  f.Show();
  // The room connection starts only after the window is shown.
  ConnectRoomServer();
  const int code = platform::AppRun();
  // The window goes while the application object still exists, so the holder's destructor has
  // nothing left to release.
  ReleaseGameMain();
  platform::AppShutdown();
  return code;
}
