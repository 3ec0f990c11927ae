/*
 * Checks Surface drawing against expected pixels: raster operations, signed-size copies that
 * mirror, stretch and clip, lines and boxes, pixel and rectangle reads, key masks, resizing, text
 * and its metrics, picture loading, and the dirty box each call reports. Helpers turn rows of
 * colours into pictures and surfaces and back, and a letter palette lets expected images be
 * written as strings. Random rounds compare the drawing calls with plain per-pixel models,
 * including a step-by-step reference copy driven by each operation's truth table.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "platform/EventLoop.h"
#include "platform/Picture.h"
#include "platform/Surface.h"

using namespace platform;

namespace {

using Rows = std::vector<std::vector<Colour>>;

// Builds an opaque RGB32 picture whose width comes from the first row, so every row is expected to
// be that long.
Picture PictureOf(const Rows& rows) {
  QImage img(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()), QImage::Format_RGB32);
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      Colour c = rows[y][x];
      img.setPixel(x, y, qRgb(ColourRed(c), ColourGreen(c), ColourBlue(c)));
    }
  return Picture::FromQImage(img);
}

// Writes through PSet, so rows may be shorter than the surface and the rest keeps its colour.
void Fill(Surface& s, const Rows& rows) {
  for (int y = 0; y < static_cast<int>(rows.size()); ++y)
    for (int x = 0; x < static_cast<int>(rows[y].size()); ++x) s.PSet(x, y, rows[y][x]);
}

Rows Read(const Surface& s) {
  // Reads every pixel with Point into rows sized from the surface, top row first.
  Rows out(s.Height(), std::vector<Colour>(s.Width()));
  for (int y = 0; y < s.Height(); ++y)
    for (int x = 0; x < s.Width(); ++x) out[y][x] = s.Point(x, y);
  return out;
}

// Letters stand for colours so that expected images read as pictures; '.' is the back colour.
const std::map<char, Colour> kPalette = {{'.', RGB(11, 72, 141)}, {'a', RGB(255, 0, 0)},   {'b', RGB(0, 255, 0)},
                                         {'c', RGB(0, 0, 255)},   {'d', RGB(255, 255, 0)}, {'#', RGB(0, 0, 0)},
                                         {'x', RGB(244, 183, 114)}};  // the back colour inverted

// at() throws for a letter missing from the palette, so a typo in an expected picture fails the
// test instead of drawing a wrong colour.
Rows FromText(const std::vector<std::string>& text) {
  Rows rows;
  for (const std::string& line : text) {
    rows.emplace_back();
    for (char ch : line) rows.back().push_back(kPalette.at(ch));
  }
  return rows;
}

// Maps each pixel back to its palette letter, and to '?' for any colour outside the palette, so an
// unexpected colour shows up in the failure text.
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
// Each source pixel is paired with the surface pixel at the same place, and the values mix full,
// empty and partial channels so every operation gives distinct results.
const Rows kSource = {{0xFFFFFF, 0x000000, 0x00FFFF}, {0x0000FF, 0xFFFFFF, 0x0F0F0F}, {0xF0F0F0, 0x0F0F0F, 0x5A5A5A}};

}  // namespace

TEST(SurfaceRasterOps, CombineSourceWithSurfaceBitByBit) {
  struct Case {
    const char* name;
    RasterOp op;
    Rows expected;
  };
  // Worked values for the bottom-right pixel: 0x336699 AND 0x5A5A5A is 0x124218, OR is 0x7B7EDB,
  // and XOR is 0x693CC3. NotSrcCopy ignores the surface and inverts the source, so 0x00FFFF
  // becomes 0xFF0000.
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
    // A fresh surface for each case, so one operation's result never feeds the next.
    Surface s(3, 3);
    Fill(s, kDest);
    // The short overload copies the whole picture at its own size, and the call is expected to
    // report true when it drew.
    EXPECT_TRUE(s.PaintPicture(src, 0, 0, c.op)) << c.name;
    EXPECT_EQ(Read(s), c.expected) << c.name;
  }
}

TEST(SurfaceRasterOps, MaskThenPictureLeavesTheTableWhereTheMaskIsWhite) {
  const Colour W = RGB(255, 255, 255), B = RGB(0, 0, 0), T = RGB(11, 72, 141), A = RGB(200, 10, 10);
  // ANDing the mask keeps the table where the mask is white and blacks it where the mask is black.
  // The face is black outside its shape, so ORing it in afterwards adds only that shape.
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
  // A negative width or height mirrors about the given origin: x=2, w=-3 fills columns 2,1,0 with
  // a,b,c and reads cba. With w=6 over three source pixels each covers two columns, and shrinking
  // takes the first source pixel of each step. A source rectangle running past the picture draws
  // only the columns that exist.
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
    // Each surface starts in the back colour '.', so untouched pixels read as dots.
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
  // Drawing at its own size puts ab/cd in columns 2-3. The squeezed copy then writes only column
  // 1, with the picture's first column, and leaves column 0 untouched.
  EXPECT_EQ(ToText(s), (std::vector<std::string>{".aab", ".ccd"}));
}

TEST(SurfaceCopies, FromAnotherSurfaceAndFromItself) {
  Surface table(5, 1, kPalette.at('.'));
  Fill(table, FromText({"abc.."}));
  Surface hidden(5, 1, kPalette.at('#'));
  // Image() of one surface serves as the picture source for another surface.
  hidden.PaintPicture(table.Image(), 1, 0, 3, 1, 0, 0, 3, 1);
  EXPECT_EQ(ToText(hidden), (std::vector<std::string>{"#abc#"}));

  // Overlapping copy onto itself reads the image as it was before the copy.
  table.PaintPicture(table.Image(), 1, 0, 3, 1, 0, 0, 3, 1);
  // Reading from the image as it was gives aabc; a copy that read pixels it had already
  // overwritten would give aaaa.
  EXPECT_EQ(ToText(table), (std::vector<std::string>{"aabc."}));
}

TEST(SurfaceCopies, NullPictureDrawsNothing) {
  Surface s(2, 1, kPalette.at('.'));
  int changes = 0;
  // Changed is a callback on the surface. Counting its calls shows that a paint of a null picture
  // fires none and a single PSet fires exactly one.
  s.Changed = [&] { ++changes; };
  EXPECT_FALSE(s.PaintPicture(Picture(), 0, 0));
  // Loading a missing file yields a null picture, so this case also checks that a failed load
  // leads to no drawing.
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
  // The lambdas below must convert to plain function pointers and so cannot capture. A static
  // gives them the colour.
  static Colour ink;
  ink = k;
  // Line(1,1,4,1) marks four pixels, because both ends are drawn. FillBox accepts corners in
  // either order and clips to the surface, and a box wholly outside draws nothing. A two-column
  // XorBox inverts each pixel once, where overlapping sides would cancel out. A second XorBox with
  // the same colour and swapped corners restores the surface.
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
  // Writes just past the edges change nothing, and Point returns -1 instead of a colour for any
  // coordinate outside.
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
  // Each pixel takes four bytes, so a 2x2 read is 16 bytes. The bottom-up read starts with row 1:
  // c, stored as 255,0,0,0, then d, stored as 0,255,255,0.
  EXPECT_EQ(s.GetPixels(0, 0, 2, 2, true), expected);
  std::vector<std::uint8_t> topDown = s.GetPixels(0, 0, 2, 2, false);
  // Top-down, the first pixel is a, red, stored as blue 0, green 0, red 255.
  EXPECT_EQ(std::vector<std::uint8_t>(topDown.begin(), topDown.begin() + 4), (std::vector<std::uint8_t>{0, 0, 255, 0}));

  // Outside the image reads as zero; the part inside is still read.
  std::vector<std::uint8_t> edge = s.GetPixels(-1, 0, 2, 1, false);
  // x=-1 is outside, so the first four bytes stay zero and the second pixel is a.
  EXPECT_EQ(edge, (std::vector<std::uint8_t>{0, 0, 0, 0, 0, 0, 255, 0}));
  // A zero width yields no bytes at all.
  EXPECT_TRUE(s.GetPixels(0, 0, 0, 2, false).empty());

  Surface copy(3, 2, kPalette.at('.'));
  // FromPixels with the same bottom-up flag rebuilds the picture, so a copy drawn from it matches
  // the original.
  copy.PaintPicture(Picture::FromPixels(s.GetPixels(0, 0, 2, 2, true), 2, 2, true), 0, 0);
  EXPECT_EQ(ToText(copy), ToText(s));
  // 15 bytes cannot hold four 4-byte pixels, so FromPixels returns a null picture.
  EXPECT_TRUE(Picture::FromPixels(std::vector<std::uint8_t>(15), 2, 2, false).IsNull());
}

TEST(SurfacePixels, KeyMaskSeparatesTheKeyColour) {
  const Colour key = RGB(255, 0, 255), W = RGB(255, 255, 255), B = RGB(0, 0, 0);
  for (bool keyBlack : {false, true}) {
    Surface s(3, 1);
    Fill(s, {{key, RGB(254, 0, 255), W}});
    // Only an exact match counts as the key: RGB(254,0,255), one step off in red, is treated like
    // any other colour. keyBlack chooses whether key pixels become black and the rest white, or
    // the reverse.
    s.MakeKeyMask(key, keyBlack);
    const Colour on = keyBlack ? B : W, off = keyBlack ? W : B;
    EXPECT_EQ(Read(s), (Rows{{on, off, off}})) << keyBlack;
  }
}

TEST(SurfaceSize, ResizeKeepsWhatFitsAndFillsTheRestWithTheBackColour) {
  Surface s(3, 2, kPalette.at('.'));
  Fill(s, FromText({"abc", "dab"}));
  s.BackColor = kPalette.at('#');
  // Widening to 4 while cutting to one row keeps "abc" and fills the new column with BackColor.
  // The later resize to 2x3 shows that pixels cut away earlier are not restored.
  s.Resize(4, 1);
  EXPECT_EQ(ToText(s), (std::vector<std::string>{"abc#"}));
  s.Resize(2, 3);
  EXPECT_EQ(ToText(s), (std::vector<std::string>{"ab", "##", "##"}));
  s.CurrentX = 5;
  // Cls fills with BackColor and also resets CurrentX to 0.
  s.Cls();
  EXPECT_EQ(ToText(s), (std::vector<std::string>{"##", "##", "##"}));
  EXPECT_EQ(s.CurrentX, 0);
}

TEST(SurfaceSize, SetPictureTakesThePicturesSize) {
  Surface s(1, 1);
  // The 1x1 surface grows to the picture's 3x2.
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
    // TextWidth and TextHeight give the box the printed text must stay inside, and PrintAt places
    // the top edge of that box at y.
    const int x = 30, y = 20, w = s.TextWidth(c.text), h = s.TextHeight(c.text);
    s.PrintAt(x, y, c.text);
    // Counts ink outside the box, ink in a colour other than ForeColor, and ink in the box's top
    // half, which would stay empty if the glyphs were pushed down.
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
    // After printing, the position moves to the start of the next line: CurrentX back to 0 and
    // CurrentY one text height below y.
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
  // 20 points at 96 per inch is about 26.7 pixels, which gives 27.
  EXPECT_EQ(s.TextWidth("牌"), 27);
  EXPECT_EQ(s.TextWidth(""), 0);
  // Height counts lines, so text split by CR LF is twice the height of one line.
  EXPECT_EQ(s.TextHeight("a\r\nb"), 2 * s.TextHeight("a"));
}

TEST(SurfaceText, FontSettingsRoundTrip) {
  Surface s;
  // GetFont captures every font field, and SetFont puts them all back, so the defaults (size 9,
  // not bold, no strike) return.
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
  // JPEG has no alpha, so the picture is saved from an opaque copy at quality 95.
  ASSERT_TRUE(img.convertToFormat(QImage::Format_RGB32).save(QString::fromStdString(base + "Blast01.jpg"), "JPEG", 95));

  for (const char* name : {"Kt1.bmp", "Face.ico", "Blast01.jpg"}) {
    Picture p = Picture::Load(base + name);
    ASSERT_FALSE(p.IsNull()) << name;
    EXPECT_EQ(p.Width(), 4) << name;
    EXPECT_EQ(p.Height(), 3) << name;
    // The himetric width converts back to exactly 4 pixels for every format.
    EXPECT_EQ(HimetricToPixels(p.WidthHimetric()), 4) << name;
  }
  // Names on disk in another case are found.
  EXPECT_FALSE(Picture::Load(dir.path().toStdString() + "/res/reskt/KT1.BMP").IsNull());

  // A bitmap is opaque; an icon leaves its see-through pixels alone.
  const Colour back = RGB(11, 72, 141);
  Surface s(4, 3, back);
  s.PaintPicture(Picture::Load(base + "Kt1.bmp"), 0, 0);
  EXPECT_EQ(s.Point(1, 1), RGB(200, 10, 10));
  // The bitmap's corner pixel replaces the back colour, while the icon's transparent corner is
  // skipped below.
  EXPECT_NE(s.Point(0, 0), back);
  s.Cls();
  s.PaintPicture(Picture::Load(base + "Face.ico"), 0, 0);
  EXPECT_EQ(s.Point(0, 0), back);
  EXPECT_EQ(s.Point(3, 2), RGB(200, 10, 10));

  // Read at each use: a replaced file shows its new pixels from the next event on.
  img.fill(qRgb(0, 0, 255));
  ASSERT_TRUE(img.save(QString::fromStdString(base + "Kt1.bmp"), "BMP"));
  // One event pass lets the picture cache look at the file again before the next load.
  ProcessPendingEvents();
  EXPECT_EQ(Picture::Load(base + "Kt1.bmp").Pixel(2, 2), RGB(0, 0, 255));

  EXPECT_TRUE(Picture::Load(base + "Kt2.bmp").IsNull());
  // A null picture reports width 0.
  EXPECT_EQ(Picture::Load(base + "Kt2.bmp").Width(), 0);
}

TEST(Pictures, HimetricRoundTripsEveryPixelSize) {
  // Every pixel count up to 4000 survives the trip to himetric and back. 96 pixels is one inch,
  // which is 2540 himetric units.
  for (int px = 0; px <= 4000; ++px) ASSERT_EQ(HimetricToPixels(PixelsToHimetric(px)), px);
  EXPECT_EQ(PixelsToHimetric(96), 2540);
}

namespace {

// The copy of a picture step by step, as every signed size was drawn before mirrored strips had rows of
// their own: destination step i shows source step i * |source| / |size|.
void StepByStepCopy(QImage& dst, const QImage& src, int x, int y, int w, int h, int sx, int sy, int sw, int sh,
                    RasterOp op) {
  // Works with magnitudes and a direction of ±1 per axis. The keyed path applies only to SrcCopy
  // of a picture with alpha, where source pixels with alpha under 128 are skipped.
  const int aw = std::abs(w), ah = std::abs(h), asw = std::abs(sw), ash = std::abs(sh);
  const bool keyed = op == SrcCopy && src.hasAlphaChannel();
  const int dxs = w < 0 ? -1 : 1, dys = h < 0 ? -1 : 1, sxs = sw < 0 ? -1 : 1, sys = sh < 0 ? -1 : 1;
  for (int j = 0; j < ah; ++j) {
    // The source row for step j is j * |sh| / |h| rounded down, computed in 64 bits. For example
    // j=5, |sh|=3, |h|=6 gives offset 2, stepped in the source's direction.
    const int dy = y + j * dys, py = sy + static_cast<int>(static_cast<long long>(j) * ash / ah) * sys;
    // Steps that land outside either image are skipped one by one, which is the clipping the
    // surface's own copy must reproduce.
    if (dy < 0 || dy >= dst.height() || py < 0 || py >= src.height()) continue;
    for (int i = 0; i < aw; ++i) {
      const int dx = x + i * dxs, px = sx + static_cast<int>(static_cast<long long>(i) * asw / aw) * sxs;
      if (dx < 0 || dx >= dst.width() || px < 0 || px >= src.width()) continue;
      const QRgb s = src.pixel(px, py), d = dst.pixel(dx, dy);
      if (keyed && qAlpha(s) < 128) continue;
      // By the operation's truth table over source and surface, the pattern taken as black.
      QRgb r = 0;
      // Bits 16-23 of the operation code hold its truth table, and only its low four bits are used
      // here. Bit 2*s+d stands for source bit s and surface bit d, and each set bit adds the bits
      // where source and surface match that pair. SrcCopy's 0xCC sets bits 2 and 3, which gives s;
      // 0xBB sets bits 0, 1 and 3, which gives ~s | d.
      const std::uint32_t table = (static_cast<std::uint32_t>(op) >> 16) & 0xFF;
      for (int bit = 0; bit < 4; ++bit)
        if (table & (1u << bit)) r |= ((bit & 2) ? s : ~s) & ((bit & 1) ? d : ~d);
      // The top byte is forced to 0xFF, so every written pixel is opaque.
      dst.setPixel(dx, dy, r | 0xFF000000u);
    }
  }
}

// The surface's pixels as an image.
QImage Pixels(const Surface& s) { return s.qimage().copy(); }

// The smallest box holding every pixel that differs between two images of one size.
QRect Changes(const QImage& a, const QImage& b) {
  // Unites one-pixel rectangles, so an empty result means the two images are equal.
  QRect r;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.pixel(x, y) != b.pixel(x, y)) r |= QRect(x, y, 1, 1);
  return r;
}

}  // namespace

TEST(SurfaceCopies, MirroredCopiesAtTheSourcesSizeEqualTheStepByStepCopy) {
  std::mt19937 rng(11);
  auto noise = [&](int w, int h, bool alpha) {
    QImage img(w, h, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) img.setPixel(x, y, (alpha ? (rng() & 0xFF000000u) : 0xFF000000u) | (rng() & 0xFFFFFF));
    return Picture::FromQImage(img);
  };
  const Picture opaque = noise(8, 30, false), keyed = noise(9, 7, true);
  // The last code is not one of the named operations, so the truth-table path is checked beyond
  // the common tables.
  const RasterOp ops[] = {SrcCopy, SrcAnd, SrcPaint, SrcInvert, NotSrcCopy, static_cast<RasterOp>(0x00BB0226)};
  for (int round = 0; round < 2000; ++round) {
    const Picture& pic = round % 5 == 0 ? keyed : opaque;
    const int pw = pic.Width(), ph = pic.Height();
    // Sizes equal to the source's in magnitude, one sign or more negative; origins and source corners
    // anywhere near or past the edges of both.
    const int aw = 1 + static_cast<int>(rng() % (pw + 3)), ah = 1 + static_cast<int>(rng() % (ph + 3));
    const int w = rng() % 2 ? -aw : aw, h = rng() % 2 ? -ah : ah, sw = rng() % 2 ? -aw : aw, sh = rng() % 2 ? -ah : ah;
    // Cases with all sizes positive are skipped, because this test covers only mirrored copies.
    if (w > 0 && h > 0 && sw > 0 && sh > 0) continue;
    const int x = static_cast<int>(rng() % 60) - 15, y = static_cast<int>(rng() % 60) - 15;
    const int sx = static_cast<int>(rng() % (pw + 6)) - 3, sy = static_cast<int>(rng() % (ph + 6)) - 3;
    // The alpha picture is always drawn with SrcCopy, the only operation for which the reference
    // treats alpha as a key.
    const RasterOp op = pic.qimage().hasAlphaChannel() ? SrcCopy : ops[rng() % 6];
    Surface s(40, 36, RGB(9, 99, 199));
    s.PaintPicture(opaque, 3, 2, 30, 30, 0, 0, 8, 30, SrcCopy);  // something under it for AND, OR and XOR
    // The reference is computed from the same starting pixels before the surface draws, so both
    // start from one state.
    QImage want = Pixels(s);
    StepByStepCopy(want, pic.qimage(), x, y, w, h, sx, sy, sw, sh, op);
    s.PaintPicture(pic, x, y, w, h, sx, sy, sw, sh, op);
    ASSERT_TRUE(Pixels(s) == want) << "round " << round << ": " << x << "," << y << " " << w << "x" << h << " from "
                                   << sx << "," << sy << " " << sw << "x" << sh << " op " << op;
  }
}

TEST(SurfaceSize, ResizeStepsKeepWhatFitsAndLeaveSnapshotsAsTheyWere) {
  std::mt19937 rng(3);
  Surface s(50, 40, RGB(1, 2, 3));
  // The reference: a new image of the new size in the back colour with what fits of the old one.
  QImage model(50, 40, QImage::Format_RGB32);
  model.fill(qRgb(1, 2, 3));
  std::vector<std::pair<Picture, QImage>> snapshots;
  for (int step = 0; step < 300; ++step) {
    // Steps of a few pixels with now and then a jump past everything before or down to nothing.
    int w = s.Width() + static_cast<int>(rng() % 9) - 4, h = s.Height() + static_cast<int>(rng() % 9) - 4;
    // Every 37th step jumps well past all earlier sizes, and every 53rd shrinks to at most 2x2,
    // possibly to nothing.
    if (step % 37 == 0) w += 80, h += 60;
    if (step % 53 == 0) w = rng() % 3, h = rng() % 3;
    w = std::max(w, 0), h = std::max(h, 0);
    // A new back colour on each step shows that newly added pixels take the colour current at the
    // resize.
    s.BackColor = RGB(step % 256, 40, 200);
    s.Resize(w, h);
    QImage next(w, h, QImage::Format_RGB32);
    next.fill(qRgb(step % 256, 40, 200));
    for (int y = 0; y < std::min(h, model.height()); ++y)
      for (int x = 0; x < std::min(w, model.width()); ++x) next.setPixel(x, y, model.pixel(x, y));
    model = next;
    ASSERT_EQ(s.Width(), model.width());  // a surface with no rows has no columns either
    ASSERT_EQ(s.Height(), model.height());
    ASSERT_TRUE(Pixels(s) == model) << "step " << step << " at " << w << "x" << h;
    // Draw into it, sometimes with a snapshot taken just before.
    if (step % 4 == 0) snapshots.emplace_back(s.Image(), model.copy());
    const int x = static_cast<int>(rng() % 60), y = static_cast<int>(rng() % 50);
    const Colour c = RGB(rng() % 256, rng() % 256, rng() % 256);
    s.FillBox(x, y, x + 6, y + 5, c);
    // The model applies the same clipped fill. FillBox includes both corners, so the box is 7x6
    // pixels.
    for (int yy = std::max(y, 0); yy <= std::min(y + 5, h - 1); ++yy)
      for (int xx = std::max(x, 0); xx <= std::min(x + 6, w - 1); ++xx) model.setPixel(xx, yy, qRgb(ColourRed(c), ColourGreen(c), ColourBlue(c)));
    // Only the last five snapshots are kept, and each is checked again on every step.
    if (snapshots.size() > 5) snapshots.erase(snapshots.begin());
    for (const auto& [pic, was] : snapshots) ASSERT_TRUE(pic.qimage() == was) << "snapshot at step " << step;
  }
  // SetPicture starts from the picture alone.
  s.SetPicture(PictureOf(FromText({"abc", "cba"})));
  EXPECT_EQ(ToText(s), (std::vector<std::string>{"abc", "cba"}));
}

TEST(SurfaceDirty, EachDrawingCallMarksOnlyWhatItDrew) {
  QImage stripe(20, 12, QImage::Format_RGB32);
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 20; ++x) stripe.setPixel(x, y, qRgb(10 * x, 20 * y, 77));
  const Picture pic = Picture::FromQImage(stripe);
  QImage half = stripe.copy();
  half.fill(qRgb(255, 255, 255));
  const Picture mask = Picture::FromQImage(half);
  const Colour key = RGB(255, 0, 255);
  const struct Case {
    const char* name;
    std::function<void(Surface&)> prepare, draw;
    QRect exact;  // the box marked; empty for text, whose box only has to hold the glyphs closely
  } cases[] = {
      {"masked copy", {}, [&](Surface& s) { s.PaintMasked(mask, pic, 30, 40, 20, 12, 0, 0); }, QRect(30, 40, 20, 12)},
      {"masked copy clipped", {}, [&](Surface& s) { s.PaintMasked(mask, pic, -5, 145, 20, 12, 0, 0); }, QRect(0, 145, 15, 5)},
      {"mirrored strip", {}, [&](Surface& s) { s.PaintPicture(pic, 60, 10, -20, 12); }, QRect(41, 10, 20, 12)},
      {"mirrored both ways", {}, [&](Surface& s) { s.PaintPicture(pic, 60, 30, -20, -12); }, QRect(41, 19, 20, 12)},
      {"line", {}, [&](Surface& s) { s.Line(70, 90, 20, 60, RGB(255, 255, 0)); }, QRect(20, 60, 51, 31)},
      {"point", {}, [&](Surface& s) { s.PSet(7, 9, key); }, QRect(7, 9, 1, 1)},
      {"xor box", {}, [&](Surface& s) { s.XorBox(100, 20, 80, 50, RGB(255, 255, 255)); }, QRect(80, 20, 21, 31)},
      {"key mask of a mask with a key spot",
       [&](Surface& s) {
         s.FillBox(0, 0, s.Width() - 1, s.Height() - 1, RGB(255, 255, 255));
         // With keyBlack, non-key pixels turn white, so on this all-white surface only the 5x4 key
         // spot changes.
         s.FillBox(90, 100, 94, 103, key);
       },
       [&](Surface& s) { s.MakeKeyMask(key, true); }, QRect(90, 100, 5, 4)},
      {"text", {}, [&](Surface& s) { s.PrintAt(40, 70, "余牌:27 Wg"); }, QRect()},
      {"text of two lines, underlined italic", {},
       [&](Surface& s) {
         s.FontUnderline = true;
         s.FontItalic = true;
         s.FontSize = 14;
         s.PrintAt(10, 100, "Hjq 出牌\nfff");
       },
       QRect()},
  };
  for (const Case& c : cases) {
    Surface s(200, 150, RGB(11, 72, 141));
    if (c.prepare) c.prepare(s);
    int x = 0, y = 0, w = 0, h = 0;
    // Clears whatever construction and preparation marked, so the next take reports only the call
    // under test.
    s.TakeDirty(x, y, w, h);
    const QImage before = Pixels(s);
    c.draw(s);
    // TakeDirty returns false when nothing has been marked since the last take.
    const QRect box = s.TakeDirty(x, y, w, h) ? QRect(x, y, w, h) : QRect();
    const QRect changes = Changes(before, Pixels(s));
    ASSERT_FALSE(changes.isEmpty()) << c.name;
    EXPECT_TRUE(box.contains(changes)) << c.name << ": changed " << changes.x() << "," << changes.y() << " "
                                       << changes.width() << "x" << changes.height();
    if (!c.exact.isEmpty())
      EXPECT_EQ(box, c.exact) << c.name;
    else
      EXPECT_LE(box.width() * box.height(), (changes.width() + 16) * (changes.height() + 16)) << c.name;
  }
  // Nothing drawn, nothing marked.
  Surface s(20, 20);
  int x = 0, y = 0, w = 0, h = 0;
  s.TakeDirty(x, y, w, h);
  // Each of these calls lies wholly outside the 20x20 surface or prints no text, so no box may be
  // marked.
  s.PSet(-1, 3, key);
  s.PaintMasked(mask, pic, 30, 0, 20, 12, 0, 0);
  s.Line(-5, -5, -1, -9, key);
  s.Print("");
  EXPECT_FALSE(s.TakeDirty(x, y, w, h));
}

TEST(SurfaceDirty, AClearAfterAnyDrawingLeavesOnlyTheClearColour) {
  std::mt19937 rng(21);
  QImage stripe(20, 12, QImage::Format_RGB32);
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 20; ++x) stripe.setPixel(x, y, qRgb(10 * x, 20 * y, 77));
  const Picture pic = Picture::FromQImage(stripe);
  Surface s(120, 90, RGB(5, 6, 7));
  for (int round = 0; round < 400; ++round) {
    const int x = static_cast<int>(rng() % 140) - 20, y = static_cast<int>(rng() % 110) - 20;
    const Colour c = RGB(rng() % 256, rng() % 256, rng() % 256);
    switch (rng() % 10) {
      // Each round picks one drawing call at random, with positions reaching 20 pixels past the
      // top-left and beyond the other edges.
      case 0: s.FillBox(x, y, x + 9, y + 4, c); break;
      case 1: s.PaintPicture(pic, x, y, -20, 12); break;
      case 2: s.PaintPicture(pic, x, y, 31, -7); break;
      case 3: s.PaintMasked(pic, pic, x, y, 20, 12, 0, 0); break;
      case 4: s.Line(x, y, x + 30, y - 17, c); break;
      case 5: s.PSet(x, y, c); break;
      case 6: s.XorBox(x, y, x + 13, y + 8, c); break;
      case 7: s.ForeColor = c, s.PrintAt(x, y, "出牌 Wg"); break;
      // Each new size is kept at zero or more, so the surface may become empty and grow again.
      case 8: s.Resize(std::max(0, s.Width() + static_cast<int>(rng() % 31) - 15), std::max(0, s.Height() + static_cast<int>(rng() % 31) - 15)); break;
      default: {
        // A clear in the colour of the last one or in another, through either call.
        if (rng() % 3 == 0) s.BackColor = c;
        // Cls clears to BackColor and Clear to the colour it is given. Either must overwrite
        // everything drawn before, whatever mix of calls came first.
        const Colour want = rng() % 2 ? (s.Cls(), s.BackColor) : (s.Clear(c), c);
        for (int yy = 0; yy < s.Height(); ++yy)
          for (int xx = 0; xx < s.Width(); ++xx) ASSERT_EQ(s.Point(xx, yy), want) << "round " << round << " at " << xx << "," << yy;
      }
    }
  }
}
