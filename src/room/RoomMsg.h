#pragma once
// The room-server connection as the client sees it: the login, the router of every arriving
// message, the room dispatcher, and the senders of the room's own requests.
#include <cstdint>
#include <string>
#include <vector>

// Command codes of the room messages (byte 0); game and item codes are the in-game handler's.
namespace RoomMsg {
constexpr uint8_t Room = 130;         // sub 0 login / spectator in, 1 reset / game started, 2..5
constexpr uint8_t User = 108;         // sub 0 online, 3 dropped, 4 spectator out, 6 row update
constexpr uint8_t Leave = 110;        // sub 0
constexpr uint8_t GameSetInfo = 111;
constexpr uint8_t HandUp = 112;       // the server's: byte 1 a state; the client's: sub 0 result, 1 hand up
constexpr uint8_t SysText = 105;
constexpr uint8_t Snapshot = 109;
}  // namespace RoomMsg

// [130, 0] + "500`KOVA`" + the spectator option in decimal.
std::vector<uint8_t> BuildLoginMsg();

// Codes 95 and above go to DoRoomMsg, except 113 and 133, which go with 0..94 to ProcGameMsg.
bool IsRoomMsgCode(uint8_t code);
// An empty arrival goes nowhere; the others go to DispatchServerMsg, at once or, while waits hold them
// back, in their order later.
void RouteRoomServerMsg(const std::vector<uint8_t>& bteMsg);
// Hands a message to DoRoomMsg or ProcGameMsg by its code.
void DispatchServerMsg(const std::vector<uint8_t>& bteMsg);
// True when the message moves the game on (see DoRoomMsg and ProcGameMsg): handled inside a wait, it
// first lets the waiting handlers finish, and ends the pauses.
bool ServerMsgMovesGameOn(const std::vector<uint8_t>& bteMsg);

// The room dispatcher. Unknown codes and sub-codes, and messages too short for what a step reads,
// change nothing. The room starting over and a snapshot move the game on: they first let the handlers
// waiting inside the game finish.
void DoRoomMsg(const std::vector<uint8_t>& bteMsg);

// [110, 0] + own name; nothing without an own name.
void SendLeaveTable();

// Spaces cut from both ends of a field.
std::string TrimBlanks(const std::string& s);

// A field's leading number rounded to a 32-bit integer (halves to even, 0 when there is none);
// false when it does not fit, and out is left as it was.
bool FieldInt32(const std::string& strField, int32_t& out);

// Splits a text at every backquote; an empty text has no fields.
std::vector<std::string> SplitFields(const std::string& strText);

// Fields first..last joined by backquotes ("" when there are none from first on).
std::string JoinFields(const std::vector<std::string>& fields, size_t first);

// The first chair 0..3 whose user name is exactly strName, or -1.
int FindSeatByName(const std::string& strName);

// The chair a user row's chair field names: its value mod 4, the sign kept; -1 for a negative or
// unreadable value (no seat).
int ChairFromField(const std::string& strField);

// The main window's side of the connection.
// Connects to strRoomServerIP at the port's value, with the control's time-out of 120.
void ConnectRoomServer();
// The socket's connected event: sends the login.
void RoomSocketConnected();
// The socket's closed and failed events: the main window unloads, which ends the program.
void RoomSocketEnded();
// Sends an answer of the settings dialog unchanged.
void SendGameSetResult(const std::vector<uint8_t>& bteMsg);
