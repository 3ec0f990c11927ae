// Pictures keep their decoded pixels while the file's status is unchanged, check a file once per pass of
// the event loop and show every change of the file from the next event on, within a byte budget dropping
// the least recently used; one-to-one copies clip to both images like the general copy.
#include <gtest/gtest.h>

#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QDir>
#include <QTemporaryDir>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <vector>

#include "platform/EventLoop.h"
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

// Lets the event loop run once, as between two handlers of the program.
void NextEvent() { ProcessPendingEvents(); }

// Runs `use` as a handler of the next event, by one of the ways events reach the program: a posted task
// run by a wait's pass, a timer in a millisecond wait, a timer of a modal loop.
void AtNextEvent(int route, const std::function<void()>& use) {
  bool ran = false;
  auto task = [&] {
    use();
    ran = true;
  };
  if (route == 0) {
    PostTask(task);
    for (int i = 0; i < 1000 && !ran; ++i) ProcessPendingEvents();
  } else if (route == 1) {
    QTimer::singleShot(1, task);
    for (int i = 0; i < 1000 && !ran; ++i) RunEventsFor(5);
  } else {
    QEventLoop loop;
    QTimer::singleShot(1, &loop, [&] {
      task();
      loop.quit();
    });
    loop.exec();
  }
  ASSERT_TRUE(ran) << "route " << route;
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
  NextEvent();
  EXPECT_EQ(Picture::Load(f.toStdString()).Pixel(0, 0), RGB(40, 50, 60));
  // Replaced by another file (another inode) with the old time: still seen.
  Write(dir.path() + "/b.bmp", RGB(70, 80, 90));
  Age(dir.path() + "/b.bmp", 50);
  ASSERT_TRUE(QFile::remove(f));
  ASSERT_TRUE(QFile::rename(dir.path() + "/b.bmp", f));
  NextEvent();
  EXPECT_EQ(Picture::Load(f.toStdString()).Pixel(0, 0), RGB(70, 80, 90));
  // Rewritten at once after a read, within one tick of the file clock: still the new pixels.
  for (int i = 0; i < 5; ++i) {
    const Colour c = RGB(100 + i, 0, 0);
    Write(f, c);
    NextEvent();
    EXPECT_EQ(Picture::Load(f.toStdString()).Pixel(0, 0), c) << i;
  }
  // Broken and missing.
  {
    QFile broken(f);
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
    broken.write("not a picture");
  }
  NextEvent();
  EXPECT_TRUE(Picture::Load(f.toStdString()).IsNull());
  ASSERT_TRUE(QFile::remove(f));
  NextEvent();
  EXPECT_TRUE(Picture::Load(f.toStdString()).IsNull());

  // The folder replaced by another of the same name, the file in it of the same size and time; then gone.
  QDir(dir.path()).mkdir("skin");
  const QString g = dir.path() + "/skin/c.bmp";
  Write(g, RGB(1, 1, 1));
  Age(g, 100);
  NextEvent();
  EXPECT_EQ(Picture::Load(g.toStdString()).Pixel(0, 0), RGB(1, 1, 1));
  ASSERT_TRUE(QDir(dir.path()).rename("skin", "old"));
  QDir(dir.path()).mkdir("skin");
  Write(g, RGB(2, 2, 2));
  Age(g, 100);
  NextEvent();
  EXPECT_EQ(Picture::Load(g.toStdString()).Pixel(0, 0), RGB(2, 2, 2));
  ASSERT_TRUE(QDir(dir.path() + "/skin").removeRecursively());
  NextEvent();
  EXPECT_TRUE(Picture::Load(g.toStdString()).IsNull());
}

TEST(PictureCache, AFileIsCheckedOncePerPassAndItsReplacementShowsAtTheNextEvent) {
  for (int route = 0; route < 3; ++route) {
    QTemporaryDir dir;
    const std::string f = (dir.path() + "/face.bmp").toStdString(), late = (dir.path() + "/late.bmp").toStdString();
    const std::string fresh = (dir.path() + "/fresh.bmp").toStdString();
    Write(QString::fromStdString(f), RGB(1, 2, 3));
    Age(QString::fromStdString(f), 100);
    NextEvent();
    ASSERT_EQ(Picture::Load(f).Pixel(0, 0), RGB(1, 2, 3));
    EXPECT_TRUE(Picture::Load(late).IsNull());
    // Within the same handler the files are not looked at again: a repaint draws one state of the skin.
    Write(QString::fromStdString(f), RGB(4, 5, 6), 5, 3);
    Write(QString::fromStdString(late), RGB(7, 8, 9));
    EXPECT_EQ(Picture::Load(f).Pixel(0, 0), RGB(1, 2, 3)) << route;
    EXPECT_TRUE(Picture::Load(late).IsNull()) << route;
    AtNextEvent(route, [&] {
      const Picture now = Picture::Load(f);
      EXPECT_EQ(now.Width(), 5) << route;
      EXPECT_EQ(now.Pixel(0, 0), RGB(4, 5, 6)) << route;
      EXPECT_EQ(Picture::Load(late).Pixel(0, 0), RGB(7, 8, 9)) << route;
      // A file just written is decoded once for all its uses in one handler.
      Write(QString::fromStdString(fresh), RGB(10, 11, 12));
      const Picture once = Picture::Load(fresh);
      EXPECT_EQ(once.qimage().constBits(), Picture::Load(fresh).qimage().constBits()) << route;
    });
    // Removed: missing from the next event on.
    ASSERT_TRUE(QFile::remove(QString::fromStdString(f)));
    AtNextEvent(route, [&] { EXPECT_TRUE(Picture::Load(f).IsNull()) << route; });
  }
}

TEST(PictureCache, KeepsAtMost64MiBDroppingTheLeastRecentlyUsed) {
  QTemporaryDir dir;
  // 2048 x 2048 pictures: 16 MiB decoded each, four of them fill the budget.
  auto make = [&](const QString& name, int side, int shade) {
    QImage img(side, side, QImage::Format_RGB32);
    img.fill(qRgb(shade, 0, 0));
    const QString path = dir.path() + "/" + name;
    EXPECT_TRUE(img.save(path, "PNG"));
    Age(path, 100);
    return path.toStdString();
  };
  std::map<char, std::string> file;
  for (char c : {'a', 'b', 'c', 'd', 'e'}) file[c] = make(QString(c) + ".png", 2048, c);
  const std::string huge = make("huge.png", 4200, 1);
  std::map<char, const uchar*> first;
  auto load = [&](char c) {
    NextEvent();
    const Picture p = Picture::Load(file[c]);
    EXPECT_EQ(p.Pixel(1, 1), RGB(c, 0, 0));
    return p;
  };
  std::vector<Picture> held;  // keeps every decoded copy alive, so a new decode has a new address
  auto cached = [&](char c) {
    held.push_back(load(c));
    return held.back().qimage().constBits() == first[c];
  };
  for (char c : {'a', 'b', 'c', 'd'}) {
    held.push_back(load(c));
    first[c] = held.back().qimage().constBits();
  }
  EXPECT_TRUE(cached('a'));   // use order, most recent first: a d c b
  held.push_back(load('e'));  // b dropped: e a d c
  first['e'] = held.back().qimage().constBits();
  EXPECT_TRUE(cached('c'));   // c e a d
  EXPECT_FALSE(cached('b'));  // read again, d dropped: b c e a
  EXPECT_TRUE(cached('a'));
  EXPECT_TRUE(cached('e'));
  EXPECT_FALSE(cached('d'));
  // A picture larger than the whole budget is read at each use and drops nothing.
  NextEvent();
  const Picture big = Picture::Load(huge);
  NextEvent();
  EXPECT_NE(Picture::Load(huge).qimage().constBits(), big.qimage().constBits());
  first['d'] = held[held.size() - 1].qimage().constBits();
  EXPECT_TRUE(cached('e'));
  EXPECT_TRUE(cached('d'));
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
