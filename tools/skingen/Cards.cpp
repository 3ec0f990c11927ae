// Card faces, back and mask, 62 x 90. In a hand only the left 13 (or 11) pixels of a card show, so the
// rank and a small suit stand in that strip; the full face is seen on the last card and on played cards.
#include "Paint.h"

#include <QLinearGradient>
#include <QRadialGradient>
#include <cmath>

namespace skin {

namespace {

constexpr int kW = 62, kH = 90;

const char* const kRankText[13] = {"3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K", "A", "2"};

// The table shows through only the three outer pixels of each 2 x 2 corner square; everywhere else the
// card is opaque, so a strip drawn from any part of a card leaves the row as a full paint would.
bool cornerPixel(int x, int y) {
  const int cx = x < 2 ? x : kW - 1 - x, cy = y < 2 ? y : kH - 1 - y;
  return cx < 2 && cy < 2 && cx + cy < 2;
}

// Paper with a thin grey edge that reaches the mask's outline.
void paintPaper(QImage& img, const QColor& paper) {
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.fillRect(QRect(0, 0, kW, kH), QColor(118, 118, 128));
  p.setRenderHint(QPainter::Antialiasing, true);
  QLinearGradient g(0, 0, kW, kH);
  g.setColorAt(0, shade(paper, 3));
  g.setColorAt(1, shade(paper, -6));
  p.setPen(Qt::NoPen);
  p.setBrush(g);
  p.drawRoundedRect(QRectF(1, 1, kW - 2, kH - 2), 1.5, 1.5);
}

// Draws f twice: upright, and turned half a circle about the card's centre.
template <class F>
void twice(QPainter& p, F f) {
  f();
  p.save();
  p.translate(kW, kH);
  p.rotate(180);
  f();
  p.restore();
}

void drawPip(QPainter& p, int suit, const QPointF& c, double size, bool upsideDown) {
  p.save();
  p.translate(c);
  if (upsideDown) p.rotate(180);
  p.fillPath(suitPath(suit, QRectF(-size / 2, -size / 2, size, size)), suitColor(suit));
  p.restore();
}

void drawIndex(QPainter& p, int suit, int rank) {
  const QColor c = suitColor(suit);
  const QString t = kRankText[rank];
  const QFont f = latinFont(14, true);
  twice(p, [&] {
    // "10" is squeezed to end by x 11, so that it still reads whole at the narrow screens' 11-pixel step.
    fillText(p, t, f, t.size() > 1 ? QRectF(0.9, 2.5, 10.1, 12.5) : QRectF(1.2, 2.5, 10.0, 12.5), c);
    p.fillPath(suitPath(suit, QRectF(2.2, 17, 8.6, 9.2)), c);
  });
}

void drawPips(QPainter& p, int suit, int count) {
  const double L = 21, M = 31, R = 41, top = 17, span = 56;
  struct Spot {
    double x, t;
  };
  std::vector<Spot> s;
  auto pair = [&](double t) {
    s.push_back({L, t});
    s.push_back({R, t});
  };
  switch (count) {
  case 2: s = {{M, 0}, {M, 1}}; break;
  case 3: s = {{M, 0}, {M, 0.5}, {M, 1}}; break;
  case 4: pair(0); pair(1); break;
  case 5: pair(0); pair(1); s.push_back({M, 0.5}); break;
  case 6: pair(0); pair(0.5); pair(1); break;
  case 7: pair(0); pair(0.5); pair(1); s.push_back({M, 0.25}); break;
  case 8: pair(0); pair(0.5); pair(1); s.push_back({M, 0.25}); s.push_back({M, 0.75}); break;
  case 9: pair(0); pair(1.0 / 3); pair(2.0 / 3); pair(1); s.push_back({M, 0.5}); break;
  default: pair(0); pair(1.0 / 3); pair(2.0 / 3); pair(1); s.push_back({M, 1.0 / 6}); s.push_back({M, 5.0 / 6}); break;
  }
  const double size = count <= 3 ? 14 : 12;
  for (const Spot& sp : s) drawPip(p, suit, QPointF(sp.x, top + sp.t * span), size, sp.t > 0.5);
}

void drawAce(QPainter& p, int suit) {
  const QRectF box(15, 29, 32, 32);
  if (suit == 3) {
    QRadialGradient g(31, 45, 20);
    g.setColorAt(0, QColor(255, 236, 170));
    g.setColorAt(1, QColor(255, 236, 170, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(QPointF(31, 45), 20, 20);
  }
  p.fillPath(suitPath(suit, box), suitColor(suit));
  p.setPen(QPen(QColor(255, 255, 255, 90), 1));
  p.setBrush(Qt::NoBrush);
  p.drawPath(suitPath(suit, box.adjusted(5, 5, -5, -5)));
}

QPainterPath crown(int kind) {
  QPainterPath c;
  c.setFillRule(Qt::WindingFill);
  if (kind == 10) {  // king: three points
    c.moveTo(22, 22);
    c.lineTo(21, 12);
    c.lineTo(26, 17);
    c.lineTo(31, 10);
    c.lineTo(36, 17);
    c.lineTo(41, 12);
    c.lineTo(40, 22);
    c.closeSubpath();
  } else if (kind == 9) {  // queen: rounded tiara
    c.moveTo(23, 22);
    c.quadTo(22, 15, 25, 14);
    c.quadTo(31, 18, 37, 14);
    c.quadTo(40, 15, 39, 22);
    c.closeSubpath();
    for (double x : {24.5, 31.0, 37.5}) c.addEllipse(QPointF(x, x == 31.0 ? 13.5 : 13), 1.8, 1.8);
  } else {  // jack: cap with a feather
    c.moveTo(23, 22);
    c.quadTo(24, 13, 32, 13);
    c.quadTo(39, 13, 40, 22);
    c.closeSubpath();
    c.moveTo(35, 15);
    c.quadTo(42, 9, 44, 12);
    c.quadTo(40, 13, 37, 17);
    c.closeSubpath();
  }
  return c;
}

void drawCourt(QPainter& p, int suit, int rank) {
  const QColor ink = suitColor(suit);
  const QColor bg = rank == 10 ? QColor(251, 236, 192) : rank == 9 ? QColor(250, 226, 232) : QColor(222, 234, 250);
  const QRectF frame(13.5, 8.5, 35, 73);
  QLinearGradient g(frame.topLeft(), frame.bottomLeft());
  g.setColorAt(0, bg);
  g.setColorAt(0.5, shade(bg, -18));
  g.setColorAt(1, bg);
  p.setPen(QPen(ink, 1));
  p.setBrush(g);
  p.drawRect(frame);
  p.setPen(QPen(mix(ink, bg, 0.55), 1));
  p.drawLine(QPointF(14, 45), QPointF(48, 45));
  const QColor gold(214, 160, 30), goldEdge(130, 90, 10);
  const QFont letter = latinFont(24, true, true);
  twice(p, [&] {
    const QPainterPath c = crown(rank);
    p.setPen(QPen(goldEdge, 0.8));
    p.setBrush(gold);
    p.drawPath(c);
    if (rank == 10) {
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(200, 20, 40));
      p.drawEllipse(QPointF(31, 19), 1.6, 1.6);
    }
    fillText(p, kRankText[rank], letter, QRectF(21, 23.5, 20, 19), ink);
    p.fillPath(suitPath(suit, QRectF(15.5, 10.5, 6, 6.5)), ink);
  });
}

void drawJoker(QPainter& p, bool big) {
  const QColor ink = big ? QColor(205, 18, 32) : QColor(22, 22, 30);
  const QFont f = latinFont(10, true);
  const char* letters = "JOKER";
  twice(p, [&] {
    for (int i = 0; i < 5; ++i)
      fillText(p, QString(QChar(letters[i])), f, QRectF(1.5, 3 + i * 9.6, 10, 8.2), ink);
  });
  // A five-pointed star with the name under it.
  QPainterPath star;
  for (int i = 0; i < 10; ++i) {
    const double a = -M_PI / 2 + i * M_PI / 5;
    const double r = (i % 2) ? 6.8 : 15.5;
    const QPointF pt(31 + r * std::cos(a), 39 + r * std::sin(a));
    i ? star.lineTo(pt) : star.moveTo(pt);
  }
  star.closeSubpath();
  QRadialGradient g(31, 37, 16);
  if (big) {
    g.setColorAt(0, QColor(255, 240, 120));
    g.setColorAt(1, QColor(235, 120, 20));
  } else {
    g.setColorAt(0, QColor(215, 220, 230));
    g.setColorAt(1, QColor(90, 96, 110));
  }
  p.setPen(QPen(ink, 1.2));
  p.setBrush(g);
  p.drawPath(star);
  fillText(p, big ? QString::fromUtf8("大王") : QString::fromUtf8("小王"), cjkFont(13, true),
           QRectF(17, 60, 28, 13), ink);
}

}  // namespace

QImage cardMask() {
  QImage m = canvas(kW, kH, Qt::black);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      if (cornerPixel(x, y)) m.setPixel(x, y, qRgb(255, 255, 255));
  return m;
}

QImage cardPicture(int n) {
  QImage img = canvas(kW, kH, Qt::black);
  const bool joker = n >= 52;
  paintPaper(img, joker && n == 53 ? QColor(255, 248, 236) : QColor(253, 252, 246));
  {
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    if (joker) {
      drawJoker(p, n == 53);
    } else {
      // Picture n holds suit (n / 13 + 3) mod 4 and rank index (n mod 13 + 11) mod 13.
      const int suit = (n / 13 + 3) % 4, rank = (n % 13 + 11) % 13;
      drawIndex(p, suit, rank);
      if (rank <= 7)
        drawPips(p, suit, rank + 3);
      else if (rank == 12)
        drawPips(p, suit, 2);
      else if (rank == 11)
        drawAce(p, suit);
      else
        drawCourt(p, suit, rank);
    }
  }
  blackOutside(img, cardMask());
  return img;
}

QImage cardBack() {
  QImage img = canvas(kW, kH, Qt::black);
  paintPaper(img, QColor(250, 250, 250));
  {
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    const QRectF field(4, 4, kW - 8, kH - 8);
    QPainterPath fieldPath;
    fieldPath.addRoundedRect(field, 3, 3);
    p.fillPath(fieldPath, QColor(150, 22, 36));
    p.setClipPath(fieldPath);
    // A lattice of diamonds, light lines over the red.
    p.setPen(QPen(QColor(205, 70, 80), 1));
    for (int k = -kH; k < kW + kH; k += 7) {
      p.drawLine(QPointF(k, 0), QPointF(k + kH, kH));
      p.drawLine(QPointF(k, kH), QPointF(k + kH, 0));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(120, 12, 26));
    for (int y = 4; y < kH; y += 7)
      for (int x = 4; x < kW; x += 7) p.drawEllipse(QPointF(x + 3.5 * ((y / 7) % 2), y), 1.1, 1.1);
    p.setClipping(false);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(226, 178, 70), 1));
    p.drawRoundedRect(field.adjusted(2.5, 2.5, -2.5, -2.5), 2, 2);
    // Emblem in the middle.
    QPainterPath lozenge;
    lozenge.moveTo(31, 26);
    lozenge.lineTo(46, 45);
    lozenge.lineTo(31, 64);
    lozenge.lineTo(16, 45);
    lozenge.closeSubpath();
    p.setPen(QPen(QColor(240, 200, 90), 1.4));
    p.setBrush(QColor(120, 10, 24));
    p.drawPath(lozenge);
    p.fillPath(suitPath(3, QRectF(24.5, 38, 13, 14)), QColor(240, 200, 90));
  }
  blackOutside(img, cardMask());
  return img;
}

void drawCards(Writer& w) {
  for (int n = 0; n <= 53; ++n) w.bmp(QString("Res/ResKt/Kt%1.bmp").arg(n), cardPicture(n));
  w.bmp("Res/ResKt/KtMask.bmp", cardMask());
  w.bmp("Res/KtBack.bmp", cardBack());
}

}  // namespace skin
