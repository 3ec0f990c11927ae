#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <map>
#include <string>
#include <vector>

#include "platform/Picture.h"
#include "platform/Surface.h"

using namespace platform;

namespace {

using Rows = std::vector<std::vector<Colour>>;

Picture PictureOf(const Rows& rows) {
  QImage img(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()), QImage::Format_RGB32);
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      Colour c = rows[y][x];
      img.setPixel(x, y, qRgb(ColourRed(c), ColourGreen(c), ColourBlue(c)));
    }
  return Picture::FromQImage(img);
}

void Fill(Surface& s, const Rows& rows) {
  for (int y = 0; y < static_cast<int>(rows.size()); ++y)
    for (int x = 0; x < static_cast<int>(rows[y].size()); ++x) s.PSet(x, y, rows[y][x]);
}

Rows Read(const Surface& s) {
  Rows out(s.Height(), std::vector<Colour>(s.Width()));
  for (int y = 0; y < s.Height(); ++y)
    for (int x = 0; x < s.Width(); ++x) out[y][x] = s.Point(x, y);
  return out;
}

// Letters stand for colours so that expected images read as pictures; '.' is the back colour.
const std::map<char, Colour> kPalette = {{'.', RGB(11, 72, 141)}, {'a', RGB(255, 0, 0)},   {'b', RGB(0, 255, 0)},
                                         {'c', RGB(0, 0, 255)},   {'d', RGB(255, 255, 0)}, {'#', RGB(0, 0, 0)},
                                         {'x', RGB(244, 183, 114)}};  // the back colour inverted

Rows FromText(const std::vector<std::string>& text) {
  Rows rows;
  for (const std::string& line : text) {
    rows.emplace_back();
    for (char ch : line) rows.back().push_back(kPalette.at(ch));
  }
  return rows;
}

std::vector<std::string> ToText(const Surface& s) {
  std::vector<std::string> out;
  for (const auto& row : Read(s)) {
    out.emplace_back();
    for (Colour c : row) {
      char ch = '?';
      for (const auto& [k, v] : kPalette)
        if (v == c) ch = k;
      out.back() += ch;
    }
  }
  return out;
}

// The surface under every raster-operation case, and the source drawn onto it.
const Rows kDest = {{0x0000FF, 0x00FF00, 0xFF0000}, {0xFFFFFF, 0x000000, 0x808080}, {0x0F0F0F, 0xF0F0F0, 0x336699}};
const Rows kSource = {{0xFFFFFF, 0x000000, 0x00FFFF}, {0x0000FF, 0xFFFFFF, 0x0F0F0F}, {0xF0F0F0, 0x0F0F0F, 0x5A5A5A}};

}  // namespace

TEST(SurfaceRasterOps, CombineSourceWithSurfaceBitByBit) {
  struct Case {
    const char* name;
    RasterOp op;
    Rows expected;
  };
  const Case cases[] = {
      {"copy", SrcCopy, kSource},
      {"and", SrcAnd, {{0x0000FF, 0x000000, 0x000000}, {0x0000FF, 0x000000, 0x000000}, {0x000000, 0x000000, 0x124218}}},
      {"or", SrcPaint, {{0xFFFFFF, 0x00FF00, 0xFFFFFF}, {0xFFFFFF, 0xFFFFFF, 0x8F8F8F}, {0xFFFFFF, 0xFFFFFF, 0x7B7EDB}}},
      {"xor", SrcInvert, {{0xFFFF00, 0x00FF00, 0xFFFFFF}, {0xFFFF00, 0xFFFFFF, 0x8F8F8F}, {0xFFFFFF, 0xFFFFFF, 0x693CC3}}},
      {"not source", NotSrcCopy,
       {{0x000000, 0xFFFFFF, 0xFF0000}, {0xFFFF00, 0x000000, 0xF0F0F0}, {0x0F0F0F, 0xF0F0F0, 0xA5A5A5}}},
  };
  const Picture src = PictureOf(kSource);
  for (const Case& c : cases) {
    Surface s(3, 3);
    Fill(s, kDest);
    EXPECT_TRUE(s.PaintPicture(src, 0, 0, c.op)) << c.name;
    EXPECT_EQ(Read(s), c.expected) << c.name;
  }
}

TEST(SurfaceRasterOps, MaskThenPictureLeavesTheTableWhereTheMaskIsWhite) {
  const Colour W = RGB(255, 255, 255), B = RGB(0, 0, 0), T = RGB(11, 72, 141), A = RGB(200, 10, 10);
  const Picture mask = PictureOf({{W, B, W}, {B, B, B}, {W, B, W}});
  const Picture face = PictureOf({{B, A, B}, {A, A, A}, {B, A, B}});
  Surface s(3, 3, T);
  s.PaintPicture(mask, 0, 0, 3, 3, 0, 0, 3, 3, SrcAnd);
  s.PaintPicture(face, 0, 0, 3, 3, 0, 0, 3, 3, SrcPaint);
  EXPECT_EQ(Read(s), (Rows{{T, A, T}, {A, A, A}, {T, A, T}}));
}

TEST(SurfaceCopies, SignedSizesMirrorStretchAndClip) {
  struct Case {
    const char* name;
    std::vector<std::string> pic;
    int surfW, surfH, x, y, w, h, sx, sy, sw, sh;
    std::vector<std::string> expected;
  };
  const std::vector<std::string> row = {"abc"}, column = {"a", "b", "c"}, square = {"ab", "cd"};
  const Case cases[] = {
      {"plain", row, 6, 1, 0, 0, 3, 1, 0, 0, 3, 1, {"abc..."}},
      {"mirrored onto columns 0..2 from origin 2", row, 6, 1, 2, 0, -3, 1, 0, 0, 3, 1, {"cba..."}},
      {"mirrored flush on the right edge", row, 6, 1, 5, 0, -3, 1, 0, 0, 3, 1, {"...cba"}},
      {"stretched twice as wide, clipped right", row, 6, 1, 1, 0, 6, 1, 0, 0, 3, 1, {".aabbc"}},
      {"mirrored and stretched, clipped left", row, 6, 1, 4, 0, -6, 1, 0, 0, 3, 1, {"cbbaa."}},
      {"part of the source", row, 6, 1, 0, 0, 2, 1, 1, 0, 2, 1, {"bc...."}},
      {"source beyond the picture draws nothing", row, 6, 1, 0, 0, 3, 1, 2, 0, 3, 1, {"c....."}},
      {"left of the surface is clipped", row, 6, 1, -1, 0, 3, 1, 0, 0, 3, 1, {"bc...."}},
      {"mirrored top to bottom", column, 1, 5, 0, 4, 1, -3, 0, 0, 1, 3, {".", ".", "c", "b", "a"}},
      {"mirrored both ways", square, 2, 2, 1, 1, -2, -2, 0, 0, 2, 2, {"dc", "ba"}},
      {"shrunk to one pixel takes the first", square, 2, 2, 0, 0, 1, 1, 0, 0, 2, 2, {"a.", ".."}},
  };
  for (const Case& c : cases) {
    Surface s(c.surfW, c.surfH, kPalette.at('.'));
    s.PaintPicture(PictureOf(FromText(c.pic)), c.x, c.y, c.w, c.h, c.sx, c.sy, c.sw, c.sh);
    EXPECT_EQ(ToText(s), c.expected) << c.name;
  }
}

TEST(SurfaceCopies, PictureOwnSizeAndWholePictureOverloads) {
  const Picture pic = PictureOf(FromText({"ab", "cd"}));
  Surface s(4, 2, kPalette.at('.'));
  s.PaintPicture(pic, 2, 0);            // own size
  s.PaintPicture(pic, 1, 0, -1, 2);     // whole picture squeezed into one column at the origin
  EXPECT_EQ(ToText(s), (std::vector<std::string>{".aab", ".ccd"}));
}

TEST(SurfaceCopies, FromAnotherSurfaceAndFromItself) {
  Surface table(5, 1, kPalette.at('.'));
  Fill(table, FromText({"abc.."}));
  Surface hidden(5, 1, kPalette.at('#'));
  hidden.PaintPicture(table.Image(), 1, 0, 3, 1, 0, 0, 3, 1);
  EXPECT_EQ(ToText(hidden), (std::vector<std::string>{"#abc#"}));

  // Overlapping copy onto itself reads the image as it was before the copy.
  table.PaintPicture(table.Image(), 1, 0, 3, 1, 0, 0, 3, 1);
  EXPECT_EQ(ToText(table), (std::vector<std::string>{"aabc."}));
}

TEST(SurfaceCopies, NullPictureDrawsNothing) {
  Surface s(2, 1, kPalette.at('.'));
  int changes = 0;
  s.Changed = [&] { ++changes; };
  EXPECT_FALSE(s.PaintPicture(Picture(), 0, 0));
  EXPECT_FALSE(s.PaintPicture(Picture::Load("/nonexistent/KtMask.bmp"), 0, 0, SrcAnd));
  EXPECT_EQ(ToText(s), (std::vector<std::string>{".."}));
  EXPECT_EQ(changes, 0);
  s.PSet(0, 0, kPalette.at('a'));
  EXPECT_EQ(changes, 1);
}

TEST(SurfaceShapes, BoxesAndLinesIncludeBothEnds) {
  struct Case {
    const char* name;
    void (*draw)(Surface&);
    std::vector<std::string> expected;
  };
  const Colour k = kPalette.at('#');
  static Colour ink;
  ink = k;
  const Case cases[] = {
      {"horizontal line", [](Surface& s) { s.Line(1, 1, 4, 1, ink); }, {"......", ".####.", "......", "......"}},
      {"line drawn backwards", [](Surface& s) { s.Line(4, 2, 1, 2, ink); }, {"......", "......", ".####.", "......"}},
      {"vertical line", [](Surface& s) { s.Line(0, 0, 0, 3, ink); }, {"#.....", "#.....", "#.....", "#....."}},
      {"diagonal", [](Surface& s) { s.Line(0, 0, 3, 3, ink); }, {"#.....", ".#....", "..#...", "...#.."}},
      {"filled box, corners in any order", [](Surface& s) { s.FillBox(4, 2, 1, 0, ink); },
       {".####.", ".####.", ".####.", "......"}},
      {"filled box past the edges", [](Surface& s) { s.FillBox(-3, 2, 9, 9, ink); },
       {"......", "......", "######", "######"}},
      {"filled box wholly right of and below the surface", [](Surface& s) { s.FillBox(7, 0, 20, 3, ink); s.FillBox(0, 5, 3, 9, ink); },
       {"......", "......", "......", "......"}},
      {"outline", [](Surface& s) { s.Box(1, 0, 5, 3, ink); }, {".#####", ".#...#", ".#...#", ".#####"}},
      {"two-pixel XOR band is filled once", [](Surface& s) { s.XorBox(2, 0, 3, 3, 0xFFFFFF); },
       {"..xx..", "..xx..", "..xx..", "..xx.."}},
      {"XOR outline drawn twice vanishes", [](Surface& s) { s.XorBox(0, 0, 5, 3, 0x123456); s.XorBox(5, 3, 0, 0, 0x123456); },
       {"......", "......", "......", "......"}},
  };
  for (const Case& c : cases) {
    Surface s(6, 4, kPalette.at('.'));
    c.draw(s);
    EXPECT_EQ(ToText(s), c.expected) << c.name;
  }
}

TEST(SurfacePixels, PointOutsideIsMinusOneAndWritesOutsideAreIgnored) {
  Surface s(2, 2, RGB(1, 2, 3));
  s.PSet(-1, 0, 0);
  s.PSet(0, 2, 0);
  EXPECT_EQ(s.Point(-1, 0), -1);
  EXPECT_EQ(s.Point(2, 1), -1);
  EXPECT_EQ(s.Point(1, 1), RGB(1, 2, 3));
}

TEST(SurfacePixels, ReadsRectanglesBottomUpAndWritesThemBack) {
  Surface s(3, 2, kPalette.at('.'));
  Fill(s, FromText({"ab.", "cd."}));
  // Blue, green, red, 0 per pixel; the bottom row comes first.
  const std::vector<std::uint8_t> expected = {255, 0, 0, 0, 0, 255, 255, 0, 0, 0, 255, 0, 0, 255, 0, 0};
  EXPECT_EQ(s.GetPixels(0, 0, 2, 2, true), expected);
  std::vector<std::uint8_t> topDown = s.GetPixels(0, 0, 2, 2, false);
  EXPECT_EQ(std::vector<std::uint8_t>(topDown.begin(), topDown.begin() + 4), (std::vector<std::uint8_t>{0, 0, 255, 0}));

  // Outside the image reads as zero; the part inside is still read.
  std::vector<std::uint8_t> edge = s.GetPixels(-1, 0, 2, 1, false);
  EXPECT_EQ(edge, (std::vector<std::uint8_t>{0, 0, 0, 0, 0, 0, 255, 0}));
  EXPECT_TRUE(s.GetPixels(0, 0, 0, 2, false).empty());

  Surface copy(3, 2, kPalette.at('.'));
  copy.PaintPicture(Picture::FromPixels(s.GetPixels(0, 0, 2, 2, true), 2, 2, true), 0, 0);
  EXPECT_EQ(ToText(copy), ToText(s));
  EXPECT_TRUE(Picture::FromPixels(std::vector<std::uint8_t>(15), 2, 2, false).IsNull());
}

TEST(SurfacePixels, KeyMaskSeparatesTheKeyColour) {
  const Colour key = RGB(255, 0, 255), W = RGB(255, 255, 255), B = RGB(0, 0, 0);
  for (bool keyBlack : {false, true}) {
    Surface s(3, 1);
    Fill(s, {{key, RGB(254, 0, 255), W}});
    s.MakeKeyMask(key, keyBlack);
    const Colour on = keyBlack ? B : W, off = keyBlack ? W : B;
    EXPECT_EQ(Read(s), (Rows{{on, off, off}})) << keyBlack;
  }
}

TEST(SurfaceSize, ResizeKeepsWhatFitsAndFillsTheRestWithTheBackColour) {
  Surface s(3, 2, kPalette.at('.'));
  Fill(s, FromText({"abc", "dab"}));
  s.BackColor = kPalette.at('#');
  s.Resize(4, 1);
  EXPECT_EQ(ToText(s), (std::vector<std::string>{"abc#"}));
  s.Resize(2, 3);
  EXPECT_EQ(ToText(s), (std::vector<std::string>{"ab", "##", "##"}));
  s.CurrentX = 5;
  s.Cls();
  EXPECT_EQ(ToText(s), (std::vector<std::string>{"##", "##", "##"}));
  EXPECT_EQ(s.CurrentX, 0);
}

TEST(SurfaceSize, SetPictureTakesThePicturesSize) {
  Surface s(1, 1);
  s.SetPicture(PictureOf(FromText({"abc", "cba"})));
  EXPECT_EQ(ToText(s), (std::vector<std::string>{"abc", "cba"}));
}

TEST(SurfaceText, PrintsFromTheTopEdgeInsideItsMeasuredBox) {
  struct Case {
    const char* face;
    double size;
    bool bold;
    const char* text;
  };
  const Case cases[] = {
      {"宋体", 9, false, "余牌:"}, {"黑体", 20, true, "游戏结束"}, {"宋体", 12, true, "3 张"}, {"黑体", 9, true, "30"}};
  const Colour white = RGB(255, 255, 255), ink = RGB(250, 0, 200);
  for (const Case& c : cases) {
    Surface s(240, 80, white);
    s.FontName = c.face;
    s.FontSize = c.size;
    s.FontBold = c.bold;
    s.ForeColor = ink;
    const int x = 30, y = 20, w = s.TextWidth(c.text), h = s.TextHeight(c.text);
    s.PrintAt(x, y, c.text);
    int inked = 0, topHalf = 0, outside = 0, otherColour = 0;
    for (int py = 0; py < s.Height(); ++py)
      for (int px = 0; px < s.Width(); ++px) {
        Colour p = s.Point(px, py);
        if (p == white) continue;
        if (p != ink) ++otherColour;
        if (px < x || px >= x + w || py < y || py >= y + h) ++outside;
        if (py < y + h / 2) ++topHalf;
        ++inked;
      }
    EXPECT_GT(inked, 10) << c.text;
    EXPECT_GT(topHalf, 0) << c.text;
    EXPECT_EQ(outside, 0) << c.text;
    EXPECT_EQ(otherColour, 0) << c.text;  // solid glyphs, no blending
    EXPECT_EQ(s.CurrentX, 0) << c.text;
    EXPECT_EQ(s.CurrentY, y + h) << c.text;
  }
}

TEST(SurfaceText, GameFacesMapToTheInstalledCjkFont) {
  Surface s(10, 10);
  s.FontName = "宋体";
  s.FontSize = 9;  // 12 pixels at 96 per inch: a CJK character is one em wide
  EXPECT_EQ(s.TextWidth("牌"), 12);
  EXPECT_EQ(s.TextWidth("牌牌"), 24);
  s.FontName = "黑体";
  EXPECT_EQ(s.TextWidth("牌"), 12);
  s.FontSize = 20;
  EXPECT_EQ(s.TextWidth("牌"), 27);
  EXPECT_EQ(s.TextWidth(""), 0);
  EXPECT_EQ(s.TextHeight("a\r\nb"), 2 * s.TextHeight("a"));
}

TEST(SurfaceText, FontSettingsRoundTrip) {
  Surface s;
  Font saved = s.GetFont();
  s.FontName = "黑体";
  s.FontSize = 20;
  s.FontBold = true;
  s.FontStrikethru = true;
  s.SetFont(saved);
  EXPECT_EQ(s.FontName, "宋体");
  EXPECT_EQ(s.FontSize, 9);
  EXPECT_FALSE(s.FontBold);
  EXPECT_FALSE(s.FontStrikethru);
}

TEST(Pictures, LoadBitmapIconAndJpegFromFilesAtEachUse) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QDir(dir.path()).mkpath("Res/ResKt");
  QImage img(4, 3, QImage::Format_ARGB32);
  img.fill(qRgb(200, 10, 10));
  img.setPixel(0, 0, qRgba(0, 0, 0, 0));  // see-through in the icon only
  const std::string base = dir.path().toStdString() + "/Res/ResKt/";
  ASSERT_TRUE(img.save(QString::fromStdString(base + "Kt1.bmp"), "BMP"));
  ASSERT_TRUE(img.save(QString::fromStdString(base + "Face.ico"), "ICO"));
  ASSERT_TRUE(img.convertToFormat(QImage::Format_RGB32).save(QString::fromStdString(base + "Blast01.jpg"), "JPEG", 95));

  for (const char* name : {"Kt1.bmp", "Face.ico", "Blast01.jpg"}) {
    Picture p = Picture::Load(base + name);
    ASSERT_FALSE(p.IsNull()) << name;
    EXPECT_EQ(p.Width(), 4) << name;
    EXPECT_EQ(p.Height(), 3) << name;
    EXPECT_EQ(HimetricToPixels(p.WidthHimetric()), 4) << name;
  }
  // Names on disk in another case are found.
  EXPECT_FALSE(Picture::Load(dir.path().toStdString() + "/res/reskt/KT1.BMP").IsNull());

  // A bitmap is opaque; an icon leaves its see-through pixels alone.
  const Colour back = RGB(11, 72, 141);
  Surface s(4, 3, back);
  s.PaintPicture(Picture::Load(base + "Kt1.bmp"), 0, 0);
  EXPECT_EQ(s.Point(1, 1), RGB(200, 10, 10));
  EXPECT_NE(s.Point(0, 0), back);
  s.Cls();
  s.PaintPicture(Picture::Load(base + "Face.ico"), 0, 0);
  EXPECT_EQ(s.Point(0, 0), back);
  EXPECT_EQ(s.Point(3, 2), RGB(200, 10, 10));

  // Read at each use: a replaced file shows its new pixels.
  img.fill(qRgb(0, 0, 255));
  ASSERT_TRUE(img.save(QString::fromStdString(base + "Kt1.bmp"), "BMP"));
  EXPECT_EQ(Picture::Load(base + "Kt1.bmp").Pixel(2, 2), RGB(0, 0, 255));

  EXPECT_TRUE(Picture::Load(base + "Kt2.bmp").IsNull());
  EXPECT_EQ(Picture::Load(base + "Kt2.bmp").Width(), 0);
}

TEST(Pictures, HimetricRoundTripsEveryPixelSize) {
  for (int px = 0; px <= 4000; ++px) ASSERT_EQ(HimetricToPixels(PixelsToHimetric(px)), px);
  EXPECT_EQ(PixelsToHimetric(96), 2540);
}
