#include "platform/Picture.h"

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <cmath>

#include "platform/Files.h"

namespace platform {

int PixelsToHimetric(int pixels) { return static_cast<int>(std::lround(pixels * 2540.0 / 96.0)); }
int HimetricToPixels(int himetric) { return static_cast<int>(std::lround(himetric * 96.0 / 2540.0)); }

namespace {
const QImage& EmptyImage() {
  static const QImage empty;
  return empty;
}
}  // namespace

Picture::Picture() = default;
Picture::~Picture() = default;
Picture::Picture(const Picture&) = default;
Picture& Picture::operator=(const Picture&) = default;

Picture Picture::FromQImage(const QImage& image) {
  Picture p;
  if (image.isNull()) return p;
  // Not premultiplied, so AND and OR see the colours as stored; both kept formats share one layout, and
  // keeping them avoids a copy of a whole surface for each snapshot.
  if (image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32)
    p.img_ = std::make_shared<const QImage>(image);
  else
    p.img_ = std::make_shared<const QImage>(image.convertToFormat(QImage::Format_ARGB32));
  return p;
}

Picture Picture::Load(const std::string& path) {
  std::string real = ResolvePath(path);
  if (!FileExists(real)) return Picture();
  QImageReader reader(QString::fromStdString(real));
  reader.setDecideFormatFromContent(true);  // a ".bmp" that holds a JPEG still loads
  const QByteArray format = reader.format();  // asked before reading: afterwards it reads empty
  QImage img = reader.read();
  // Only icons have see-through pixels; a bitmap or JPEG is drawn opaque whatever its fourth byte holds.
  if (!img.isNull() && format != "ico" && format != "cur")
    img = img.convertToFormat(QImage::Format_RGB32);
  return FromQImage(img);
}

Picture Picture::FromPixels(const std::vector<std::uint8_t>& bytes, int w, int h, bool bottomUp) {
  if (w <= 0 || h <= 0) return Picture();
  size_t need = static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
  if (bytes.size() < need) return Picture();
  QImage img(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y) {
    const std::uint8_t* row = bytes.data() + static_cast<size_t>(bottomUp ? h - 1 - y : y) * w * 4;
    auto* out = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < w; ++x) out[x] = qRgb(row[4 * x + 2], row[4 * x + 1], row[4 * x]);
  }
  Picture p;
  p.img_ = std::make_shared<const QImage>(std::move(img));
  return p;
}

bool Picture::IsNull() const { return !img_ || img_->isNull(); }
int Picture::Width() const { return IsNull() ? 0 : img_->width(); }
int Picture::Height() const { return IsNull() ? 0 : img_->height(); }

Colour Picture::Pixel(int x, int y) const {
  if (IsNull() || x < 0 || y < 0 || x >= img_->width() || y >= img_->height()) return -1;
  QRgb c = reinterpret_cast<const QRgb*>(img_->constScanLine(y))[x];
  return RGB(qRed(c), qGreen(c), qBlue(c));
}

bool Picture::IsTransparentAt(int x, int y) const {
  if (IsNull() || x < 0 || y < 0 || x >= img_->width() || y >= img_->height()) return true;
  return qAlpha(reinterpret_cast<const QRgb*>(img_->constScanLine(y))[x]) < 128;
}

const QImage& Picture::qimage() const { return IsNull() ? EmptyImage() : *img_; }

}  // namespace platform
