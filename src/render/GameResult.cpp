/*
 * Draws the end-of-game panel on the table. PaintGameResult centres a box of one of two sizes and
 * has PaintModeMsgBoxOn draw its frame, then prints into it and resets the font. The frame painter
 * fills the interior first, so a missing skin picture still leaves a plain coloured box. Skin
 * cells are then laid over the border strip, cw by ch pixels, around that interior.
 */
#include "render/GameResult.h"

#include <algorithm>

#include "platform/Files.h"
#include "rules/GameData.h"
#include "shared/modPublicDefine.h"
#include "shell/frmGameMain.h"

namespace {

constexpr int32_t cw = 18, ch = 28;  // one cell of the skin picture
constexpr platform::Colour kTextBlue = platform::RGB(0, 0, 250);

platform::Picture BoxPieces() {
  const std::string path = strAppPath + "Res/ModeMsg.bmp";
  // The existence check comes first, so a missing skin gives the empty picture and the frame is
  // skipped.
  if (!platform::FileExists(path)) return {};
  return platform::Picture::Load(path);
}

// Cell `cell` at (x, y), drawn mirrored left to right when `mirror`, then lying on x - 17 .. x.
void Cell(platform::Surface& t, const platform::Picture& pic, int cell, int32_t x, int32_t y, bool mirror,
          platform::RasterOp op, int32_t height = ch) {
  t.PaintPicture(pic, x, y, mirror ? -cw : cw, height, cell * cw, 0, cw, height, op);
}

}  // namespace

void PaintModeMsgBoxOn(platform::Surface& t, int32_t X, int32_t Y, int32_t W, int32_t H) {
  t.FillBox(X + cw, Y + ch, X + W - cw, Y + H - ch, kModeMsgBack);
  const platform::Picture pic = BoxPieces();
  if (!pic) return;
  const int32_t right = X + W - 1;  // origin of a mirrored piece on the right side
  // Each corner is the mask cell ANDed and then the image cell ORed, so the table shows through
  // where the mask allows. The right corners are mirrored about right = X + W - 1, so they cover X
  // + W - 18 .. X + W - 1.
  Cell(t, pic, 1, X, Y, false, platform::SrcAnd);
  Cell(t, pic, 0, X, Y, false, platform::SrcPaint);
  Cell(t, pic, 1, right, Y, true, platform::SrcAnd);
  Cell(t, pic, 0, right, Y, true, platform::SrcPaint);
  Cell(t, pic, 3, X, Y + H - ch, false, platform::SrcAnd);
  Cell(t, pic, 2, X, Y + H - ch, false, platform::SrcPaint);
  Cell(t, pic, 3, right, Y + H - ch, true, platform::SrcAnd);
  Cell(t, pic, 2, right, Y + H - ch, true, platform::SrcPaint);

  for (int edge = 0; edge < 2; ++edge) {
    const int32_t top = edge == 0 ? Y : Y + H - ch;
    // Top and bottom edges are tiled from both ends toward the middle. a starts after the left
    // corner and b at the cell ending where the right corner begins. One more cell at a covers
    // what lies between the two runs.
    int32_t a = X + cw, b = X + W - 2 * cw + 1;
    while (b >= a) {
      Cell(t, pic, 4 + edge, a, top, false, platform::SrcCopy);
      Cell(t, pic, 4 + edge, b, top, false, platform::SrcCopy);
      a += cw;
      b -= cw;
    }
    Cell(t, pic, 4 + edge, a, top, false, platform::SrcCopy);
  }

  int32_t c = Y + ch, d = Y + H - 2 * ch;
  while (d >= c) {
    Cell(t, pic, 6, X, c, false, platform::SrcCopy);
    Cell(t, pic, 6, X, d, false, platform::SrcCopy);
    Cell(t, pic, 6, right, c, true, platform::SrcCopy);
    Cell(t, pic, 6, right, d, true, platform::SrcCopy);
    c += ch;
    d -= ch;
  }
  // The pieces from both ends may not meet for some heights: one piece, cut to the gap, closes it.
  const int32_t gap = (d + ch) - c;
  // Example: H = 124 draws pieces at Y + 28 and Y + 68 and leaves c = Y + 56 and d = Y + 40. So
  // gap = 12, and a 12-pixel piece fills Y + 56 .. Y + 67.
  if (gap > 0) {
    Cell(t, pic, 6, X, c, false, platform::SrcCopy, std::min(gap, ch));
    Cell(t, pic, 6, right, c, true, platform::SrcCopy, std::min(gap, ch));
  }
}

void PaintModeMsgBox(int32_t X, int32_t Y, int32_t W, int32_t H) {
  if (frmGameMain* f = GameMainLoaded()) PaintModeMsgBoxOn(f->picGameBack.Canvas(), X, Y, W, H);
}

void PaintGameResult(const std::array<int32_t, 4>& lngScore) {
  frmGameMain* f = GameMainLoaded();
  if (!f) return;
  platform::Surface& t = f->picGameBack.Canvas();
  const int32_t SW = t.Width(), SH = t.Height();
  t.ForeColor = kTextBlue;
  // Chair 0's score alone decides the draw notice; the smaller 240 x 140 box holds only that line.
  if (lngScore[0] == 0) {
    const int32_t X = (SW - 240) / 2, Y = (SH - 140) / 2;
    PaintModeMsgBoxOn(t, X, Y, 240, 140);
    t.FontBold = true;
    t.FontSize = 20;
    t.FontName = "黑体";
    t.PrintAt(X + 60, Y + 60, "本轮和局！");
  } else {
    const int32_t X = (SW - 340) / 2, Y = (SH - 210) / 2;
    PaintModeMsgBoxOn(t, X, Y, 340, 210);
    t.FontBold = true;
    t.FontSize = 20;
    t.FontName = "黑体";
    t.PrintAt(X + 110, Y + 35, "游戏结束");
    t.FontSize = 10;
    t.FontName = "宋体";
    // A dark line with a light one a pixel above divides the title from the names.
    t.Line(X + 30, Y + 70, X + 310, Y + 70, platform::RGB(30, 30, 30));
    t.Line(X + 30, Y + 69, X + 310, Y + 69, platform::RGB(230, 230, 230));
    for (int i = 0; i < 4; ++i) t.PrintAt(X + 60, Y + 90 + 25 * i, udtSeat[i].strUserName);
    for (int i = 0; i < 4; ++i) t.PrintAt(X + 240, Y + 90 + 25 * i, std::to_string(lngScore[i]));
  }
  t.FontBold = false;
  t.FontSize = 9;
  t.FontName = "宋体";
}
