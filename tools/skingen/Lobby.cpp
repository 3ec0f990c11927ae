// Pictures of the lobby folder: user pictures, message-box icons and chat faces.
#include "Paint.h"

#include <QLinearGradient>
#include <QRadialGradient>
#include <cmath>

namespace skin {

namespace {

// A 32 x 32 user picture, opaque so that it looks the same however the icon's transparency is read.
QImage userPicture(int n) {
  // n runs 1 to 12, and (n - 1) % 12 gives each picture its own background.
  static const QColor backs[12] = {QColor(70, 130, 200), QColor(220, 120, 60), QColor(90, 170, 90),  QColor(170, 90, 180),
                                   QColor(60, 160, 170), QColor(210, 80, 100), QColor(150, 130, 60), QColor(90, 110, 200),
                                   QColor(230, 170, 40), QColor(110, 110, 120), QColor(200, 100, 160), QColor(50, 120, 90)};
  static const QColor skins[4] = {QColor(255, 220, 190), QColor(240, 196, 150), QColor(214, 160, 120), QColor(255, 230, 210)};
  static const QColor hairs[6] = {QColor(40, 30, 20), QColor(110, 60, 20), QColor(20, 20, 30),
                                  QColor(200, 150, 60), QColor(140, 40, 30), QColor(70, 70, 80)};
  // Skin and hair cycle with multipliers of n. For example, n 5 takes backs[4], skin 15 % 4 = 3
  // and hair 25 % 6 = 1; it has no long hair because 5 is odd.
  const QColor back = backs[(n - 1) % 12], skinC = skins[(n * 3) % 4], hair = hairs[(n * 5) % 6];
  // Even pictures get long hair and pictures 3, 7 and 11 get a cap, so looks recur less often than
  // any one colour cycle.
  const bool longHair = n % 2 == 0;
  QImage img = canvasArgb(32, 32);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing, true);
  QLinearGradient g(0, 0, 0, 32);
  g.setColorAt(0, shade(back, 50));
  g.setColorAt(1, shade(back, -30));
  // The gradient fills every pixel, which keeps the picture opaque as the comment above requires.
  p.fillRect(QRect(0, 0, 32, 32), g);
  p.setPen(QPen(shade(back, -70), 1));
  p.setBrush(Qt::NoBrush);
  p.drawRect(QRectF(0.5, 0.5, 31, 31));
  // Shoulders.
  p.setPen(Qt::NoPen);
  p.setBrush(shade(back, -80 + (n % 3) * 40));
  // The ellipse runs to y 40, past the 32-pixel bottom, so only its upper curve shows as
  // shoulders. The brightness steps by 40 with n % 3.
  p.drawEllipse(QRectF(5, 24, 22, 16));
  // Long hair is drawn before the face, so the face covers its middle and hair is left showing at
  // the sides.
  if (longHair) {
    p.setBrush(hair);
    p.drawRoundedRect(QRectF(8, 8, 16, 19), 6, 6);
  }
  p.setBrush(skinC);
  p.setPen(QPen(shade(skinC, -70), 0.8));
  p.drawEllipse(QRectF(9.5, 7.5, 13, 15));
  p.setPen(Qt::NoPen);
  p.setBrush(hair);
  // The fringe: two curves over the crown, then a flatter curve back across the forehead.
  QPainterPath top;
  top.moveTo(9, 14);
  top.quadTo(9, 5, 16, 5);
  top.quadTo(23, 5, 23, 14);
  top.quadTo(19, 9, 9, 14);
  p.drawPath(top);
  // The cap is drawn after the hair so it sits on top of it.
  if (n % 4 == 3) {  // a cap
    p.setBrush(QColor(230, 60, 40));
    // Qt angles are in sixteenths of a degree counter-clockwise from 3 o'clock, so 0 to 180 * 16
    // is the upper half: the crown of the cap. The bar after it is the peak.
    p.drawChord(QRectF(8.5, 3.5, 15, 10), 0, 180 * 16);
    p.drawRect(QRectF(15, 7.5, 11, 2));
  }
  p.setBrush(QColor(30, 30, 40));
  p.drawEllipse(QPointF(13.5, 14.5), 1.1, 1.3);
  p.drawEllipse(QPointF(18.5, 14.5), 1.1, 1.3);
  p.setPen(QPen(QColor(160, 50, 40), 1, Qt::SolidLine, Qt::RoundCap));
  p.setBrush(Qt::NoBrush);
  // An arc that starts at 200 degrees and sweeps 140 covers the lower part of the ellipse, which
  // gives a smile.
  p.drawArc(QRectF(13.5, 15.5, 5, 3.5), 200 * 16, 140 * 16);
  return img;
}

// Message-box icons: 0 a notice, 1 a warning, 2 a question.
QImage boxIcon(int type) {
  QImage img = canvasArgb(32, 32);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing, true);
  // Type 1 gets the triangle. Every other type gets the round badge, with 0 in blue and anything
  // else in green with "?".
  if (type == 1) {
    QPainterPath tri;
    tri.moveTo(16, 2);
    tri.lineTo(30.5, 29);
    tri.lineTo(1.5, 29);
    tri.closeSubpath();
    QLinearGradient g(0, 2, 0, 29);
    g.setColorAt(0, QColor(255, 236, 120));
    g.setColorAt(1, QColor(236, 170, 20));
    p.setPen(QPen(QColor(130, 80, 0), 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(g);
    p.drawPath(tri);
    fillText(p, "!", latinFont(20, true), QRectF(13, 10, 6, 16), QColor(60, 30, 0));
  } else {
    // The gradient's centre sits up and to the left of the circle's centre (16, 16), which gives a
    // highlight.
    QRadialGradient g(12, 10, 20);
    g.setColorAt(0, type == 0 ? QColor(150, 200, 255) : QColor(150, 230, 170));
    g.setColorAt(1, type == 0 ? QColor(20, 90, 200) : QColor(20, 140, 70));
    p.setPen(QPen(type == 0 ? QColor(10, 50, 120) : QColor(10, 80, 40), 1.5));
    p.setBrush(g);
    p.drawEllipse(QPointF(16, 16), 14, 14);
    // The third font argument is true only for type 0.
    fillText(p, type == 0 ? "i" : "?", latinFont(20, true, type == 0), QRectF(10, 7, 12, 18), Qt::white);
  }
  return img;
}

// Chat faces: small round faces with different expressions.
QImage chatFace(int n) {
  QImage img = canvas(24, 24, Qt::white);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing, true);
  QRadialGradient g(9, 8, 14);
  g.setColorAt(0, QColor(255, 240, 140));
  g.setColorAt(1, QColor(240, 180, 30));
  p.setPen(QPen(QColor(150, 90, 0), 1));
  p.setBrush(g);
  p.drawEllipse(QPointF(12, 12), 10.5, 10.5);
  p.setPen(QPen(QColor(60, 30, 0), 1.5, Qt::SolidLine, Qt::RoundCap));
  p.setBrush(QColor(60, 30, 0));
  // The eyes take n % 4 and the mouth (n / 4) % 4, so the 16 faces 0 to 15 are all different
  // pairs. For example, n 6 has flat-line eyes (2) and mouth 1.
  const int eyes = n % 4, mouth = (n / 4) % 4;
  for (double ex : {8.0, 16.0}) {
    if (eyes == 0) p.drawEllipse(QPointF(ex, 9.5), 1.2, 1.6);
    if (eyes == 1) p.drawArc(QRectF(ex - 2.5, 8, 5, 4), 0, 180 * 16);
    if (eyes == 2) p.drawLine(QPointF(ex - 2, 9.5), QPointF(ex + 2, 9.5));
    if (eyes == 3) {
      p.drawLine(QPointF(ex - 2, 8), QPointF(ex + 2, 11));
      p.drawLine(QPointF(ex + 2, 8), QPointF(ex - 2, 11));
    }
  }
  // The brush stays set for the dot eyes but is cleared here, so mouth 2 is an open ring rather
  // than a filled one.
  p.setBrush(Qt::NoBrush);
  // Mouth 0 is a lower arc (a smile) and mouth 1 an upper arc (a frown), by the same angle rule as
  // the user pictures.
  if (mouth == 0) p.drawArc(QRectF(7, 10, 10, 8), 200 * 16, 140 * 16);
  if (mouth == 1) p.drawArc(QRectF(7, 15, 10, 6), 20 * 16, 140 * 16);
  if (mouth == 2) p.drawEllipse(QPointF(12, 16.5), 2.2, 2.5);
  if (mouth == 3) p.drawLine(QPointF(8, 16.5), QPointF(16, 16.5));
  return img;
}

}  // namespace

void drawLobby(Writer& w) {
  // User pictures are numbered from 1 and message icons from 0, matching the ranges each generator
  // expects.
  for (int n = 1; n <= 12; ++n) w.ico(QString("UserRes/LargeUser/%1.ico").arg(n), userPicture(n));
  for (int t = 0; t <= 2; ++t) w.ico(QString("res/Msg%1.ico").arg(t), boxIcon(t));
  for (int n = 0; n < 16; ++n) w.bmp(QString("UserRes/face/%1.bmp").arg(n), chatFace(n), true);
}

}  // namespace skin
