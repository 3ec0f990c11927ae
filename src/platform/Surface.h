#pragma once
// A picture surface with a persistent image: every drawing call goes into a 32-bit image of the
// surface's own size, which the control showing it paints on screen. Coordinates are pixels from the
// top-left corner; drawing outside the image is clipped.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Picture.h"

class QImage;
class QRect;

namespace platform {

// How source pixels combine with the surface, by the system's raster-operation codes, so a code the
// game code keeps as a number can be passed through.
enum RasterOp : std::uint32_t {
  SrcCopy = 0x00CC0020,     // source
  SrcAnd = 0x008800C6,      // source AND surface
  SrcPaint = 0x00EE0086,    // source OR surface
  SrcInvert = 0x00660046,   // source XOR surface
  NotSrcCopy = 0x00330008,  // NOT source
};

// A font by the names the game uses. "宋体" and "黑体" map to the installed CJK face.
struct Font {
  std::string Name = "宋体";
  double Size = 9;  // points, at 96 pixels per inch
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  bool Strikethru = false;
};

class Surface {
 public:
  explicit Surface(int width = 0, int height = 0, Colour back = RGB(255, 255, 255));
  ~Surface();
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;

  int Width() const;
  int Height() const;
  // New size; what fits stays, new area takes the back colour.
  void Resize(int width, int height);

  Colour BackColor = RGB(255, 255, 255);
  Colour ForeColor = RGB(0, 0, 0);
  std::string FontName = "宋体";
  double FontSize = 9;
  bool FontBold = false;
  bool FontItalic = false;
  bool FontUnderline = false;
  bool FontStrikethru = false;
  Font GetFont() const;  // the six font settings at once, to remember and restore them
  void SetFont(const Font& f);
  // The text position used by Print.
  int CurrentX = 0;
  int CurrentY = 0;

  // Fills the whole image with the back colour and puts the text position at (0, 0).
  void Cls();
  void Clear(Colour c);

  // Copies a picture or part of one. x, y is the origin; w, h the signed size drawn: a negative width
  // mirrors left-right and covers columns x + w + 1 .. x (likewise a negative height, rows). The source
  // rectangle (sx, sy, sw, sh) is stretched to |w| x |h| without smoothing; source pixels outside the
  // picture draw nothing. A null picture draws nothing and gives false.
  bool PaintPicture(const Picture& pic, int x, int y, RasterOp op = SrcCopy);
  bool PaintPicture(const Picture& pic, int x, int y, int w, int h, RasterOp op = SrcCopy);
  bool PaintPicture(const Picture& pic, int x, int y, int w, int h, int sx, int sy, int sw, int sh,
                    RasterOp op = SrcCopy);

  // The rectangle (sx, sy, w, h) of a mask drawn one to one at (x, y) with AND, then the same rectangle
  // of a picture with OR: the transparent drawing of cards and buttons, in one pass where both pictures
  // hold the whole rectangle. A null mask leaves only the OR.
  bool PaintMasked(const Picture& mask, const Picture& pic, int x, int y, int w, int h, int sx, int sy);

  // A snapshot of the image, to copy from this surface to another (or to itself).
  Picture Image() const;

  // Shows `pic` as the surface's picture: the surface takes its size and its pixels.
  void SetPicture(const Picture& pic);

  // Boxes with both corners included, whatever their order.
  void FillBox(int x1, int y1, int x2, int y2, Colour c);
  void Box(int x1, int y1, int x2, int y2, Colour c);  // one-pixel outline
  // The outline XORed with c, every pixel once: drawn twice it leaves the surface as it was (drag bands).
  void XorBox(int x1, int y1, int x2, int y2, Colour c);
  // A one-pixel line, both end points included.
  void Line(int x1, int y1, int x2, int y2, Colour c);

  Colour Point(int x, int y) const;  // -1 outside
  void PSet(int x, int y, Colour c);

  // Prints text in the current font and ForeColor with its top edge at CurrentY, starting at CurrentX (glyphs
  // only, the background stays). Then CurrentX goes back to 0 and CurrentY one line down.
  void Print(const std::string& text);
  void PrintAt(int x, int y, const std::string& text);
  int TextWidth(const std::string& text) const;
  int TextHeight(const std::string& text = "A") const;

  // Replaces the image with a two-colour mask: pixels of the key colour white and all others black, or
  // the reverse with keyBlack. With a tolerance, a pixel within that many steps of the key in each
  // channel counts as the key (lossy pictures).
  void MakeKeyMask(Colour key, bool keyBlack, int tolerance = 0);

  // The rectangle as 32-bit pixel bytes (blue, green, red, 0), rows with no gap, top row first or, with
  // bottomUp, bottom row first. Pixels outside the image read as 0. Empty for a non-positive size.
  std::vector<std::uint8_t> GetPixels(int x, int y, int w, int h, bool bottomUp) const;

  // Called before every drawing call with the box it may write (a whole-surface call gives the whole
  // image), so whoever shows something passing over the surface can put back what lies under it first.
  std::function<void(int x, int y, int w, int h)> BeforeDraw;
  // Called after every drawing call (the owner schedules a repaint) and by Refresh (repaint now).
  std::function<void()> Changed;
  std::function<void()> RefreshNow;
  void Refresh();
  // The box drawn into since the last call (false when nothing was), so the owner shows only that.
  bool TakeDirty(int& x, int& y, int& w, int& h);

  // Platform side only: the image itself (Format_RGB32).
  const QImage& qimage() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
  // Before a drawing call that may write the box.
  void toDraw(int x, int y, int w, int h);
  void toDrawAll() { toDraw(0, 0, Width(), Height()); }
  // Pixels of the box drawn: shown again, and no longer the plain colour of the last clear.
  void changed(int x, int y, int w, int h);
  // Pixels of the box to show again (a clear, a new size).
  void shown(const QRect& r);
};

}  // namespace platform
