#pragma once
// What the room code does to the main window and its controls: the user list, the chat pane, the
// seat painters, the message boxes and the socket. Each call does nothing while no main window is
// loaded, so the room logic also runs before the window exists and after it is gone.
#include <cstdint>
#include <string>
#include <vector>

// lstUser
std::string RoomListGetRow(const std::string& strName);
void RoomListAddRow(const std::string& strRow);
void RoomListDelRow(const std::string& strName);
void RoomListClear();
void RoomListLoadAll(const std::string& strRows);
void RoomListUpdateRow(const std::string& strRow);
void RoomListSetMyUserName(const std::string& strName);

// ZymChat
void RoomChatNotice(const std::string& strText);
void RoomChatServerText(const std::string& strText);
void RoomChatUserList(const std::string& strAction, const std::string& strName);
void RoomChatClearUsers();
void RoomChatSetToUserName(const std::string& strName);
void RoomChatSetMyUserName(const std::string& strName);

// The window and its table.
void RoomShowMainWindow(bool blnShow);
bool RoomMainWindowAudible();  // visible and not minimised
void RoomFormPaint();
void RoomPicGameBackPaint();
// The table's card layout from the table surface's size.
void RoomSetGamePaiLayout();
void RoomUnloadMainWindow();
// Seat painters; a chair outside 0..3 draws nothing.
void RoomPaintSeatUser(int chair);
void RoomPaintSeatHandUp(int chair);
void RoomPaintSeatDropped(int chair);

// Message boxes: all of them closed, the registry emptied, and the notice of a waiting table.
void RoomUnloadMsgObjects();
void RoomInitMsgObjects();
void RoomShowWaitNotice(const std::string& strNote);

// ZymSckClient
void RoomWindowConnect(const std::string& strHost, int32_t lngPort, int32_t lngTimeout);
void RoomWindowSend(const std::vector<uint8_t>& bteMsg);
// No message handed on and nothing more read while paused.
void RoomWindowPauseReading(bool blnPause);
