/*
 * Draws four small images with QPainter on transparent ARGB canvases and hands each out as a
 * Picture. Each public accessor pairs with one drawing function in the anonymous namespace. The
 * accessor builds its Picture once, on the first call, in a function-local static. Later calls
 * return a reference to that same object.
 */
#include "platform/BuiltinPictures.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace platform {

namespace {

// ARGB32 keeps an alpha channel, and the transparent fill leaves every pixel that is not drawn
// see-through.
QImage Blank(int w, int h) {
  QImage img(w, h, QImage::Format_ARGB32);
  img.fill(Qt::transparent);
  return img;
}

QImage DrawLogo() {
  QImage img = Blank(24, 24);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing, true);
  // Each card is drawn in its own coordinates, rotated about (12, 20). The card spans y from -17
  // to +1, so it turns about a point just above its bottom edge, and two calls with opposite
  // angles fan out from one base. save and restore keep one card's transform, pen and brush from
  // reaching the next.
  auto card = [&](qreal angle, QColor pip) {
    p.save();
    p.translate(12, 20);
    p.rotate(angle);
    QRectF r(-6.5, -17, 13, 18);
    p.setPen(QPen(QColor(40, 40, 60), 1));
    p.setBrush(QColor(252, 250, 240));
    p.drawRoundedRect(r, 2, 2);
    p.setPen(Qt::NoPen);
    p.setBrush(pip);
    // A diamond pip in the middle of the card.
    QPainterPath d;
    d.moveTo(0, -12.5);
    d.lineTo(3, -8);
    d.lineTo(0, -3.5);
    d.lineTo(-3, -8);
    d.closeSubpath();
    p.drawPath(d);
    p.restore();
  };
  // The black card is tilted 18 degrees left and drawn first, so the red one, tilted 16 degrees
  // right, covers the overlap.
  card(-18, QColor(30, 30, 30));
  card(16, QColor(210, 30, 40));
  return img;
}

QImage DrawNetBreak() {
  QImage img = Blank(32, 32);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(QPen(QColor(200, 20, 20), 3));
  p.setBrush(QColor(255, 255, 255, 230));
  // The 3-pixel pen straddles the ellipse edge, so the ring covers x from 0.5 to 31.5 and stays
  // inside the 32-pixel image.
  p.drawEllipse(QRectF(2, 2, 28, 28));
  // Two halves of a cable link pulled apart, with a spark gap between them.
  p.setPen(QPen(QColor(60, 60, 70), 2.5, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(8, 22), QPointF(13, 17));
  p.drawLine(QPointF(19, 15), QPointF(24, 10));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(60, 60, 70));
  p.drawRoundedRect(QRectF(10.5, 12.5, 5, 7), 1, 1);
  p.drawRoundedRect(QRectF(16.5, 12.5, 5, 7), 1, 1);
  p.setPen(QPen(QColor(230, 150, 0), 1.5));
  p.drawLine(QPointF(15, 8), QPointF(17, 11));
  p.drawLine(QPointF(17, 21), QPointF(15, 24));
  return img;
}

QImage DrawSplitterCursor() {
  QImage img = Blank(32, 32);
  QPainter p(&img);
  // Antialiasing is off so the pointer's edges fall on whole pixels.
  p.setRenderHint(QPainter::Antialiasing, false);
  // Two bars with an arrow out of each side, black on a white outline so it shows on any pane.
  QPainterPath path;
  path.addRect(13, 6, 1, 20);
  path.addRect(17, 6, 1, 20);
  QPolygon left({{3, 15}, {8, 10}, {8, 14}, {12, 14}, {12, 17}, {8, 17}, {8, 21}, {3, 16}});
  QPolygon right({{28, 15}, {23, 10}, {23, 14}, {19, 14}, {19, 17}, {23, 17}, {23, 21}, {28, 16}});
  path.addPolygon(left);
  path.addPolygon(right);
  // The path is drawn twice. First it is drawn white with a 2-pixel pen, which spreads about a
  // pixel past the shape. Then it is filled black with no pen, which leaves only that white rim
  // showing.
  p.setPen(QPen(Qt::white, 2));
  p.setBrush(Qt::white);
  p.drawPath(path);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::black);
  p.drawPath(path);
  return img;
}

QImage DrawHandCursor() {
  QImage img = Blank(32, 32);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing, true);
  QPainterPath hand;
  hand.addRoundedRect(QRectF(9, 1, 5, 15), 2.5, 2.5);    // pointing finger
  hand.addRoundedRect(QRectF(14, 8, 4.5, 9), 2.2, 2.2);  // folded fingers
  hand.addRoundedRect(QRectF(18.5, 9, 4.5, 8), 2.2, 2.2);
  hand.addRoundedRect(QRectF(23, 10, 4, 8), 2, 2);
  hand.addRoundedRect(QRectF(4, 12, 6, 5), 2.5, 2.5);     // thumb
  hand.addRoundedRect(QRectF(7, 13, 20, 12), 4, 4);       // palm
  // With winding fill, simplified() merges the overlapping rounded rectangles into one outline, so
  // the pen strokes only the hand's outer edge and not the seams between fingers and palm.
  hand.setFillRule(Qt::WindingFill);
  p.setPen(QPen(Qt::black, 1.2));
  p.setBrush(Qt::white);
  p.drawPath(hand.simplified());
  return img;
}

}  // namespace

// The static local is built on the first call only; every call returns the same object.
const Picture& BuiltinLogo() {
  static const Picture pic = Picture::FromQImage(DrawLogo());
  return pic;
}

const Picture& BuiltinNetBreak() {
  static const Picture pic = Picture::FromQImage(DrawNetBreak());
  return pic;
}

const Picture& BuiltinSplitterCursor() {
  static const Picture pic = Picture::FromQImage(DrawSplitterCursor());
  return pic;
}

const Picture& BuiltinHandCursor() {
  static const Picture pic = Picture::FromQImage(DrawHandCursor());
  return pic;
}

}  // namespace platform
