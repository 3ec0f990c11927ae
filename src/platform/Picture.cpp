#include "platform/Picture.h"

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <sys/stat.h>

#include <cmath>
#include <ctime>
#include <mutex>
#include <unordered_map>

#include "platform/Files.h"

namespace platform {

int PixelsToHimetric(int pixels) { return static_cast<int>(std::lround(pixels * 2540.0 / 96.0)); }
int HimetricToPixels(int himetric) { return static_cast<int>(std::lround(himetric * 96.0 / 2540.0)); }

namespace {
const QImage& EmptyImage() {
  static const QImage empty;
  return empty;
}
}  // namespace

Picture::Picture() = default;
Picture::~Picture() = default;
Picture::Picture(const Picture&) = default;
Picture& Picture::operator=(const Picture&) = default;

Picture Picture::FromQImage(const QImage& image) {
  Picture p;
  if (image.isNull()) return p;
  // Not premultiplied, so AND and OR see the colours as stored; both kept formats share one layout, and
  // keeping them avoids a copy of a whole surface for each snapshot.
  if (image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32)
    p.img_ = std::make_shared<const QImage>(image);
  else
    p.img_ = std::make_shared<const QImage>(image.convertToFormat(QImage::Format_ARGB32));
  return p;
}

namespace {

// What one stat tells of a file: while all of it is unchanged the decoded pixels are still the file's.
struct FileStamp {
  off_t size = 0;
  time_t sec = 0;
  long nsec = 0;
  ino_t ino = 0;
  dev_t dev = 0;
  bool operator==(const FileStamp&) const = default;
};

bool StampOf(const std::string& path, FileStamp& out) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  out = {st.st_size, st.st_mtim.tv_sec, st.st_mtim.tv_nsec, st.st_ino, st.st_dev};
  return true;
}

Picture Decode(const std::string& real) {
  QImageReader reader(QString::fromStdString(real));
  reader.setDecideFormatFromContent(true);  // a ".bmp" that holds a JPEG still loads
  const QByteArray format = reader.format();  // asked before reading: afterwards it reads empty
  QImage img = reader.read();
  // Only icons have see-through pixels; a bitmap or JPEG is drawn opaque whatever its fourth byte holds.
  if (!img.isNull() && format != "ico" && format != "cur")
    img = img.convertToFormat(QImage::Format_RGB32);
  return Picture::FromQImage(img);
}

struct CachedPicture {
  FileStamp stamp;
  Picture pic;
  bool settled = false;  // the file's time lay well before the entry was made
};

// File times step in ticks of the kernel's coarse clock: a file written again within one tick of being
// read can keep its time, so an entry is trusted only when the file's time lies clearly before it.
constexpr long long kTimeGrainNs = 50'000'000;

bool SettledAt(const FileStamp& s) {
  struct timespec now {};
  clock_gettime(CLOCK_REALTIME, &now);
  const long long file = static_cast<long long>(s.sec) * 1'000'000'000 + s.nsec;
  const long long at = static_cast<long long>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
  return file + kTimeGrainNs < at;
}

// Decoded pictures by resolved path. Bounded: a skin has a few hundred files; past the bound it starts
// again empty rather than tracking use.
constexpr size_t kCacheLimit = 1024;
std::mutex g_cacheLock;
std::unordered_map<std::string, CachedPicture>& Cache() {
  static auto* cache = new std::unordered_map<std::string, CachedPicture>();
  return *cache;
}

}  // namespace

Picture Picture::Load(const std::string& path) {
  // A path as written is one stat; only a name that is not there goes through the case-insensitive lookup.
  std::string real = path;
  FileStamp stamp;
  if (!StampOf(real, stamp)) {
    real = ResolvePath(path);
    if (real == path || !StampOf(real, stamp)) return Picture();
  }
  {
    std::lock_guard<std::mutex> lock(g_cacheLock);
    auto it = Cache().find(real);
    if (it != Cache().end() && it->second.settled && it->second.stamp == stamp) return it->second.pic;
  }
  Picture pic = Decode(real);
  // A file changed while it was read keeps no entry: the next use reads it again.
  FileStamp after;
  if (StampOf(real, after) && after == stamp) {
    std::lock_guard<std::mutex> lock(g_cacheLock);
    if (Cache().size() >= kCacheLimit) Cache().clear();
    Cache()[real] = CachedPicture{stamp, pic, SettledAt(stamp)};
  }
  return pic;
}

Picture Picture::FromPixels(const std::vector<std::uint8_t>& bytes, int w, int h, bool bottomUp) {
  if (w <= 0 || h <= 0) return Picture();
  size_t need = static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
  if (bytes.size() < need) return Picture();
  QImage img(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y) {
    const std::uint8_t* row = bytes.data() + static_cast<size_t>(bottomUp ? h - 1 - y : y) * w * 4;
    auto* out = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < w; ++x) out[x] = qRgb(row[4 * x + 2], row[4 * x + 1], row[4 * x]);
  }
  Picture p;
  p.img_ = std::make_shared<const QImage>(std::move(img));
  return p;
}

bool Picture::IsNull() const { return !img_ || img_->isNull(); }
int Picture::Width() const { return IsNull() ? 0 : img_->width(); }
int Picture::Height() const { return IsNull() ? 0 : img_->height(); }

Colour Picture::Pixel(int x, int y) const {
  if (IsNull() || x < 0 || y < 0 || x >= img_->width() || y >= img_->height()) return -1;
  QRgb c = reinterpret_cast<const QRgb*>(img_->constScanLine(y))[x];
  return RGB(qRed(c), qGreen(c), qBlue(c));
}

bool Picture::IsTransparentAt(int x, int y) const {
  if (IsNull() || x < 0 || y < 0 || x >= img_->width() || y >= img_->height()) return true;
  return qAlpha(reinterpret_cast<const QRgb*>(img_->constScanLine(y))[x]) < 128;
}

const QImage& Picture::qimage() const { return IsNull() ? EmptyImage() : *img_; }

}  // namespace platform
