// Bomb animation frames (JPEG) on a key colour. Compression leaves the key pixels next to a shape a few
// steps off the key, so a painter that matches the key exactly shows them as specks; drawn pixels keep at
// least 40 steps away from the key in their strongest channel, so that a painter matching within a smaller
// tolerance drops the specks and keeps every shape whole.
#include "Paint.h"

#include <QRadialGradient>
#include <cmath>

namespace skin {

namespace {

// Snaps pixels near the key to the key: soft edges leave no halo, and what stays keeps its distance.
void snapToKey(QImage& img, bool blackKey) {
  for (int y = 0; y < img.height(); ++y) {
    QRgb* row = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < img.width(); ++x) {
      const int r = qRed(row[x]), g = qGreen(row[x]), b = qBlue(row[x]);
      if (blackKey && std::max({r, g, b}) < 40) row[x] = qRgb(0, 0, 0);
      if (!blackKey && std::min({r, g, b}) > 215) row[x] = qRgb(255, 255, 255);
    }
  }
}

// Drawing stays clear of the frame's border: the compression's fringe must not reach the corners.
bool inside(const QPointF& q, int w, int h) { return q.x() >= 10 && q.y() >= 10 && q.x() <= w - 10 && q.y() <= h - 10; }

QPainterPath starShape(const QPointF& c, double outer, double inner, int points, double turn, Noise* jag) {
  QPainterPath s;
  for (int i = 0; i < 2 * points; ++i) {
    const double a = turn + i * M_PI / points;
    double r = (i % 2) ? inner : outer;
    if (jag) r *= 0.8 + 0.4 * jag->unit();
    const QPointF pt(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
    i ? s.lineTo(pt) : s.moveTo(pt);
  }
  s.closeSubpath();
  return s;
}

// Kind 1: a fireball that bursts, spreads and turns to smoke. 180 x 135 on black.
QImage blast(int frame) {
  const int W = 180, H = 135;
  QImage img = canvas(W, H, Qt::black);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing, true);
  const QPointF c(W / 2.0, H / 2.0);
  const double t = frame / 8.0;  // 0 .. 1
  Noise n(101 + frame * 7);
  const double R = 18 + 48 * std::sqrt(t);
  if (frame >= 5) {  // smoke ring
    const double a = (frame - 4) / 4.0;
    QRadialGradient g(c, R * 1.1);
    g.setColorAt(0, QColor(120, 100, 90));
    g.setColorAt(1, QColor(70, 58, 52));
    p.setPen(QPen(QColor(50, 40, 36), 2));
    p.setBrush(g);
    for (int k = 0; k < 9; ++k) {
      const double ang = k * 2 * M_PI / 9 + frame * 0.2;
      const QPointF q = c + QPointF(std::cos(ang) * R * 0.75, std::sin(ang) * R * 0.6);
      p.drawEllipse(q, 12 + 10 * a, 10 + 8 * a);
    }
  }
  const double fire = frame < 7 ? 1.0 - std::max(0.0, t - 0.45) * 1.6 : 0.25;
  QRadialGradient g(c, R);
  g.setColorAt(0, QColor(255, 255, 210));
  g.setColorAt(0.35, QColor(255, 220, 70));
  g.setColorAt(0.7, QColor(250, 130, 20));
  g.setColorAt(1, QColor(200, 40, 10));
  p.setPen(QPen(QColor(110, 20, 4), 2));
  p.setBrush(g);
  p.drawPath(starShape(c, R * fire, R * fire * 0.62, 11, frame * 0.3, &n));
  // Sparks flying out.
  p.setPen(Qt::NoPen);
  for (int k = 0; k < 22; ++k) {
    const double ang = n.unit() * 2 * M_PI;
    const double d = R * (0.9 + 0.7 * n.unit()) * (0.6 + t);
    const QPointF q = c + QPointF(std::cos(ang) * d, std::sin(ang) * d * 0.8);
    if (!inside(q, W, H)) continue;
    p.setBrush(k % 3 ? QColor(255, 200, 60) : QColor(255, 250, 200));
    p.drawEllipse(q, 2.2, 2.2);
  }
  p.end();
  snapToKey(img, true);
  return img;
}

// Kind 2: a firework burst of coloured rays on white. 88 x 80.
QImage burst(int frame) {
  const int W = 88, H = 80;
  QImage img = canvas(W, H, Qt::white);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing, true);
  const QPointF c(W / 2.0, H / 2.0);
  const double t = frame / 14.0;
  const double R = 8 + 22 * std::sin(std::min(1.0, t * 1.4) * M_PI / 2);
  const QColor ray[4] = {QColor(220, 20, 60), QColor(240, 150, 0), QColor(150, 30, 190), QColor(20, 120, 220)};
  for (int k = 0; k < 16; ++k) {
    const double a = k * M_PI / 8 + t * 0.6;
    const double len = R * (k % 2 ? 0.75 : 1.0);
    const QPointF tip = c + QPointF(std::cos(a) * len, std::sin(a) * len);
    const double fade = t > 0.7 ? (t - 0.7) / 0.3 : 0;
    p.setPen(QPen(mix(ray[k % 4], QColor(200, 190, 210), fade), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c + QPointF(std::cos(a) * len * 0.3, std::sin(a) * len * 0.3), tip);
    p.setPen(Qt::NoPen);
    p.setBrush(mix(QColor(250, 200, 0), QColor(200, 190, 210), fade));
    p.drawEllipse(tip, 2.6, 2.6);
  }
  if (frame < 10) {
    p.setPen(QPen(QColor(200, 60, 0), 1.2));
    p.setBrush(QColor(255, 196, 40));
    p.drawPath(starShape(c, 11 - frame * 0.6, 5, 8, t, nullptr));
  }
  p.end();
  snapToKey(img, false);
  return img;
}

// Kind 3: a rocket of flame climbing the tall frame and bursting at the top. 78 x 121 on black.
QImage rocket(int frame) {
  const int W = 78, H = 121;
  QImage img = canvas(W, H, Qt::black);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing, true);
  Noise n(300 + frame * 13);
  const double t = frame / 26.0;
  const double climb = std::min(1.0, t / 0.6);
  const double headY = H - 14 - climb * (H - 46);
  const double cx = W / 2.0;
  if (t <= 0.62) {
    // Flame trail under the head.
    QPainterPath flame;
    flame.moveTo(cx - 6, headY);
    flame.quadTo(cx - 9 - 3 * n.unit(), headY + 20, cx - 2, H - 4.0 - (1 - climb) * 0);
    flame.lineTo(cx + 2, std::min<double>(H - 4, headY + 34 + 30 * climb));
    flame.quadTo(cx + 9 + 3 * n.unit(), headY + 20, cx + 6, headY);
    flame.closeSubpath();
    QLinearGradient g(0, headY, 0, headY + 60);
    g.setColorAt(0, QColor(255, 250, 200));
    g.setColorAt(0.3, QColor(255, 190, 40));
    g.setColorAt(1, QColor(210, 50, 10));
    p.setPen(QPen(QColor(110, 24, 4), 1.5));
    p.setBrush(g);
    p.drawPath(flame);
    p.setBrush(QColor(255, 255, 230));
    p.drawEllipse(QPointF(cx, headY), 6, 7);
  } else {
    const double b = (t - 0.6) / 0.4;  // burst
    const QPointF c(cx, 40);
    const double R = 10 + 14 * std::sqrt(b);
    QRadialGradient g(c, R);
    g.setColorAt(0, QColor(255, 255, 210));
    g.setColorAt(0.5, QColor(255, 190, 40));
    g.setColorAt(1, QColor(220, 50, 10));
    p.setPen(QPen(QColor(110, 24, 4), 1.5));
    p.setBrush(g);
    p.drawPath(starShape(c, R * (1.05 - 0.5 * b), R * 0.5 * (1.05 - 0.5 * b), 9, b, &n));
    p.setPen(Qt::NoPen);
    for (int k = 0; k < 16; ++k) {
      const double a = k * M_PI / 8;
      const QPointF q = c + QPointF(std::cos(a) * R * 1.15, std::sin(a) * R * 1.15 + b * 12);
      if (!inside(q, W, H)) continue;
      p.setBrush(k % 2 ? QColor(255, 220, 80) : QColor(255, 120, 60));
      p.drawEllipse(q, 2.3, 2.3);
    }
  }
  // Sparks along the way.
  p.setPen(Qt::NoPen);
  for (int k = 0; k < 10; ++k) {
    const QPointF q(cx + (n.unit() - 0.5) * 40, headY + n.unit() * (H - headY));
    if (!inside(q, W, H)) continue;
    p.setBrush(QColor(255, 210, 90));
    p.drawEllipse(q, 1.8, 1.8);
  }
  p.end();
  snapToKey(img, true);
  return img;
}

}  // namespace

void drawBombs(Writer& w) {
  for (int i = 1; i <= 9; ++i) w.jpg(QString("Res/Bomb/b1/Blast0%1.jpg").arg(i, 2, 10, QChar('0')), blast(i - 1));
  for (int i = 1; i <= 15; ++i) w.jpg(QString("Res/Bomb/b2/Blast0%1.jpg").arg(i, 2, 10, QChar('0')), burst(i - 1));
  for (int i = 1; i <= 27; ++i) w.jpg(QString("Res/Bomb/b3/Blast0%1.jpg").arg(i, 2, 10, QChar('0')), rocket(i - 1));
}

}  // namespace skin
