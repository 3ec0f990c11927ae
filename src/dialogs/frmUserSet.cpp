/*
 * Runs the user-options dialog as one instance that ShowUserSet creates and shows. The five check
 * boxes mirror five global option bytes through OptionByte. Filling reads the bytes; the OK button
 * writes them back as 0 or 1, saves them, and tells the room when the spectator option flipped
 * between off and on. The defaults button only checks every box, and a system close acts as
 * cancel. Unloading moves the dialog to a retired list that a posted task clears, since the unload
 * comes from the dialog's own button.
 */
#include "dialogs/frmUserSet.h"

#include <memory>

#include "platform/EventLoop.h"
#include "room/RoomWindow.h"
#include "shared/Codec.h"
#include "shared/UserSet.h"
#include "shared/modPublicDefine.h"

namespace {

std::unique_ptr<frmUserSet> g_frmUserSet;
// A dialog closes from its own button; it is destroyed from the event loop after that event.
std::vector<std::unique_ptr<frmUserSet>> g_retired;

int Px(int twips) { return (twips + 7) / 15; }

// Check box i maps to option byte i in this order; callers pass only 0..4.
uint8_t* OptionByte(int i) {
  static uint8_t* const bytes[5] = {&bteAllowPangGuanSeePai, &bteSoundOn, &bteShowInOutMsg, &bteForceQuitPrompt,
                                    &bteOutPaiErrPrompt};
  return bytes[i];
}

}  // namespace

std::vector<uint8_t> BuildAllowSeePaiMsg(uint8_t bteAllow) {
  std::vector<uint8_t> msg;
  BuildMsg(strMyUserName + "`" + (bteAllow ? "1" : "0"), msg, 2, {113, 1});
  return msg;
}

frmUserSet::frmUserSet() {
  static const char* const kCaptions[5] = {"允许旁观者看我的牌", "启用音效", "显示用户进出消息", "强退时给出提示",
                                           "出牌不对时给出提示"};
  static const char* const kButtons[3] = {"默认值(&D)", "确定(&Y)", "取消(&C)"};
  SetBorderStyle(platform::BorderStyle::FixedSingle);
  SetControlBox(false);
  SetCaption("用户设置");
  SetSize(Px(5190), Px(3465));
  famBase.SetCaption("基本设置");
  famBase.Move(Px(120), Px(120), Px(4935), Px(1455));
  famPrompt.SetCaption("提示设置");
  famPrompt.Move(Px(120), Px(1680), Px(4935), Px(1095));
  for (int i = 0; i < 5; ++i) {
    chkUser[i].SetCaption(kCaptions[i]);
    // The first three boxes sit in famBase and the last two in famPrompt, each frame's rows at
    // 360, 720 and 1080 twips.
    const int row = i < 3 ? i : i - 3;
    chkUser[i].Move(Px(240), Px(360 + 360 * row), Px(4935 - 480), Px(300));
  }
  cmdUser[0].Move(Px(120), Px(3000), Px(1095), Px(350));
  cmdUser[1].Move(Px(3000), Px(3000), Px(975), Px(350));
  cmdUser[2].Move(Px(4080), Px(3000), Px(975), Px(350));
  for (int i = 0; i < 3; ++i) {
    cmdUser[i].SetCaption(kButtons[i]);
    cmdUser[i].Click = [this, i] { cmdUser_Click(i); };
  }
  Unload = [this](int& cancel) { Form_Unload(cancel); };
  // The system's close request is the cancel button.
  SysCommandClose = [this] { cmdUser_Click(2); };
  CentreOnScreen();
}

frmUserSet::~frmUserSet() {
  Unload = nullptr;
  SysCommandClose = nullptr;
}

void frmUserSet::Form_Load() {
  SetAutoRedraw(false);
  SetTopmost(true);
  ShowUserSet();
}

void frmUserSet::ShowUserSet() {
  // Boxes are cleared first and then checked where the byte is non-zero, so a stored 2 shows as
  // checked.
  for (platform::CheckBox& c : chkUser) c.SetValue(0);
  bteOldAllowPangGuanSeePai_ = bteAllowPangGuanSeePai;
  for (int i = 0; i < 5; ++i)
    if (*OptionByte(i) != 0) chkUser[i].SetValue(1);
}

void frmUserSet::cmdUser_Click(int Index) {
  switch (Index) {
    case 0:
      // Defaults check every box but store nothing until OK.
      for (platform::CheckBox& c : chkUser) c.SetValue(1);
      break;
    case 1: {
      for (int i = 0; i < 5; ++i) *OptionByte(i) = chkUser[i].Value() > 0 ? 1 : 0;
      SaveUserSet();
      // A stored 2 is on as well: the message goes only when on/off changed.
      if ((bteAllowPangGuanSeePai != 0) != (bteOldAllowPangGuanSeePai_ != 0)) {
        std::vector<uint8_t> msg = BuildAllowSeePaiMsg(bteAllowPangGuanSeePai);
        if (!msg.empty()) RoomWindowSend(msg);
      }
      UnloadUserSet();
      break;
    }
    case 2:
      UnloadUserSet();
      break;
    default:
      break;
  }
}

void frmUserSet::Form_Unload(int&) {}

void ShowUserSet() {
  if (!g_frmUserSet) {
    g_frmUserSet = std::make_unique<frmUserSet>();
    g_frmUserSet->Form_Load();
  }
  g_frmUserSet->Show();
}

// Unlike the game-settings dialog, destruction here is always deferred to a posted task.
void UnloadUserSet() {
  if (!g_frmUserSet) return;
  std::unique_ptr<frmUserSet> d = std::move(g_frmUserSet);
  platform::Unload(*d);
  g_retired.push_back(std::move(d));
  platform::PostTask([] { g_retired.clear(); });
}

frmUserSet* UserSetLoaded() { return g_frmUserSet.get(); }
