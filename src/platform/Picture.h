#pragma once
// Pictures read from BMP, ICO or JPEG files, and the colour values the game code passes around.
// A picture is cheap to copy (the pixels are shared) and never changes once made.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QImage;

namespace platform {

// A colour as the game code keeps it: red + green * 256 + blue * 65536.
using Colour = std::int32_t;

constexpr Colour RGB(int r, int g, int b) {
  return static_cast<Colour>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int ColourRed(Colour c) { return c & 0xFF; }
constexpr int ColourGreen(Colour c) { return (c >> 8) & 0xFF; }
constexpr int ColourBlue(Colour c) { return (c >> 16) & 0xFF; }

// Picture sizes in HIMETRIC units (0.01 mm) at 96 pixels per inch, as the form library reports them.
int PixelsToHimetric(int pixels);
int HimetricToPixels(int himetric);

class Picture {
 public:
  Picture();  // the null picture
  ~Picture();
  Picture(const Picture&);
  Picture& operator=(const Picture&);

  // The file as it is now; the path goes through the case-insensitive lookup of Files.h. A missing or
  // unreadable file gives the null picture. Decoded pixels are kept while one stat of the file shows the
  // same size, modification time and inode, so a repaint does not decode the same file again; on the
  // GUI thread a path is checked at most once per pass of the event loop, so a file replaced on disk
  // shows from the next event on. At most 64 MiB of decoded pixels are kept, the least recently used
  // dropped first.
  static Picture Load(const std::string& path);

  // A picture of w x h pixels from 32-bit pixel bytes (blue, green, red, unused), rows following each
  // other with no gap, top row first or, with bottomUp, bottom row first. Too few bytes: null picture.
  static Picture FromPixels(const std::vector<std::uint8_t>& bytes, int w, int h, bool bottomUp);

  bool IsNull() const;
  explicit operator bool() const { return !IsNull(); }
  int Width() const;   // pixels; 0 for the null picture
  int Height() const;  // pixels
  int WidthHimetric() const { return PixelsToHimetric(Width()); }
  int HeightHimetric() const { return PixelsToHimetric(Height()); }

  // Colour of a pixel, -1 outside the picture.
  Colour Pixel(int x, int y) const;
  // True when a pixel is see-through (icons); such pixels are skipped by a plain copy.
  bool IsTransparentAt(int x, int y) const;

  // Platform side only: the pixels, RGB32 or ARGB32 (not premultiplied); an empty image for the null
  // picture.
  const QImage& qimage() const;
  static Picture FromQImage(const QImage& image);

 private:
  std::shared_ptr<const QImage> img_;
};

}  // namespace platform
