// The generated default skin, read back from the staged lobby and program folders.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>
#include <iconv.h>

#include <string>
#include <vector>

#include "buildconfig.h"

namespace {

const QColor kTable(11, 72, 141);

QString lobbyPath(const QString& rel) { return QString(KOVA_STAGE_LOBBY) + "/" + rel; }
QString appPath(const QString& rel) { return QString(KOVA_STAGE_APP) + "/" + rel; }

QImage load(const QString& full) { return QImage(full).convertToFormat(QImage::Format_RGB32); }

QByteArray readAll(const QString& full) {
  QFile f(full);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool isBlack(QRgb c) { return (c & 0xFFFFFF) == 0; }
bool isWhite(QRgb c) { return (c & 0xFFFFFF) == 0xFFFFFF; }

enum class Fit { Exact, AtMost, AtLeast, Width, Height, Any };

struct Pic {
  QString full;
  int w, h;
  Fit fit;
};

QString two(int i) { return QString("%1").arg(i, 2, 10, QChar('0')); }

std::vector<Pic> namedPictures() {
  std::vector<Pic> v;
  auto app = [&](const QString& rel, int w, int h, Fit f = Fit::Exact) { v.push_back({appPath(rel), w, h, f}); };
  auto lobby = [&](const QString& rel, int w, int h, Fit f = Fit::Exact) { v.push_back({lobbyPath(rel), w, h, f}); };
  for (int n = 0; n <= 53; ++n) app(QString("Res/ResKt/Kt%1.bmp").arg(n), 62, 90);
  app("Res/ResKt/KtMask.bmp", 62, 90);
  app("Res/KtBack.bmp", 62, 90);
  app("Res/GameBackMid.bmp", 300, 230);
  app("Res/GameBackVsBian.bmp", 8, 0, Fit::Width);
  app("Res/GameBackHsBian.bmp", 0, 8, Fit::Height);
  app("Res/GameBackJiao.bmp", 18, 18);
  app("Res/Hand.bmp", 81, 36, Fit::AtMost);
  app("Res/BuChu.bmp", 134, 34);
  app("Res/MingCi.bmp", 3 * 48, 46);
  app("Res/UserOptBut.bmp", 4 * 44, 24);
  app("Res/UserOutBut.bmp", 366 + 61, 28);
  app("Res/Clock.bmp", 248 + 31, 38);
  app("Res/TimeBarHead.bmp", 52, 0, Fit::Width);
  app("Res/TimeBarEnd.bmp", 0, 0, Fit::Any);
  app("Res/ModeMsg.bmp", 7 * 18, 28);
  app("Res/CaptionMid.bmp", 12, 0, Fit::Width);
  app("Res/CaptionLR.bmp", 15, 0, Fit::Width);
  app("Res/SysMenu.bmp", 8 * 21, 21);
  app("Res/UserButton.bmp", 4 * 41, 25);
  app("res/VSpliterBk.bmp", 12, 0, Fit::Width);
  app("res/VSpliterMidBk.bmp", 12, 0, Fit::Width);
  app("res/VSpliterMid_Left.bmp", 12, 0, Fit::AtMost);
  app("res/VSpliterMid_Right.bmp", 12, 0, Fit::AtMost);
  for (int i = 1; i <= 9; ++i) app("Res/Bomb/b1/Blast0" + two(i) + ".jpg", 180, 135);
  for (int i = 1; i <= 15; ++i) app("Res/Bomb/b2/Blast0" + two(i) + ".jpg", 88, 80);
  for (int i = 1; i <= 27; ++i) app("Res/Bomb/b3/Blast0" + two(i) + ".jpg", 78, 121);
  for (int n = 1; n <= 12; ++n) lobby(QString("UserRes/LargeUser/%1.ico").arg(n), 32, 32);
  for (int t = 0; t <= 2; ++t) lobby(QString("res/Msg%1.ico").arg(t), 0, 0, Fit::Any);
  lobby("DaoJuMaket/DaoJuMain.bmp", 727, 541, Fit::AtLeast);
  lobby("DaoJuMaket/SysBut.bmp", 4 * 17, 17);
  for (const char* n : {"Move0", "Move1", "move0M", "move1M"}) lobby(QString("DaoJuMaket/%1.bmp").arg(n), 38, 94);
  lobby("DaoJuMaket/BuyBut.bmp", 55, 23);
  lobby("DaoJuMaket/BuyButM.bmp", 55, 23);
  lobby("DaoJuMaket/TabBut.bmp", 85, 20);
  lobby("DaoJuMaket/TabButM.bmp", 85, 20);
  // Drawn at (10, 63), it lies under the whole catalogue grid down to the lower buy buttons (561, 371).
  lobby("DaoJuMaket/DaoJuInfoBk.bmp", 561 - 10, 371 - 63, Fit::AtLeast);
  lobby("DaoJuMaket/DaoJuNo.bmp", 113, 116, Fit::AtMost);
  lobby("DaoJuMaket/MeNo.bmp", 81, 79);
  lobby("DaoJuMaket/MyDaoJuBk.bmp", 81, 79);
  return v;
}

// The item ids that the description file names.
std::vector<int> itemIds() {
  std::vector<int> ids;
  const QByteArray ini = readAll(appPath("Res/DaoJu/DaoJuInfo.ini"));
  const QRegularExpression section("^\\[DaoJuInfo_ID_(\\d+)\\]", QRegularExpression::MultilineOption);
  for (auto it = section.globalMatch(QString::fromLatin1(ini)); it.hasNext();) ids.push_back(it.next().captured(1).toInt());
  return ids;
}

TEST(SkinFiles, EveryNamedPictureLoadsAtItsSize) {
  for (const Pic& p : namedPictures()) {
    SCOPED_TRACE(p.full.toStdString());
    ASSERT_TRUE(QFile::exists(p.full));
    const QImage img(p.full);
    ASSERT_FALSE(img.isNull());
    switch (p.fit) {
    case Fit::Exact: EXPECT_EQ(img.size(), QSize(p.w, p.h)); break;
    case Fit::AtMost: EXPECT_TRUE(img.width() <= p.w && (p.h == 0 || img.height() <= p.h)) << img.width() << "x" << img.height(); break;
    case Fit::AtLeast: EXPECT_TRUE(img.width() >= p.w && img.height() >= p.h) << img.width() << "x" << img.height(); break;
    case Fit::Width: EXPECT_EQ(img.width(), p.w); break;
    case Fit::Height: EXPECT_EQ(img.height(), p.h); break;
    case Fit::Any: break;
    }
  }
}

TEST(SkinFiles, ItemsHaveNotesAndBothPictures) {
  const std::vector<int> ids = itemIds();
  ASSERT_GE(ids.size(), 4u);
  for (int id : ids) {
    SCOPED_TRACE(id);
    const QImage info(appPath(QString("Res/DaoJu/DaoJuInfo_%1.bmp").arg(id)));
    const QImage mine(appPath(QString("Res/DaoJu/MyDaoJu_%1.bmp").arg(id)));
    ASSERT_FALSE(info.isNull());
    ASSERT_FALSE(mine.isNull());
    // The grid's text column starts 126 pixels right of the picture; the panel frame holds 113 x 116.
    EXPECT_LE(info.width(), 113);
    EXPECT_LE(info.height(), 116);
    EXPECT_EQ(mine.size(), QSize(81, 79));
  }
}

TEST(SkinFiles, DescriptionsAreGbkNotes) {
  const QByteArray ini = readAll(appPath("Res/DaoJu/DaoJuInfo.ini"));
  ASSERT_FALSE(ini.isEmpty());
  // Chinese text in GBK is not valid UTF-8, so a file written as UTF-8 shows here.
  EXPECT_FALSE(QString::fromUtf8(ini).toUtf8() == ini) << "the notes are UTF-8, not GBK";
  for (const QByteArray& line : ini.split('\n')) EXPECT_LE(line.size(), 1023 + 6) << "a note longer than the reader takes";
  iconv_t cd = iconv_open("UTF-8", "GBK");
  ASSERT_NE(cd, iconv_t(-1));
  std::string out(size_t(ini.size()) * 3 + 8, '\0');
  char* in = const_cast<char*>(ini.constData());
  size_t inLeft = size_t(ini.size()), outLeft = out.size();
  char* o = out.data();
  const size_t r = iconv(cd, &in, &inLeft, &o, &outLeft);
  iconv_close(cd);
  ASSERT_NE(r, size_t(-1)) << "not valid GBK";
  out.resize(out.size() - outLeft);
  const QString text = QString::fromStdString(out);
  int notes = 0;
  for (const QString& line : text.split('\n')) {
    if (!line.startsWith("Note=")) continue;
    ++notes;
    EXPECT_GT(line.trimmed().size(), 5) << line.toStdString();
  }
  EXPECT_EQ(notes, int(itemIds().size()));
}

TEST(SkinFiles, BitmapsAreTwentyFourBitWithoutAlpha) {
  int seen = 0;
  for (const QString& root : {QString(KOVA_STAGE_LOBBY)}) {
    QDirIterator it(root, {"*.bmp"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString f = it.next();
      const QByteArray b = readAll(f);
      ASSERT_GE(b.size(), 54) << f.toStdString();
      EXPECT_EQ(b.left(2), QByteArray("BM")) << f.toStdString();
      EXPECT_EQ(uint8_t(b[28]) | (uint8_t(b[29]) << 8), 24) << f.toStdString();
      ++seen;
    }
  }
  EXPECT_GT(seen, 100);
}

// ---- cards ----

class Cards : public ::testing::Test {
protected:
  static QImage face(int n) { return load(appPath(QString("Res/ResKt/Kt%1.bmp").arg(n))); }
  static QImage mask() { return load(appPath("Res/ResKt/KtMask.bmp")); }
  // Strongly red pixels in the corner strip that shows in a hand.
  static int redInCorner(const QImage& img) {
    int n = 0;
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 13; ++x) {
        const QColor c = img.pixelColor(x, y);
        if (c.red() > 150 && c.green() < 90 && c.blue() < 90) ++n;
      }
    return n;
  }
};

TEST_F(Cards, MaskIsOpaqueButForThreePixelsInEachCornerSquare) {
  const QImage m = mask();
  struct Case {
    int x, y;
    bool black;
  };
  const Case cases[] = {{31, 45, true}, {31, 0, true},  {0, 45, true},  {61, 45, true}, {31, 89, true},
                        {0, 0, false},  {61, 0, false}, {0, 89, false}, {61, 89, false}, {1, 0, false},
                        {0, 1, false},  {60, 89, false}, {61, 88, false}, {1, 1, true},  {2, 0, true},
                        {0, 2, true},   {60, 88, true},  {59, 89, true}};
  for (const Case& c : cases) {
    const QRgb px = m.pixel(c.x, c.y);
    EXPECT_TRUE(c.black ? isBlack(px) : isWhite(px)) << c.x << "," << c.y;
  }
  for (int y = 0; y < m.height(); ++y)
    for (int x = 0; x < m.width(); ++x) ASSERT_TRUE(isBlack(m.pixel(x, y)) || isWhite(m.pixel(x, y))) << x << "," << y;
}

TEST_F(Cards, PicturesAreBlackWhereTheMaskLetsTheTableThrough) {
  const QImage m = mask();
  for (int n = 0; n <= 54; ++n) {
    const QImage p = n < 54 ? face(n) : load(appPath("Res/KtBack.bmp"));
    for (int y = 0; y < 90; ++y)
      for (int x = 0; x < 62; ++x)
        if (isWhite(m.pixel(x, y))) ASSERT_TRUE(isBlack(p.pixel(x, y))) << "picture " << n << " at " << x << "," << y;
  }
}

TEST_F(Cards, SuitColourFollowsThePictureNumber) {
  // Pictures come in blocks of 13 by suit 3, 0, 1, 2; suits 0 and 1 are red. Then the two jokers.
  struct Case {
    int first, last;
    bool red;
  };
  const Case cases[] = {{0, 12, false}, {13, 25, true}, {26, 38, true}, {39, 51, false}, {52, 52, false}, {53, 53, true}};
  for (const Case& c : cases)
    for (int n = c.first; n <= c.last; ++n) {
      const int red = redInCorner(face(n));
      if (c.red)
        EXPECT_GT(red, 15) << "picture " << n;
      else
        EXPECT_EQ(red, 0) << "picture " << n;
    }
}

TEST_F(Cards, SameRankReadsAlikeInEverySuitOfOneColour) {
  // The rank in the corner is the same drawing for picture n of one suit block and of the other block of
  // its colour, and differs between ranks: so every suit block runs its ranks in one order.
  auto rankStrip = [](const QImage& img) { return img.copy(0, 0, 13, 16); };
  for (int o = 0; o < 13; ++o) {
    EXPECT_EQ(rankStrip(face(o)), rankStrip(face(39 + o))) << "black rank " << o;
    EXPECT_EQ(rankStrip(face(13 + o)), rankStrip(face(26 + o))) << "red rank " << o;
    for (int o2 = o + 1; o2 < 13; ++o2) EXPECT_NE(rankStrip(face(o)), rankStrip(face(o2))) << o << " vs " << o2;
  }
}

// Ink of the card's own colour in a box, as a bitmap row by row.
std::vector<std::vector<bool>> inkIn(const QImage& img, const QRect& box) {
  std::vector<std::vector<bool>> ink(size_t(box.height()), std::vector<bool>(size_t(box.width())));
  for (int y = 0; y < box.height(); ++y)
    for (int x = 0; x < box.width(); ++x) {
      const QColor c = img.pixelColor(box.x() + x, box.y() + y);
      const bool red = c.red() > 150 && c.green() < 150 && c.blue() < 150;
      const bool black = c.red() < 150 && c.green() < 150 && c.blue() < 150;
      ink[size_t(y)][size_t(x)] = red || black;
    }
  return ink;
}

// Separate shapes (8-connected) of at least a few pixels.
int shapes(std::vector<std::vector<bool>> ink) {
  int n = 0;
  for (size_t y0 = 0; y0 < ink.size(); ++y0)
    for (size_t x0 = 0; x0 < ink[y0].size(); ++x0) {
      if (!ink[y0][x0]) continue;
      int size = 0;
      std::vector<std::pair<size_t, size_t>> todo{{y0, x0}};
      ink[y0][x0] = false;
      while (!todo.empty()) {
        const auto [y, x] = todo.back();
        todo.pop_back();
        ++size;
        const std::pair<size_t, size_t> next[8] = {{y - 1, x - 1}, {y - 1, x}, {y - 1, x + 1}, {y, x - 1},
                                                   {y, x + 1},     {y + 1, x - 1}, {y + 1, x}, {y + 1, x + 1}};
        for (const auto& [ny, nx] : next)
          if (ny < ink.size() && nx < ink[ny].size() && ink[ny][nx]) {
            ink[ny][nx] = false;
            todo.push_back({ny, nx});
          }
      }
      if (size >= 8) ++n;
    }
  return n;
}

TEST_F(Cards, PipsCountTheRankOfEveryPicture) {
  // Picture n holds rank index (n mod 13 + 11) mod 13 of its suit: each block of 13 runs A, 2, 3 ... K,
  // so the pips between the corner indexes count 1 for the ace, 2 for the 2 and so on up to 10.
  const QRect middle(14, 10, 35, 71);
  for (int n = 0; n < 52; ++n) {
    const int rank = (n % 13 + 11) % 13;  // 0 is the 3, 11 the ace, 12 the 2
    if (rank >= 8 && rank <= 10) continue;  // J, Q, K: a figure, not pips
    const int pips = rank == 11 ? 1 : rank == 12 ? 2 : rank + 3;
    EXPECT_EQ(shapes(inkIn(face(n), middle)), pips) << "picture " << n;
  }
}

TEST_F(Cards, AcesShowTheirBlocksSuit) {
  // Blocks of 13 hold suits 3, 0, 1, 2: spades, diamonds, hearts, clubs, each block led by its ace. The
  // big pip tells them apart: a diamond is as heavy at the top as at the bottom, a heart has two lobes on
  // top and a point below, a spade a point on top and a foot below, a club a round top and a foot.
  struct Shape {
    double centreY;  // of the ink, 0 top to 1 bottom
    int topRuns;     // separate runs of ink in the pip's second row
    int footWidth;   // ink in the pip's last row
  };
  auto measure = [](const QImage& img) {
    const std::vector<std::vector<bool>> ink = inkIn(img, QRect(14, 28, 34, 34));
    int top = -1, bottom = -1;
    double sumY = 0, count = 0;
    for (size_t y = 0; y < ink.size(); ++y)
      for (size_t x = 0; x < ink[y].size(); ++x)
        if (ink[y][x]) {
          if (top < 0) top = int(y);
          bottom = int(y);
          sumY += double(y);
          ++count;
        }
    Shape s{0, 0, 0};
    if (count == 0) return s;
    s.centreY = (sumY / count - top) / std::max(1, bottom - top);
    const std::vector<bool>& second = ink[size_t(top + 1)];
    for (size_t x = 0; x < second.size(); ++x) s.topRuns += second[x] && (x == 0 || !second[x - 1]);
    for (bool b : ink[size_t(bottom)]) s.footWidth += b;
    return s;
  };
  const Shape spade = measure(face(0)), diamond = measure(face(13)), heart = measure(face(26)), club = measure(face(39));
  EXPECT_EQ(heart.topRuns, 2);
  for (const Shape& s : {spade, diamond, club}) EXPECT_EQ(s.topRuns, 1);
  EXPECT_LT(diamond.footWidth, 4);
  EXPECT_LT(heart.footWidth, 4);
  EXPECT_GE(spade.footWidth, 6);
  EXPECT_GE(club.footWidth, 6);
  EXPECT_NEAR(diamond.centreY, 0.5, 0.04);
  EXPECT_LT(heart.centreY, 0.47);
  EXPECT_GT(spade.centreY, club.centreY) << "the spade's point on top leaves its weight lower than the club's";
}

TEST_F(Cards, EveryPictureIsDistinct) {
  QSet<QByteArray> seen;
  for (int n = 0; n <= 54; ++n) {
    const QImage p = n < 54 ? face(n) : load(appPath("Res/KtBack.bmp"));
    const QByteArray bytes(reinterpret_cast<const char*>(p.constBits()), int(p.sizeInBytes()));
    EXPECT_FALSE(seen.contains(bytes)) << "picture " << n;
    seen.insert(bytes);
  }
}

// ---- masked cells and pieces that lie on the table ----

TEST(SkinCells, MaskedPicturesAreBlackWhereTheirMaskIsWhite) {
  struct Case {
    const char* file;
    int cells, cellW, cellH, maskX;  // picture cells from x 0, one mask at maskX
  };
  const Case cases[] = {{"Res/BuChu.bmp", 1, 67, 34, 67}, {"Res/UserOutBut.bmp", 6, 61, 28, 366}, {"Res/Clock.bmp", 8, 31, 38, 248}};
  for (const Case& c : cases) {
    const QImage img = load(appPath(c.file));
    ASSERT_FALSE(img.isNull()) << c.file;
    int opaque = 0;
    for (int y = 0; y < c.cellH; ++y)
      for (int x = 0; x < c.cellW; ++x) {
        const QRgb m = img.pixel(c.maskX + x, y);
        ASSERT_TRUE(isBlack(m) || isWhite(m)) << c.file << " mask at " << x << "," << y;
        if (isBlack(m)) ++opaque;
        for (int k = 0; k < c.cells; ++k)
          if (isWhite(m)) ASSERT_TRUE(isBlack(img.pixel(k * c.cellW + x, y))) << c.file << " cell " << k << " at " << x << "," << y;
      }
    // The mask must let the picture through somewhere and keep the table elsewhere.
    EXPECT_GT(opaque, c.cellW * c.cellH / 3) << c.file;
    EXPECT_LT(opaque, c.cellW * c.cellH) << c.file;
    // Each cell shows something of its own: a button, or the clock's hand one step further on.
    for (int k = 0; k < c.cells; ++k)
      for (int j = k + 1; j < c.cells; ++j)
        EXPECT_NE(img.copy(k * c.cellW, 0, c.cellW, c.cellH), img.copy(j * c.cellW, 0, c.cellW, c.cellH))
            << c.file << " cells " << k << " and " << j;
  }
}

TEST(SkinCells, BoxCornersMatchTheirMasks) {
  const QImage img = load(appPath("Res/ModeMsg.bmp"));
  for (int corner : {0, 2}) {  // picture cells 0 and 2, masks in cells 1 and 3
    for (int y = 0; y < 28; ++y)
      for (int x = 0; x < 18; ++x) {
        const QRgb m = img.pixel((corner + 1) * 18 + x, y);
        if (isWhite(m)) ASSERT_TRUE(isBlack(img.pixel(corner * 18 + x, y))) << corner << ": " << x << "," << y;
      }
    // The outermost corner pixel is transparent, the inner one opaque.
    EXPECT_TRUE(isWhite(img.pixel((corner + 1) * 18, corner == 0 ? 0 : 27)));
    EXPECT_TRUE(isBlack(img.pixel((corner + 1) * 18 + 17, corner == 0 ? 27 : 0)));
  }
  // The inner part of every piece is the interior colour the box is filled with.
  const QColor inside(247, 207, 156);
  EXPECT_EQ(img.pixelColor(17, 27), inside);
  EXPECT_EQ(img.pixelColor(4 * 18 + 9, 27), inside);
  EXPECT_EQ(img.pixelColor(5 * 18 + 9, 0), inside);
  EXPECT_EQ(img.pixelColor(6 * 18 + 17, 14), inside);
}

int offTable(const QColor& px) {
  return std::abs(px.red() - kTable.red()) + std::abs(px.green() - kTable.green()) + std::abs(px.blue() - kTable.blue());
}

TEST(SkinCells, OpaquePiecesOnTheTableBlendIntoTheTableColour) {
  struct Case {
    const char* file;
    int x, y;
  };
  const Case cases[] = {{"Res/GameBackMid.bmp", 0, 0},   {"Res/GameBackMid.bmp", 299, 229}, {"Res/Hand.bmp", 0, 0},
                        {"Res/MingCi.bmp", 0, 0},        {"Res/MingCi.bmp", 143, 0},        {"Res/UserOptBut.bmp", 0, 0},
                        {"Res/TimeBarHead.bmp", 0, 0},   {"Res/TimeBarEnd.bmp", 7, 0},      {"Res/GameBackJiao.bmp", 0, 17}};
  for (const Case& c : cases) {
    const QImage img = load(appPath(c.file));
    ASSERT_FALSE(img.isNull()) << c.file;
    EXPECT_LE(offTable(img.pixelColor(c.x, c.y)), 12) << c.file << " at " << c.x << "," << c.y;
  }
}

TEST(SkinCells, RailPiecesAreStoredAsDrawnUnmirrored) {
  // The side piece is drawn as it is on the right edge, the top piece on the top edge and the corner in the
  // top-right corner (the other sides mirror them): so the rail lies on the outer side of each piece and
  // the inner side is near the table colour.
  struct Case {
    const char* file;
    QPoint inner, outer;
  };
  const Case cases[] = {{"Res/GameBackVsBian.bmp", {0, 2}, {7, 2}},
                        {"Res/GameBackHsBian.bmp", {2, 7}, {2, 0}},
                        {"Res/GameBackJiao.bmp", {0, 17}, {8, 0}},
                        {"Res/GameBackJiao.bmp", {0, 17}, {16, 8}}};
  for (const Case& c : cases) {
    const QImage img = load(appPath(c.file));
    ASSERT_FALSE(img.isNull()) << c.file;
    EXPECT_LT(offTable(img.pixelColor(c.inner)) + 60, offTable(img.pixelColor(c.outer))) << c.file;
  }
}

// Sum of the channel differences of two pictures of one size.
qint64 distance(const QImage& a, const QImage& b) {
  qint64 d = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      d += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
    }
  return d;
}

TEST(SkinCells, EveryLitCellBelongsToItsOwnButton) {
  // The painters take the lit look of button k at a fixed distance from its normal look (minimise 0 and
  // 4 of the caption, for instance). Each lit cell must differ from its normal cell, so hovering shows,
  // and resemble it more than any other button's, so the cells are not in another order.
  struct Case {
    const char* name;
    std::vector<QImage> normal, lit;
  };
  auto cells = [](const QImage& img, int first, int count, int w) {
    std::vector<QImage> v;
    for (int k = first; k < first + count; ++k) v.push_back(img.copy(k * w, 0, w, img.height()));
    return v;
  };
  const QImage sysMenu = load(appPath("Res/SysMenu.bmp")), userBut = load(appPath("Res/UserButton.bmp")),
               optBut = load(appPath("Res/UserOptBut.bmp")), outBut = load(appPath("Res/UserOutBut.bmp")),
               mallSys = load(lobbyPath("DaoJuMaket/SysBut.bmp"));
  auto mall = [](const char* f) { return load(lobbyPath(QString("DaoJuMaket/%1.bmp").arg(f))); };
  const Case cases[] = {
      {"caption buttons", cells(sysMenu, 0, 4, 21), cells(sysMenu, 4, 4, 21)},
      {"user buttons", cells(userBut, 0, 2, 41), cells(userBut, 2, 2, 41)},
      {"option buttons", cells(optBut, 0, 2, 44), cells(optBut, 2, 2, 44)},
      {"play buttons", cells(outBut, 0, 3, 61), cells(outBut, 3, 3, 61)},
      {"mall system buttons", cells(mallSys, 0, 2, 17), cells(mallSys, 2, 2, 17)},
      {"mall arrows", {mall("Move0"), mall("Move1")}, {mall("move0M"), mall("move1M")}},
      {"mall tabs", {mall("TabBut")}, {mall("TabButM")}},
      {"buy button", {mall("BuyBut")}, {mall("BuyButM")}},
  };
  for (const Case& c : cases)
    for (size_t k = 0; k < c.lit.size(); ++k) {
      ASSERT_EQ(c.lit[k].size(), c.normal[k].size()) << c.name;
      const qint64 own = distance(c.lit[k], c.normal[k]);
      EXPECT_GT(own, 0) << c.name << " " << k << " looks the same lit";
      for (size_t j = 0; j < c.normal.size(); ++j)
        if (j != k) EXPECT_LT(own, distance(c.lit[k], c.normal[j])) << c.name << " lit " << k << " is closer to " << j;
    }
}

// ---- bomb frames ----

TEST(SkinBombs, FramesKeepTheirKeyColourThroughCompression) {
  struct Case {
    const char* folder;
    int frames;
    QRgb key;
  };
  const Case cases[] = {{"Res/Bomb/b1", 9, 0x000000}, {"Res/Bomb/b2", 15, 0xFFFFFF}, {"Res/Bomb/b3", 27, 0x000000}};
  for (const Case& c : cases)
    for (int i = 1; i <= c.frames; ++i) {
      const QString f = appPath(QString("%1/Blast0%2.jpg").arg(c.folder, two(i)));
      const QImage img = load(f);
      ASSERT_FALSE(img.isNull()) << f.toStdString();
      int key = 0;
      for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) key += (img.pixel(x, y) & 0xFFFFFF) == c.key;
      const int all = img.width() * img.height();
      // Corners show the table; a frame is neither empty nor all drawn.
      for (QPoint p : {QPoint(0, 0), QPoint(img.width() - 1, 0), QPoint(0, img.height() - 1), QPoint(img.width() - 1, img.height() - 1)})
        EXPECT_EQ(img.pixel(p) & 0xFFFFFF, c.key) << f.toStdString();
      EXPECT_GT(key, all / 3) << f.toStdString();
      EXPECT_LT(key, all - all / 50) << f.toStdString();
    }
}

// ---- lobby pictures ----

TEST(SkinLobby, IconsLoadAtUserPictureSize) {
  for (int n = 1; n <= 12; ++n) {
    const QImage img(lobbyPath(QString("UserRes/LargeUser/%1.ico").arg(n)));
    ASSERT_EQ(img.size(), QSize(32, 32)) << n;
    // Opaque everywhere: a reader that ignores the icon's alpha shows the same picture.
    EXPECT_EQ(qAlpha(img.pixel(0, 0)), 255) << n;
    EXPECT_EQ(qAlpha(img.pixel(31, 31)), 255) << n;
  }
  for (int t = 0; t <= 2; ++t) {
    const QImage img(lobbyPath(QString("res/Msg%1.ico").arg(t)));
    ASSERT_EQ(img.size(), QSize(32, 32)) << t;
    EXPECT_EQ(qAlpha(img.pixel(0, 0)), 0) << t;
    EXPECT_EQ(qAlpha(img.pixel(16, 20)), 255) << t;
  }
  EXPECT_FALSE(QDir(lobbyPath("UserRes/face")).entryList({"*.bmp"}, QDir::Files).isEmpty());
}

TEST(SkinLobby, MallBackgroundIsKeyedOnlyAtItsCorners) {
  const QImage img = load(lobbyPath("DaoJuMaket/DaoJuMain.bmp"));
  const QRgb key = 0xFF00FF;
  for (QPoint p : {QPoint(0, 0), QPoint(img.width() - 1, 0), QPoint(0, img.height() - 1), QPoint(img.width() - 1, img.height() - 1)})
    EXPECT_EQ(img.pixel(p) & 0xFFFFFF, key);
  // Next to the key the window's own colours begin at once: a smoothed edge blended with the key would
  // show as pink dots on the desktop.
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      const QRgb c = img.pixel(x, y);
      if ((c & 0xFFFFFF) == key) continue;
      const bool byKey = (x > 0 && (img.pixel(x - 1, y) & 0xFFFFFF) == key) ||
                         (y > 0 && (img.pixel(x, y - 1) & 0xFFFFFF) == key) ||
                         (x + 1 < img.width() && (img.pixel(x + 1, y) & 0xFFFFFF) == key) ||
                         (y + 1 < img.height() && (img.pixel(x, y + 1) & 0xFFFFFF) == key);
      if (byKey) ASSERT_LT(qRed(c) + qBlue(c) - 2 * qGreen(c), 150) << "pinkish at " << x << "," << y;
    }
  // Every place a control or painter uses lies on the window, not on the key.
  for (QPoint p : {QPoint(40, 10), QPoint(689, 2), QPoint(726, 18), QPoint(6, 447), QPoint(725, 540), QPoint(11, 385),
                   QPoint(56, 454), QPoint(300, 200)})
    EXPECT_NE(img.pixel(p) & 0xFFFFFF, key) << p.x() << "," << p.y();
}

// ---- sounds ----

TEST(SkinSounds, TenDistinctShortPcmWaves) {
  const char* names[] = {"Start", "Liang", "OutPai", "Pass", "Hong10", "ZhaDan", "Warning", "End", "PangGuanIn", "PangGuanOut"};
  QSet<QByteArray> seen;
  for (const char* n : names) {
    SCOPED_TRACE(n);
    const QByteArray b = readAll(appPath(QString("Res/Sound/%1.wav").arg(n)));
    ASSERT_GE(b.size(), 44);
    auto u32 = [&](int at) { return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 | uint32_t(uint8_t(b[at + 2])) << 16 | uint32_t(uint8_t(b[at + 3])) << 24; };
    auto u16 = [&](int at) { return uint16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8); };
    EXPECT_EQ(b.mid(0, 4), QByteArray("RIFF"));
    EXPECT_EQ(u32(4), uint32_t(b.size() - 8));
    EXPECT_EQ(b.mid(8, 8), QByteArray("WAVEfmt "));
    EXPECT_EQ(u16(20), 1);  // PCM
    const uint32_t rate = u32(24), blockAlign = u16(32);
    EXPECT_EQ(u32(28), rate * blockAlign);
    EXPECT_EQ(b.mid(36, 4), QByteArray("data"));
    EXPECT_EQ(u32(40), uint32_t(b.size() - 44));
    const double seconds = double(u32(40)) / (rate * blockAlign);
    EXPECT_GT(seconds, 0.05);
    EXPECT_LT(seconds, 1.5);
    // Not silent.
    int peak = 0;
    for (int i = 44; i + 1 < b.size(); i += 2) peak = std::max(peak, std::abs(int(int16_t(u16(i)))));
    EXPECT_GT(peak, 8000);
    EXPECT_FALSE(seen.contains(b));
    seen.insert(b);
  }
}

}  // namespace
