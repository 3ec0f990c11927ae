/*
 * Wraps the main window's user list, chat pane, seat painters, message boxes and socket for the
 * room code. Each wrapper fetches the loaded window through W() and does nothing, or returns an
 * empty value, when none is loaded; no wrapper ever loads a window.
 */
#include "room/RoomWindow.h"

#include "platform/Form.h"
#include "render/GameBack.h"
#include "render/TableLayout.h"
#include "shared/MsgBox.h"
#include "shell/frmGameMain.h"

namespace {

// The loaded main window, never loading one: a message handled while the window closes must not
// bring it back.
frmGameMain* W() { return GameMainLoaded(); }

// The chair is checked before the cast to uint8_t, so -1 or 4 never reaches a painter.
bool SeatChair(int chair) { return chair >= 0 && chair <= 3 && W(); }

}  // namespace

std::string RoomListGetRow(const std::string& strName) {
  frmGameMain* w = W();
  // With no window the row is empty, which the room handlers read as an unlisted name.
  return w ? w->lstUser.GetRow(strName) : std::string();
}
void RoomListAddRow(const std::string& strRow) {
  if (frmGameMain* w = W()) w->lstUser.AddRow(strRow);
}
void RoomListDelRow(const std::string& strName) {
  if (frmGameMain* w = W()) w->lstUser.DelRow(strName);
}
void RoomListClear() {
  if (frmGameMain* w = W()) w->lstUser.Clear();
}
void RoomListLoadAll(const std::string& strRows) {
  if (frmGameMain* w = W()) w->lstUser.LoadAll(strRows);
}
void RoomListUpdateRow(const std::string& strRow) {
  if (frmGameMain* w = W()) w->lstUser.UpdateRow(strRow);
}
void RoomListSetMyUserName(const std::string& strName) {
  if (frmGameMain* w = W()) w->lstUser.SetMyUserName(strName);
}

void RoomChatNotice(const std::string& strText) {
  if (frmGameMain* w = W()) w->ZymChat.Notice(strText);
}
void RoomChatServerText(const std::string& strText) {
  if (frmGameMain* w = W()) w->ZymChat.ServerText(strText);
}
void RoomChatUserList(const std::string& strAction, const std::string& strName) {
  if (frmGameMain* w = W()) w->ZymChat.UserList(strAction, strName);
}
void RoomChatClearUsers() {
  if (frmGameMain* w = W()) w->ZymChat.ClearUsers();
}
void RoomChatSetToUserName(const std::string& strName) {
  if (frmGameMain* w = W()) w->ZymChat.SetToUserName(strName);
}
void RoomChatSetMyUserName(const std::string& strName) {
  if (frmGameMain* w = W()) w->ZymChat.SetMyUserName(strName);
}

void RoomShowMainWindow(bool blnShow) {
  frmGameMain* w = W();
  if (!w) return;
  // True shows the window and false hides it; the window stays loaded either way.
  if (blnShow)
    w->Show();
  else
    w->Hide();
}
bool RoomMainWindowAudible() {
  frmGameMain* w = W();
  // Audible means loaded, visible and not minimised; PlayGameSound stays silent in any other case.
  return w && w->Visible() && w->GetWindowState() != platform::WindowState::Minimized;
}
void RoomFormPaint() {
  if (frmGameMain* w = W()) w->Form_Paint();
}
void RoomPicGameBackPaint() {
  if (frmGameMain* w = W()) w->picGameBack_Paint();
}
void RoomSetGamePaiLayout() {
  // The layout is computed only while a window exists to take it.
  if (W()) SetGamePaiLayout();
}
void RoomUnloadMainWindow() {
  if (frmGameMain* w = W()) platform::Unload(*w);
}
void RoomPaintSeatUser(int chair) {
  if (SeatChair(chair)) PaintSeatUser(static_cast<uint8_t>(chair));
}
void RoomPaintSeatHandUp(int chair) {
  if (SeatChair(chair)) PaintSeatHandUp(static_cast<uint8_t>(chair));
}
void RoomPaintSeatDropped(int chair) {
  if (SeatChair(chair)) PaintSeatDropped(static_cast<uint8_t>(chair));
}

void RoomUnloadMsgObjects() { UnloadMsgObjects(0); }
void RoomInitMsgObjects() { InitMsgObjects(); }
void RoomShowWaitNotice(const std::string& strNote) {
  // One such notice at a time, however often the server repeats it.
  for (int32_t i = 0; i <= lngMsgObjectCount && static_cast<size_t>(i) < udtMsgObject.size(); ++i) {
    // Slots 0 through lngMsgObjectCount are checked, never past the registry's size; an open
    // notice with the same text makes a repeat do nothing.
    const frmMsg* box = udtMsgObject[i].frmMsgObject;
    if (box && box->bteMsgType == MsgBoxTypeNotice && box->strNote == strNote) return;
  }
  // A notice: no caption, no buttons, no countdown; it stays until the boxes are closed.
  ShowMsgBox(0, W(), MsgBoxTypeNotice, strNote, "", 0, "", "", true);
}

void RoomWindowConnect(const std::string& strHost, int32_t lngPort, int32_t lngTimeout) {
  if (frmGameMain* w = W()) w->ZymSckClient.Connect(strHost, lngPort, lngTimeout);
}
void RoomWindowSend(const std::vector<uint8_t>& bteMsg) {
  // The range is passed as first index 0 and size minus one, for example 0 and 4 for a five-byte
  // message.
  if (frmGameMain* w = W())
    w->ZymSckClient.Send(bteMsg, 0, static_cast<int64_t>(bteMsg.size()) - 1);
}
void RoomWindowPauseReading(bool blnPause) {
  // The request goes straight to the socket control; with no window loaded it is dropped.
  if (frmGameMain* w = W()) w->ZymSckClient.PauseReading(blnPause);
}
