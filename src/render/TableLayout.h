#pragma once
// Geometry of the card table in pixels of picGameBack: seat anchors, card sizes and steps, hand and
// played-card anchors, button and time-bar positions. Computed here only; every painter and hit test
// reads it. Arrays of four are indexed by screen position (ShowPos), never by chair.
#include <array>
#include <cstdint>
#include <string>

struct POINT {
  int32_t x = 0;
  int32_t y = 0;
  bool operator==(const POINT&) const = default;
};

// Centre and seats (SetGameBackLayout).
extern int32_t lngGameBackMidWidth;
extern int32_t lngGameBackMidHeight;
extern std::array<POINT, 4> ptSeatPic;
extern std::array<POINT, 4> ptSeatName;
extern std::array<POINT, 4> ptSeatDropped;
extern std::array<POINT, 4> ptSeatHand;

// Cards, hands, played cards, buttons, time bar (SetGamePaiLayout).
extern int32_t lngPaiWidth;
extern int32_t lngPaiHeight;
extern int32_t lngPaiStepX;
extern int32_t lngPaiStepY;
extern int32_t lngPaiEdge;
extern std::string strPaiPath;
extern std::string strPaiBackFile;
extern int32_t lngOutPaiWidth;
extern int32_t lngOutPaiHeight;
extern int32_t lngOutPaiStepX;
extern std::string strOutPaiPath;
extern std::array<POINT, 4> ptShouPai;
extern std::array<POINT, 4> ptOutPai;
extern int32_t lngOptButX;
extern int32_t lngOptButY;
extern int32_t lngTimeBarX;
extern int32_t lngTimeBarY;
extern int32_t lngTimeBarLen;

// Reads the table surface's size and lays the seats out, then the cards.
void SetGameBackLayout();
// Reads the table surface's size, the screen width and the table options; lays the cards out.
void SetGamePaiLayout();

// The same computations over given inputs: W x H is the table surface, screenWidth the screen's
// width in pixels.
void SetGameBackLayoutFor(int32_t W, int32_t H, int32_t screenWidth);
void SetGamePaiLayoutFor(int32_t W, int32_t H, int32_t screenWidth);

// Back to the values before any layout (all 0, texts empty).
void ResetTableLayout();
