/*
 * Shows one http(s) page in a text browser whose document loads nothing by itself: the page and
 * its images come only through the view's own network manager. load drops any earlier page, then
 * hands the finished reply to done, which follows redirects, decodes the body, strips scripts and
 * shows the text. It then reports through finished to the owner's Loaded. Images the document asks
 * for are fetched later, tagged with a page counter so replies for an older page are dropped.
 */
#include "platform/maker/ZymWeb.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QPointer>
#include <QSet>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTimer>
#include <QUrl>
#include <cerrno>
#include <functional>
#include <iconv.h>

namespace platform {

namespace {

// A valid URL is not enough: "http:foo" has no host and is refused.
bool webScheme(const QUrl& u) {
  const QString s = u.scheme().toLower();
  return u.isValid() && (s == QLatin1String("http") || s == QLatin1String("https")) && !u.host().isEmpty();
}

// Pages of the advert host are often in a Chinese code page; iconv's GB18030 reads GBK and GB2312 too.
QString fromGb(const QByteArray& in) {
  iconv_t cd = iconv_open("UTF-8", "GB18030");
  if (cd == reinterpret_cast<iconv_t>(-1)) return QString::fromLatin1(in);
  // There is room for twice the input plus a margin. On E2BIG the loop stops and keeps what was
  // converted so far.
  QByteArray out(in.size() * 2 + 16, '\0');
  char* src = const_cast<char*>(in.constData());
  size_t srcLeft = static_cast<size_t>(in.size());
  char* dst = out.data();
  size_t dstLeft = static_cast<size_t>(out.size());
  while (srcLeft > 0) {
    if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) == static_cast<size_t>(-1)) {
      if (errno == E2BIG) break;
      // An invalid byte is dropped and the rest still read.
      ++src;
      --srcLeft;
    }
  }
  iconv_close(cd);
  out.resize(out.size() - static_cast<qsizetype>(dstLeft));
  return QString::fromUtf8(out);
}

QString decodePage(const QByteArray& body, const QString& contentType) {
  static const QRegularExpression charsetRe(QStringLiteral("charset\\s*=\\s*[\"']?([A-Za-z0-9_\\-]+)"),
                                            QRegularExpression::CaseInsensitiveOption);
  QString charset;
  auto m = charsetRe.match(contentType);
  if (m.hasMatch()) charset = m.captured(1).toLower();
  // If the header names no charset, the first 4096 bytes are searched for one, as in a meta tag.
  if (charset.isEmpty()) {
    auto mm = charsetRe.match(QString::fromLatin1(body.left(4096)));
    if (mm.hasMatch()) charset = mm.captured(1).toLower();
  }
  if (charset == QLatin1String("utf-8") || charset == QLatin1String("utf8")) return QString::fromUtf8(body);
  if (charset.startsWith(QLatin1String("gb")) || charset == QLatin1String("cp936")) return fromGb(body);
  if (charset == QLatin1String("iso-8859-1") || charset == QLatin1String("us-ascii")) return QString::fromLatin1(body);
  // For an unknown or absent charset, the body is read as UTF-8 if it decodes without error, and
  // otherwise as GB18030.
  auto utf8 = QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString s = utf8.decode(body);
  return utf8.hasError() ? fromGb(body) : s;
}

}  // namespace

// A document that never loads anything by itself: the stock one reads local files for any name that
// its view does not answer.
class SafeDocument : public QTextDocument {
 public:
  SafeDocument(QObject* parent, std::function<void(const QUrl&)> fetch)
      : QTextDocument(parent), fetch_(std::move(fetch)) {}

 protected:
  QVariant loadResource(int type, const QUrl& name) override {
    // Only image names reach the view; every other resource is answered with nothing.
    if (type == QTextDocument::ImageResource && fetch_) fetch_(name);
    return QVariant();
  }

 private:
  std::function<void(const QUrl&)> fetch_;
};

class WebView : public QTextBrowser {
 public:
  explicit WebView(QWidget* parent) : QTextBrowser(parent) {
    setDocument(new SafeDocument(this, [this](const QUrl& name) { fetchImage(name); }));
    // The browser does not follow links itself. The anchorClicked handler resolves each link
    // against the page and loads only http(s) targets, with the redirect count reset.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setReadOnly(true);
    setUndoRedoEnabled(false);
    QObject::connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl& link) {
      QUrl target = base_.resolved(link);
      if (webScheme(target)) load(target, 0);
    });
  }

  ZymWebMain* owner_ = nullptr;

  void load(const QUrl& url, int hops) {
    // This runs before the owner check, so a new load always drops the old page, its images and
    // its reply.
    abort();
    clear();
    document()->clear();
    if (!owner_) return;
    if (!webScheme(url)) {
      finished(false);
      return;
    }
    QNetworkRequest req(url);
    // Redirects are followed by hand in done, where each target is counted and checked with
    // webScheme.
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    req.setTransferTimeout(owner_->TimeoutMs);
    reply_ = net_.get(req);
    QNetworkReply* r = reply_;
    const long long cap = owner_->MaxBytes;
    QObject::connect(r, &QNetworkReply::downloadProgress, this, [r, cap](qint64 got, qint64 total) {
      // The transfer stops as soon as the received or announced size passes MaxBytes.
      if (got > cap || total > cap) r->abort();
    });
    // Transfer time-out only counts silence; this bounds the whole load.
    QTimer::singleShot(owner_->TimeoutMs, r, [r] { r->abort(); });
    QObject::connect(r, &QNetworkReply::finished, this, [this, r, url, hops] { done(r, url, hops); });
  }

  void abort() {
    // Bumping page_ makes image replies still finishing for the old page discard themselves.
    ++page_;
    asked_.clear();
    for (const auto& r : images_)
      if (r) {
        r->disconnect(this);
        r->abort();
        r->deleteLater();
      }
    images_.clear();
    if (!reply_) return;
    QNetworkReply* r = reply_;
    reply_ = nullptr;
    r->disconnect(this);
    r->abort();
    r->deleteLater();
  }

 protected:
  // Returns nothing, so the browser's own resource loading never runs.
  QVariant loadResource(int, const QUrl&) override { return QVariant(); }

 public:
  // Only the page's http(s) images are fetched, later and each once; style sheets, local files and
  // every other scheme never are.
  void fetchImage(const QUrl& name) {
    if (!owner_) return;
    const QUrl target = base_.resolved(name);
    // Names are deduplicated as given, before resolving, and at most 32 are requested per page.
    if (!webScheme(target) || asked_.contains(name) || asked_.size() >= kMaxImages) return;
    asked_.insert(name);
    QNetworkRequest req(target);
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    req.setMaximumRedirectsAllowed(3);
    req.setTransferTimeout(owner_->TimeoutMs);
    QNetworkReply* r = net_.get(req);
    images_.append(r);
    const long long cap = owner_->MaxBytes;
    QObject::connect(r, &QNetworkReply::downloadProgress, r, [r, cap](qint64 got, qint64 total) {
      if (got > cap || total > cap) r->abort();
    });
    QTimer::singleShot(owner_->TimeoutMs, r, [r] { r->abort(); });
    const unsigned page = page_;
    QObject::connect(r, &QNetworkReply::finished, this, [this, r, name, page] {
      images_.removeAll(r);
      r->deleteLater();
      // Redirects to other schemes end here as errors.
      if (page != page_ || r->error() != QNetworkReply::NoError || !webScheme(r->url())) return;
      QByteArray data = r->readAll();
      QBuffer buf(&data);
      QImageReader reader(&buf);
      const QSize size = reader.size();  // from the header, before any pixel is decoded
      if (!size.isValid() || size.width() > 4096 || size.height() > 4096) return;
      QImage img = reader.read();
      if (img.isNull()) return;
      // The image is stored under the name the document asked for so it finds it; the layout is
      // then redone to show it.
      document()->addResource(QTextDocument::ImageResource, name, img);
      document()->markContentsDirty(0, document()->characterCount());
      viewport()->update();
    });
  }

 private:
  void done(QNetworkReply* r, const QUrl& url, int hops) {
    // A reply replaced by a newer load, or one arriving after the owner is gone, is ignored.
    if (r != reply_ || !owner_) return;
    reply_ = nullptr;
    r->deleteLater();
    const int status = r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status >= 300 && status < 400) {
      QUrl next = url.resolved(QUrl::fromEncoded(r->rawHeader("Location").trimmed()));
      // Hops 0 to 4 may follow a redirect, so five redirects in a row are followed and the sixth
      // fails the load.
      if (hops < 5 && webScheme(next)) {
        load(next, hops + 1);
        return;
      }
      finished(false);
      return;
    }
    if (r->error() != QNetworkReply::NoError || status < 200 || status >= 300) {
      finished(false);
      return;
    }
    QByteArray body = r->readAll();
    // A body over MaxBytes fails the load rather than being shown cut.
    if (body.size() > owner_->MaxBytes) {
      finished(false);
      return;
    }
    const QString type = r->header(QNetworkRequest::ContentTypeHeader).toString();
    QString text = decodePage(body, type);
    // The page's address becomes the base for its links and images only once the page is shown.
    base_ = url;
    if (type.startsWith(QLatin1String("text/plain"), Qt::CaseInsensitive)) {
      setPlainText(text);
    } else {
      // The match is lazy up to the first closing tag, or runs to the end when none follows, so an
      // unclosed <script> drops the rest of the page.
      static const QRegularExpression scripts(QStringLiteral("<script\\b.*?(</script\\s*>|$)"),
                                              QRegularExpression::CaseInsensitiveOption |
                                                  QRegularExpression::DotMatchesEverythingOption);
      text.remove(scripts);
      setHtml(text);
    }
    finished(true);
  }

  void finished(bool ok) {
    if (!ok) {
      // A failed load leaves the view blank with no base, so relative links and image names no
      // longer resolve to http(s).
      clear();
      base_ = QUrl();
    }
    if (!owner_) return;
    // The callback is copied so the handler may replace Loaded while it runs.
    auto cb = owner_->Loaded;
    if (cb) cb(ok);
  }

  static constexpr int kMaxImages = 32;
  QNetworkAccessManager net_;
  QSet<QUrl> asked_;
  QList<QPointer<QNetworkReply>> images_;
  unsigned page_ = 0;
  QPointer<QNetworkReply> reply_;
  QUrl base_;
};

ZymWebMain::ZymWebMain(QWidget* parent)
    : Control(new WebView(parent)), view_(static_cast<WebView*>(widget())) {
  view_->owner_ = this;
  SetBorderStyle(0);
}

// The widget goes with the control, or earlier with its window; it never calls a control that is gone.
ZymWebMain::~ZymWebMain() {
  if (!widget()) return;
  // Cancels every reply, so none finishes into a view whose owner is gone.
  view_->abort();
  view_->owner_ = nullptr;
}

void ZymWebMain::SetBorderStyle(int style) {
  border_ = style;
  if (!widget()) return;
  view_->setFrameShape(style == 0 ? QFrame::NoFrame : QFrame::Box);
  view_->setLineWidth(1);
}

void ZymWebMain::SetUrl(const std::string& url) {
  url_ = url;
  if (!widget()) return;
  // StrictMode rejects malformed addresses. These then fail webScheme and report Loaded(false)
  // without any request.
  view_->load(QUrl(QString::fromStdString(url), QUrl::StrictMode), 0);
}

QTextBrowser* ZymWebMain::view() const { return widget() ? view_ : nullptr; }

std::string ZymWebMain::PlainText() const { return widget() ? view_->toPlainText().toStdString() : std::string(); }

}  // namespace platform
