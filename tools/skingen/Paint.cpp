/*
 * Writes generated images, icons and raw bytes below one of two root folders, counting each
 * success and collecting failed paths, and supplies the drawing helpers the skin parts share:
 * canvases, fonts, suit shapes, fitted text, masks for AND/OR drawing, colour mixing and button
 * faces. Each Writer output method resolves a relative path with path(), creates the folder with
 * prepare(), then writes; a failure at either step records the full path instead of raising the
 * count. ico builds its whole container in memory and hands it to raw. maskOf and blackOutside
 * work as a pair: the mask is black inside the shape, and the picture is set black wherever the
 * mask is white.
 */
#include "Paint.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <algorithm>
#include <cmath>

namespace skin {

// rel is appended after one slash with no normalising, so app_ "/out" and "Res/X.bmp" give
// "/out/Res/X.bmp".
QString Writer::path(const QString& rel, bool inLobby) const {
  return (inLobby ? lobby_ : app_) + "/" + rel;
}

bool Writer::prepare(const QString& full) {
  // Creates every missing parent folder of full; a folder that already exists counts as success.
  if (!QDir().mkpath(QFileInfo(full).absolutePath())) {
    failures_ << full;
    return false;
  }
  return true;
}

void Writer::bmp(const QString& rel, const QImage& img, bool inLobby) {
  const QString full = path(rel, inLobby);
  // 24-bit with no alpha: the client's AND/OR drawing works on plain colours.
  if (!prepare(full) || !img.convertToFormat(QImage::Format_RGB888).save(full, "BMP"))
    failures_ << full;
  else
    ++count_;
}

// Always under the program folder; there is no lobby choice for JPEG files.
void Writer::jpg(const QString& rel, const QImage& img) {
  const QString full = path(rel, false);
  // Highest quality: the frames are drawn with a colour key that must survive the compression.
  if (!prepare(full) || !img.convertToFormat(QImage::Format_RGB888).save(full, "JPG", 100))
    failures_ << full;
  else
    ++count_;
}

void Writer::raw(const QString& rel, const std::vector<uint8_t>& bytes, bool inLobby) {
  const QString full = path(rel, inLobby);
  QFile f(full);
  // A short write counts as a failure, not only a failed open; the file is closed when f leaves
  // scope.
  if (!prepare(full) || !f.open(QIODevice::WriteOnly) ||
      f.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size())) != qint64(bytes.size()))
    failures_ << full;
  else
    ++count_;
}

namespace {
// Little-endian: 0x1234 is pushed as 0x34, then 0x12.
void put16(std::vector<uint8_t>& b, uint32_t v) {
  b.push_back(uint8_t(v));
  b.push_back(uint8_t(v >> 8));
}
// Low half first, so the whole 32-bit value lands little-endian.
void put32(std::vector<uint8_t>& b, uint32_t v) {
  put16(b, v & 0xFFFF);
  put16(b, v >> 16);
}
}  // namespace

// The icon container is written here rather than by an image plugin, so the tool needs nothing but QtGui:
// one 32-bit image with its AND mask (set where fully transparent).
void Writer::ico(const QString& rel, const QImage& src, bool inLobby) {
  const QImage img = src.convertToFormat(QImage::Format_ARGB32);
  const int w = img.width(), h = img.height();
  // AND-mask rows hold one bit per pixel padded to 4 bytes: w 48 gives (48 + 31) / 32 = 2 words, 8
  // bytes.
  const int maskStride = ((w + 31) / 32) * 4;
  // For 32 x 32 that is 4096 colour bytes and 128 mask bytes.
  const uint32_t xorBytes = uint32_t(w * h * 4), andBytes = uint32_t(maskStride * h);
  std::vector<uint8_t> b;
  // Six-byte header: reserved 0, type 1, image count 1; the 16-byte directory entry follows.
  put16(b, 0);
  put16(b, 1);  // icon
  put16(b, 1);  // one image
  // The entry's size fields are single bytes, and the format reads 0 as 256.
  b.push_back(uint8_t(w >= 256 ? 0 : w));
  b.push_back(uint8_t(h >= 256 ? 0 : h));
  // Colour count and reserved byte, both 0 for a 32-bit image.
  b.push_back(0);
  b.push_back(0);
  put16(b, 1);
  put16(b, 32);
  // Bytes of image data: the 40-byte info header, the colour pixels and the mask.
  put32(b, 40 + xorBytes + andBytes);
  // Image data starts right after the header and the one directory entry.
  put32(b, 6 + 16);
  put32(b, 40);
  put32(b, uint32_t(w));
  // The icon format counts the colour image and the AND mask together, hence twice the height.
  put32(b, uint32_t(h * 2));
  put16(b, 1);
  put16(b, 32);
  // No compression, the data size, then resolution and palette counts left at 0.
  put32(b, 0);
  put32(b, xorBytes + andBytes);
  put32(b, 0);
  put32(b, 0);
  put32(b, 0);
  put32(b, 0);
  // Rows go bottom-up, each pixel as B, G, R, A.
  for (int y = h - 1; y >= 0; --y) {
    const QRgb* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
    for (int x = 0; x < w; ++x) {
      // Fully transparent pixels are written as all zero, whatever colour they held.
      const QRgb c = qAlpha(row[x]) == 0 ? 0 : row[x];
      b.push_back(uint8_t(qBlue(c)));
      b.push_back(uint8_t(qGreen(c)));
      b.push_back(uint8_t(qRed(c)));
      b.push_back(uint8_t(qAlpha(c)));
    }
  }
  // Mask rows are also bottom-up, most significant bit first: x 10 sets bit 0x20 of byte 1.
  for (int y = h - 1; y >= 0; --y) {
    const QRgb* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
    std::vector<uint8_t> bits(size_t(maskStride), 0);
    for (int x = 0; x < w; ++x)
      if (qAlpha(row[x]) == 0) bits[size_t(x / 8)] |= uint8_t(0x80 >> (x % 8));
    b.insert(b.end(), bits.begin(), bits.end());
  }
  raw(rel, b, inLobby);
}

QImage canvas(int w, int h, const QColor& fill) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(fill);
  return img;
}

QImage canvasArgb(int w, int h) {
  QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  return img;
}

namespace {
// Pixel size is rounded and kept at least 1: 0.3 becomes 1, 12.6 becomes 13.
QFont makeFont(const QStringList& families, double px, bool bold) {
  QFont f;
  f.setFamilies(families);
  f.setPixelSize(std::max(1, int(std::lround(px))));
  f.setBold(bold);
  f.setHintingPreference(QFont::PreferNoHinting);
  f.setStyleStrategy(QFont::PreferAntialias);
  return f;
}
}  // namespace

QFont latinFont(double px, bool bold, bool serif) {
  if (serif) return makeFont({"DejaVu Serif", "Liberation Serif", "WenQuanYi Micro Hei"}, px, bold);
  return makeFont({"DejaVu Sans", "Liberation Sans", "WenQuanYi Micro Hei"}, px, bold);
}

QFont cjkFont(double px, bool bold) {
  return makeFont({"WenQuanYi Micro Hei", "Noto Sans CJK SC", "DejaVu Sans"}, px, bold);
}

QPainterPath suitPath(int suit, const QRectF& box) {
  // Shapes in a 100 x 100 design box, scaled into box.
  QPainterPath p;
  // Winding fill keeps the overlapping circles, stem and base of clubs one solid shape without
  // holes.
  p.setFillRule(Qt::WindingFill);
  switch (suit) {
  case 0:
    p.moveTo(50, 0);
    p.quadTo(70, 30, 90, 50);
    p.quadTo(70, 70, 50, 100);
    p.quadTo(30, 70, 10, 50);
    p.quadTo(30, 30, 50, 0);
    break;
  case 1:
    p.moveTo(50, 98);
    p.cubicTo(30, 78, 0, 58, 0, 30);
    p.cubicTo(0, 12, 13, 2, 27, 2);
    p.cubicTo(38, 2, 46, 9, 50, 20);
    p.cubicTo(54, 9, 62, 2, 73, 2);
    p.cubicTo(87, 2, 100, 12, 100, 30);
    p.cubicTo(100, 58, 70, 78, 50, 98);
    break;
  case 2:
    p.addEllipse(QPointF(50, 27), 23, 23);
    p.addEllipse(QPointF(25, 58), 23, 23);
    p.addEllipse(QPointF(75, 58), 23, 23);
    p.addRect(44, 40, 12, 25);
    p.moveTo(47, 60);
    p.quadTo(46, 88, 30, 100);
    p.lineTo(70, 100);
    p.quadTo(54, 88, 53, 60);
    p.closeSubpath();
    break;
  // Spades; any number other than 0, 1 or 2 also lands here.
  default:
    p.moveTo(50, 0);
    p.cubicTo(62, 18, 100, 38, 100, 62);
    p.cubicTo(100, 78, 88, 86, 76, 86);
    p.cubicTo(66, 86, 58, 81, 54, 74);
    p.quadTo(55, 90, 70, 100);
    p.lineTo(30, 100);
    p.quadTo(45, 90, 46, 74);
    p.cubicTo(42, 81, 34, 86, 24, 86);
    p.cubicTo(12, 86, 0, 78, 0, 62);
    p.cubicTo(0, 38, 38, 18, 50, 0);
    p.closeSubpath();
    break;
  }
  // Maps design point (x, y) to (box.x + x * box.w / 100, box.y + y * box.h / 100): (50, 0) in box
  // (10, 20, 40, 60) becomes (30, 20).
  QTransform t;
  t.translate(box.x(), box.y());
  t.scale(box.width() / 100.0, box.height() / 100.0);
  return t.map(p);
}

QColor suitColor(int suit) { return suit < 2 ? QColor(205, 18, 32) : QColor(22, 22, 30); }

QPainterPath fittedText(const QString& text, const QFont& font, const QRectF& box, Qt::Alignment align) {
  QPainterPath path;
  path.addText(0, 0, font, text);
  const QRectF b = path.boundingRect();
  // Empty text yields an empty path, returned untouched so no division by a zero height happens.
  if (b.isEmpty()) return path;
  // Height always fills the box; width keeps the same scale unless it would overflow. Bounds 40 x
  // 10 in a 100 x 20 box give scale 2 and width 80; bounds 80 x 10 give sx 1.25 and width 100.
  double sy = box.height() / b.height();
  double sx = sy;
  if (b.width() * sx > box.width()) sx = box.width() / b.width();
  const double w = b.width() * sx, h = b.height() * sy;
  double x = box.x() + (box.width() - w) / 2;
  if (align & Qt::AlignLeft) x = box.x();
  // Right wins when both horizontal flags are set; vertical alignment is ignored and the text
  // always sits centred.
  if (align & Qt::AlignRight) x = box.right() - w;
  const double y = box.y() + (box.height() - h) / 2;
  QTransform t;
  t.translate(x, y);
  t.scale(sx, sy);
  // Applied first: moves the text's bounding box to the origin before scaling and placing.
  t.translate(-b.x(), -b.y());
  return t.map(path);
}

void fillText(QPainter& p, const QString& text, const QFont& font, const QRectF& box, const QColor& c,
              Qt::Alignment align) {
  p.fillPath(fittedText(text, font, box, align), c);
}

void drawLabel(QPainter& p, const QRectF& box, const QString& text, const QFont& font, const QColor& c,
               const QColor& shadow) {
  p.setFont(font);
  // The default QColor is invalid, so no shadow is drawn unless one is passed; the shadow goes
  // first, 1 pixel down-right, so the text covers it.
  if (shadow.isValid()) {
    p.setPen(shadow);
    p.drawText(box.translated(1, 1), Qt::AlignCenter, text);
  }
  p.setPen(c);
  p.drawText(box, Qt::AlignCenter, text);
}

QImage maskOf(int w, int h, const QPainterPath& shape) {
  QImage m = canvas(w, h, Qt::white);
  QPainter p(&m);
  // Hard edges keep every pixel pure black or white.
  p.setRenderHint(QPainter::Antialiasing, false);
  p.fillPath(shape, Qt::black);
  return m;
}

void blackOutside(QImage& pic, const QImage& mask) {
  // Only the overlap of the two images is touched; rows are read as 32-bit pixels, as canvas
  // gives.
  for (int y = 0; y < pic.height() && y < mask.height(); ++y) {
    QRgb* row = reinterpret_cast<QRgb*>(pic.scanLine(y));
    const QRgb* m = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
    for (int x = 0; x < pic.width() && x < mask.width(); ++x)
      if (qRed(m[x]) > 127) row[x] = qRgb(0, 0, 0);
  }
}

void blit(QImage& dst, int x, int y, const QImage& src) {
  QPainter p(&dst);
  // Source mode replaces destination pixels, alpha included, instead of blending.
  p.setCompositionMode(QPainter::CompositionMode_Source);
  p.drawImage(x, y, src);
}

QColor mix(const QColor& a, const QColor& b, double t) {
  t = std::clamp(t, 0.0, 1.0);
  // t is clamped to 0..1 and alpha dropped: black to (255, 100, 50) at 0.5 gives (128, 50, 25).
  return QColor(int(std::lround(a.red() + (b.red() - a.red()) * t)),
                int(std::lround(a.green() + (b.green() - a.green()) * t)),
                int(std::lround(a.blue() + (b.blue() - a.blue()) * t)));
}

QColor shade(const QColor& c, int d) {
  // (250, 10, 0) with d 20 becomes (255, 30, 20).
  return QColor(std::clamp(c.red() + d, 0, 255), std::clamp(c.green() + d, 0, 255),
                std::clamp(c.blue() + d, 0, 255));
}

void buttonFace(QPainter& p, const QRectF& r, double radius, const QColor& top, const QColor& bottom,
                const QColor& outline) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  QLinearGradient g(r.topLeft(), r.bottomLeft());
  g.setColorAt(0, top);
  // The close stops at 0.48 and 0.52 make a sharp step across the middle of the gradient.
  g.setColorAt(0.48, mix(top, bottom, 0.45));
  g.setColorAt(0.52, mix(top, bottom, 0.7));
  g.setColorAt(1, bottom);
  p.setPen(QPen(outline, 1));
  p.setBrush(g);
  // Half-pixel insets put the 1-pixel outline on whole pixels; the highlight sits one pixel inside
  // it.
  p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(255, 255, 255, 110), 1));
  p.drawRoundedRect(r.adjusted(1.5, 1.5, -1.5, -1.5), radius - 1, radius - 1);
  // save and restore leave the caller's pen, brush and hints as they were.
  p.restore();
}

}  // namespace skin
