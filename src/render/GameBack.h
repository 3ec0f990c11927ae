#pragma once
// The table's background (colour, centre picture, tiled edges, mirrored corners), the seat panels
// (user picture and name, dropped marker, ready hand) and the common erase every table painter uses.
// Everything draws on the table surface, frmGameMain's picGameBack.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Surface.h"

// The table colour, set when the main window loads; the fill of every erase.
extern platform::Colour lngGameBackColor;
// False before the first full repaint has finished and while one runs: the seat painters then leave
// empty, undropped and unready spots alone.
extern bool blnTableDrawn;

// Clears the table and draws the background.
void PaintGameBack();
// The golden frame's reach into the table: its edge strips, and its corner pieces.
constexpr int32_t kFrameEdge = 8;
constexpr int32_t kFrameCornerW = 19, kFrameCornerH = 18;
// Whether a pixel of a W x H table belongs to the frame.
bool InTableFrame(int32_t x, int32_t y, int32_t W, int32_t H);

// Fills (x, y)-(x + width, y + height), both corners included, with the table colour; what of the box
// lies on the frame keeps the frame.
void ClearGameBackRect(int32_t x, int32_t y, int32_t width, int32_t height);
// Redraws the part of the centre picture inside the box ClearGameBackRect with the same values fills.
void PaintGameBackMidRect(int32_t x, int32_t y, int32_t width, int32_t height);

// One part of a seat panel at the chair's screen position; a chair above 3 draws nothing.
void PaintSeatUser(uint8_t bteChair);
void PaintSeatDropped(uint8_t bteChair);
void PaintSeatHandUp(uint8_t bteChair);
// Draws again every raised hand whose spot lies in the box x1..x2, y1..y2 (an erase there cleared it).
void PaintSeatHandUpsIn(int64_t x1, int64_t y1, int64_t x2, int64_t y2);

// Prints text in white in lines of at most 8 half-width units, 12 pixels apart.
void PrintWrapText(platform::Surface& target, int32_t x, int32_t y, const std::string& text);
// The lines PrintWrapText prints.
std::vector<std::string> WrapTextLines(const std::string& text);

// File of a seat's user picture for an icon number (in the lobby's "UserRes" folder).
std::string SeatPictureFile(int32_t lngIconNo);

// Painters of the full repaint that belong to the hands (PaiPaint), the played cards, badges and labels
// (OutPai), the buttons and the clock (TableButtons).
void PaintTimeBar();
void PaintAllOutPai(bool blnLast);
void PaintUserShouPai(uint8_t bteChair);
void PaintUserMingCi(uint8_t bteChair);
void PaintUserLeftPai(uint8_t bteChair);
void PaintUserOptBut(int32_t lngIdx);
void PaintUserOutBut(int32_t lngIdx);
void PaintUserClock(bool blnShow);
