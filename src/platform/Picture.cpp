#include "platform/Picture.h"

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <ctime>
#include <list>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/EventLoop.h"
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

// Folders of pictures held open by the GUI thread. Once per pass of the event loop a folder's path is
// checked to lead to the held folder still; for the rest of the pass its files' status is asked of the
// folder, one name to look up instead of every folder of a long path.
struct HeldFolder {
  std::string path;
  int fd = -1;
  dev_t dev = 0;
  ino_t ino = 0;
  std::uint64_t pass = 0;
};
constexpr size_t kHeldFolders = 8;

int FolderFd(const std::string& dir, std::uint64_t pass) {
  static std::vector<HeldFolder> held;
  static size_t next = 0;
  HeldFolder* f = nullptr;
  for (HeldFolder& h : held)
    if (h.path == dir) f = &h;
  if (f && f->pass == pass) return f->fd;
  struct stat ds {};
  if (::stat(dir.c_str(), &ds) != 0 || !S_ISDIR(ds.st_mode)) return -1;
  if (f && f->dev == ds.st_dev && f->ino == ds.st_ino) {
    f->pass = pass;
    return f->fd;
  }
  if (!f) {
    if (held.size() < kHeldFolders) {
      f = &held.emplace_back();
    } else {
      f = &held[next];
      next = (next + 1) % kHeldFolders;
    }
  }
  if (f->fd >= 0) ::close(f->fd);
  *f = HeldFolder{dir, ::open(dir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC), 0, 0, 0};
  struct stat fs {};
  // The folder opened must be the one the path led to a moment ago.
  if (f->fd < 0 || ::fstat(f->fd, &fs) != 0 || fs.st_dev != ds.st_dev || fs.st_ino != ds.st_ino) {
    if (f->fd >= 0) ::close(f->fd);
    f->fd = -1;
    f->path.clear();
    return -1;
  }
  f->dev = ds.st_dev;
  f->ino = ds.st_ino;
  f->pass = pass;
  return f->fd;
}

// The stamp of a file as a pass of the GUI thread's event loop sees it; a name the held folder does not
// give is asked by its whole path.
bool StampInPass(const std::string& path, std::uint64_t pass, FileStamp& out) {
  const size_t cut = path.rfind('/');
  if (pass && cut != std::string::npos && cut > 0 && cut + 1 < path.size()) {
    const int fd = FolderFd(path.substr(0, cut), pass);
    struct stat st {};
    if (fd >= 0 && ::fstatat(fd, path.c_str() + cut + 1, &st, 0) == 0 && S_ISREG(st.st_mode)) {
      out = {st.st_size, st.st_mtim.tv_sec, st.st_mtim.tv_nsec, st.st_ino, st.st_dev};
      return true;
    }
  }
  return StampOf(path, out);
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

// Decoded pictures by resolved path, the least recently used dropped first past a number of entries or
// of decoded bytes: a skin has a few hundred small files, but one of big pictures must not grow the
// program without bound.
constexpr size_t kCacheLimit = 1024;
constexpr size_t kCacheBudget = size_t{64} << 20;

struct CachedPicture {
  FileStamp stamp;
  Picture pic;
  bool settled = false;  // the file's time lay well before the entry was made
  std::uint64_t pass = 0;  // the event-loop pass in which the entry was made or found current
  size_t bytes = 0;
  std::list<std::string>::iterator use;  // its place in the use order, most recent first
};

// What one stat of a requested path found, trusted for the rest of the pass of the event loop that made
// it: every picture of a repaint is one file-status call per file, not one per use.
struct CheckedPath {
  std::uint64_t pass = 0;
  bool found = false;
  std::string real;
  FileStamp stamp;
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

std::mutex g_cacheLock;
struct Cache {
  std::unordered_map<std::string, CachedPicture> entries;
  std::list<std::string> order;
  size_t bytes = 0;
  std::unordered_map<std::string, CheckedPath> checked;

  void Drop(std::unordered_map<std::string, CachedPicture>::iterator it) {
    bytes -= it->second.bytes;
    order.erase(it->second.use);
    entries.erase(it);
  }
  void Put(const std::string& real, CachedPicture e) {
    if (auto old = entries.find(real); old != entries.end()) Drop(old);
    e.bytes = static_cast<size_t>(e.pic.qimage().sizeInBytes());
    if (e.bytes > kCacheBudget) return;  // larger than the whole budget: read again at each use
    while (!order.empty() && (entries.size() >= kCacheLimit || bytes + e.bytes > kCacheBudget))
      Drop(entries.find(order.back()));
    order.push_front(real);
    e.use = order.begin();
    bytes += e.bytes;
    entries.emplace(real, std::move(e));
  }
};
Cache& TheCache() {
  static auto* cache = new Cache();
  return *cache;
}

}  // namespace

Picture Picture::Load(const std::string& path) {
  const std::uint64_t pass = EventLoopPass();
  Cache& cache = TheCache();
  CheckedPath seen;
  {
    std::lock_guard<std::mutex> lock(g_cacheLock);
    auto it = pass ? cache.checked.find(path) : cache.checked.end();
    if (it != cache.checked.end() && it->second.pass == pass) {
      seen = it->second;
      if (!seen.found) return Picture();
      auto e = cache.entries.find(seen.real);
      if (e != cache.entries.end() && e->second.stamp == seen.stamp) {
        cache.order.splice(cache.order.begin(), cache.order, e->second.use);
        return e->second.pic;
      }
    }
  }
  if (seen.pass != pass || !pass) {
    // A path as written is one stat; only a name that is not there goes through the case-insensitive lookup.
    seen = CheckedPath{pass, true, path, {}};
    if (!StampInPass(seen.real, pass, seen.stamp)) {
      seen.real = ResolvePath(path);
      seen.found = seen.real != path && StampOf(seen.real, seen.stamp);
    }
    if (pass) {
      std::lock_guard<std::mutex> lock(g_cacheLock);
      // Paths of earlier passes are of no use any more; a long pass of many names starts again.
      if (cache.checked.size() >= 4 * kCacheLimit) cache.checked.clear();
      cache.checked[path] = seen;
    }
    if (!seen.found) return Picture();
    std::lock_guard<std::mutex> lock(g_cacheLock);
    auto e = cache.entries.find(seen.real);
    // An entry made in this very pass stands even while its file is new: the file is checked once a pass.
    if (e != cache.entries.end() && e->second.stamp == seen.stamp && (e->second.settled || (pass && e->second.pass == pass))) {
      e->second.pass = pass;
      cache.order.splice(cache.order.begin(), cache.order, e->second.use);
      return e->second.pic;
    }
  }
  Picture pic = Decode(seen.real);
  // A file changed while it was read keeps no entry: the next use reads it again.
  FileStamp after;
  if (StampOf(seen.real, after) && after == seen.stamp) {
    std::lock_guard<std::mutex> lock(g_cacheLock);
    cache.Put(seen.real, CachedPicture{seen.stamp, pic, SettledAt(seen.stamp), pass, 0, {}});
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
