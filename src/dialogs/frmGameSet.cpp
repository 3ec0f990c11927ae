/*
 * Runs the table-settings dialog as one loaded instance. LoadGameSet creates it and
 * SetInitGameSetInfo fills it and starts a one-second countdown. cmdUser_Click, reached from a
 * button or from the countdown's end, builds the answer, sends it and unloads the dialog.
 * Unloading parks the dialog in a retired list, because the event that unloads it may still be
 * running inside it; EventScope counts running events, and the list is emptied only when that
 * count is zero. Each text box remembers its last accepted text, so input that got past the key
 * filter can be cut back to digits.
 */
#include "dialogs/frmGameSet.h"

#include <limits>
#include <memory>

#include "platform/EventLoop.h"
#include "platform/SystemBox.h"
#include "room/RoomMsg.h"
#include "shared/Codec.h"
#include "shared/modPublicDefine.h"
#include "shared/vb.h"

namespace {

std::unique_ptr<frmGameSet> g_frmGameSet;
// Dialogs unloaded while one of their events may still run (a button unloads its own dialog, the room
// may unload it under the check's warning): destroyed from the event loop once no event runs.
std::vector<std::unique_ptr<frmGameSet>> g_retired;
// Depth of the dialog's timer and click handlers running now, nested ones included; retired
// dialogs are destroyed only at zero.
int g_eventsRunning = 0;

void DropRetired() {
  if (g_eventsRunning == 0) g_retired.clear();
}

// Held for a whole timer tick or click. When the outermost scope ends with dialogs retired,
// clearing is posted to the event loop instead of done here, because the holder is still inside
// the dialog's member function.
struct EventScope {
  EventScope() { ++g_eventsRunning; }
  ~EventScope() {
    if (--g_eventsRunning == 0 && !g_retired.empty()) platform::PostTask(DropRetired);
  }
};

// Twips to pixels at 15 twips per pixel, rounded to nearest: 4590 gives 4597 / 15 = 306, and 120
// gives 127 / 15 = 8.
int Px(int twips) { return (twips + 7) / 15; }

int32_t Number(const std::string& s) {
  return static_cast<int32_t>(
      vb::ValRounded(s, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

bool AllDigits(const std::string& s) {
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

inline bool Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

std::vector<uint8_t> Build(const std::string& text, uint8_t b0, uint8_t b1) {
  std::vector<uint8_t> msg;
  BuildMsg(text, msg, 2, {b0, b1});
  return msg;
}

}  // namespace

// Backquoted fields: own name, size text, size max, size min, penalty text, penalty max, penalty
// min; the ranges go back as ParseGameSetInfo read them.
std::vector<uint8_t> BuildGameSetResultMsg(const std::string& strDeskSize, int32_t lngDeskSizeMax,
                                           int32_t lngDeskSizeMin, const std::string& strTaoPaoScore,
                                           int32_t lngTaoPaoScoreMax, int32_t lngTaoPaoScoreMin) {
  const std::string text = strMyUserName + "`" + strDeskSize + "`" + std::to_string(lngDeskSizeMax) + "`" +
                           std::to_string(lngDeskSizeMin) + "`" + strTaoPaoScore + "`" +
                           std::to_string(lngTaoPaoScoreMax) + "`" + std::to_string(lngTaoPaoScoreMin);
  return Build(text, 112, 0);
}

std::vector<uint8_t> BuildHandUpMsg() { return Build(strMyUserName, 112, 1); }
std::vector<uint8_t> BuildLeaveTableMsg() { return Build(strMyUserName, 110, 0); }

frmGameSet::frmGameSet() {
  for (int i = 0; i < 2; ++i) {
    cmdUser[i].Click = [this, i] { cmdUser_Click(i); };
    txtUser[i].KeyPress = [this, i](int& key) { txtUser_KeyPress(i, key); };
    txtUser[i].Change = [this, i] { txtUser_Change(i); };
  }
  tmrDelay.SetInterval(1000);
  tmrDelay.SetEnabled(false);
  tmrDelay.Tick = [this] { tmrDelay_Timer(); };
  Resize = [this] { Form_Resize(); };
  Unload = [this](int& cancel) { Form_Unload(cancel); };
  // No control box: a close request from the system is no answer.
  SysCommandClose = [] {};

  SetBorderStyle(platform::BorderStyle::FixedDialog);
  SetControlBox(false);
  SetShowInTaskbar(false);
  SetCaption(strGameCaption + " 游戏设置");
  SetSize(Px(4590), Px(2640));
  famGameSet.Move(Px(120), Px(120), Px(4335), Px(1935));
  // Blue is the frame's caption only.
  famGameSet.SetForeColor(platform::RGB(0, 0, 255));
  Label1.SetForeColor(platform::RGB(0, 0, 0));
  Label2.SetForeColor(platform::RGB(0, 0, 0));
  for (platform::TextBox& t : txtUser) t.SetForeColor(platform::RGB(0, 0, 0));
  Label1.SetCaption("本桌大小");
  Label2.SetCaption("逃跑者应扣除的积分");
  txtUser[0].Move(Px(1920), Px(480), Px(1695), Px(270));
  txtUser[1].Move(Px(1920), Px(840), Px(1695), Px(270));
  cmdUser[0].Move(Px(2160), Px(2160), Px(1095), Px(345));
  cmdUser[1].Move(Px(3360), Px(2160), Px(1095), Px(345));
  CentreOnScreen();
}

// Both the timer's Tick and the Unload handler capture this, so the timer is stopped and Unload
// cleared before the members go.
frmGameSet::~frmGameSet() {
  tmrDelay.SetEnabled(false);
  Unload = nullptr;
}

void frmGameSet::Form_Load() {
  SetAutoRedraw(false);
  SetTopmost(true);
  Form_Resize();
}

void frmGameSet::Form_Resize() {
  Label1.Move(txtUser[0].Left() - Px(1680), txtUser[0].Top() + Px(40), Px(1680) - 2, txtUser[0].Height());
  Label2.Move(txtUser[1].Left() - Px(1680), txtUser[1].Top() + Px(40), Px(1680) - 2, txtUser[1].Height());
}

void frmGameSet::Form_Unload(int&) {
  blnUnloaded_ = true;
  tmrDelay.SetEnabled(false);
}

// Only the table master may edit; other players get locked boxes painted in the form's own back
// color.
void frmGameSet::SetGameSetInputState() {
  for (platform::TextBox& t : txtUser) {
    t.SetBackColor(blnDeskMaster ? platform::RGB(255, 255, 255) : BackColor());
    t.SetLocked(!blnDeskMaster);
  }
}

// Field layout: 0 size text, 1 size max, 2 size min, 3 penalty text, 4 penalty max, 5 penalty min.
bool frmGameSet::ParseGameSetInfo(const std::string& strAllGameSetInfo) {
  const std::vector<std::string> f = SplitFields(strAllGameSetInfo);
  if (f.size() != 6) return false;
  // The server's values are shown as sent: the digit filter is for the user's input only.
  blnFilling_ = true;
  txtUser[0].SetText(f[0]);
  txtUser[1].SetText(f[3]);
  blnFilling_ = false;
  lngDeskSizeMax = Number(f[1]);
  lngDeskSizeMin = Number(f[2]);
  lngTaoPaoScoreMax = Number(f[4]);
  lngTaoPaoScoreMin = Number(f[5]);
  return true;
}

bool frmGameSet::SetInitGameSetInfo(bool master, const std::string& strAllGameSetInfo) {
  blnDeskMaster = master;
  if (master) {
    famGameSet.SetCaption("你是桌主，请进行本桌游戏设置");
    strYesCaption = "确定";
    cmdUser[0].SetCaption("确定");
    cmdUser[1].SetCaption("取消");
  } else {
    famGameSet.SetCaption("桌主对本桌游戏进行的设置情况");
    strYesCaption = "同意";
    cmdUser[0].SetCaption("同意");
    cmdUser[1].SetCaption("不同意");
  }
  SetGameSetInputState();
  if (!ParseGameSetInfo(strAllGameSetInfo)) return false;
  tmrDelay.SetEnabled(true);
  return true;
}

// Tick n, counting from 0, shows 20 - n beside the caption, so the button counts down from 20 to
// 0. The 21st tick raises lngDelayTick to 21, stops the timer and answers as if the first button
// had been pressed.
void frmGameSet::tmrDelay_Timer() {
  // Under the check's warning the countdown waits; the warning itself is the answer's business.
  if (blnChecking_ || blnUnloaded_) return;
  EventScope scope;
  cmdUser[0].SetCaption(strYesCaption + " " + std::to_string(20 - lngDelayTick));
  ++lngDelayTick;
  if (lngDelayTick > 20) {
    tmrDelay.SetEnabled(false);
    cmdUser_Click(0);
  }
}

// Keeps digits and backspace (8); a KeyAscii of 0 drops the key.
void frmGameSet::txtUser_KeyPress(int, int& KeyAscii) {
  if ((KeyAscii >= '0' && KeyAscii <= '9') || KeyAscii == 8) return;
  KeyAscii = 0;
}

// The inserted piece is the text between the longest common prefix and suffix of the old and new
// text. For example, before "12" and now "1a2" give head 1 and tail 1. The added piece is "a", so
// the box is set to "1" + "" + "2" = "12".
void frmGameSet::txtUser_Change(int Index) {
  if (Index < 0 || Index > 1) return;
  const std::string now = txtUser[Index].Text();
  std::string& before = strShown_[Index];
  if (blnFilling_) {
    before = now;
    return;
  }
  // Pasted, dropped or composed text never passed the key filter: of what came in, only its digits
  // stay; what the box held before (the server's text among it) is left as it was.
  size_t head = 0;
  while (head < before.size() && head < now.size() && before[head] == now[head]) ++head;
  while (head > 0 && head < now.size() && Continuation(now[head])) --head;
  size_t tail = 0;
  while (tail < before.size() - head && tail < now.size() - head &&
         before[before.size() - 1 - tail] == now[now.size() - 1 - tail])
    ++tail;
  while (tail > 0 && Continuation(now[now.size() - tail])) --tail;
  const std::string added = now.substr(head, now.size() - head - tail);
  if (AllDigits(added)) {
    before = now;
    return;
  }
  std::string kept = now.substr(0, head);
  for (char c : added)
    if (c >= '0' && c <= '9') kept += c;
  kept += now.substr(now.size() - tail);
  // before is updated ahead of SetText, so a Change that SetText raises compares equal text and
  // finds nothing added.
  before = kept;
  txtUser[Index].SetText(kept);
}

// Checks run in order: more than 7 characters in either box, then size outside the server's
// min..max, then penalty outside its min..max; only the first failure is shown. While the warning
// blocks here, blnChecking_ makes the timer and clicks return at once.
bool frmGameSet::CheckGameSetInput() {
  std::string warning;
  const std::string size = txtUser[0].Text(), penalty = txtUser[1].Text();
  if (size.size() > 7 || penalty.size() > 7) {
    warning = "每个输入区域的数字不能超过 7 位！";
  } else if (int32_t v = Number(size); v < lngDeskSizeMin || v > lngDeskSizeMax) {
    warning = "本桌大小必须在 " + std::to_string(lngDeskSizeMin) + " 和 " + std::to_string(lngDeskSizeMax) + " 之间！";
  } else if (int32_t p = Number(penalty); p < lngTaoPaoScoreMin || p > lngTaoPaoScoreMax) {
    warning = "逃跑者扣分大小必须在 " + std::to_string(lngTaoPaoScoreMin) + " 和 " +
              std::to_string(lngTaoPaoScoreMax) + " 之间！";
  } else {
    return true;
  }
  blnChecking_ = true;
  platform::ShowSystemBox(platform::BoxIcon::Warning, warning, strGameCaption, this);
  blnChecking_ = false;
  return false;
}

void frmGameSet::cmdUser_Click(int Index) {
  if (blnUnloaded_ || blnChecking_) return;
  EventScope scope;
  tmrDelay.SetEnabled(false);
  std::vector<uint8_t> msg;
  if (Index == 0 && blnDeskMaster) {
    const bool ok = CheckGameSetInput();
    // Unloaded under the warning (a refused refill, the closing): nothing more of this answer.
    if (blnUnloaded_) return;
    // Before the countdown's end, a failed check lets the countdown resume from where it stood.
    if (!ok) {
      // After the countdown's end a failing check waits for the user instead of pressing again.
      if (lngDelayTick > 20) cmdUser[0].SetCaption(strYesCaption);
      else tmrDelay.SetEnabled(true);
      return;
    }
    msg = BuildGameSetResultMsg(txtUser[0].Text(), lngDeskSizeMax, lngDeskSizeMin, txtUser[1].Text(),
                                lngTaoPaoScoreMax, lngTaoPaoScoreMin);
  } else if (Index == 0) {
    msg = BuildHandUpMsg();
  } else {
    msg = BuildLeaveTableMsg();
  }
  if (!msg.empty()) SendGameSetResult(msg);
  UnloadGameSet();
}

// Form_Load runs only on creation, so a reused dialog keeps its state and countdown.
frmGameSet& LoadGameSet() {
  if (!g_frmGameSet) {
    g_frmGameSet = std::make_unique<frmGameSet>();
    g_frmGameSet->Form_Load();
  }
  return *g_frmGameSet;
}

// The global is emptied before platform::Unload, so GameSetLoaded already returns nullptr during
// the unload. The object is destroyed at once when no event runs, and otherwise later.
void UnloadGameSet() {
  if (!g_frmGameSet) return;
  std::unique_ptr<frmGameSet> d = std::move(g_frmGameSet);
  platform::Unload(*d);
  g_retired.push_back(std::move(d));
  DropRetired();
}

frmGameSet* GameSetLoaded() { return g_frmGameSet.get(); }
