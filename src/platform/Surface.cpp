#include "platform/Surface.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/Control.h"
#include "platform/QtColour.h"

namespace platform {

namespace {


QFont MakeFont(const Font& f) {
  QFont q = QFontOf(f);
  // Points at 96 pixels per inch; a size that rounds to nothing still draws at one pixel.
  int px = static_cast<int>(std::lround(f.Size * 96.0 / 72.0));
  q.setPixelSize(px < 1 ? 1 : px);
  // Solid glyphs in exactly the text colour, like the original system's plain text output.
  q.setStyleStrategy(QFont::NoAntialias);
  q.setHintingPreference(QFont::PreferFullHinting);
  return q;
}

QStringList SplitLines(const std::string& text) {
  QString t = QString::fromStdString(text);
  t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return t.split(QLatin1Char('\n'));
}

// Result of a raster operation on the colour bits, by its truth table over pattern, source and surface
// (the pattern taken as black: no brush is selected for these copies).
inline QRgb Combine(std::uint32_t op, QRgb s, QRgb d) {
  switch (op) {
    case SrcCopy: return s;
    case SrcAnd: return s & d;
    case SrcPaint: return s | d;
    case SrcInvert: return s ^ d;
    case NotSrcCopy: return ~s;
    default: break;
  }
  std::uint32_t table = (op >> 16) & 0xFF;
  std::uint32_t r = 0;
  for (int bit = 0; bit < 8; ++bit) {
    if (!(table & (1u << bit))) continue;
    bool p = bit & 4, sb = bit & 2, db = bit & 1;
    if (p) continue;  // pattern bits are all zero
    r |= (sb ? s : ~s) & (db ? d : ~d);
  }
  return r;
}

// One row of a one-to-one copy, four pixels at a time in a vector word, then the rest one by one.
using Pixels4 = std::uint32_t __attribute__((vector_size(16)));
template <class Op>
inline void BlitRow(const QRgb* s, QRgb* d, int n, Op op) {
  int i = 0;
  const Pixels4 opaque = {0xFF000000u, 0xFF000000u, 0xFF000000u, 0xFF000000u};
  for (; i + 4 <= n; i += 4) {
    Pixels4 a, b;
    std::memcpy(&a, s + i, sizeof a);
    std::memcpy(&b, d + i, sizeof b);
    const Pixels4 r = op(a, b) | opaque;
    std::memcpy(d + i, &r, sizeof r);
  }
  for (; i < n; ++i) d[i] = op(s[i], d[i]) | 0xFF000000u;
}

// One row of a one-to-one copy by a raster operation; a keyed copy takes only the picture's opaque pixels.
inline void CopyRow(const QRgb* s, QRgb* d, int n, std::uint32_t op, bool keyed) {
  if (keyed) {
    for (int i = 0; i < n; ++i)
      if (qAlpha(s[i]) >= 128) d[i] = s[i] | 0xFF000000u;
    return;
  }
  switch (op) {
    case SrcCopy: BlitRow(s, d, n, [](auto a, auto) { return a; }); break;
    case SrcAnd: BlitRow(s, d, n, [](auto a, auto b) { return a & b; }); break;
    case SrcPaint: BlitRow(s, d, n, [](auto a, auto b) { return a | b; }); break;
    case SrcInvert: BlitRow(s, d, n, [](auto a, auto b) { return a ^ b; }); break;
    default:
      for (int i = 0; i < n; ++i) d[i] = Combine(op, s[i], d[i]) | 0xFF000000u;
      break;
  }
}

// Rows of the one-pass masked copy: surface AND mask OR picture, eight pixels at a time where the
// processor has the wider vectors.
__attribute__((target_clones("avx2", "default"))) void MaskedRows(const uchar* mb, qsizetype mbpl,
                                                                  const uchar* fb, qsizetype fbpl, uchar* db,
                                                                  qsizetype dbpl, int n, int rows) {
  using Pixels8 = std::uint32_t __attribute__((vector_size(32)));
  const Pixels8 opaque8 = {0xFF000000u, 0xFF000000u, 0xFF000000u, 0xFF000000u,
                           0xFF000000u, 0xFF000000u, 0xFF000000u, 0xFF000000u};
  const Pixels4 opaque4 = {0xFF000000u, 0xFF000000u, 0xFF000000u, 0xFF000000u};
  for (int j = 0; j < rows; ++j) {
    const QRgb* mr = reinterpret_cast<const QRgb*>(mb + j * mbpl);
    const QRgb* fr = reinterpret_cast<const QRgb*>(fb + j * fbpl);
    QRgb* d = reinterpret_cast<QRgb*>(db + j * dbpl);
    int i = 0;
    for (; i + 8 <= n; i += 8) {
      Pixels8 a, b, c;
      std::memcpy(&a, mr + i, sizeof a);
      std::memcpy(&b, fr + i, sizeof b);
      std::memcpy(&c, d + i, sizeof c);
      const Pixels8 r = (c & a) | b | opaque8;
      std::memcpy(d + i, &r, sizeof r);
    }
    for (; i + 4 <= n; i += 4) {
      Pixels4 a, b, c;
      std::memcpy(&a, mr + i, sizeof a);
      std::memcpy(&b, fr + i, sizeof b);
      std::memcpy(&c, d + i, sizeof c);
      const Pixels4 r = (c & a) | b | opaque4;
      std::memcpy(d + i, &r, sizeof r);
    }
    for (; i < n; ++i) d[i] = (d[i] & mr[i]) | fr[i] | 0xFF000000u;
  }
}

// One row of one colour, eight pixels at a time.
inline void FillRow(QRgb* d, int n, QRgb q) {
  using Pixels8 = std::uint32_t __attribute__((vector_size(32)));
  const Pixels8 v = {q, q, q, q, q, q, q, q};
  int i = 0;
  for (; i + 8 <= n; i += 8) std::memcpy(d + i, &v, sizeof v);
  for (; i < n; ++i) d[i] = q;
}

// A copy one to one, clipped to both images, one row loop per raster operation: the common case of the
// card and button painters, which draw hundreds of pieces per repaint.
void BlitUnscaled(const QImage& src, QImage& dst, int x, int y, int sx, int sy, int w, int h, std::uint32_t op,
                  bool keyed) {
  long long dx0 = x, dy0 = y, sx0 = sx, sy0 = sy, cw = w, chh = h;
  auto clip = [](long long& a, long long& b, long long& len, long long lo, long long hi) {
    // a moves with b; both must land in their ranges [0, hi) of their own images.
    if (a < lo) {
      len -= lo - a;
      b += lo - a;
      a = lo;
    }
    if (a + len > hi) len = hi - a;
  };
  clip(sx0, dx0, cw, 0, src.width());
  clip(dx0, sx0, cw, 0, dst.width());
  clip(sy0, dy0, chh, 0, src.height());
  clip(dy0, sy0, chh, 0, dst.height());
  if (cw <= 0 || chh <= 0) return;
  const int n = static_cast<int>(cw);
  // A snapshot of the surface itself shares its pixels until bits() detaches the surface, so the rows
  // read and written never overlap.
  uchar* dbase = dst.bits();
  const uchar* sbase = src.constBits();
  const qsizetype sbpl = src.bytesPerLine(), dbpl = dst.bytesPerLine();
  for (long long j = 0; j < chh; ++j) {
    const QRgb* s = reinterpret_cast<const QRgb*>(sbase + (sy0 + j) * sbpl) + sx0;
    QRgb* d = reinterpret_cast<QRgb*>(dbase + (dy0 + j) * dbpl) + dx0;
    CopyRow(s, d, n, op, keyed);
  }
}

// Steps i of [0, n) for which origin + i * step lands in [0, limit): a half-open range, maybe empty.
inline void StepRange(long long origin, int step, long long limit, long long& lo, long long& hi) {
  const long long a = step > 0 ? -origin : origin - limit + 1, b = step > 0 ? limit - origin : origin + 1;
  lo = std::max(lo, a);
  hi = std::min(hi, b);
}

// A copy at the source's own size where a side runs backwards (the mirrored edge strips): destination
// step i shows source step i, as in the scaled path, but row by row without a division per pixel.
void BlitUnscaledMirrored(const QImage& src, QImage& dst, int x, int y, int sx, int sy, int aw, int ah, int dxs,
                          int dys, int sxs, int sys, std::uint32_t op, bool keyed) {
  long long i0 = 0, i1 = aw, j0 = 0, j1 = ah;
  StepRange(x, dxs, dst.width(), i0, i1);
  StepRange(sx, sxs, src.width(), i0, i1);
  StepRange(y, dys, dst.height(), j0, j1);
  StepRange(sy, sys, src.height(), j0, j1);
  if (i0 >= i1 || j0 >= j1) return;
  const int n = static_cast<int>(i1 - i0);
  uchar* dbase = dst.bits();
  const uchar* sbase = src.constBits();
  const qsizetype sbpl = src.bytesPerLine(), dbpl = dst.bytesPerLine();
  for (long long j = j0; j < j1; ++j) {
    const QRgb* srow = reinterpret_cast<const QRgb*>(sbase + (sy + j * sys) * sbpl);
    QRgb* drow = reinterpret_cast<QRgb*>(dbase + (y + j * dys) * dbpl);
    if (dxs == sxs) {
      // Both sides run the same way: a plain row from the leftmost pixel of the run.
      const long long first = dxs > 0 ? i0 : i1 - 1;
      const QRgb* s = srow + sx + first * sxs;
      QRgb* d = drow + x + first * dxs;
      CopyRow(s, d, n, op, keyed);
      continue;
    }
    // Opposite ways: the source read forwards from its leftmost pixel, the surface written backwards.
    const long long first = sxs > 0 ? i0 : i1 - 1;
    const QRgb* s = srow + sx + first * sxs;
    QRgb* d = drow + x + first * dxs;
    for (int i = 0; i < n; ++i) {
      const QRgb v = s[i];
      if (keyed && qAlpha(v) < 128) continue;
      d[-i] = (keyed ? v : Combine(op, v, d[-i])) | 0xFF000000u;
    }
  }
}

// The pixel memory of a surface, at least as large as the image, so that a size change within it
// neither allocates nor moves a pixel. Images over it hold a reference, so a snapshot that shares the
// pixels keeps them alive.
struct PixelStore {
  uchar* px = nullptr;
  int capW = 0, capH = 0;
  qsizetype bpl = 0;
  PixelStore(int w, int h) : capW(w), capH(h), bpl(static_cast<qsizetype>(w) * 4) {
    // aligned_alloc takes whole multiples of the alignment only.
    const size_t bytes = (static_cast<size_t>(bpl) * static_cast<size_t>(h) + 63) / 64 * 64;
    px = static_cast<uchar*>(std::aligned_alloc(64, bytes));
    if (!px) throw std::bad_alloc();
  }
  ~PixelStore() { std::free(px); }
  PixelStore(const PixelStore&) = delete;
  PixelStore& operator=(const PixelStore&) = delete;
};

QImage ViewOf(const std::shared_ptr<PixelStore>& store, int w, int h) {
  if (w <= 0 || h <= 0) return QImage();
  return QImage(store->px, w, h, store->bpl, QImage::Format_RGB32,
                [](void* keep) { delete static_cast<std::shared_ptr<PixelStore>*>(keep); },
                new std::shared_ptr<PixelStore>(store));
}

__attribute__((target_clones("avx2", "default"))) void FillRect(QImage& img, int x0, int y0, int x1, int y1,
                                                                  QRgb q) {
  if (x0 >= x1 || y0 >= y1) return;
  uchar* base = img.bits();
  for (int y = y0; y < y1; ++y) FillRow(reinterpret_cast<QRgb*>(base + y * img.bytesPerLine()) + x0, x1 - x0, q);
}

}  // namespace

struct Surface::Impl {
  QImage img;
  QRect dirty;  // changed since the owner last took it
  std::shared_ptr<PixelStore> store;
  // Every pixel outside `drawn` holds `plain`, so clearing to that colour again fills only `drawn`.
  QRgb plain = 0;
  QRect drawn;

  // Fills the image with q, writing only what differs from the plain colour; gives the box written.
  QRect ClearTo(QRgb q) {
    const QRect r = q == plain ? drawn : img.rect();
    if (r == img.rect())
      img.fill(q);  // the library's own fill is the faster for a whole image
    else if (!r.isEmpty())
      FillRect(img, r.left(), r.top(), r.right() + 1, r.bottom() + 1, q);
    plain = q;
    drawn = QRect();
    return r;
  }

  // The image at a new size: with keep, what fits stays and the rest takes `back`; otherwise all of it
  // takes `back`.
  void Reshape(int w, int h, bool keep, QRgb back) {
    const int oldW = keep ? img.width() : 0, oldH = keep ? img.height() : 0;
    const bool onStore = store && !img.isNull() && img.constBits() == store->px;
    // Only this surface reads the memory: no snapshot shares the image, no image of an earlier size is alive.
    const bool alone = onStore ? img.isDetached() && store.use_count() == 2 : store && store.use_count() == 1;
    const bool fits = store && w <= store->capW && h <= store->capH;
    // Far smaller than the memory: give it back.
    const bool wasteful = fits && static_cast<long long>(w) * h * 4 < static_cast<long long>(store->capW) * store->capH;
    if (w <= 0 || h <= 0) {
      img = QImage();
      if (!alone || wasteful) store.reset();
      drawn = QRect();
      plain = back;
      return;
    }
    if (onStore && alone && fits && !wasteful) {
      img = ViewOf(store, w, h);  // the pixels stay where they are
    } else {
      std::shared_ptr<PixelStore> next = store;
      if (!(alone && fits && !wasteful && !onStore)) {
        // Room to grow by some steps of a window drag without another allocation.
        const int capW = store && w > store->capW ? w + w / 8 : store ? std::max(w, store->capW) : w;
        const int capH = store && h > store->capH ? h + h / 8 : store ? std::max(h, store->capH) : h;
        next = std::make_shared<PixelStore>(wasteful ? w : capW, wasteful ? h : capH);
      }
      QImage view = ViewOf(next, w, h);
      const int cw = std::min(w, oldW), ch = std::min(h, oldH);
      for (int y = 0; y < ch; ++y)
        std::copy_n(reinterpret_cast<const QRgb*>(img.constScanLine(y)), cw, reinterpret_cast<QRgb*>(view.scanLine(y)));
      img = std::move(view);
      store = std::move(next);
    }
    FillRect(img, std::min(oldW, w), 0, w, std::min(oldH, h), back);
    FillRect(img, 0, std::min(oldH, h), w, h, back);
    if (!keep) plain = back;
    drawn = !keep ? QRect() : back == plain ? drawn & img.rect() : img.rect();
  }
};

Surface::Surface(int width, int height, Colour back) : BackColor(back), d_(std::make_unique<Impl>()) {
  d_->Reshape(width, height, false, ToQRgb(back));
}

Surface::~Surface() = default;

int Surface::Width() const { return d_->img.width(); }
int Surface::Height() const { return d_->img.height(); }

void Surface::Resize(int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (width == Width() && height == Height()) return;
  toDrawAll();
  d_->Reshape(width, height, true, ToQRgb(BackColor));
  shown(d_->img.rect());
}

Font Surface::GetFont() const {
  return Font{FontName, FontSize, FontBold, FontItalic, FontUnderline, FontStrikethru};
}

void Surface::SetFont(const Font& f) {
  FontName = f.Name;
  FontSize = f.Size;
  FontBold = f.Bold;
  FontItalic = f.Italic;
  FontUnderline = f.Underline;
  FontStrikethru = f.Strikethru;
}

void Surface::Cls() {
  toDrawAll();
  CurrentX = 0;
  CurrentY = 0;
  shown(d_->ClearTo(ToQRgb(BackColor)));
}

void Surface::Clear(Colour c) {
  toDrawAll();
  shown(d_->ClearTo(ToQRgb(c)));
}

bool Surface::PaintPicture(const Picture& pic, int x, int y, RasterOp op) {
  return PaintPicture(pic, x, y, pic.Width(), pic.Height(), 0, 0, pic.Width(), pic.Height(), op);
}

bool Surface::PaintPicture(const Picture& pic, int x, int y, int w, int h, RasterOp op) {
  return PaintPicture(pic, x, y, w, h, 0, 0, pic.Width(), pic.Height(), op);
}

bool Surface::PaintPicture(const Picture& pic, int x, int y, int w, int h, int sx, int sy, int sw, int sh,
                           RasterOp op) {
  if (pic.IsNull()) return false;
  const QImage& src = pic.qimage();
  QImage& dst = d_->img;
  const int aw = std::abs(w), ah = std::abs(h), asw = std::abs(sw), ash = std::abs(sh);
  if (aw == 0 || ah == 0 || asw == 0 || ash == 0) return true;
  toDraw(w < 0 ? x + w + 1 : x, h < 0 ? y + h + 1 : y, aw, ah);
  const bool keyed = op == SrcCopy && src.hasAlphaChannel();

  if (w > 0 && h > 0 && w == sw && h == sh) {
    BlitUnscaled(src, dst, x, y, sx, sy, w, h, op, keyed);
    changed(x, y, w, h);
    return true;
  }

  // Destination step i (0 = the origin row/column) shows source step i * |source| / |size|; each side
  // runs from its origin toward the sign of its size, which mirrors when the signs differ.
  const int dxStep = w < 0 ? -1 : 1, dyStep = h < 0 ? -1 : 1;
  const int sxStep = sw < 0 ? -1 : 1, syStep = sh < 0 ? -1 : 1;
  if (aw == asw && ah == ash) {
    BlitUnscaledMirrored(src, dst, x, y, sx, sy, aw, ah, dxStep, dyStep, sxStep, syStep, op, keyed);
    changed(w < 0 ? x + w + 1 : x, h < 0 ? y + h + 1 : y, aw, ah);
    return true;
  }

  for (int j = 0; j < ah; ++j) {
    const int dy = y + j * dyStep;
    if (dy < 0 || dy >= dst.height()) continue;
    const int py = sy + static_cast<int>(static_cast<long long>(j) * ash / ah) * syStep;
    if (py < 0 || py >= src.height()) continue;
    const QRgb* srow = reinterpret_cast<const QRgb*>(src.constScanLine(py));
    QRgb* drow = reinterpret_cast<QRgb*>(dst.scanLine(dy));
    for (int i = 0; i < aw; ++i) {
      const int dx = x + i * dxStep;
      if (dx < 0 || dx >= dst.width()) continue;
      const int px = sx + static_cast<int>(static_cast<long long>(i) * asw / aw) * sxStep;
      if (px < 0 || px >= src.width()) continue;
      const QRgb s = srow[px];
      if (keyed && qAlpha(s) < 128) continue;
      drow[dx] = Combine(op, s, drow[dx]) | 0xFF000000u;
    }
  }
  changed(w < 0 ? x + w + 1 : x, h < 0 ? y + h + 1 : y, aw, ah);
  return true;
}

bool Surface::PaintMasked(const Picture& mask, const Picture& pic, int x, int y, int w, int h, int sx, int sy) {
  if (pic.IsNull()) {
    if (!mask.IsNull()) PaintPicture(mask, x, y, w, h, sx, sy, w, h, SrcAnd);
    return false;
  }
  const QImage& m = mask.qimage();
  const QImage& f = pic.qimage();
  auto holds = [&](const QImage& img) {
    return sx >= 0 && sy >= 0 && static_cast<long long>(sx) + w <= img.width() &&
           static_cast<long long>(sy) + h <= img.height();
  };
  if (mask.IsNull() || w <= 0 || h <= 0 || !holds(m) || !holds(f) || m.hasAlphaChannel() || f.hasAlphaChannel()) {
    if (!mask.IsNull()) PaintPicture(mask, x, y, w, h, sx, sy, w, h, SrcAnd);
    return PaintPicture(pic, x, y, w, h, sx, sy, w, h, SrcPaint);
  }
  toDraw(x, y, w, h);
  QImage& dst = d_->img;
  // Both sources hold the rectangle, so only the surface clips it.
  long long dx0 = x, dy0 = y, cw = w, chh = h, ox = 0, oy = 0;
  if (dx0 < 0) ox = -dx0, cw += dx0, dx0 = 0;
  if (dy0 < 0) oy = -dy0, chh += dy0, dy0 = 0;
  cw = std::min<long long>(cw, dst.width() - dx0);
  chh = std::min<long long>(chh, dst.height() - dy0);
  if (cw > 0 && chh > 0) {
    uchar* dbase = dst.bits();
    const qsizetype mbpl = m.bytesPerLine(), fbpl = f.bytesPerLine(), dbpl = dst.bytesPerLine();
    const long long first = sy + oy, left = (sx + ox) * 4;
    MaskedRows(m.constBits() + first * mbpl + left, mbpl, f.constBits() + first * fbpl + left, fbpl,
               dbase + dy0 * dbpl + dx0 * 4, dbpl, static_cast<int>(cw), static_cast<int>(chh));
  }
  changed(static_cast<int>(dx0), static_cast<int>(dy0), static_cast<int>(std::max<long long>(cw, 0)),
          static_cast<int>(std::max<long long>(chh, 0)));
  return true;
}

Picture Surface::Image() const { return Picture::FromQImage(d_->img); }

void Surface::SetPicture(const Picture& pic) {
  toDrawAll();
  d_->Reshape(pic.Width(), pic.Height(), false, ToQRgb(BackColor));
  PaintPicture(pic, 0, 0);
  shown(d_->img.rect());
}

void Surface::FillBox(int x1, int y1, int x2, int y2, Colour c) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  x1 = std::max(x1, 0);
  y1 = std::max(y1, 0);
  x2 = std::min(x2, Width() - 1);
  y2 = std::min(y2, Height() - 1);
  if (x1 > x2 || y1 > y2) return;  // wholly off the image
  toDraw(x1, y1, x2 - x1 + 1, y2 - y1 + 1);
  FillRect(d_->img, x1, y1, x2 + 1, y2 + 1, ToQRgb(c));
  changed(x1, y1, x2 - x1 + 1, y2 - y1 + 1);
}

void Surface::Box(int x1, int y1, int x2, int y2, Colour c) {
  Line(x1, y1, x2, y1, c);
  Line(x1, y2, x2, y2, c);
  Line(x1, y1, x1, y2, c);
  Line(x2, y1, x2, y2, c);
}

void Surface::XorBox(int x1, int y1, int x2, int y2, Colour c) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  toDraw(x1, y1, x2 - x1 + 1, y2 - y1 + 1);
  const QRgb q = ToQRgb(c) & 0xFFFFFFu;
  auto flip = [&](int x, int y) {
    if (x >= 0 && y >= 0 && x < Width() && y < Height()) reinterpret_cast<QRgb*>(d_->img.scanLine(y))[x] ^= q;
  };
  for (int x = x1; x <= x2; ++x) {
    flip(x, y1);
    if (y2 != y1) flip(x, y2);
  }
  for (int y = y1 + 1; y < y2; ++y) {
    flip(x1, y);
    if (x2 != x1) flip(x2, y);
  }
  changed(x1, y1, x2 - x1 + 1, y2 - y1 + 1);
}

void Surface::Line(int x1, int y1, int x2, int y2, Colour c) {
  toDraw(std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1) + 1, std::abs(y2 - y1) + 1);
  const QRgb q = ToQRgb(c);
  const int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
  const int stepX = x1 < x2 ? 1 : -1, stepY = y1 < y2 ? 1 : -1;
  int err = dx + dy;
  int x = x1, y = y1;
  for (;;) {
    if (x >= 0 && y >= 0 && x < Width() && y < Height()) reinterpret_cast<QRgb*>(d_->img.scanLine(y))[x] = q;
    if (x == x2 && y == y2) break;
    int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += stepX;
    }
    if (e2 <= dx) {
      err += dx;
      y += stepY;
    }
  }
  changed(std::min(x1, x2), std::min(y1, y2), dx + 1, -dy + 1);
}

Colour Surface::Point(int x, int y) const {
  if (x < 0 || y < 0 || x >= Width() || y >= Height()) return -1;
  return FromQRgb(reinterpret_cast<const QRgb*>(d_->img.constScanLine(y))[x]);
}

void Surface::PSet(int x, int y, Colour c) {
  if (x < 0 || y < 0 || x >= Width() || y >= Height()) return;
  toDraw(x, y, 1, 1);
  reinterpret_cast<QRgb*>(d_->img.scanLine(y))[x] = ToQRgb(c);
  changed(x, y, 1, 1);
}

void Surface::Print(const std::string& text) {
  QFont f = MakeFont(GetFont());
  QFontMetrics fm(f);
  const QStringList lines = SplitLines(text);
  QRect drawn;
  // The rows of its lines, with the margin its marks get.
  if (BeforeDraw) toDraw(0, CurrentY - 8, Width(), static_cast<int>(lines.size()) * fm.height() + 16);
  if (!d_->img.isNull()) {
    QPainter p(&d_->img);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    p.setFont(f);
    p.setPen(QColor(ToQRgb(ForeColor)));
    // Laying out text costs by its length: what lies past the image's edges is not drawn at all, and
    // of a very long line only as many characters as the width left could ever show.
    const int room = std::max(0, d_->img.width() - CurrentX);
    const qsizetype most = 4 * static_cast<qsizetype>(room) + 64;
    for (int i = 0; i < lines.size(); ++i) {
      const int top = CurrentY + i * fm.height();
      if (top >= d_->img.height()) break;
      if (lines[i].isEmpty() || top + fm.height() <= 0 || room == 0) continue;
      QString part = lines[i];
      if (part.size() > most) {
        part = part.left(most);
        if (part.back().isHighSurrogate()) part.chop(1);
      }
      // Qt places the baseline; the caller gave the top edge.
      const int base = top + fm.ascent();
      p.drawText(CurrentX, base, part);
      // The glyphs' own boxes and the line's box; underline, strike-out and hinting may reach a pixel
      // or two past them.
      drawn |= fm.boundingRect(part).translated(CurrentX, base) |
               QRect(CurrentX, top, fm.horizontalAdvance(part), fm.height());
    }
  }
  const int pad = 2 + fm.lineWidth();
  if (!drawn.isEmpty()) drawn.adjust(-pad, -pad, pad, pad);
  CurrentX = 0;
  CurrentY += static_cast<int>(lines.size()) * fm.height();
  changed(drawn.x(), drawn.y(), drawn.width(), drawn.height());
}

void Surface::PrintAt(int x, int y, const std::string& text) {
  CurrentX = x;
  CurrentY = y;
  Print(text);
}

int Surface::TextWidth(const std::string& text) const {
  QFontMetrics fm(MakeFont(GetFont()));
  int w = 0;
  for (const QString& line : SplitLines(text)) w = std::max(w, fm.horizontalAdvance(line));
  return w;
}

int Surface::TextHeight(const std::string& text) const {
  QFontMetrics fm(MakeFont(GetFont()));
  return static_cast<int>(SplitLines(text).size()) * fm.height();
}

void Surface::MakeKeyMask(Colour key, bool keyBlack, int tolerance) {
  const int kr = ColourRed(key), kg = ColourGreen(key), kb = ColourBlue(key);
  const QRgb white = 0xFFFFFFFFu, black = 0xFF000000u;
  const QRgb onKey = keyBlack ? black : white, offKey = keyBlack ? white : black;
  toDrawAll();
  // Only the pixels that change are shown again.
  int left = Width(), right = -1, top = Height(), bottom = -1;
  for (int y = 0; y < Height(); ++y) {
    QRgb* row = reinterpret_cast<QRgb*>(d_->img.scanLine(y));
    int first = -1, last = -1;
    for (int x = 0; x < Width(); ++x) {
      const bool isKey = std::abs(qRed(row[x]) - kr) <= tolerance && std::abs(qGreen(row[x]) - kg) <= tolerance &&
                         std::abs(qBlue(row[x]) - kb) <= tolerance;
      const QRgb v = isKey ? onKey : offKey;
      if (row[x] == v) continue;
      row[x] = v;
      if (first < 0) first = x;
      last = x;
    }
    if (first < 0) continue;
    left = std::min(left, first);
    right = std::max(right, last);
    top = std::min(top, y);
    bottom = y;
  }
  changed(left, top, right - left + 1, bottom - top + 1);
}

std::vector<std::uint8_t> Surface::GetPixels(int x, int y, int w, int h, bool bottomUp) const {
  std::vector<std::uint8_t> out;
  if (w <= 0 || h <= 0) return out;
  out.assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0);
  for (int j = 0; j < h; ++j) {
    const long long sy = static_cast<long long>(y) + j;
    if (sy < 0 || sy >= Height()) continue;
    std::uint8_t* row = out.data() + static_cast<size_t>(bottomUp ? h - 1 - j : j) * w * 4;
    const QRgb* src = reinterpret_cast<const QRgb*>(d_->img.constScanLine(static_cast<int>(sy)));
    for (int i = 0; i < w; ++i) {
      const long long sx = static_cast<long long>(x) + i;
      if (sx < 0 || sx >= Width()) continue;
      row[4 * i] = static_cast<std::uint8_t>(qBlue(src[sx]));
      row[4 * i + 1] = static_cast<std::uint8_t>(qGreen(src[sx]));
      row[4 * i + 2] = static_cast<std::uint8_t>(qRed(src[sx]));
    }
  }
  return out;
}

void Surface::Refresh() {
  if (RefreshNow) RefreshNow();
}

const QImage& Surface::qimage() const { return d_->img; }

void Surface::toDraw(int x, int y, int w, int h) {
  if (!BeforeDraw || w <= 0 || h <= 0) return;
  auto before = BeforeDraw;  // it may take itself off
  before(x, y, w, h);
}

void Surface::changed(int x, int y, int w, int h) {
  const QRect r = QRect(x, y, w, h) & d_->img.rect();
  d_->drawn |= r;
  shown(r);
}

void Surface::shown(const QRect& r) {
  d_->dirty |= r & d_->img.rect();
  if (Changed) Changed();
}

bool Surface::TakeDirty(int& x, int& y, int& w, int& h) {
  const QRect r = d_->dirty;
  d_->dirty = QRect();
  if (r.isEmpty()) return false;
  x = r.x();
  y = r.y();
  w = r.width();
  h = r.height();
  return true;
}

}  // namespace platform
