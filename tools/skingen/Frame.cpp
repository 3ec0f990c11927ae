// The main window's frame: caption bar pieces, caption buttons, user buttons and the vertical splitter.
#include "Paint.h"

#include <QLinearGradient>
#include <cmath>

namespace skin {

namespace {

// The caption images sample this band of the window, so row 0 of every tile here is window row 2;
// the constant also sets the tile height.
constexpr int kCapH = 33;  // rows 2 to 34 of the window: the 35-pixel caption less the border's top

QColor captionAt(double y) {  // the caption's gradient, by row of the tile
  // t runs from 0 on the tile's first row to 1 on row 32, and each half rescales it back to 0..1
  // for its own colour pair. For example, row 8 gives t = 0.25 and a factor of 0.5 inside the
  // upper pair.
  const double t = y / (kCapH - 1);
  // The two halves use different colour pairs, so the colour steps sharply at row 16, where t
  // reaches 0.5 and the lower pair takes over.
  if (t < 0.5) return mix(QColor(226, 238, 252), QColor(176, 204, 240), t / 0.5);
  return mix(QColor(150, 186, 232), QColor(112, 156, 214), (t - 0.5) / 0.5);
}

QImage captionMid() {
  QImage img = canvas(12, kCapH, Qt::white);
  // Each row is one flat colour, so the 12-pixel tile can be repeated sideways with no seam. The
  // bottom row is then overwritten with the dark rule.
  for (int y = 0; y < kCapH; ++y)
    for (int x = 0; x < 12; ++x) img.setPixel(x, y, captionAt(y).rgb());
  // A dark line along the bottom separates the caption from the panes.
  for (int x = 0; x < 12; ++x) img.setPixel(x, kCapH - 1, qRgb(70, 110, 170));
  return img;
}

QImage captionEnd() {  // the right end; the left end is this mirrored
  // The loop below repaints every pixel, so only the 15 x kCapH size is carried over from the
  // copied and stretched middle tile.
  QImage img = captionMid().copy(0, 0, 12, kCapH).scaled(15, kCapH);
  for (int y = 0; y < kCapH; ++y)
    for (int x = 0; x < 15; ++x) img.setPixel(x, y, captionAt(y).rgb());
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing, true);
  // A rounded cap with a thin highlight, closing the bar towards the window edge.
  QLinearGradient g(0, 0, 15, 0);
  g.setColorAt(0, QColor(255, 255, 255, 0));
  g.setColorAt(1, QColor(40, 80, 150, 120));
  // The fill stops one row short of the bottom, leaving row 32 for the dark rule drawn below.
  p.fillRect(QRectF(0, 0, 15, kCapH - 1), g);
  p.setPen(QPen(QColor(255, 255, 255, 160), 1));
  // A 1-pixel pen centred on x 10.5 covers exactly column 10 with no antialiased spread into its
  // neighbours.
  p.drawLine(QPointF(10.5, 3), QPointF(10.5, kCapH - 4));
  p.setPen(QPen(QColor(70, 110, 170), 1));
  // The loop wrote the plain gradient into the last row, so the same dark rule as the middle
  // tile's bottom row is drawn again here to keep the two tiles matching.
  p.drawLine(QPointF(0, kCapH - 0.5), QPointF(15, kCapH - 0.5));
  return img;
}

// Minimise, maximise, restore, close; then the same lit. They stand on the caption at y 7.
QImage captionButtons() {
  // The strip holds 8 cells of 21 pixels each (168 wide). Its background is sampled from caption
  // row y + 5, because window row 7 is tile row 5 once the 2-row border is taken off.
  QImage img = canvas(168, 21, Qt::white);
  for (int y = 0; y < 21; ++y)
    for (int x = 0; x < 168; ++x) img.setPixel(x, y, captionAt(y + 5).rgb());
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing, true);
  // Cells 0 to 3 are the plain set and cells 4 to 7 the lit set, and cell % 4 picks the glyph.
  // Each 19 x 19 face leaves a 1-pixel gap inside its 21-pixel cell.
  for (int cell = 0; cell < 8; ++cell) {
    const int kind = cell % 4;
    const bool hot = cell >= 4;
    const QRectF r(cell * 21 + 1, 1, 19, 19);
    // Only the close button (kind 3) gets the red face and white ink; the other three share the
    // blue face.
    if (kind == 3)
      buttonFace(p, r, 4, hot ? QColor(255, 150, 130) : QColor(240, 120, 100),
                 hot ? QColor(220, 40, 20) : QColor(180, 40, 30), QColor(110, 20, 10));
    else
      buttonFace(p, r, 4, hot ? QColor(255, 255, 255) : QColor(236, 244, 255),
                 hot ? QColor(170, 210, 255) : QColor(130, 170, 224), QColor(40, 70, 130));
    const QColor ink = kind == 3 ? QColor(255, 255, 255) : QColor(20, 40, 90);
    p.setPen(QPen(ink, 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(Qt::NoBrush);
    const double x = cell * 21;
    switch (kind) {
    case 0: p.drawLine(QPointF(x + 6, 14), QPointF(x + 15, 14)); break;
    // The second line at y 7 thickens the top edge of the square, like a window's title bar.
    case 1: p.drawRect(QRectF(x + 6, 6, 9, 8)); p.drawLine(QPointF(x + 6, 7), QPointF(x + 15, 7)); break;
    case 2:
      // Restore draws two overlapping frames with a thinner pen. The back one is drawn first with
      // no brush; the front one is filled, so it covers the back frame where they overlap.
      p.setPen(QPen(ink, 1.5));
      p.drawRect(QRectF(x + 8.5, 5.5, 7, 6));
      p.setBrush(hot ? QColor(200, 225, 255) : QColor(160, 190, 235));
      // The brush set just above applies only to this front frame, because the back frame was
      // already drawn.
      p.drawRect(QRectF(x + 5.5, 8.5, 7, 6));
      break;
    default:
      p.drawLine(QPointF(x + 6.5, 6.5), QPointF(x + 14.5, 14.5));
      p.drawLine(QPointF(x + 14.5, 6.5), QPointF(x + 6.5, 14.5));
      break;
    }
  }
  return img;
}

// Settings and help, then both lit; on the window's own background.
QImage userButtons() {
  // Four 41-pixel cells in a row (164 wide): settings and help, then the same two lit.
  QImage img = canvas(164, 25, kWindow);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing, true);
  const char* const text[2] = {"设置", "帮助"};
  for (int cell = 0; cell < 4; ++cell) {
    const bool hot = cell >= 2;
    // Half-pixel offsets put the faces' 1-pixel edges on pixel centres.
    const QRectF r(cell * 41 + 0.5, 0.5, 40, 24);
    if (hot)
      buttonFace(p, r, 5, QColor(255, 248, 210), QColor(246, 196, 84), QColor(150, 100, 20));
    else
      buttonFace(p, r, 5, QColor(255, 255, 255), QColor(196, 214, 240), QColor(110, 130, 170));
    // A small glyph: a gear for settings, a question mark for help.
    const double gx = cell * 41 + 9, gy = 12.5;
    const QColor ink = hot ? QColor(120, 60, 0) : QColor(30, 60, 120);
    // Even cells get the gear and odd cells the question mark. This matches text[cell % 2], so
    // each glyph stands beside its own label.
    if (cell % 2 == 0) {
      p.setPen(QPen(ink, 2.2, Qt::SolidLine, Qt::FlatCap));
      // Eight teeth at 45-degree steps run from radius 3 out to 5.6, around a 3.2-radius ring.
      for (int t = 0; t < 8; ++t) {
        const double a = t * M_PI / 4;
        p.drawLine(QPointF(gx + 3 * std::cos(a), gy + 3 * std::sin(a)), QPointF(gx + 5.6 * std::cos(a), gy + 5.6 * std::sin(a)));
      }
      p.setPen(QPen(ink, 1.6));
      p.setBrush(Qt::NoBrush);
      p.drawEllipse(QPointF(gx, gy), 3.2, 3.2);
    } else {
      p.setPen(QPen(ink, 1.2));
      p.setBrush(Qt::NoBrush);
      p.drawEllipse(QPointF(gx, gy), 5.5, 5.5);
      fillText(p, "?", latinFont(9, true), QRectF(gx - 2.5, gy - 3.8, 5, 7.6), ink);
    }
    // The label box starts 15 pixels into the cell, to the right of the glyph, and reaches the
    // cell's end at 40.
    p.setFont(cjkFont(12, false));
    p.setPen(ink);
    p.drawText(QRectF(cell * 41 + 15, 0, 25, 25), Qt::AlignCenter, QString::fromUtf8(text[cell % 2]));
  }
  return img;
}

QColor splitterAt(int x, bool middle) {
  // The ramp is symmetric, dark at both edges and light in the middle, so the strip looks rounded.
  // x must lie in 0..11.
  static const int ramp[12] = {150, 196, 222, 236, 242, 246, 246, 242, 236, 222, 196, 150};
  const int v = ramp[x];
  // The middle variant scales the channels unevenly toward blue. For example, x 0 (v 150) gives
  // (105, 123, 147) in the middle and (132, 138, 150) otherwise.
  return middle ? QColor(v * 70 / 100, v * 82 / 100, v * 98 / 100 > 255 ? 255 : v * 98 / 100)
                : QColor(v * 88 / 100, v * 92 / 100, v);
}

QImage splitterBack(bool middle) {
  QImage img = canvas(12, 3, Qt::white);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 12; ++x) img.setPixel(x, y, splitterAt(x, middle).rgb());
  // A dark pixel with a white one beside it reads as an engraved dot. Since the tile is 3 rows
  // tall, it repeats as the strip is tiled downwards.
  if (middle) {  // grip dots every third row
    img.setPixel(5, 1, qRgb(40, 60, 100));
    img.setPixel(6, 1, qRgb(255, 255, 255));
  }
  return img;
}

QImage splitterArrow(bool left) {
  QImage img = canvas(12, 9, Qt::white);
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 12; ++x) img.setPixel(x, y, splitterAt(x, true).rgb());
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing, true);
  // The triangle's apex is at x 3 for the left arrow and at x 9 for the right one, each with a
  // 3-pixel margin from its edge.
  QPolygonF tri = left ? QPolygonF({QPointF(3, 4.5), QPointF(8.5, 0.5), QPointF(8.5, 8.5)})
                       : QPolygonF({QPointF(9, 4.5), QPointF(3.5, 0.5), QPointF(3.5, 8.5)});
  p.setPen(QPen(QColor(10, 30, 70), 0.8));
  p.setBrush(QColor(255, 250, 230));
  p.drawPolygon(tri);
  return img;
}

}  // namespace

// Each image goes to a fixed path through the writer, in the letter case written here.
void drawFrame(Writer& w) {
  w.bmp("Res/CaptionMid.bmp", captionMid());
  w.bmp("Res/CaptionLR.bmp", captionEnd());
  w.bmp("Res/SysMenu.bmp", captionButtons());
  w.bmp("Res/UserButton.bmp", userButtons());
  w.bmp("res/VSpliterBk.bmp", splitterBack(false));
  w.bmp("res/VSpliterMidBk.bmp", splitterBack(true));
  w.bmp("res/VSpliterMid_Left.bmp", splitterArrow(true));
  w.bmp("res/VSpliterMid_Right.bmp", splitterArrow(false));
}

}  // namespace skin
