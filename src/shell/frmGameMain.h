#pragma once
// The client's main window: the card table on the left and, right of the vertical splitter, the
// strip with the user buttons, the user list, the advert pane and the chat, split by two horizontal
// splitters. Its controls are public so the room, table and dialog code can drive them.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Controls.h"
#include "platform/Form.h"
#include "platform/Timer.h"
#include "platform/maker/Maker.h"

// Pane layout state.
extern int32_t lngSplitX;       // left edge of picSplitter: the table side's width; within BoundSplitX after a layout
extern int32_t lngSplitXSaved;  // where the splitter unfolds to, within the window of the unfold
extern uint8_t bteSplitFolded;  // 1 while the right column is folded away
// Set by the splitters' moves (0 or -1); any of them skips the next frame repaint, which clears all.
extern int16_t blnHSplit1Moving;
extern int16_t blnHSplit2Moving;
extern int16_t blnVSplitMoved;

// The hovered run of same-rank cards in the bottom hand: first and last hand index, -1 when none.
extern int32_t lngSelPaiFirst;
extern int32_t lngSelPaiLast;
// The caption button drawn in its hover look, -1 none.
extern int32_t lngSysButHot;

class frmGameMain : public platform::Form {
 public:
  frmGameMain();
  ~frmGameMain() override;

  // Controls, in the order they are created; the table surfaces sit in famGameBack.
  platform::Frame famGameBack{this};
  platform::PictureBox picGameBack{&famGameBack};
  platform::PictureBox picCurUserShouPaiBk{&famGameBack};
  platform::PictureBox picSaveGameBack{this};
  platform::PictureBox picUserButBk{this};
  platform::FrmZymListGm lstUser;
  platform::HSplitterBar HSplitterBar;
  platform::HSplitterBar HSplitterBar1;
  platform::PictureBox picAdvBack{this};
  platform::ZymWebMain ZymAdvWeb;
  platform::TeoChat ZymChat;
  platform::ZymSckClientMain ZymSckClient;
  platform::ZymTimeBar YuClock;
  platform::Timer tmrForm;
  platform::Timer tmrStart;
  platform::Timer tmrPaintLastOutPai;
  platform::CommandButton cmdStart{&picGameBack};
  platform::Label labSelectPaiNum{&picGameBack};
  platform::PictureBox picBomb1{&picGameBack};
  platform::PictureBox picBomb2{&picGameBack};
  platform::ImageBox imgBomb{&picGameBack};
  platform::ImageBox imgNetBreak{this};
  platform::ImageBox imgLogo{this};
  platform::PictureBox picSplitter{this};

  // Window variables: tops of the upper and the lower horizontal splitter.
  int32_t lngAdvTop = 0;
  int32_t lngChatTop = 0;

  // Set-up, pane layout, frame repaint and closing.
  void Form_Load();
  void Form_Resize();
  void Form_Paint();
  void Form_Unload(int& Cancel);
  void ResizeGamePicture();
  void picAdvBack_Paint();
  void picAdvBack_Resize();

  // The table surface: its resize lays the table out again; its paint is the full repaint.
  void picGameBack_Resize();
  void picGameBack_Paint();

  // Events whose handling belongs to the frame, the splitters, the room, the turn flow and the
  // start/ready flow; empty until those are built.
  void tmrForm_Timer();
  void Form_MouseDown(int Button, int Shift, int X, int Y);
  void Form_MouseUp(int Button, int Shift, int X, int Y);
  void Form_MouseMove(int Button, int Shift, int X, int Y);
  void picUserButBk_Paint();
  void picUserButBk_MouseMove(int Button, int Shift, int X, int Y);
  void picUserButBk_MouseUp(int Button, int Shift, int X, int Y);
  void picSplitter_Paint();
  void picSplitter_MouseDown(int Button, int Shift, int X, int Y);
  void picSplitter_MouseMove(int Button, int Shift, int X, int Y);
  void picSplitter_MouseUp(int Button, int Shift, int X, int Y);
  void HSplitterBar_BeginMove();
  void HSplitterBar_Moved();
  void HSplitterBar1_BeginMove();
  void HSplitterBar1_Moved();
  void picGameBack_MouseDown(int Button, int Shift, int X, int Y);
  void picGameBack_MouseMove(int Button, int Shift, int X, int Y);
  void picGameBack_MouseUp(int Button, int Shift, int X, int Y);
  void cmdStart_Click();
  void tmrStart_Timer();
  void tmrPaintLastOutPai_Timer();
  void YuClock_Tick();
  void YuClock_Warning();
  void YuClock_TimeOut();
  void lstUser_UsersChanged(const std::string& strNames);
  void lstUser_UserClick(int16_t intFlag, int16_t intIndex, const std::string& strName, const std::string& strRow);
  void ZymChat_SendMsg(const std::vector<std::string>& strTexts);
  void ZymSckClient_Connect();
  void ZymSckClient_DataArrival(const std::vector<uint8_t>& bteMsg);
  void ZymSckClient_Close();
  void ZymSckClient_Error();

 private:
  bool blnFormPainting_ = false;
  bool blnAdvPainting_ = false;
  bool blnGameBackPainting_ = false;
  bool blnUserButPainting_ = false;
  int32_t lngLastWidth_ = 0, lngLastHeight_ = 0;
  int32_t lngLastButBkWidth_ = 0, lngLastButBkHeight_ = 0;
  // Where the last layout put the splitter, and the place a narrower window took it from (0: none).
  int32_t lngSplitXLaidOut_ = 0, lngSplitXTakenFrom_ = 0;
  // The splitter's place in a window wide enough: the one a narrower window took it from, if any.
  int32_t SplitXWanted() const;
  void WireEvents();
};

// The one main window. GameMain() loads it on first use (its set-up runs then), as referring to a
// form does; GameMainLoaded() is nullptr while none is loaded.
frmGameMain& GameMain();
frmGameMain* GameMainLoaded();
// Drops the program's reference to the window (after its unload), destroying it.
void ReleaseGameMain();

// The window steps of the start: loads the window, places it over the screen less 32 pixels, shows
// it, starts the connection and runs the program until the window is gone. Returns the exit status.
int RunGameMainWindow();
