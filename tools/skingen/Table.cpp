// The card table: felt centre, rail pieces, seat and play markers, table buttons, turn clock, result box.
#include "Paint.h"

#include <QLinearGradient>
#include <QRadialGradient>
#include <cmath>

namespace skin {

namespace {

// The rail around the table, from the outer edge (0) inwards; beyond it lies the table colour.
QColor railColour(double d) {
  // The eight ring colours are stops one pixel apart. A distance between two stops blends its two
  // neighbours by the fractional part. For example, d = 2.25 gives i = 2 and f = 0.25, so the
  // colour is a quarter of the way from ring[2] to ring[3]. d = 7.5 blends halfway from ring[7]
  // into kTable. A negative d, outside the rail, gets a fixed dark colour.
  static const QColor ring[] = {QColor(36, 26, 8),    QColor(118, 86, 28),  QColor(226, 194, 112),
                                QColor(178, 136, 54), QColor(112, 80, 28),  QColor(58, 42, 16),
                                QColor(6, 36, 82),    QColor(9, 56, 114)};
  if (d < 0) return QColor(24, 18, 6);
  if (d >= 8) return kTable;
  // d is at least 0 here because of the check above, so int() truncation acts as floor.
  const int i = int(d);
  const double f = d - i;
  return i + 1 < 8 ? mix(ring[i], ring[i + 1], f) : mix(ring[7], kTable, f);
}

// The grain is painted into a full-size image first. That image is then drawn through the rounded
// clip onto a fresh kTable canvas, so the corners outside the panel keep the table colour. The
// outline, the dashed line and the emblem go on top, unclipped.
QImage feltCentre() {
  const int W = 300, H = 230;
  QImage img = canvas(W, H, kTable);
  QPainterPath shape;
  shape.addRoundedRect(QRectF(6, 6, W - 12, H - 12), 46, 46);
  Noise n(7);
  // The felt: a soft light in the middle and a fine grain, inside a rounded panel.
  for (int y = 0; y < H; ++y) {
    // Writing through a QRgb pointer assumes the image that canvas returns stores 32 bits per
    // pixel.
    QRgb* row = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < W; ++x) {
      // The offset from the centre is scaled so the image edges sit at ±1. light is 1 at the
      // centre, falls to 0 on the ellipse that touches the edges, and stays 0 in the corners
      // beyond it. For example, at x = W and y = H/2, dx = 1, so light = 0.
      const double dx = (x - W / 2.0) / (W / 2.0), dy = (y - H / 2.0) / (H / 2.0);
      const double light = 1.0 - std::min(1.0, std::sqrt(dx * dx + dy * dy));
      // The grain is a random signed term times 3.2, plus 1.2 on every third diagonal, rounded
      // before shade. For example, a noise value of 0.5 on such a diagonal gives 1.6 + 1.2 = 2.8,
      // which rounds to 3.
      const double grain = n.signedUnit() * 3.2 + ((x + y) % 3 == 0 ? 1.2 : 0);
      const QColor c = shade(mix(QColor(14, 82, 156), QColor(30, 112, 186), light), int(std::lround(grain)));
      row[x] = c.rgb();
    }
  }
  QImage out = canvas(W, H, kTable);
  {
    QPainter p(&out);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setClipPath(shape);
    p.drawImage(0, 0, img);
    // Clipping is turned off so the outline stroke is not cut in half along the clip path.
    p.setClipping(false);
    p.setPen(QPen(QColor(7, 52, 108), 2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shape);
    QPen dash(QColor(214, 180, 96, 150), 1, Qt::DashLine);
    dash.setDashPattern({4, 3});
    p.setPen(dash);
    // The .5 offsets put the one-pixel dashes on pixel centres. The inset of 14.5 on each side is
    // why the width is W - 29.
    p.drawRoundedRect(QRectF(14.5, 14.5, W - 29, H - 29), 38, 38);
    // A faint emblem of the four suits around a ring.
    p.setPen(QPen(QColor(255, 255, 255, 34), 2));
    p.drawEllipse(QPointF(W / 2.0, H / 2.0), 46, 46);
    const QPointF c(W / 2.0, H / 2.0);
    // The suits sit 26 px above, right of, below and left of the centre, inside the ring of radius
    // 46. Suit index s follows that order.
    const QPointF at[4] = {c + QPointF(0, -26), c + QPointF(26, 0), c + QPointF(0, 26), c + QPointF(-26, 0)};
    for (int s = 0; s < 4; ++s)
      p.fillPath(suitPath(s, QRectF(at[s].x() - 10, at[s].y() - 10, 20, 20)), QColor(255, 255, 255, 40));
  }
  return out;
}

// Column x samples distance 7 - x. Column 7 is the outer edge (d = 0) and column 0 is the
// innermost ring (d = 7). All five rows are the same.
QImage sideEdge() {  // the right edge as drawn: outer edge at the right
  QImage img = canvas(8, 5, kTable);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 8; ++x) img.setPixel(x, y, railColour(7 - x).rgb());
  return img;
}

// This mirrors sideEdge across the diagonal: row y samples distance y, so row 0 is the outer edge.
QImage topEdge() {  // the top edge as drawn: outer edge at the top
  QImage img = canvas(5, 8, kTable);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 5; ++x) img.setPixel(x, y, railColour(y).rgb());
  return img;
}

// Within R of both outer edges, d is the distance inwards from a quarter circle of radius R.
// Elsewhere, d is the distance to the nearer straight edge. For example, pixel (17, 5) has
// fromRight 1.5 and fromTop 5.5. Then d = 11 - hypot(9.5, 5.5) ≈ 0.02, and after the shift below
// it falls below 0, giving the dark outside colour.
QImage corner() {  // the top-right corner: the rail turns round a quarter circle
  QImage img = canvas(18, 18, kTable);
  const double R = 11;
  for (int y = 0; y < 18; ++y)
    for (int x = 0; x < 18; ++x) {
      // The piece ends one column short of the table's edge (it is drawn from W - 19), so its last column
      // is the rail's second ring, in line with the edge pieces beside it.
      const double fromRight = 18.5 - x, fromTop = y + 0.5;
      double d;
      if (fromRight < R && fromTop < R)
        d = R - std::hypot(R - fromRight, R - fromTop);
      else
        d = std::min(fromRight, fromTop);
      // d is measured to the pixel centre, so subtracting 0.5 matches the edge pieces. In the
      // straight part, fromTop - 0.5 is y, which is exactly what topEdge samples.
      img.setPixel(x, y, railColour(d - 0.5).rgb());
    }
  return img;
}

// The hand is a palm, four fingers of staggered heights ft and a thumb. With WindingFill,
// simplified() merges these overlapping rounded rects into one outline, so the pen strokes only
// the hand's outer border and not each piece inside it.
QImage readyHand() {
  QImage img = canvas(80, 34, kTable);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing, true);
  buttonFace(p, QRectF(0, 3, 80, 28), 13, QColor(255, 236, 150), QColor(232, 164, 40), QColor(120, 70, 10));
  // An open hand raised.
  QPainterPath hand;
  hand.addRoundedRect(QRectF(9, 15, 13, 12), 4, 4);
  const double fx[4] = {9.2, 12.4, 15.6, 18.8}, ft[4] = {11, 8, 8.5, 10};
  for (int i = 0; i < 4; ++i) hand.addRoundedRect(QRectF(fx[i], ft[i], 3.0, 10), 1.5, 1.5);
  hand.addRoundedRect(QRectF(20, 17, 8, 3.2), 1.6, 1.6);
  hand.setFillRule(Qt::WindingFill);
  p.setPen(QPen(QColor(110, 60, 10), 1));
  p.setBrush(QColor(255, 222, 180));
  p.drawPath(hand.simplified());
  drawLabel(p, QRectF(28, 3, 50, 28), QString::fromUtf8("准备"), cjkFont(15, true), QColor(110, 40, 0),
            QColor(255, 250, 220));
  return img;
}

// Picture and mask of the pass marker, side by side.
QImage passMarker() {
  // The shape is first filled without antialiasing, so every pixel inside it carries the dark edge
  // colour rather than a blend with the black background. The antialiased face is drawn over that
  // fill.
  const int w = 67, h = 34;
  QPainterPath shape;
  shape.addRoundedRect(QRectF(1, 2, w - 2, h - 4), 12, 12);
  QImage pic = canvas(w, h, Qt::black);
  {
    QPainter p(&pic);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillPath(shape, QColor(90, 20, 10));
    p.setRenderHint(QPainter::Antialiasing, true);
    buttonFace(p, QRectF(2, 3, w - 4, h - 6), 11, QColor(255, 150, 110), QColor(196, 46, 26), QColor(90, 20, 10));
    // The label is drawn twice: a dark copy one pixel right and down of the light copy, which
    // makes a drop shadow.
    fillText(p, QString::fromUtf8("不出"), cjkFont(20, true), QRectF(12, 8, w - 24, h - 16), QColor(90, 10, 0));
    fillText(p, QString::fromUtf8("不出"), cjkFont(20, true), QRectF(11, 7, w - 24, h - 16), QColor(255, 248, 230));
  }
  const QImage mask = maskOf(w, h, shape);
  blackOutside(pic, mask);
  // The output is twice as wide: the picture starts at x 0 and the mask at x w.
  QImage out = canvas(2 * w, h, Qt::white);
  blit(out, 0, 0, pic);
  blit(out, w, 0, mask);
  return out;
}

// There are three 48-pixel cells, with x0 = i * 48, so cell 2 spans 96 to 144, the image width.
// The ribbon tails are drawn before the medal so the medal covers their tops. Each metal row gives
// the gradient's light centre and dark rim. The outline and both texts use darker shades of that
// rim colour.
QImage placeBadges() {
  QImage img = canvas(144, 46, kTable);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing, true);
  const QColor metal[3][2] = {{QColor(255, 232, 120), QColor(204, 146, 20)},
                              {QColor(240, 244, 250), QColor(150, 160, 176)},
                              {QColor(246, 196, 150), QColor(166, 96, 44)}};
  const char* const name[3] = {"头游", "二游", "三游"};
  for (int i = 0; i < 3; ++i) {
    const double x0 = i * 48;
    // Ribbon behind the medal.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(190, 28, 40));
    QPolygonF left({QPointF(x0 + 14, 28), QPointF(x0 + 8, 45), QPointF(x0 + 14, 41), QPointF(x0 + 19, 45),
                    QPointF(x0 + 22, 30)});
    QPolygonF right({QPointF(x0 + 34, 28), QPointF(x0 + 40, 45), QPointF(x0 + 34, 41), QPointF(x0 + 29, 45),
                     QPointF(x0 + 26, 30)});
    p.drawPolygon(left);
    p.setBrush(QColor(30, 80, 190));
    p.drawPolygon(right);
    QRadialGradient g(x0 + 20, 12, 24);
    g.setColorAt(0, metal[i][0]);
    g.setColorAt(1, metal[i][1]);
    p.setPen(QPen(shade(metal[i][1], -60), 1.2));
    p.setBrush(g);
    p.drawEllipse(QPointF(x0 + 24, 19), 17, 17);
    p.setPen(QPen(QColor(255, 255, 255, 120), 1));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(x0 + 24, 19), 13.5, 13.5);
    fillText(p, QString::number(i + 1), latinFont(18, true, true), QRectF(x0 + 17, 7, 14, 15), shade(metal[i][1], -80));
    fillText(p, QString::fromUtf8(name[i]), cjkFont(9, true), QRectF(x0 + 13, 24, 22, 8.5), shade(metal[i][1], -90));
  }
  return img;
}

// Option buttons: "排序", "上一轮", then both lit.
QImage optionButtons() {
  // There are four 44-pixel cells across 176 pixels. Cells 0 and 1 are plain and cells 2 and 3 are
  // lit. The label index is cell % 2, so cell 3 repeats cell 1's label. The 0.5 inset and the
  // width of 43 leave a one-pixel gap between cells.
  QImage img = canvas(176, 24, kTable);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing, true);
  const char* const text[2] = {"排序", "上一轮"};
  for (int cell = 0; cell < 4; ++cell) {
    const bool hot = cell >= 2;
    const QRectF r(cell * 44 + 0.5, 0.5, 43, 23);
    if (hot)
      buttonFace(p, r, 6, QColor(255, 246, 196), QColor(244, 190, 70), QColor(120, 80, 10));
    else
      buttonFace(p, r, 6, QColor(236, 244, 255), QColor(150, 184, 228), QColor(30, 60, 110));
    drawLabel(p, r, QString::fromUtf8(text[cell % 2]), cjkFont(12, true), hot ? QColor(110, 50, 0) : QColor(20, 44, 90));
  }
  return img;
}

// Play buttons: play, pass and a spare, then the same lit; their common mask after the six cells.
QImage playButtons() {
  // There are seven cells of width w: six buttons, then at 6 * w the mask that they all share. k =
  // cell % 3 picks the label and the colour pair, and cells 3 to 5 lighten that pair. For example,
  // cell 4 gives k = 1, so the second label is drawn on its colours shaded +30 and +34.
  const int w = 61, h = 28;
  QPainterPath shape;
  shape.addRoundedRect(QRectF(0, 0, w, h), 9, 9);
  const QImage mask = maskOf(w, h, shape);
  QImage out = canvas(7 * w, h, Qt::black);
  const char* const text[3] = {"出牌", "不出", "提示"};
  const QColor top[3] = {QColor(150, 236, 140), QColor(255, 206, 140), QColor(170, 210, 255)};
  const QColor bottom[3] = {QColor(36, 150, 50), QColor(214, 104, 24), QColor(40, 110, 200)};
  for (int cell = 0; cell < 6; ++cell) {
    const int k = cell % 3;
    const bool hot = cell >= 3;
    QImage pic = canvas(w, h, Qt::black);
    {
      QPainter p(&pic);
      p.setRenderHint(QPainter::Antialiasing, false);
      // The non-antialiased fill gives every pixel inside the mask the dark edge colour before the
      // antialiased face is drawn over it.
      p.fillPath(shape, shade(bottom[k], -70));
      p.setRenderHint(QPainter::Antialiasing, true);
      buttonFace(p, QRectF(0, 0, w, h), 9, hot ? shade(top[k], 30) : top[k], hot ? shade(bottom[k], 34) : bottom[k],
                 shade(bottom[k], -70));
      const QFont f = cjkFont(15, true);
      drawLabel(p, QRectF(0, 0, w, h - 1), QString::fromUtf8(text[k]), f, hot ? QColor(255, 255, 230) : Qt::white,
                shade(bottom[k], -80));
    }
    blackOutside(pic, mask);
    blit(out, cell * w, 0, pic);
  }
  blit(out, 6 * w, 0, mask);
  return out;
}

// Eight frames of an alarm clock whose hand goes round, and their mask.
QImage turnClock() {
  // The clock's body, two bells, knob and legs are united under WindingFill, so overlaps count as
  // inside, and that shape becomes one mask. Eight frames are followed by the mask at 8 * w,
  // making the image 9 * w wide.
  const int w = 31, h = 38;
  const QPointF c(15.5, 21.5);
  QPainterPath shape;
  shape.setFillRule(Qt::WindingFill);
  shape.addEllipse(c, 13.5, 13.5);
  shape.addEllipse(QPointF(6, 7.5), 5, 5);
  shape.addEllipse(QPointF(25, 7.5), 5, 5);
  shape.addRect(QRectF(13, 3, 5, 5));
  QPainterPath legs;
  legs.moveTo(6, 30);
  legs.lineTo(2, 37);
  legs.lineTo(6, 37);
  legs.lineTo(10, 32);
  legs.closeSubpath();
  legs.moveTo(25, 30);
  legs.lineTo(29, 37);
  legs.lineTo(25, 37);
  legs.lineTo(21, 32);
  legs.closeSubpath();
  shape.addPath(legs);
  const QImage mask = maskOf(w, h, shape);
  QImage out = canvas(9 * w, h, Qt::black);
  for (int k = 0; k < 8; ++k) {
    QImage pic = canvas(w, h, Qt::black);
    {
      QPainter p(&pic);
      p.setRenderHint(QPainter::Antialiasing, false);
      p.fillPath(shape, QColor(90, 10, 10));
      p.setRenderHint(QPainter::Antialiasing, true);
      p.fillPath(legs, QColor(70, 70, 80));
      QRadialGradient bell(6, 5, 6);
      bell.setColorAt(0, QColor(255, 236, 140));
      bell.setColorAt(1, QColor(200, 140, 20));
      p.setPen(QPen(QColor(100, 60, 0), 1));
      p.setBrush(bell);
      p.drawEllipse(QPointF(6, 7.5), 4.5, 4.5);
      // setCenter alone would leave the focal point on the left bell, so both are moved to reuse
      // the gradient for the right bell.
      bell.setCenter(25, 5);
      bell.setFocalPoint(25, 5);
      p.setBrush(bell);
      p.drawEllipse(QPointF(25, 7.5), 4.5, 4.5);
      p.setBrush(QColor(150, 150, 160));
      p.drawRect(QRectF(13.5, 3.5, 4, 4));
      QRadialGradient body(c.x() - 4, c.y() - 4, 16);
      body.setColorAt(0, QColor(255, 120, 100));
      body.setColorAt(1, QColor(180, 20, 20));
      p.setPen(QPen(QColor(90, 10, 10), 1));
      p.setBrush(body);
      p.drawEllipse(c, 13, 13);
      p.setPen(QPen(QColor(150, 150, 160), 0.8));
      p.setBrush(QColor(255, 252, 240));
      p.drawEllipse(c, 10, 10);
      p.setPen(QPen(QColor(60, 60, 70), 1.2));
      for (int t = 0; t < 12; ++t) {
        const double a = t * M_PI / 6;
        // Ticks where t % 3 is 0 (the 12, 3, 6 and 9 positions) start at 7.2, so they are longer
        // than the others, which start at 8.5. All ticks end at 9.4, inside the face of radius 10.
        const double r0 = t % 3 ? 8.5 : 7.2;
        p.drawLine(c + QPointF(r0 * std::sin(a), -r0 * std::cos(a)), c + QPointF(9.4 * std::sin(a), -9.4 * std::cos(a)));
      }
      // The angle runs clockwise from twelve o'clock, because x uses sin and y uses -cos with y
      // pointing down. For example, k = 2 gives a = π/2, and the red hand's tip is at c + (8, 0),
      // pointing to three o'clock.
      const double a = k * M_PI / 4;
      p.setPen(QPen(QColor(200, 20, 20), 1.8, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(c, c + QPointF(8 * std::sin(a), -8 * std::cos(a)));
      p.setPen(QPen(QColor(30, 30, 40), 1.8, Qt::SolidLine, Qt::RoundCap));
      // The short hand starts at 1 radian and moves a/8 per frame, so each step is π/32, an eighth
      // of the red hand's step.
      p.drawLine(c, c + QPointF(5 * std::sin(a / 8 + 1.0), -5 * std::cos(a / 8 + 1.0)));
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(30, 30, 40));
      p.drawEllipse(c, 1.6, 1.6);
    }
    blackOutside(pic, mask);
    blit(out, k * w, 0, pic);
  }
  blit(out, 8 * w, 0, mask);
  return out;
}

// As high as the time bar that lies between the two pieces.
constexpr int kBarH = 12;

// The cap is 70 wide in a 52-pixel image. Its right end is cut off, leaving a square edge where
// the bar continues, and only the left end is rounded.
QImage timeBarHead() {
  QImage img = canvas(52, kBarH, kTable);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing, true);
  QPainterPath cap;
  cap.addRoundedRect(QRectF(0.5, 0.5, 70, kBarH - 1), 5.5, 5.5);
  QLinearGradient g(0, 0, 0, kBarH);
  g.setColorAt(0, QColor(255, 240, 170));
  g.setColorAt(1, QColor(206, 148, 36));
  p.setPen(QPen(QColor(110, 70, 10), 1));
  p.setBrush(g);
  p.drawPath(cap);
  // A small stopwatch and the word for time.
  p.setBrush(Qt::white);
  p.setPen(QPen(QColor(110, 50, 0), 1.2));
  p.drawEllipse(QPointF(8.5, 6), 3.8, 3.8);
  p.drawLine(QPointF(8.5, 6), QPointF(8.5, 3.6));
  p.drawLine(QPointF(8.5, 6), QPointF(10.3, 6.8));
  drawLabel(p, QRectF(14, 0, 36, kBarH), QString::fromUtf8("时间"), cjkFont(10, true), QColor(100, 40, 0));
  return img;
}

QImage timeBarEnd() {
  QImage img = canvas(8, kBarH, kTable);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing, true);
  QLinearGradient g(0, 0, 0, kBarH);
  g.setColorAt(0, QColor(255, 240, 170));
  g.setColorAt(1, QColor(206, 148, 36));
  p.setPen(QPen(QColor(110, 70, 10), 1));
  p.setBrush(g);
  // The rect starts at x = -8, so its left rounding lies off the image. Only the right end, which
  // reaches 7.5, shows rounded within the 8 pixels.
  p.drawRoundedRect(QRectF(-8, 0.5, 15.5, kBarH - 1), 5.5, 5.5);
  return img;
}

// The framed box: corners (picture and mask), top, bottom and left edge pieces, 18 x 28 each.
QImage boxPieces() {
  // The seven cells are, in order: top-left corner, its mask, bottom-left corner, its mask, top
  // edge, bottom edge, left edge. edgeColour maps distance from the outer edge to bands: rim below
  // 1, gold to 3, band to 6, rim to 7, a lighter inside to 8, then plain inside.
  const int cw = 18, ch = 28;
  const QColor inside(247, 207, 156), rim(120, 66, 22), gold(232, 180, 80), band(180, 110, 40);
  auto edgeColour = [&](double d) {  // distance from the outer edge
    if (d < 1) return rim;
    if (d < 3) return gold;
    if (d < 6) return band;
    if (d < 7) return rim;
    if (d < 8) return shade(inside, 24);
    return inside;
  };
  QImage out = canvas(7 * cw, ch, Qt::black);
  const double R = 9;
  auto cornerPic = [&](bool top) {
    QImage pic = canvas(cw, ch, Qt::black), mask = canvas(cw, ch, Qt::white);
    for (int y = 0; y < ch; ++y)
      for (int x = 0; x < cw; ++x) {
        // For bottom corners, fy counts from the bottom edge. Pixels beyond the quarter circle (d
        // < 0) stay black in the picture and white in the mask. For example, the top corner's
        // pixel (0, 0) gives d = 9 - hypot(8.5, 8.5) ≈ -3.0, so it is skipped.
        const double fx = x + 0.5, fy = top ? y + 0.5 : ch - y - 0.5;
        double d = std::min(fx, fy);
        if (fx < R && fy < R) d = R - std::hypot(R - fx, R - fy);
        if (d < 0) continue;
        pic.setPixel(x, y, edgeColour(d).rgb());
        mask.setPixel(x, y, qRgb(0, 0, 0));
      }
    return std::pair(pic, mask);
  };
  const auto [tl, tlm] = cornerPic(true);
  const auto [bl, blm] = cornerPic(false);
  blit(out, 0, 0, tl);
  blit(out, cw, 0, tlm);
  blit(out, 2 * cw, 0, bl);
  blit(out, 3 * cw, 0, blm);
  for (int y = 0; y < ch; ++y)
    for (int x = 0; x < cw; ++x) {
      // The top piece varies with the distance from the top, the bottom piece with the distance
      // from the bottom, and the left piece with x. Each samples the pixel centre, matching the
      // corners' straight parts.
      out.setPixel(4 * cw + x, y, edgeColour(y + 0.5).rgb());
      out.setPixel(5 * cw + x, y, edgeColour(ch - y - 0.5).rgb());
      out.setPixel(6 * cw + x, y, edgeColour(x + 0.5).rgb());
    }
  return out;
}

}  // namespace

void drawTable(Writer& w) {
  // Each generator returns its own image, which is passed to the Writer under its resource path.
  w.bmp("Res/GameBackMid.bmp", feltCentre());
  w.bmp("Res/GameBackVsBian.bmp", sideEdge());
  w.bmp("Res/GameBackHsBian.bmp", topEdge());
  w.bmp("Res/GameBackJiao.bmp", corner());
  w.bmp("Res/Hand.bmp", readyHand());
  w.bmp("Res/BuChu.bmp", passMarker());
  w.bmp("Res/MingCi.bmp", placeBadges());
  w.bmp("Res/UserOptBut.bmp", optionButtons());
  w.bmp("Res/UserOutBut.bmp", playButtons());
  w.bmp("Res/Clock.bmp", turnClock());
  w.bmp("Res/TimeBarHead.bmp", timeBarHead());
  w.bmp("Res/TimeBarEnd.bmp", timeBarEnd());
  w.bmp("Res/ModeMsg.bmp", boxPieces());
}

}  // namespace skin
