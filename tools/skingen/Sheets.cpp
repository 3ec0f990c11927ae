// Contact sheets: the written files read back and drawn the way the client draws them (mask with AND,
// picture with OR, on the table colour), so what a person sees here is what the table will show.
#include "Paint.h"

#include <QDir>
#include <cstdlib>

namespace skin {

namespace {

// Draws as the client does: each pixel becomes (table AND mask) OR picture, forced opaque. A white
// mask with a black picture leaves the table; a black mask shows the picture. src picks a region
// of pic and mask, the whole picture by default; pixels outside dst are skipped.
void andOr(QImage& dst, int x0, int y0, const QImage& pic, const QImage& mask, QRect src = QRect()) {
  if (src.isNull()) src = pic.rect();
  const QImage p = pic.convertToFormat(QImage::Format_RGB32), m = mask.convertToFormat(QImage::Format_RGB32);
  for (int y = 0; y < src.height(); ++y)
    for (int x = 0; x < src.width(); ++x) {
      const int dx = x0 + x, dy = y0 + y;
      if (dx < 0 || dy < 0 || dx >= dst.width() || dy >= dst.height()) continue;
      const QRgb d = dst.pixel(dx, dy);
      const QRgb a = m.pixel(src.x() + x, src.y() + y), o = p.pixel(src.x() + x, src.y() + y);
      dst.setPixel(dx, dy, ((d & a) | o) | 0xFF000000u);
    }
}

// Centred in a 14-pixel strip of width w.
void label(QImage& img, int x, int y, int w, const QString& t) {
  QPainter p(&img);
  p.setRenderHint(QPainter::TextAntialiasing, true);
  p.setFont(latinFont(10, false));
  p.setPen(QColor(230, 236, 245));
  p.drawText(QRect(x, y, w, 14), Qt::AlignCenter, t);
}

bool cardsSheet(const Writer& w, const QString& file) {
  const QImage mask(w.path("Res/ResKt/KtMask.bmp", false));
  if (mask.isNull()) return false;
  // Eleven columns of 62 x 90 cards, 10 apart, with a 16-pixel label row under each; 5 rows hold
  // the 54 faces and the back.
  const int cols = 11, cw = 62, ch = 90, gap = 10, lh = 16;
  const int rows = 5;
  // 10 + 5 * 116 + 10 = 600, where the sample hand starts; the sheet is 802 x 740.
  const int handY = gap + rows * (ch + lh + gap) + 10;
  QImage sheet = canvas(gap + cols * (cw + gap), handY + ch + 40 + gap, kTable);
  // Index 54 is the back, after faces 0 to 53.
  for (int i = 0; i <= 54; ++i) {
    const QString name = i < 54 ? QString("Res/ResKt/Kt%1.bmp").arg(i) : QString("Res/KtBack.bmp");
    const QImage pic(w.path(name, false));
    // A missing file ends the sheet with false before anything is saved.
    if (pic.isNull()) return false;
    // i 23 lands in column 1, row 2: x 82, y 242.
    const int x = gap + (i % cols) * (cw + gap), y = gap + (i / cols) * (ch + lh + gap);
    andOr(sheet, x, y, pic, mask);
    label(sheet, x, y + ch + 1, cw, i < 54 ? QString("Kt%1").arg(i) : QString("KtBack"));
  }
  // A hand as the table lays it: 13 pixels apart, one card raised.
  const int hand[] = {53, 52, 1, 14, 27, 40, 0, 13, 26, 12, 25, 38, 51, 11, 24, 10, 23, 36, 9, 22, 8, 34, 7, 20, 6, 3, 2};
  int x = gap;
  for (size_t k = 0; k < sizeof hand / sizeof hand[0]; ++k) {
    const QImage pic(w.path(QString("Res/ResKt/Kt%1.bmp").arg(hand[k]), false));
    // Card 9 sits 24 pixels above the rest.
    andOr(sheet, x, handY + (k == 9 ? 6 : 30), pic, mask);
    x += 13;
  }
  // After 27 cards x is 10 + 27 * 13 = 361; the backs start at 453.
  x += 62 + 30;
  const QImage back(w.path("Res/KtBack.bmp", false));
  for (int k = 0; k < 8; ++k, x += 13) andOr(sheet, x, handY + 30, back, mask);
  return sheet.save(file, "PNG");
}


// Draws a picture from an origin with signed sizes, mirrored where a size is negative.
void drawSigned(QImage& dst, const QImage& pic, int ox, int oy, int w, int h) {
  // A negative size measures back from the origin: ox 7, w -8 gives x 0, filling columns 0 to 7
  // mirrored. The picture is scaled to the absolute sizes.
  const int x = w < 0 ? ox + w + 1 : ox, y = h < 0 ? oy + h + 1 : oy;
  QPainter p(&dst);
  p.drawImage(QRect(x, y, std::abs(w), std::abs(h)), pic.mirrored(w < 0, h < 0));
}

QImage load(const Writer& w, const QString& rel, bool lobby = false) {
  // A file that fails to load gives a null image.
  return QImage(w.path(rel, lobby)).convertToFormat(QImage::Format_RGB32);
}

// A table of 1000 x 700 laid out the way the client lays it, with a game in progress.
bool tableSheet(const Writer& w, const QString& file) {
  const int W = 1000, H = 700;
  QImage t = canvas(W, H, kTable);
  const QImage side = load(w, "Res/GameBackVsBian.bmp"), top = load(w, "Res/GameBackHsBian.bmp"),
               jiao = load(w, "Res/GameBackJiao.bmp"), mid = load(w, "Res/GameBackMid.bmp");
  // Centred for a 300 x 230 picture: (350, 235).
  blit(t, (W - 300) / 2, (H - 230) / 2, mid);
  // Strips are tiled every 5 pixels; the left side is mirrored so its right edge is column 7, and
  // the bottom is flipped so its lowest row is H - 1.
  for (int y = 0; y <= H; y += 5) drawSigned(t, side, 7, y, -8, side.height());
  for (int y = 0; y <= H; y += 5) blit(t, W - 8, y, side);
  for (int x = 0; x <= W; x += 5) blit(t, x, 0, top);
  for (int x = 0; x <= W; x += 5) drawSigned(t, top, x, H - 1, 5, -8);
  // One corner picture, mirrored to fit the top-left, bottom-left and bottom-right, drawn as
  // stored at the top-right.
  drawSigned(t, jiao, 18, 0, -18, 18);
  drawSigned(t, jiao, 19, H - 1, -19, -18);
  blit(t, W - 19, 0, jiao);
  drawSigned(t, jiao, W - 18, H - 1, 17, -18);
  const QImage mask = load(w, "Res/ResKt/KtMask.bmp"), back = load(w, "Res/KtBack.bmp");
  auto card = [&](int n) { return load(w, QString("Res/ResKt/Kt%1.bmp").arg(n)); };
  // Bottom hand (27 cards, two raised), centred on x 500 at y 562.
  const int hand[] = {53, 52, 1, 14, 27, 40, 0, 13, 26, 12, 25, 38, 51, 11, 24, 10, 23, 36, 9, 22, 8, 34, 7, 20, 6, 3, 2};
  // 27 cards 13 apart span 26 * 13 + 62 = 400, so the hand starts at 300.
  int x = 500 - (26 * 13 + 62) / 2;
  for (int k = 0; k < 27; ++k, x += 13) andOr(t, x, 562 - (k == 14 || k == 15 ? 24 : 0), card(hand[k]), mask);
  // Backs at the top and the sides.
  for (int k = 0; k < 20; ++k) andOr(t, 500 - (19 * 13 + 62) / 2 + 13 * k, 66, back, mask);
  for (int k = 0; k < 18; ++k) andOr(t, 59, 320 - (17 * 20 + 90) / 2 + 20 * k, back, mask);
  for (int k = 0; k < 18; ++k) andOr(t, 873, 320 - (17 * 20 + 90) / 2 + 20 * k, back, mask);
  // Played cards: a bomb at the top, a pair on the left, a pass on the right.
  const int bomb[] = {4, 17, 30, 43};
  // Four cards span 101, starting at 450.
  for (int k = 0; k < 4; ++k) andOr(t, 500 - (3 * 13 + 62) / 2 + 13 * k, 161, card(bomb[k]), mask);
  andOr(t, 150, 255, card(9), mask);
  andOr(t, 163, 255, card(22), mask);
  const QImage buchu = load(w, "Res/BuChu.bmp");
  // The left 67 x 34 half of buchu is the picture and the right half its mask.
  andOr(t, 800 - 68, 300 - 17, buchu.copy(0, 0, 67, 34), buchu.copy(67, 0, 67, 34));
  // Seat pictures, ready hand, place badge, clock, option and play buttons, time bar.
  const QImage user1(w.path("UserRes/LargeUser/1.ico", true)), user2(w.path("UserRes/LargeUser/6.ico", true));
  QPainter p(&t);
  p.drawImage(484, 9, user1);
  p.drawImage(9, 304, user2);
  p.drawImage(950, 304, QImage(w.path("UserRes/LargeUser/9.ico", true)));
  p.drawImage(484, 658, QImage(w.path("UserRes/LargeUser/4.ico", true)));
  p.setPen(Qt::white);
  p.setFont(cjkFont(12, false));
  p.drawText(519, 29, QString::fromUtf8("对家玩家"));
  p.drawText(519, 678, QString::fromUtf8("我自己"));
  // The painter must end before blit opens its own on the same image.
  p.end();
  blit(t, 950 - 100, 304, load(w, "Res/Hand.bmp"));
  blit(t, 9 + 0, 304 - 70, load(w, "Res/MingCi.bmp").copy(0, 0, 48, 46));
  const QImage clock = load(w, "Res/Clock.bmp");
  // The 31-wide cell at x 93 is the picture and the cell at x 248 its mask.
  andOr(t, 484 - 85, 658 - 4, clock.copy(31 * 3, 0, 31, 38), clock.copy(248, 0, 31, 38));
  const QImage opt = load(w, "Res/UserOptBut.bmp");
  // First and fourth 44-wide cells, the second 29 pixels lower.
  blit(t, W - 54, H - 65, opt.copy(0, 0, 44, 24));
  blit(t, W - 54, H - 65 + 29, opt.copy(44 * 3, 0, 44, 24));
  const QImage out = load(w, "Res/UserOutBut.bmp");
  // A row centred on the hand's raised height: rowTop 562 - 90 - 34 + 31 = 469, rowLeft 435;
  // 61-wide cells, with the cell at 366 as mask for both buttons.
  const int rowTop = 562 - 90 - 34 + (90 - 28) / 2, rowLeft = 500 - 65;
  andOr(t, rowLeft, rowTop, out.copy(61 * 3, 0, 61, 28), out.copy(366, 0, 61, 28));
  andOr(t, rowLeft + 69, rowTop, out.copy(61, 0, 61, 28), out.copy(366, 0, 61, 28));
  blit(t, 15, 15, load(w, "Res/TimeBarHead.bmp"));
  // The end cap sits past a 52-pixel head and a 120-pixel bar, at x 187.
  blit(t, 15 + 52 + 120, 15, load(w, "Res/TimeBarEnd.bmp"));
  {
    QPainter q(&t);
    q.fillRect(QRect(67, 15, 120, 12), QColor(20, 30, 60));
    q.fillRect(QRect(67, 16, 90, 10), QColor(60, 200, 80));
    q.setPen(QColor(255, 255, 0));
    q.setFont(cjkFont(12, true));
    q.drawText(60, 42, "27");
  }
  // The framed result box, as the client tiles it.
  const QImage mm = load(w, "Res/ModeMsg.bmp");
  // 18 x 28 cells of the box picture: 0 and 1 are the top corner and its mask, 2 and 3 the bottom
  // corner and its mask, 4 the top edge, 5 the bottom edge, 6 the side.
  const int bx = 700, by = 430, bw = 240, bh = 140, cw = 18, ch = 28;
  {
    QPainter q(&t);
    // Interior colour under the edge tiles.
    q.fillRect(QRect(bx + cw, by + ch, bw - 2 * cw + 1, bh - 2 * ch + 1), QColor(247, 207, 156));
  }
  auto cell = [&](int c) { return mm.copy(c * 18, 0, 18, 28); };
  andOr(t, bx, by, cell(0), cell(1));
  // Right corners are the left ones mirrored, mask mirrored too.
  andOr(t, bx + bw - 18, by, cell(0).mirrored(true, false), cell(1).mirrored(true, false));
  andOr(t, bx, by + bh - ch, cell(2), cell(3));
  andOr(t, bx + bw - 18, by + bh - ch, cell(2).mirrored(true, false), cell(3).mirrored(true, false));
  // Edges are tiled from both ends inward until they cross, then one more tile fills the middle: a
  // 718 and b 905 meet after six steps, the last tile at 826, so tiles cover 718 to 922 with the
  // right corner from 922.
  int a = bx + cw, b = bx + bw - 2 * cw + 1;
  while (b >= a) {
    blit(t, a, by, cell(4)); blit(t, b, by, cell(4));
    blit(t, a, by + bh - ch, cell(5)); blit(t, b, by + bh - ch, cell(5));
    a += cw; b -= cw;
  }
  blit(t, a, by, cell(4));
  blit(t, a, by + bh - ch, cell(5));
  // The sides fill the same way: c 458, d 514, then both 486, covering 458 to 541 above the bottom
  // corner at 542.
  int c = by + ch, d = by + bh - 2 * ch;
  while (d >= c) {
    blit(t, bx, c, cell(6)); blit(t, bx, d, cell(6));
    blit(t, bx + bw - 18, c, cell(6).mirrored(true, false)); blit(t, bx + bw - 18, d, cell(6).mirrored(true, false));
    c += ch; d -= ch;
  }
  {
    QPainter q(&t);
    q.setPen(QColor(0, 0, 250));
    q.setFont(cjkFont(26, true));
    q.drawText(bx + 60, by + 90, QString::fromUtf8("本轮和局！"));
  }
  // A bomb frame keyed onto the table.
  const QImage frame = load(w, "Res/Bomb/b1/Blast004.jpg");
  // Keyed copy: b1 and b3 frames skip black pixels, b2 skips white; other pixels overwrite the
  // table.
  for (int y = 0; y < frame.height(); ++y)
    for (int x2 = 0; x2 < frame.width(); ++x2)
      if ((frame.pixel(x2, y) & 0xFFFFFF) != 0) t.setPixel(620 + x2, 120 + y, frame.pixel(x2, y));
  const QImage f2 = load(w, "Res/Bomb/b2/Blast006.jpg");
  for (int y = 0; y < f2.height(); ++y)
    for (int x2 = 0; x2 < f2.width(); ++x2)
      if ((f2.pixel(x2, y) & 0xFFFFFF) != 0xFFFFFF) t.setPixel(230 + x2, 120 + y, f2.pixel(x2, y));
  const QImage f3 = load(w, "Res/Bomb/b3/Blast010.jpg");
  for (int y = 0; y < f3.height(); ++y)
    for (int x2 = 0; x2 < f3.width(); ++x2)
      if ((f3.pixel(x2, y) & 0xFFFFFF) != 0) t.setPixel(330 + x2, 100 + y, f3.pixel(x2, y));
  return t.save(file, "PNG");
}

// The other pictures side by side on a neutral ground, and the mall window with its pieces in place.
bool piecesSheet(const Writer& w, const QString& file) {
  QImage s = canvas(1000, 1000, QColor(128, 128, 128));
  int x = 10, y = 10, rowH = 0;
  auto put = [&](const QImage& img) {
    // Wraps to a new row when the image would pass x 990, below the tallest image of the row just
    // ended.
    if (x + img.width() > 990) { x = 10; y += rowH + 10; rowH = 0; }
    blit(s, x, y, img.convertToFormat(QImage::Format_RGB32));
    x += img.width() + 10;
    rowH = std::max(rowH, img.height());
  };
  for (const char* n : {"Res/UserOptBut.bmp", "Res/UserOutBut.bmp", "Res/Clock.bmp", "Res/BuChu.bmp", "Res/MingCi.bmp",
                        "Res/Hand.bmp", "Res/ModeMsg.bmp", "Res/SysMenu.bmp", "Res/UserButton.bmp", "Res/CaptionMid.bmp",
                        "Res/CaptionLR.bmp", "Res/TimeBarHead.bmp", "Res/TimeBarEnd.bmp", "Res/GameBackJiao.bmp",
                        "res/VSpliterMid_Left.bmp", "res/VSpliterMid_Right.bmp"})
    put(load(w, n));
  for (int i = 1; i <= 12; ++i) put(QImage(w.path(QString("UserRes/LargeUser/%1.ico").arg(i), true)));
  for (int i = 0; i <= 2; ++i) put(QImage(w.path(QString("res/Msg%1.ico").arg(i), true)));
  for (int i = 0; i < 16; ++i) put(load(w, QString("UserRes/face/%1.bmp").arg(i), true));
  for (int id = 1001; id <= 1006; ++id) put(load(w, QString("Res/DaoJu/DaoJuInfo_%1.bmp").arg(id)));
  for (int id = 1001; id <= 1006; ++id) put(load(w, QString("Res/DaoJu/MyDaoJu_%1.bmp").arg(id)));
  // Numbers are padded to two digits, so 7 gives Blast007.jpg; b3 shows only odd frames.
  for (int i = 1; i <= 9; ++i) put(load(w, QString("Res/Bomb/b1/Blast0%1.jpg").arg(i, 2, 10, QChar('0'))));
  for (int i = 1; i <= 15; ++i) put(load(w, QString("Res/Bomb/b2/Blast0%1.jpg").arg(i, 2, 10, QChar('0'))));
  for (int i = 1; i <= 27; i += 2) put(load(w, QString("Res/Bomb/b3/Blast0%1.jpg").arg(i, 2, 10, QChar('0'))));
  return s.save(file, "PNG");
}

bool mallSheet(const Writer& w, const QString& file) {
  QImage m = load(w, "DaoJuMaket/DaoJuMain.bmp", true);
  if (m.isNull()) return false;
  blit(m, 10, 63, load(w, "DaoJuMaket/DaoJuInfoBk.bmp", true));
  const QImage sys = load(w, "DaoJuMaket/SysBut.bmp", true);
  blit(m, 689, 2, sys.copy(0, 0, 17, 17));
  blit(m, 710, 2, sys.copy(51, 0, 17, 17));
  blit(m, 6, 447, load(w, "DaoJuMaket/Move0.bmp", true));
  blit(m, 688, 447, load(w, "DaoJuMaket/move1M.bmp", true));
  const QImage tabOn = load(w, "DaoJuMaket/TabBut.bmp", true), tabOff = load(w, "DaoJuMaket/TabButM.bmp", true);
  // The first tab is lit in both tab rows, the other two drawn unlit.
  const char* const names[3] = {"娱乐道具", "功能道具", "会员卡"};
  QPainter p(&m);
  p.setFont(cjkFont(12, false));
  for (int i = 0; i < 3; ++i) {
    for (int row : {38, 427}) {
      p.drawImage(10 + 85 * i, row, i == 0 ? tabOn : tabOff);
      p.setPen(Qt::black);
      p.drawText(10 + 85 * i + 10, row + 5 + 12, QString::fromUtf8(names[i]));
    }
  }
  p.setPen(Qt::black);
  p.drawText(40, 22, QString::fromUtf8("KOVA 的道具商城"));
  for (int k = 0; k < 4; ++k) {
    // A 2 x 2 grid 279 across and 159 down: k 3 lands at (294, 227).
    const int ox = 15 + 279 * (k % 2), oy = 68 + 159 * (k / 2);
    // The fourth cell loads its empty picture from the lobby folder, the others from the program
    // folder.
    p.drawImage(ox, oy, load(w, k < 3 ? QString("Res/DaoJu/DaoJuInfo_%1.bmp").arg(1001 + k) : QString("DaoJuMaket/DaoJuNo.bmp"),
                            k == 3));
    const char* lines[7] = {"鲜花(5个)", "有效期限：1天", "普通原价：10", "普通现价：8", "会员原价：9", "会员现价：7", "使用对象：别人"};
    for (int l = 0; l < 7; ++l) {
      p.setPen(l == 3 || l == 5 ? Qt::red : Qt::black);
      p.drawText(ox + 126, oy + 2 + 17 * l + 12, QString::fromUtf8(lines[l]));
    }
    // The second cell shows the other buy-button picture.
    p.drawImage(ox + 212, oy + 122, load(w, k == 1 ? "DaoJuMaket/BuyButM.bmp" : "DaoJuMaket/BuyBut.bmp", true));
  }
  p.setPen(QColor(255, 255, 128));
  p.drawText(11, 385 + 13, QString::fromUtf8("共 3 个"));
  p.drawText(370, 385 + 13, QString::fromUtf8("首页   上页   下页   末页"));
  p.fillRect(QRect(585, 69, 131, 338), QColor(214, 215, 214));
  p.drawImage(594, 78, load(w, "Res/DaoJu/DaoJuInfo_1002.bmp"));
  // Seven slots 90 apart: three item pictures, then the empty picture, then three blank
  // backgrounds.
  for (int i = 0; i < 7; ++i)
    p.drawImage(56 + 90 * i, 454, i < 3 ? load(w, QString("Res/DaoJu/MyDaoJu_%1.bmp").arg(1004 + i))
                                        : load(w, i == 3 ? "DaoJuMaket/MeNo.bmp" : "DaoJuMaket/MyDaoJuBk.bmp", true));
  // Ends painting before the pixels of m are read.
  p.end();
  // Show the colour key as the desktop would: a checker behind the window.
  QImage out = canvas(m.width() + 20, m.height() + 20, QColor(60, 60, 60));
  for (int y = 0; y < m.height(); ++y)
    for (int x = 0; x < m.width(); ++x)
      if ((m.pixel(x, y) & 0xFFFFFF) != 0xFF00FF) out.setPixel(x + 10, y + 10, m.pixel(x, y));
  return out.save(file, "PNG");
}

// The main window's frame as the client assembles it: caption tiles and end caps, caption buttons (the
// close button lit), the four border lines, the user-button strip and the vertical splitter.
bool frameSheet(const Writer& w, const QString& file) {
  const int SW = 640, SH = 200, splitX = 420;
  QImage f = canvas(SW, SH, kWindow);
  const QImage mid = load(w, "Res/CaptionMid.bmp"), cap = load(w, "Res/CaptionLR.bmp"), sys = load(w, "Res/SysMenu.bmp"),
               user = load(w, "Res/UserButton.bmp");
  if (mid.isNull() || cap.isNull() || sys.isNull() || user.isNull()) return false;
  // Caption tiles every 12 pixels from x 5; the left cap is mirrored so its right edge is x 19.
  for (int x = 5; x <= SW - 2; x += 12) blit(f, x, 2, mid);
  drawSigned(f, cap, 19, 2, -15, cap.height());
  blit(f, SW - 19, 2, cap);
  // Cells 0, 1 and 7 of the 21-wide caption-button strip, 26 apart.
  blit(f, SW - 100, 7, sys.copy(0, 0, 21, 21));
  blit(f, SW - 74, 7, sys.copy(21, 0, 21, 21));
  blit(f, SW - 48, 7, sys.copy(21 * 7, 0, 21, 21));
  {
    QPainter p(&f);
    p.setFont(cjkFont(12, false));
    p.setPen(QColor(230, 250, 240));
    // The light copy one pixel down-right, then black on top, gives a shadow.
    p.drawText(55, 13 + 12, QString::fromUtf8("KOVA 升级"));
    p.setPen(Qt::black);
    p.drawText(54, 12 + 12, QString::fromUtf8("KOVA 升级"));
    p.fillRect(QRect(5, 35, splitX - 5, SH - 40), kTable);
  }
  // stripX 432, stripW 202, d 67: buttons at 469 and 526.
  const int stripX = splitX + 12, stripW = SW - stripX - 6, d = stripW / 3;
  blit(f, stripX + d - 30, 35 + 4, user.copy(0, 0, 41, 25));
  blit(f, stripX + 2 * d - 10, 35 + 4, user.copy(41 * 3, 0, 41, 25));
  const QImage bk = load(w, "res/VSpliterBk.bmp"), midBk = load(w, "res/VSpliterMidBk.bmp"),
               arrow = load(w, "res/VSpliterMid_Right.bmp");
  // H is 160; the splitter background is tiled every 3 pixels, its middle piece over the centred
  // 60 pixels from 50 to 110, the arrow at 76.
  const int H = SH - 4 - 35 - 1;
  for (int y = 0; y <= H; y += 3) blit(f, splitX, 35 + y, bk);
  for (int y = (H - 60) / 2; y <= (H - 60) / 2 + 60; y += 3) blit(f, splitX, 35 + y, midBk);
  blit(f, splitX, 35 + H / 2 - 4, arrow);
  const QColor frame[4] = {QColor(115, 113, 115), QColor(173, 174, 173), QColor(214, 211, 214), QColor(231, 231, 231)};
  QPainter p(&f);
  // Four nested one-pixel rectangles inset 0 to 3, darkest outermost.
  for (int k = 0; k < 4; ++k) {
    p.setPen(frame[k]);
    p.drawRect(QRect(k, k, SW - 1 - 2 * k, SH - 1 - 2 * k));
  }
  p.end();
  // Doubled without smoothing, to 1280 x 400, so single pixels stay sharp.
  return f.scaled(f.size() * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation).save(file, "PNG");
}

}  // namespace

bool writeSheets(const Writer& w, const QString& dir) {
  if (!QDir().mkpath(dir)) return false;
  // The chain stops at the first failure; cards.png must be written before the enlarged copy is
  // read back from it.
  bool ok = cardsSheet(w, dir + "/cards.png");
  const QImage cards(dir + "/cards.png");
  ok = ok && cards.scaled(cards.size() * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation).save(dir + "/cards-2x.png");
  ok = ok && tableSheet(w, dir + "/table.png");
  ok = ok && piecesSheet(w, dir + "/pieces.png");
  ok = ok && mallSheet(w, dir + "/mall.png");
  ok = ok && frameSheet(w, dir + "/frame.png");
  return ok;
}

}  // namespace skin
