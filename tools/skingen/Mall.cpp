// The item mall: sample items (descriptions and pictures) beside the program, and the mall window's skin
// in the lobby folder.
#include "Paint.h"

#include <QLinearGradient>
#include <QRadialGradient>
#include <cmath>
#include <iconv.h>
#include <string>

namespace skin {

namespace {

// One catalogue entry. name and note are UTF-8 literals, and colour tints both the tile and its
// glyph's outline.
struct Item {
  int id;
  const char* name;
  const char* note;
  QColor colour;
};

// The sample catalogue's ids; a server or simulator that offers these ids finds their notes and pictures.
const Item kItems[] = {
    {1001, "小喇叭", "在本房间内向所有玩家广播一条消息，一次使用一个。", QColor(230, 120, 30)},
    {1002, "鲜花", "送给喜欢的玩家，对方的魅力值加一。", QColor(220, 40, 110)},
    {1003, "臭鸡蛋", "扔向不喜欢的玩家，对方的魅力值减一。", QColor(190, 170, 60)},
    {1004, "护身符", "有效期内输掉的牌局不扣积分。", QColor(200, 30, 30)},
    {1005, "双倍积分卡", "有效期内赢得的牌局积分加倍。", QColor(40, 110, 210)},
    {1006, "负分清零卡", "把自己的负积分一次清为零。", QColor(40, 150, 80)},
};

// Converts UTF-8 to GBK through iconv, and returns the input unchanged if the converter cannot be
// opened or any byte sequence fails to convert.
std::string toGbk(const std::string& utf8) {
  iconv_t cd = iconv_open("GBK", "UTF-8");
  // An iconv descriptor of (iconv_t)-1 means the converter could not be opened.
  if (cd == iconv_t(-1)) return utf8;
  // Each character GBK can hold takes no more bytes in GBK than in UTF-8, so twice the input size
  // leaves ample room.
  std::string out(utf8.size() * 2 + 4, '\0');
  // POSIX iconv takes a char** for its input, although it only reads through it.
  char* in = const_cast<char*>(utf8.data());
  size_t inLeft = utf8.size(), outLeft = out.size();
  char* o = out.data();
  const size_t r = iconv(cd, &in, &inLeft, &o, &outLeft);
  iconv_close(cd);
  if (r == size_t(-1)) return utf8;
  // outLeft is the unused tail of the buffer, so this trims the result to the bytes actually
  // written.
  out.resize(out.size() - outLeft);
  return out;
}

// The item's own picture: a glyph on a tile of its colour, at any size.
void itemGlyph(QPainter& p, const Item& it, const QRectF& r) {
  // The glyph is laid out in a 100-unit square centred on the origin and scaled to the shorter
  // side of r.
  const double s = std::min(r.width(), r.height());
  const QPointF c = r.center();
  p.save();
  p.translate(c);
  // For example, an info tile's glyph box is 101 x 84, so s is 84 and one unit is 0.84 pixels.
  p.scale(s / 100.0, s / 100.0);
  p.setPen(QPen(shade(it.colour, -80), 3));
  // Ids 1005 and 1006 both fall to the default branch, which tells them apart by the text it
  // draws.
  switch (it.id) {
  case 1001: {  // loudspeaker
    QPolygonF horn({QPointF(-30, -12), QPointF(-12, -12), QPointF(22, -34), QPointF(22, 34), QPointF(-12, 12), QPointF(-30, 12)});
    p.setBrush(QColor(255, 210, 120));
    p.drawPolygon(horn);
    p.setBrush(Qt::NoBrush);
    // Two arcs centred on 0 degrees (pointing right) draw the sound waves in front of the horn's
    // mouth.
    p.drawArc(QRectF(18, -22, 24, 44), -50 * 16, 100 * 16);
    p.drawArc(QRectF(14, -34, 38, 68), -45 * 16, 90 * 16);
    break;
  }
  case 1002: {  // flower
    p.setBrush(QColor(60, 160, 60));
    p.drawRect(QRectF(-3, 0, 6, 40));
    p.setBrush(QColor(255, 120, 170));
    // Six petals at 60-degree steps sit 18 units from the flower's centre (0, -12). The centre
    // disc is drawn last so it covers their inner ends.
    for (int k = 0; k < 6; ++k) {
      const double a = k * M_PI / 3;
      p.drawEllipse(QPointF(18 * std::cos(a), -12 + 18 * std::sin(a)), 13, 13);
    }
    p.setBrush(QColor(255, 220, 60));
    p.drawEllipse(QPointF(0, -12), 11, 11);
    break;
  }
  case 1003: {  // egg
    p.setBrush(QColor(250, 244, 220));
    p.drawEllipse(QRectF(-24, -34, 48, 66));
    p.setPen(QPen(QColor(120, 140, 40), 3));
    // Two short strokes above the egg, in a new pen colour.
    p.drawLine(QPointF(-8, -40), QPointF(-14, -52));
    p.drawLine(QPointF(6, -40), QPointF(10, -54));
    break;
  }
  case 1004: {  // amulet
    QPainterPath tag;
    tag.addRoundedRect(QRectF(-22, -34, 44, 68), 8, 8);
    p.setBrush(QColor(250, 220, 80));
    p.drawPath(tag);
    p.fillPath(fittedText(QString::fromUtf8("福"), cjkFont(40, true), QRectF(-16, -22, 32, 36)), QColor(190, 20, 20));
    break;
  }
  // 1005 shows "×2" and every other id that reaches here shows "0", each in the item's colour.
  default: {  // score cards
    p.setBrush(QColor(255, 255, 255));
    p.drawRoundedRect(QRectF(-26, -36, 52, 72), 6, 6);
    const QString t = it.id == 1005 ? QString::fromUtf8("×2") : QString("0");
    p.fillPath(fittedText(t, latinFont(40, true), QRectF(-20, -20, 40, 40)), it.colour);
    break;
  }
  }
  p.restore();
}

// The notes picture is 113 x 116 with its name; the owned-item picture is 81 x 79 without one.
QImage itemTile(const Item& it, int w, int h, bool withName) {
  QImage img = canvas(w, h, QColor(246, 244, 236));
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing, true);
  QLinearGradient g(0, 0, 0, h);
  g.setColorAt(0, shade(it.colour, 90));
  g.setColorAt(1, shade(it.colour, 20));
  p.setPen(QPen(shade(it.colour, -60), 1));
  p.setBrush(g);
  p.drawRoundedRect(QRectF(1.5, 1.5, w - 3, h - 3), 8, 8);
  // Reserves 20 pixels at the bottom for the name band, which starts at h - 24 so it clears the
  // rounded border.
  const double nameH = withName ? 20 : 0;
  itemGlyph(p, it, QRectF(6, 6, w - 12, h - 12 - nameH));
  if (withName)
    drawLabel(p, QRectF(2, h - 24, w - 4, 20), QString::fromUtf8(it.name), cjkFont(13, true), Qt::white,
              shade(it.colour, -80));
  return img;
}

// Shown for items without a picture: a dashed outline, a large "?" and a caption under it. It is
// drawn at both tile sizes.
QImage placeholder(int w, int h) {
  QImage img = canvas(w, h, QColor(236, 238, 242));
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing, true);
  QPen dash(QColor(150, 160, 180), 2, Qt::DashLine);
  p.setPen(dash);
  p.setBrush(Qt::NoBrush);
  p.drawRoundedRect(QRectF(3, 3, w - 6, h - 6), 8, 8);
  fillText(p, "?", latinFont(40, true), QRectF(w * 0.3, h * 0.2, w * 0.4, h * 0.45), QColor(160, 170, 190));
  p.setFont(cjkFont(12, false));
  p.setPen(QColor(120, 130, 150));
  p.drawText(QRectF(0, h * 0.68, w, h * 0.25), Qt::AlignCenter, QString::fromUtf8("暂无图片"));
  return img;
}

// Same 81 x 79 size as the owned-item tiles, with a faint cross at its centre.
QImage emptySlot() {
  QImage img = canvas(81, 79, QColor(18, 40, 80));
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing, true);
  QLinearGradient g(0, 0, 0, 79);
  g.setColorAt(0, QColor(10, 26, 56));
  g.setColorAt(1, QColor(34, 64, 112));
  p.setPen(QPen(QColor(90, 130, 190), 1));
  p.setBrush(g);
  p.drawRoundedRect(QRectF(1.5, 1.5, 78, 76), 7, 7);
  p.setPen(QPen(QColor(255, 255, 255, 40), 1));
  // The line sits on y 39.5, so with a 1-pixel pen it covers row 39 exactly.
  p.drawLine(QPointF(30, 39.5), QPointF(51, 39.5));
  p.drawLine(QPointF(40.5, 29), QPointF(40.5, 50));
  return img;
}

// The window's background; its four outer corners carry the colour key so the window looks rounded.
QImage mallBackground() {
  // The canvas starts as the colour key, so anything left outside the rounded body stays
  // transparent when the window is shaped.
  const int W = 736, H = 548;
  QImage img = canvas(W, H, kMagenta);
  QPainter p(&img);
  // The body is filled without antialiasing, so its edge pixels are the body colour itself rather
  // than blends with the key.
  p.setRenderHint(QPainter::Antialiasing, false);
  QPainterPath body;
  body.addRoundedRect(QRectF(0, 0, W, H), 12, 12);
  p.fillPath(body, QColor(22, 50, 98));
  p.setRenderHint(QPainter::Antialiasing, true);
  // Title band, light so the black title reads well.
  QPainterPath title;
  // The title band is inset 3 pixels and rounded 10, tighter than the body's 12, so it sits inside
  // the outer curve.
  title.addRoundedRect(QRectF(3, 3, W - 6, 30), 10, 10);
  QLinearGradient tg(0, 3, 0, 33);
  tg.setColorAt(0, QColor(236, 244, 255));
  tg.setColorAt(1, QColor(150, 186, 236));
  p.fillPath(title, tg);
  // A gift box in the title.
  p.setPen(QPen(QColor(120, 20, 20), 1));
  p.setBrush(QColor(220, 40, 40));
  p.drawRect(QRectF(13.5, 11.5, 18, 14));
  p.setBrush(QColor(250, 210, 60));
  p.drawRect(QRectF(20.5, 11.5, 4, 14));
  p.drawRect(QRectF(11.5, 8.5, 22, 5));
  p.setPen(QPen(QColor(40, 70, 130), 1));
  p.setBrush(Qt::NoBrush);
  // The outline is drawn after the title band, so the band cannot cover it.
  p.drawRoundedRect(QRectF(0.5, 0.5, W - 1, H - 1), 12, 12);
  // Bands behind the two rows of tabs.
  p.fillRect(QRectF(8, 36, 574, 24), QColor(36, 72, 130));
  p.fillRect(QRectF(8, 425, 720, 24), QColor(36, 72, 130));
  // Frames round the catalogue, the notes panel and the owned-items strip.
  p.setPen(QPen(QColor(214, 180, 96), 1));
  p.drawRect(QRectF(8.5, 61.5, 573, 323));
  p.drawRect(QRectF(582.5, 66.5, 135, 343));
  QLinearGradient sg(0, 450, 0, 536);
  sg.setColorAt(0, QColor(12, 30, 64));
  sg.setColorAt(1, QColor(30, 62, 112));
  p.setPen(QPen(QColor(90, 130, 190), 1));
  p.setBrush(sg);
  p.drawRoundedRect(QRectF(48.5, 450.5, 635, 86), 6, 6);
  p.setPen(QColor(200, 215, 240));
  p.setFont(cjkFont(12, false));
  p.drawText(QRectF(590, 430, 130, 16), Qt::AlignRight | Qt::AlignVCenter, QString::fromUtf8("我的道具"));
  // Painting has to end before the pixel loop below changes the image directly.
  p.end();
  // The smoothed outline spills into the corners; a blend of it with the key would show as pink dots.
  const QImage keep = maskOf(W, H, body);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x)
      if (qRed(keep.pixel(x, y)) > 127) img.setPixel(x, y, kMagenta.rgb());
  return img;
}

// Four 17-pixel cells (68 wide), ordered plain minimise, plain close, lit minimise, lit close.
// This differs from the main caption's grouping.
QImage sysButtons() {
  QImage img = canvas(68, 17, QColor(190, 214, 246));
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing, true);
  for (int cell = 0; cell < 4; ++cell) {
    // Odd cells are the close buttons and cells 2 and 3 are lit.
    const bool close = cell % 2 == 1, hot = cell >= 2;
    const QRectF r(cell * 17 + 0.5, 0.5, 16, 16);
    if (close)
      buttonFace(p, r, 3, hot ? QColor(255, 160, 140) : QColor(240, 120, 100), hot ? QColor(230, 40, 20) : QColor(180, 40, 30),
                 QColor(110, 20, 10));
    else
      buttonFace(p, r, 3, hot ? QColor(255, 255, 255) : QColor(236, 244, 255), hot ? QColor(170, 210, 255) : QColor(130, 170, 224),
                 QColor(40, 70, 130));
    const double x = cell * 17;
    p.setPen(QPen(close ? Qt::white : QColor(20, 40, 90), 1.8));
    if (close) {
      p.drawLine(QPointF(x + 5, 5), QPointF(x + 12, 12));
      p.drawLine(QPointF(x + 12, 5), QPointF(x + 5, 12));
    } else {
      p.drawLine(QPointF(x + 5, 11.5), QPointF(x + 12, 11.5));
    }
  }
  return img;
}

// right selects the arrow pointing right. drawMall passes i == 1, so Move1 and move1M point right
// and Move0 and move0M point left.
QImage scrollArrow(bool right, bool hot) {
  QImage img = canvas(38, 94, QColor(22, 50, 98));
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing, true);
  buttonFace(p, QRectF(1, 1, 36, 92), 8, hot ? QColor(255, 246, 196) : QColor(200, 220, 250),
             hot ? QColor(240, 180, 60) : QColor(90, 130, 200), QColor(20, 40, 90));
  const QPolygonF tri = right ? QPolygonF({QPointF(27, 47), QPointF(13, 33), QPointF(13, 61)})
                              : QPolygonF({QPointF(11, 47), QPointF(25, 33), QPointF(25, 61)});
  p.setPen(QPen(QColor(20, 40, 90), 1.2));
  p.setBrush(hot ? QColor(170, 70, 0) : QColor(255, 255, 255));
  p.drawPolygon(tri);
  return img;
}

QImage buyButton(bool hot) {
  QImage img = canvas(55, 23, QColor(255, 255, 255));
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing, true);
  buttonFace(p, QRectF(0, 0, 55, 23), 6, hot ? QColor(255, 230, 150) : QColor(255, 190, 120),
             hot ? QColor(240, 130, 20) : QColor(210, 70, 20), QColor(120, 30, 0));
  drawLabel(p, QRectF(0, 0, 55, 22), QString::fromUtf8("购买"), cjkFont(13, true), Qt::white, QColor(120, 30, 0));
  return img;
}

// Its background matches the tab bands' colour behind it.
QImage tab(bool selected) {
  QImage img = canvas(85, 20, QColor(36, 72, 130));
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing, true);
  QPainterPath shape;
  // The shape is 24 tall in a 20-row image, so its bottom edge and lower corners fall outside. The
  // tab looks open at the bottom, where it meets the panel.
  shape.addRoundedRect(QRectF(1.5, 1.5, 82, 24), 6, 6);
  QLinearGradient g(0, 0, 0, 20);
  g.setColorAt(0, selected ? QColor(255, 252, 236) : QColor(210, 222, 240));
  g.setColorAt(1, selected ? QColor(250, 214, 120) : QColor(160, 182, 216));
  p.setPen(QPen(selected ? QColor(150, 100, 20) : QColor(70, 100, 150), 1));
  p.setBrush(g);
  p.drawPath(shape);
  return img;
}

// The catalogue area: four cells, each with room for the picture on the left and seven text lines.
QImage catalogueBack() {
  // Four cells in a 2 x 2 grid, each 277 x 153.
  QImage img = canvas(570, 320, QColor(236, 238, 244));
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing, true);
  for (int k = 0; k < 4; ++k) {
    // Cells start at x 5 or 284 and y 5 or 164. For example, k 3 gives x 284 and y 164, so its box
    // spans 281.5 to 558.5 across and 161.5 to 314.5 down, inside the 570 x 320 image.
    const double x = 5 + 279 * (k % 2), y = 5 + 159 * (k / 2);
    QLinearGradient g(0, y, 0, y + 152);
    g.setColorAt(0, QColor(255, 255, 255));
    g.setColorAt(1, QColor(238, 242, 250));
    p.setPen(QPen(QColor(170, 184, 210), 1));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(x - 2.5, y - 2.5, 277, 153), 6, 6);
    p.setPen(QPen(QColor(220, 226, 238), 1));
    // The divider at x + 120.5 separates the picture column from the text lines.
    p.drawLine(QPointF(x + 120.5, y + 4), QPointF(x + 120.5, y + 146));
  }
  return img;
}

}  // namespace

// Builds the notes file in memory while writing both pictures for each item, then saves that file
// once at the end.
void drawMall(Writer& w) {
  std::string ini;
  for (const Item& it : kItems) {
    // Sections and lines end in CRLF. The notes are converted to GBK, but the names drawn on the
    // tiles stay as UTF-8 text.
    ini += "[DaoJuInfo_ID_" + std::to_string(it.id) + "]\r\n";
    ini += "Note=" + toGbk(it.note) + "\r\n\r\n";
    w.bmp(QString("Res/DaoJu/DaoJuInfo_%1.bmp").arg(it.id), itemTile(it, 113, 116, true));
    w.bmp(QString("Res/DaoJu/MyDaoJu_%1.bmp").arg(it.id), itemTile(it, 81, 79, false));
  }
  // The file is written as raw bytes, so the GBK text reaches disk unchanged.
  w.raw("Res/DaoJu/DaoJuInfo.ini", std::vector<uint8_t>(ini.begin(), ini.end()));

  w.bmp("DaoJuMaket/DaoJuMain.bmp", mallBackground(), true);
  w.bmp("DaoJuMaket/SysBut.bmp", sysButtons(), true);
  for (int i = 0; i < 2; ++i) {
    // Each arrow gets a plain image and a lit image with the "M" suffix, in both directions.
    w.bmp(QString("DaoJuMaket/Move%1.bmp").arg(i), scrollArrow(i == 1, false), true);
    w.bmp(QString("DaoJuMaket/move%1M.bmp").arg(i), scrollArrow(i == 1, true), true);
  }
  w.bmp("DaoJuMaket/BuyBut.bmp", buyButton(false), true);
  w.bmp("DaoJuMaket/BuyButM.bmp", buyButton(true), true);
  // TabBut gets the selected look and TabButM the unselected one.
  w.bmp("DaoJuMaket/TabBut.bmp", tab(true), true);
  w.bmp("DaoJuMaket/TabButM.bmp", tab(false), true);
  w.bmp("DaoJuMaket/DaoJuInfoBk.bmp", catalogueBack(), true);
  w.bmp("DaoJuMaket/DaoJuNo.bmp", placeholder(113, 116), true);
  w.bmp("DaoJuMaket/MeNo.bmp", placeholder(81, 79), true);
  w.bmp("DaoJuMaket/MyDaoJuBk.bmp", emptySlot(), true);
}

}  // namespace skin
