// Pictures keep their decoded pixels while the file's status is unchanged and show every change of the
// file; one-to-one copies clip to both images like the general copy.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <filesystem>
#include <random>

#include "platform/Picture.h"
#include "platform/Surface.h"

using namespace platform;

namespace {

void Write(const QString& path, Colour c, int w = 4, int h = 3) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(qRgb(ColourRed(c), ColourGreen(c), ColourBlue(c)));
  ASSERT_TRUE(img.save(path, "BMP"));
}

// Moves the file's time well into the past, so a stored copy of it may be trusted.
void Age(const QString& path, int seconds) {
  namespace fs = std::filesystem;
  const fs::path p = path.toStdString();
  fs::last_write_time(p, fs::file_time_type::clock::now() - std::chrono::seconds(seconds));
}

TEST(PictureCache, SameFileSharesItsPixelsAndEveryChangeShows) {
  QTemporaryDir dir;
  const QString f = dir.path() + "/a.bmp";
  Write(f, RGB(10, 20, 30));
  Age(f, 100);
  const Picture first = Picture::Load(f.toStdString());
  const Picture again = Picture::Load(f.toStdString());
  ASSERT_FALSE(first.IsNull());
  EXPECT_EQ(first.qimage().constBits(), again.qimage().constBits()) << "decoded once";

  // Replaced in place with the same size: a new time, new pixels.
  Write(f, RGB(40, 50, 60));
  Age(f, 50);
  EXPECT_EQ(Picture::Load(f.toStdString()).Pixel(0, 0), RGB(40, 50, 60));
  // Replaced by another file (another inode) with the old time: still seen.
  Write(dir.path() + "/b.bmp", RGB(70, 80, 90));
  Age(dir.path() + "/b.bmp", 50);
  ASSERT_TRUE(QFile::remove(f));
  ASSERT_TRUE(QFile::rename(dir.path() + "/b.bmp", f));
  EXPECT_EQ(Picture::Load(f.toStdString()).Pixel(0, 0), RGB(70, 80, 90));
  // Rewritten at once after a read, within one tick of the file clock: still the new pixels.
  for (int i = 0; i < 5; ++i) {
    const Colour c = RGB(100 + i, 0, 0);
    Write(f, c);
    EXPECT_EQ(Picture::Load(f.toStdString()).Pixel(0, 0), c) << i;
  }
  // Broken and missing.
  {
    QFile broken(f);
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
    broken.write("not a picture");
  }
  EXPECT_TRUE(Picture::Load(f.toStdString()).IsNull());
  ASSERT_TRUE(QFile::remove(f));
  EXPECT_TRUE(Picture::Load(f.toStdString()).IsNull());
}

TEST(UnscaledCopy, ClipsToTheSurfaceAndToTheSourceForEveryOperation) {
  QImage img(5, 4, QImage::Format_RGB32);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x) img.setPixel(x, y, qRgb(10 * x + 1, 10 * y + 1, 0x0F));
  const Picture pic = Picture::FromQImage(img);
  const struct {
    int x, y, sx, sy, w, h;
  } cases[] = {{-2, -1, 0, 0, 5, 4}, {6, 5, 1, 1, 4, 3}, {1, 1, -2, -1, 5, 4}, {2, 0, 3, 2, 4, 4}, {100, 0, 0, 0, 5, 4}};
  for (RasterOp op : {SrcCopy, SrcAnd, SrcPaint, SrcInvert}) {
    for (const auto& c : cases) {
      Surface s(8, 7, RGB(0x33, 0x44, 0x55));
      s.PaintPicture(pic, c.x, c.y, c.w, c.h, c.sx, c.sy, c.w, c.h, op);
      for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 8; ++x) {
          const int px = c.sx + x - c.x, py = c.sy + y - c.y;
          const bool in = x >= c.x && x < c.x + c.w && y >= c.y && y < c.y + c.h && px >= 0 && px < 5 && py >= 0 && py < 4;
          const Colour back = RGB(0x33, 0x44, 0x55);
          Colour want = back;
          if (in) {
            const Colour src = RGB(10 * px + 1, 10 * py + 1, 0x0F);
            want = op == SrcCopy ? src : op == SrcAnd ? (src & back) : op == SrcPaint ? (src | back) : (src ^ back);
          }
          ASSERT_EQ(s.Point(x, y), want) << "op " << op << " at " << x << "," << y << " case " << c.x << "," << c.y;
        }
    }
  }
}

TEST(UnscaledCopy, MaskedCopyInOnePassEqualsTheAndThenTheOr) {
  std::mt19937 rng(5);
  auto noise = [&](int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) img.setPixel(x, y, 0xFF000000u | (rng() & 0xFFFFFF));
    return Picture::FromQImage(img);
  };
  const Picture mask = noise(62, 90), face = noise(62, 90), small = noise(20, 10);
  for (int round = 0; round < 300; ++round) {
    const int x = static_cast<int>(rng() % 140) - 40, y = static_cast<int>(rng() % 160) - 40;
    const int w = static_cast<int>(rng() % 70), h = static_cast<int>(rng() % 100);
    const int sx = static_cast<int>(rng() % 70) - 4, sy = static_cast<int>(rng() % 100) - 4;
    const Picture& m = round % 7 == 0 ? small : round % 11 == 0 ? Picture() : mask;
    Surface a(100, 120, RGB(9, 99, 199)), b(100, 120, RGB(9, 99, 199));
    a.PaintMasked(m, face, x, y, w, h, sx, sy);
    if (m) b.PaintPicture(m, x, y, w, h, sx, sy, w, h, SrcAnd);
    b.PaintPicture(face, x, y, w, h, sx, sy, w, h, SrcPaint);
    ASSERT_TRUE(a.GetPixels(0, 0, 100, 120, false) == b.GetPixels(0, 0, 100, 120, false))
        << x << "," << y << " " << w << "x" << h << " from " << sx << "," << sy;
  }
}

}  // namespace
