/*
 * Each box gets a slot in udtMsgObject: ShowMsgBox reuses the lowest free slot or adds one,
 * creates a frmMsg that OpenBoxes keeps alive, lays it out and shows it. A notice is shown without
 * waiting; the Ok and YesNo types are shown modally, and their answer is read back from the box.
 * The box's timer counts down on its default button and presses it at zero. A button press writes
 * the answer to the box and its slot, then unloads the box. Form_Unload frees the slot only if it
 * still holds this box, and UnloadMsgObjects closes every box tagged with a room index.
 */
#include "shared/MsgBox.h"

#include <algorithm>

#include "platform/EventLoop.h"
#include "platform/Picture.h"
#include "platform/Screen.h"
#include "shared/modPublicDefine.h"

// A slot is free when its frmMsgObject is null; free slots are reused lowest index first.
std::vector<MsgObject> udtMsgObject;
// The vector is kept at lngMsgObjectCount + 1 entries, so -1 means an empty vector.
int32_t lngMsgObjectCount = -1;
std::string strResPath;

namespace {

// Boxes on screen. A box outlives its registry slot (a reset may empty the registry while it waits), so
// the boxes are kept here; never freed at exit, when the window system is already gone.
std::vector<std::shared_ptr<frmMsg>>& OpenBoxes() {
  // Allocated once on the heap and never deleted, so no destructor runs for the boxes at exit.
  static auto* boxes = new std::vector<std::shared_ptr<frmMsg>>();
  return *boxes;
}

constexpr int kButtonWidth = 89;
constexpr int kButtonHeight = 23;

// Rounds to the nearest pixel; with 15 twips per pixel, 5960 twips gives (5960 + 7) / 15 = 397.
int TwipsToPixelsX(int twips) {
  int t = platform::Screen::TwipsPerPixelX();
  return (twips + t / 2) / t;
}
int TwipsToPixelsY(int twips) {
  int t = platform::Screen::TwipsPerPixelY();
  return (twips + t / 2) / t;
}

// Checks the index against both the count and the vector size, and that the slot still points at
// this box; after InitMsgObjects or a reuse of the slot, an old box writes nothing.
bool SlotHolds(int32_t idx, const frmMsg* box) {
  return idx >= 0 && idx <= lngMsgObjectCount && static_cast<size_t>(idx) < udtMsgObject.size() &&
         udtMsgObject[idx].frmMsgObject == box;
}

}  // namespace

// Each button's Click passes its own index to cmdUser_Click, so one handler serves both.
frmMsg::frmMsg() : labNote(this) {
  cmdUser[0] = std::make_unique<platform::CommandButton>(this);
  cmdUser[1] = std::make_unique<platform::CommandButton>(this);
  for (int i = 0; i < 2; ++i) {
    cmdUser[i]->SetSize(kButtonWidth, kButtonHeight);
    cmdUser[i]->Click = [this, i] { cmdUser_Click(i); };
  }
  labNote.SetTransparent(true);
  labNote.SetWordWrap(true);
  // Ticks once a second while enabled; Form_Resize switches it on for every type except the
  // notice.
  tmrDelay.SetInterval(1000);
  tmrDelay.SetEnabled(false);
  tmrDelay.Tick = [this] { tmrDelay_Timer(); };
  Resize = [this] { Form_Resize(); };
  Paint = [this] { Form_Paint(); };
  Unload = [this](int& cancel) { Form_Unload(cancel); };
  // No system menu: the system's close command does nothing; only a button or the program closes a box.
  SysCommandClose = [] {};
}

frmMsg::~frmMsg() = default;

void frmMsg::SetMsgInfo(uint8_t type, const std::string& note, const std::string& caption, const std::string& yes,
                        const std::string& no, int32_t delay, bool yesDefault) {
  bteMsgType = type;
  strNote = note;
  strCaption = caption;
  strYesCmdCaption = yes;
  strNoCmdCaption = no;
  lngMaxDelayTime = delay;
  blnYesDefault = yesDefault;
}

// Only a YesNo box whose blnYesDefault is false defaults to the second button; an Ok box always
// uses button 0.
int frmMsg::DefaultButton() const { return bteMsgType == MsgBoxTypeYesNo && !blnYesDefault ? 1 : 0; }

void frmMsg::Form_Load() {
  SetAutoRedraw(false);
  SetBorderStyle(platform::BorderStyle::FixedDialog);
  SetControlBox(false);
  SetShowInTaskbar(false);
  tmrDelay.SetEnabled(false);
  SetTopmost(true);
  // Lays the box out before it is first shown.
  Form_Resize();
}

void frmMsg::Form_Resize() {
  // A minimized box keeps its layout as it is.
  if (GetWindowState() == platform::WindowState::Minimized) return;
  const bool notice = bteMsgType == MsgBoxTypeNotice;
  SetCaption(notice ? std::string() : strCaption);
  cmdUser[0]->SetVisible(!notice);
  cmdUser[1]->SetVisible(bteMsgType == MsgBoxTypeYesNo);
  // A notice gets the smaller window, with no caption and no buttons.
  if (notice) SetOuterSize(TwipsToPixelsX(5960), TwipsToPixelsY(1030));
  else SetOuterSize(TwipsToPixelsX(5525), TwipsToPixelsY(2165));
  CentreOnScreen();

  const int sw = ScaleWidth(), sh = ScaleHeight();
  if (notice) labNote.Move(50, 25, sw - 60, sh - 40);
  else labNote.Move(50, 22, sw - 60, sh - 70);
  labNote.SetCaption(strNote);

  if (bteMsgType == MsgBoxTypeOk) {
    cmdUser[0]->Move((sw - kButtonWidth) / 2, sh - 30, kButtonWidth, kButtonHeight);
  } else if (bteMsgType == MsgBoxTypeYesNo) {
    // Both buttons are centred with a 6 pixel gap; for sw = 380, x = (380 - 178 - 6) / 2 = 98, and
    // the second button starts at 98 + 95 = 193.
    int x = (sw - 2 * kButtonWidth - 6) / 2;
    cmdUser[0]->Move(x, sh - 30, kButtonWidth, kButtonHeight);
    cmdUser[1]->Move(x + kButtonWidth + 6, sh - 30, kButtonWidth, kButtonHeight);
  }
  // The plain captions are reset on each layout; the timer adds the remaining count on its next
  // tick.
  cmdUser[0]->SetCaption(strYesCmdCaption + "(&Y)");
  cmdUser[1]->SetCaption(strNoCmdCaption + "(&N)");
  tmrDelay.SetEnabled(!notice);
}

void frmMsg::Form_Paint() {
  platform::Surface& s = Canvas();
  s.Clear(s.BackColor);
  // The icon is loaded on every paint, chosen by type: type 2 loads "Msg2.ico" from strResPath. A
  // picture that fails to load draws nothing.
  platform::Picture icon = platform::Picture::Load(strResPath + "Msg" + std::to_string(bteMsgType) + ".ico");
  if (!icon.IsNull()) s.PaintPicture(icon, 10, 15);
  if (bteMsgType == MsgBoxTypeOk || bteMsgType == MsgBoxTypeYesNo) {
    const int sw = ScaleWidth();
    const int y = cmdUser[0]->Top() - 10;
    s.Line(10, y, sw - 10, y, platform::RGB(255, 255, 255));
    s.Line(10, y + 1, sw - 10, y + 1, platform::RGB(132, 130, 132));
    // Focus goes back to the default button on each paint, so Enter answers the counted-down
    // button.
    cmdUser[DefaultButton()]->SetFocus();
  }
}

// Each tick shows the current count, then lowers it, and presses the default button once the count
// drops below 0. With a delay of 10, the ticks show 10 down to 0, and the eleventh tick presses
// the button.
void frmMsg::tmrDelay_Timer() {
  if (bteMsgType == MsgBoxTypeNotice) {
    tmrDelay.SetEnabled(false);
    return;
  }
  const int32_t n = lngMaxDelayTime;
  const int def = DefaultButton();
  if (def == 0) cmdUser[0]->SetCaption(strYesCmdCaption + "(&Y) " + std::to_string(n));
  else cmdUser[1]->SetCaption(strNoCmdCaption + "(&N) " + std::to_string(n));
  // A countdown already below the lowest value stays there instead of wrapping round.
  lngMaxDelayTime = n == INT32_MIN ? n : n - 1;
  if (n == INT32_MIN || lngMaxDelayTime < 0) {
    tmrDelay.SetEnabled(false);
    cmdUser_Click(def);
  }
}

void frmMsg::cmdUser_Click(int Index) {
  // Any index other than 0 or 1 is ignored.
  if (Index < 0 || Index > 1) return;
  tmrDelay.SetEnabled(false);
  // The answer is true only for the first button, whichever button is the default.
  blnResult = Index == 0;
  if (SlotHolds(lngMsgObjectIdx, this)) udtMsgObject[lngMsgObjectIdx].blnResult = blnResult;
  platform::Unload(*this);
}

void frmMsg::Form_Unload(int&) {
  tmrDelay.SetEnabled(false);
  // The slot may have been reset and reused by another box meanwhile; only this box's own slot is freed.
  if (SlotHolds(lngMsgObjectIdx, this)) udtMsgObject[lngMsgObjectIdx].frmMsgObject = nullptr;
  // The box is removed from OpenBoxes first, so the list never holds a box that is being unloaded;
  // the copy captured by the posted task keeps it alive until that task runs.
  auto& open = OpenBoxes();
  auto it = std::find_if(open.begin(), open.end(), [this](const auto& p) { return p.get() == this; });
  if (it != open.end()) {
    // Released after the handler that unloads it has returned: it may be one of this box's own.
    std::shared_ptr<frmMsg> keep = std::move(*it);
    open.erase(it);
    platform::PostTask([keep] {});
  }
}

// Empties the registry without closing any box; an open box then fails SlotHolds, even if a new
// box takes its old index.
void InitMsgObjects() {
  lngMsgObjectCount = -1;
  udtMsgObject.clear();
  strResPath = strLobbyPath + "res/";
}

bool ShowMsgBox(int32_t lngRoomObjectIdx, platform::Form* frmOwner, uint8_t bteMsgType, const std::string& strNote,
                const std::string& strCaption, int32_t lngMaxDelayTime, const std::string& strYesCmdCaption,
                const std::string& strNoCmdCaption, bool blnYesDefault) {
  // A count below -1 is brought back to -1, and the vector is resized to match the count before
  // the search.
  if (lngMsgObjectCount < -1) lngMsgObjectCount = -1;
  udtMsgObject.resize(static_cast<size_t>(lngMsgObjectCount + 1));
  int32_t slot = -1;
  // The lowest free slot is taken: with slot 0 busy and slot 1 free, the box gets slot 1.
  for (int32_t i = 0; i <= lngMsgObjectCount; ++i) {
    if (!udtMsgObject[i].frmMsgObject) {
      slot = i;
      break;
    }
  }
  // When no slot is free, the registry grows by one slot.
  if (slot < 0) {
    ++lngMsgObjectCount;
    udtMsgObject.resize(static_cast<size_t>(lngMsgObjectCount + 1));
    slot = lngMsgObjectCount;
  }

  auto box = std::make_shared<frmMsg>();
  OpenBoxes().push_back(box);
  // The registry holds only a raw pointer; the box is owned through OpenBoxes and the local `box`.
  udtMsgObject[slot].frmMsgObject = box.get();
  // A reused slot must not carry the previous box's answer.
  udtMsgObject[slot].blnResult = false;
  box->lngRoomObjectIdx = lngRoomObjectIdx;
  box->lngMsgObjectIdx = slot;
  box->SetMsgInfo(bteMsgType, strNote, strCaption, strYesCmdCaption, strNoCmdCaption, lngMaxDelayTime, blnYesDefault);
  box->Form_Load();

  // A notice, or any type value other than 1 or 2, is shown without waiting and always answers
  // false.
  if (bteMsgType != MsgBoxTypeOk && bteMsgType != MsgBoxTypeYesNo) {
    box->Show();
    return false;
  }
  // The local shared pointer keeps the box alive after Form_Unload has dropped it from OpenBoxes,
  // so blnResult can still be read.
  box->ShowModal(frmOwner);
  return box->blnResult;
}

void UnloadMsgObjects(int32_t lngRoomObjectIdx) {
  // Both bounds are checked on every pass, because unloading a box runs its handlers, which can
  // change the registry.
  for (int32_t i = 0; i <= lngMsgObjectCount && static_cast<size_t>(i) < udtMsgObject.size(); ++i) {
    frmMsg* box = udtMsgObject[i].frmMsgObject;
    if (box && box->lngRoomObjectIdx == lngRoomObjectIdx) {
      platform::Unload(*box);
      // The slot is cleared only if it still holds the same box, so a slot reused meanwhile is
      // left alone.
      if (static_cast<size_t>(i) < udtMsgObject.size() && udtMsgObject[i].frmMsgObject == box)
        udtMsgObject[i].frmMsgObject = nullptr;
    }
  }
}
