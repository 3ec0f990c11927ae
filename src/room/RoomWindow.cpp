#include "room/RoomWindow.h"

// The main window is not part of the build yet: until it is, every call finds no window.
std::string RoomListGetRow(const std::string&) { return ""; }
void RoomListAddRow(const std::string&) {}
void RoomListDelRow(const std::string&) {}
void RoomListClear() {}
void RoomListLoadAll(const std::string&) {}
void RoomListUpdateRow(const std::string&) {}
void RoomListSetMyUserName(const std::string&) {}
void RoomChatNotice(const std::string&) {}
void RoomChatServerText(const std::string&) {}
void RoomChatUserList(const std::string&, const std::string&) {}
void RoomChatClearUsers() {}
void RoomChatSetToUserName(const std::string&) {}
void RoomChatSetMyUserName(const std::string&) {}
void RoomShowMainWindow(bool) {}
bool RoomMainWindowAudible() { return false; }
void RoomFormPaint() {}
void RoomPicGameBackPaint() {}
void RoomSetGamePaiLayout() {}
void RoomUnloadMainWindow() {}
void RoomPaintSeatUser(int) {}
void RoomPaintSeatHandUp(int) {}
void RoomPaintSeatDropped(int) {}
void RoomUnloadMsgObjects() {}
void RoomInitMsgObjects() {}
void RoomShowWaitNotice(const std::string&) {}
void RoomWindowConnect(const std::string&, int32_t, int32_t) {}
void RoomWindowSend(const std::vector<uint8_t>&) {}
