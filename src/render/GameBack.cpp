#include "render/GameBack.h"

#include <algorithm>

#include "render/PaiPaint.h"
#include "render/RenderTools.h"
#include "render/TableLayout.h"
#include "rules/GameData.h"
#include "shared/modPublicDefine.h"
#include "shared/vb.h"
#include "shell/frmGameMain.h"

platform::Colour lngGameBackColor = platform::RGB(11, 72, 141);
bool blnTableDrawn = false;

namespace {

constexpr platform::Colour kWhite = platform::RGB(255, 255, 255);

// The table surface; nullptr while no main window is loaded (nothing is drawn then).
platform::Surface* Table() {
  frmGameMain* f = GameMainLoaded();
  return f ? &f->picGameBack.Canvas() : nullptr;
}

// A skin picture of the program folder, loaded for this one step; null when missing or unreadable.
platform::Picture Skin(const std::string& name) {
  // Load itself gives the null picture for a file that is not there, with its one check a pass.
  return platform::Picture::Load(strAppPath + name);
}

// The chair's screen position, or -1 for a chair or a mapping outside 0..3.
int ScreenPos(uint8_t chair) {
  if (chair > 3) return -1;
  const uint8_t p = bteShowPos[chair];
  return p > 3 ? -1 : p;
}

// Next code point of UTF-8 text from i (advancing i) and how many UTF-16 units it takes.
uint32_t NextCodePoint(const std::string& s, size_t& i, int& units) {
  const auto b = static_cast<unsigned char>(s[i]);
  int len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 1;
  if (i + len > s.size()) len = 1;
  uint32_t cp = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
  for (int k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
  i += len;
  units = cp > 0xFFFF ? 2 : 1;
  return cp;
}

}  // namespace

void PaintGameBack() {
  platform::Surface* t = Table();
  if (!t) return;
  const int W = t->Width(), H = t->Height();
  t->BackColor = lngGameBackColor;
  t->Cls();

  if (platform::Picture mid = Skin("Res/GameBackMid.bmp"))
    t->PaintPicture(mid, (W - lngGameBackMidWidth) / 2, (H - lngGameBackMidHeight) / 2);

  bool sidesDrawn = false;
  if (platform::Picture side = Skin("Res/GameBackVsBian.bmp")) {
    for (int y = 0; y <= H; y += 5) t->PaintPicture(side, 7, y, -8, side.Height());
    for (int y = 0; y <= H; y += 5) t->PaintPicture(side, W - 8, y);
    sidesDrawn = true;
  }
  if (sidesDrawn) {
    if (platform::Picture top = Skin("Res/GameBackHsBian.bmp")) {
      for (int x = 0; x <= W; x += 5) t->PaintPicture(top, x, 0);
      for (int x = 0; x <= W; x += 5) t->PaintPicture(top, x, H - 1, 5, -8);
    }
  }

  if (platform::Picture corner = Skin("Res/GameBackJiao.bmp")) {
    t->PaintPicture(corner, 18, 0, -18, corner.Height());
    t->PaintPicture(corner, 19, H - 1, -19, -18);
    t->PaintPicture(corner, W - 19, 0);
    t->PaintPicture(corner, W - 18, H - 1, 17, -18);
  }
}

void ClearGameBackRect(int32_t x, int32_t y, int32_t width, int32_t height) {
  platform::Surface* t = Table();
  if (!t) return;
  // Kept inside the golden frame: its edges, and its corners where they reach further in.
  const int64_t W = t->Width(), H = t->Height();
  const int64_t x1 = std::max<int64_t>(x, kFrameEdge), y1 = std::max<int64_t>(y, kFrameEdge);
  const int64_t x2 = std::min<int64_t>(int64_t{x} + width, W - 1 - kFrameEdge);
  const int64_t y2 = std::min<int64_t>(int64_t{y} + height, H - 1 - kFrameEdge);
  auto fill = [&](int64_t ya, int64_t yb, int64_t xa, int64_t xb) {
    if (ya > yb || xa > xb) return;
    t->FillBox(static_cast<int>(xa), static_cast<int>(ya), static_cast<int>(xb), static_cast<int>(yb),
               lngGameBackColor);
  };
  const int64_t cxa = std::max<int64_t>(x1, kFrameCornerW), cxb = std::min<int64_t>(x2, W - 1 - kFrameCornerW);
  const int64_t topEnd = kFrameCornerH - 1, bottomStart = H - kFrameCornerH;
  fill(y1, std::min(y2, topEnd), cxa, cxb);
  fill(std::max(y1, topEnd + 1), std::min(y2, bottomStart - 1), x1, x2);
  fill(std::max(y1, bottomStart), y2, cxa, cxb);
}

bool InTableFrame(int32_t x, int32_t y, int32_t W, int32_t H) {
  if (x < kFrameEdge || y < kFrameEdge || x >= W - kFrameEdge || y >= H - kFrameEdge) return true;
  const bool cornerRow = y < kFrameCornerH || y >= H - kFrameCornerH;
  return cornerRow && (x < kFrameCornerW || x >= W - kFrameCornerW);
}

void PaintGameBackMidRect(int32_t x, int32_t y, int32_t width, int32_t height) {
  platform::Surface* t = Table();
  if (!t) return;
  const int64_t w = int64_t{width} + 1, h = int64_t{height} + 1;
  platform::Picture mid = Skin("Res/GameBackMid.bmp");
  if (!mid) return;
  const int64_t mx = (t->Width() - 300) / 2, my = (t->Height() - 230) / 2;
  if (!(mx < x + w && my < y + h && x < mx + 300 && y < my + 230)) return;
  const int64_t dx = std::max<int64_t>(x, mx), dy = std::max<int64_t>(y, my);
  const int64_t dw = std::min<int64_t>(x + w, mx + 300) - dx, dh = std::min<int64_t>(y + h, my + 230) - dy;
  t->PaintPicture(mid, static_cast<int>(dx), static_cast<int>(dy), static_cast<int>(dw), static_cast<int>(dh),
                  static_cast<int>(dx - mx), static_cast<int>(dy - my), static_cast<int>(dw), static_cast<int>(dh));
}

std::string SeatPictureFile(int32_t lngIconNo) {
  return strLobbyPath + "UserRes/LargeUser/" + std::to_string(vb::Mod(lngIconNo, 1000) + 1) + ".ico";
}

void PaintSeatUser(uint8_t bteChair) {
  platform::Surface* t = Table();
  const int p = ScreenPos(bteChair);
  if (!t || p < 0) return;
  const POINT pic = ptSeatPic[p], name = ptSeatName[p];
  t->ForeColor = kWhite;
  const PlayerInfo& seat = udtSeat[bteChair];
  if (!seat.strUserName.empty()) {
    const std::string file = SeatPictureFile(seat.lngIconNo);
    // A picture that is missing or does not load: no name either.
    const platform::Picture icon = platform::Picture::Load(file);
    if (!icon) return;
    t->PaintPicture(icon, pic.x, pic.y);
    t->CurrentX = name.x;
    t->CurrentY = name.y;
    if (p == ShowPos::Left || p == ShowPos::Right)
      PrintWrapText(*t, name.x, name.y, seat.strUserName);
    else
      t->Print(seat.strUserName);
  } else if (blnTableDrawn) {
    if (p == ShowPos::Top || p == ShowPos::Bottom)
      ClearGameBackRect(pic.x - 1, pic.y - 1, 150, 34);
    else
      ClearGameBackRect(std::min(pic.x, name.x) - 1, pic.y - 1, 52, 90);
  }
}

void PaintSeatDropped(uint8_t bteChair) {
  platform::Surface* t = Table();
  const int p = ScreenPos(bteChair);
  if (!t || p < 0) return;
  const POINT at = ptSeatDropped[p];
  if (udtSeat[bteChair].blnDropped) {
    if (frmGameMain* f = GameMainLoaded()) t->PaintPicture(f->imgNetBreak.GetPicture(), at.x, at.y);
  } else if (blnTableDrawn) {
    ClearGameBackRect(at.x - 1, at.y - 1, 34, 34);
  }
}

void PaintSeatHandUp(uint8_t bteChair) {
  platform::Surface* t = Table();
  const int p = ScreenPos(bteChair);
  if (!t || p < 0) return;
  const POINT at = ptSeatHand[p];
  if (udtSeat[bteChair].blnHandUp) {
    if (platform::Picture hand = Skin("Res/Hand.bmp")) t->PaintPicture(hand, at.x, at.y);
  } else if (blnTableDrawn) {
    ClearGameBackRect(at.x - 1, at.y - 1, 82, 37);
    // The spot lies over the hands' rows (the bottom one's 40 pixels above its seat): they stay whole.
    RedrawHandsIn(int64_t{at.x} - 1, int64_t{at.y} - 1, int64_t{at.x} + 81, int64_t{at.y} + 36);
  }
}

void PaintSeatHandUpsIn(int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
  for (uint8_t c = 0; c < 4; ++c) {
    const int p = ScreenPos(c);
    if (p < 0 || !udtSeat[c].blnHandUp) continue;
    const POINT at = ptSeatHand[p];
    // The box its erase clears.
    const int64_t l = int64_t{at.x} - 1, t = int64_t{at.y} - 1;
    if (render::Crosses(x1, y1, x2, y2, l, t, l + 81, t + 36)) PaintSeatHandUp(c);
  }
}

std::vector<std::string> WrapTextLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t i = 0;
  while (i < text.size()) {
    std::string line;
    int used = 0;
    while (used < 8 && i < text.size()) {
      const size_t start = i;
      int units = 1;
      const uint32_t cp = NextCodePoint(text, i, units);
      // A character past the first 256 codes counts two; a pair of surrogates counts two each.
      used += (cp >= 256 ? 2 : 1) * units;
      line.append(text, start, i - start);
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

void PrintWrapText(platform::Surface& target, int32_t x, int32_t y, const std::string& text) {
  const std::vector<std::string> lines = WrapTextLines(text);
  for (size_t i = 0; i < lines.size(); ++i) {
    // A very long name runs off the table's bottom: the lines below it draw nothing.
    if (y + 12 * static_cast<int64_t>(i) >= target.Height()) break;
    target.CurrentX = x;
    target.CurrentY = y + 12 * static_cast<int32_t>(i);
    target.ForeColor = kWhite;
    target.Print(lines[i]);
  }
}
