#include "platform/maker/ZymSckClient.h"

#include <QByteArray>
#include <QObject>
#include <QTcpSocket>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <cstring>
#include <optional>

namespace platform {

// The Qt side of the control. Kept apart so the header stays free of Qt.
class SckClientCore : public QObject {
 public:
  explicit SckClientCore(ZymSckClientMain* owner) : owner_(owner), alive_(std::make_shared<bool>(true)) {
    timeout_.setSingleShot(true);
    // Queued, so a handler that destroys the control does not run inside the timer's own signal.
    QObject::connect(&timeout_, &QTimer::timeout, this, [this] { onTimeout(); }, Qt::QueuedConnection);
  }

  ~SckClientCore() override {
    *alive_ = false;
    dropSocket();
  }

  void connectTo(const std::string& host, std::int32_t port, std::int32_t seconds) {
    dropSocket();
    dropUnread();
    counts_ = {};
    ended_ = false;
    connected_ = false;
    peerGone_ = false;
    connectedOwed_ = false;
    failOwed_ = false;
    if (port < 1 || port > 65535 || host.empty()) {
      fail();
      return;
    }
    sock_ = new QTcpSocket;
    // Bytes the control has not taken wait in the system's buffer, not in the process: while reading
    // is paused, or the control holds kMaxUnread bytes not yet handed on, the peer's sending waits.
    sock_->setReadBufferSize(kReadBuffer);
    // The socket's own signals only note what happened and post a pass: the events run from that
    // pass, never inside a call of the socket, since a handler may wait in a nested event loop and
    // the socket may be closed and freed there while its call is still on the stack.
    QObject::connect(sock_, &QTcpSocket::connected, this, [this] { onConnected(); });
    QObject::connect(sock_, &QTcpSocket::channelReadyRead, this, [this](int) { onReadable(); });
    QObject::connect(sock_, &QTcpSocket::disconnected, this, [this] { onDisconnected(); });
    QObject::connect(sock_, &QTcpSocket::errorOccurred, this,
                     [this](QAbstractSocket::SocketError e) { onError(e); });
    timeout_.start(std::max<std::int32_t>(1, std::min<std::int32_t>(seconds, 24 * 3600)) * 1000);
    sock_->connectToHost(QString::fromStdString(host), static_cast<quint16>(port));
  }

  bool send(const std::uint8_t* data, std::size_t n) {
    if (!sock_ || !connected_ || ended_ || n > ZymSckClientMain::kMaxMessage) return false;
    // Once the peer has gone, replies of the handlers still running go nowhere; a socket that a
    // failed write has closed would only complain of each.
    if (peerGone_ || !sock_->isWritable()) return false;
    QByteArray frame;
    frame.reserve(static_cast<qsizetype>(n + 4));
    frame.append(static_cast<char>((n >> 24) & 0xFF));
    frame.append(static_cast<char>((n >> 16) & 0xFF));
    frame.append(static_cast<char>((n >> 8) & 0xFF));
    frame.append(static_cast<char>(n & 0xFF));
    frame.append(reinterpret_cast<const char*>(data), static_cast<qsizetype>(n));
    // A write that finds the connection reset tells of the end from inside; that only posts a pass.
    const bool taken = sock_->write(frame) == frame.size();
    if (taken) sock_->flush();
    return taken;
  }

  void close() {
    ended_ = true;
    dropSocket();
    dropUnread();
  }

  // From the Connected event on, as the control's user hears of it.
  bool isConnected() const { return sock_ && connected_ && !connectedOwed_ && !ended_; }

  void pauseReading(bool on) {
    if (paused_ == on) return;
    paused_ = on;
    if (!on) post();
  }

  bool readingPaused() const { return paused_; }

  const ZymSckClientMain::ReadCounts& counts() const { return counts_; }

 private:
  void dropSocket() {
    timeout_.stop();
    if (!sock_) return;
    QTcpSocket* s = sock_;
    sock_ = nullptr;
    connected_ = false;
    s->disconnect(this);
    s->abort();
    // No call of the socket is under any pass or handler, so it may go at the next event batch.
    s->deleteLater();
  }

  // Calls an event through a copy: the handler may destroy the control and with it the original.
  template <class F, class... A>
  bool raise(const F& event, A&&... args) {
    std::shared_ptr<bool> alive = alive_;
    F copy = event;
    if (copy) copy(std::forward<A>(args)...);
    return *alive;
  }

  void onConnected() {
    timeout_.stop();
    if (ended_) return;
    connected_ = true;
    // Only a socket that exists takes the option; small messages go out at once instead of waiting.
    if (sock_) sock_->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    connectedOwed_ = true;
    post();
  }

  void onTimeout() {
    if (ended_ || connected_) return;
    ended_ = true;
    endFailed();
  }

  void onError(QAbstractSocket::SocketError e) {
    if (ended_) return;
    // The peer's orderly close is reported as Closed by the disconnected signal.
    if (e == QAbstractSocket::RemoteHostClosedError && connected_) return;
    fail();
  }

  // Told by the socket (inside Connect, a send or one of its signals): Failed follows from a pass.
  void fail() {
    ended_ = true;
    failOwed_ = true;
    post();
  }

  // From a pass: the connection goes, then Failed. False when the control is gone.
  bool endFailed() {
    dropSocket();
    dropUnread();
    return raise(owner_->Failed);
  }

  // Closed follows once every whole message read before the end has been handed on; what the socket
  // still holds is read as the messages before it are handed on.
  void onDisconnected() {
    if (ended_ || peerGone_) return;
    peerGone_ = true;
    timeout_.stop();
    post();
  }

  void onReadable() {
    if (!sock_ || ended_ || paused_) return;
    fill();
    post();
  }

  // A later pass of deliver, once; it also takes what the socket read meanwhile. It runs from the
  // event loop, so no call of the socket is under the handlers it raises.
  void post() {
    if (posted_) return;
    posted_ = true;
    // A posted call, not a zero timer: it costs no timer and runs at the next event batch.
    QMetaObject::invokeMethod(
        this,
        [this] {
          posted_ = false;
          fill();
          deliver();
        },
        Qt::QueuedConnection);
  }

  // Takes what the socket holds up to kMaxUnread bytes not yet handed on. True when it took any.
  // The unread bytes move to the front only over at least as many bytes handed on, so moving costs
  // no more than reading; otherwise the block grows, to twice kMaxUnread at most.
  bool fill() {
    if (!sock_ || ended_ || paused_ || avail() >= kMaxUnread) return false;
    const auto n = static_cast<std::size_t>(
        std::min<qint64>(sock_->bytesAvailable(), static_cast<qint64>(kMaxUnread - avail())));
    if (n == 0) return false;
    if (end_ + n > buf_.size()) {
      if (pos_ >= avail()) {
        if (avail() > 0) std::memmove(buf_.data(), buf_.data() + pos_, avail());
        counts_.moved += avail();
        end_ = avail();
        pos_ = 0;
      }
      // Reserved once, so growing never copies the block.
      if (buf_.capacity() < kBlock) buf_.reserve(kBlock);
      if (end_ + n > buf_.size()) buf_.resize(end_ + n);
    }
    const qint64 got = sock_->read(reinterpret_cast<char*>(buf_.data() + end_), static_cast<qint64>(n));
    if (got <= 0) return false;
    end_ += static_cast<std::size_t>(got);
    counts_.read += static_cast<std::uint64_t>(got);
    counts_.peakUnread = std::max(counts_.peakUnread, avail());
    return true;
  }

  void dropUnread() {
    std::vector<std::uint8_t>().swap(buf_);
    pos_ = end_ = 0;
  }

  std::size_t avail() const { return end_ - pos_; }

  // Next whole message, or nothing. A frame over the limit ends the connection.
  std::optional<std::vector<std::uint8_t>> popFrame() {
    for (;;) {
      if (avail() < 4) return std::nullopt;
      const std::uint8_t* p = buf_.data() + pos_;
      std::size_t n = (std::size_t(p[0]) << 24) | (std::size_t(p[1]) << 16) | (std::size_t(p[2]) << 8) | p[3];
      if (n > ZymSckClientMain::kMaxMessage) {
        violation_ = true;
        return std::nullopt;
      }
      if (n == 0) {
        pos_ += 4;
        continue;
      }
      if (avail() < 4 + n) return std::nullopt;
      std::vector<std::uint8_t> msg(p + 4, p + 4 + n);
      pos_ += 4 + n;
      if (pos_ == end_) pos_ = end_ = 0;
      return msg;
    }
  }

  bool hasWholeFrame() const {
    if (avail() < 4) return false;
    const std::uint8_t* p = buf_.data() + pos_;
    std::size_t n = (std::size_t(p[0]) << 24) | (std::size_t(p[1]) << 16) | (std::size_t(p[2]) << 8) | p[3];
    return n == 0 || n > ZymSckClientMain::kMaxMessage || avail() >= 4 + n;
  }

  // Delivers the buffered messages in order, for one slice of time at most: then the event loop runs
  // (input, paints) and a posted pass goes on where this one stopped. Before each handler runs, a later
  // pass is posted when more messages wait, so a handler that waits in a nested event loop still sees
  // the next ones inside it. False when the control is gone.
  bool deliver() {
    const auto until = std::chrono::steady_clock::now() + kSlice;
    if (failOwed_) {
      failOwed_ = false;
      return endFailed();
    }
    if (connectedOwed_ && !ended_) {
      connectedOwed_ = false;
      if (!raise(owner_->Connected)) return false;
    }
    for (;;) {
      if (ended_) return true;
      if (paused_) return true;
      if (hasWholeFrame() && std::chrono::steady_clock::now() >= until) {
        post();
        return true;
      }
      auto msg = popFrame();
      if (violation_) {
        violation_ = false;
        ended_ = true;
        return endFailed();
      }
      if (!msg) {
        if (fill()) continue;
        if (peerGone_) {
          ended_ = true;
          dropSocket();
          dropUnread();
          return raise(owner_->Closed);
        }
        return true;
      }
      if (hasWholeFrame()) post();
      if (!raise(owner_->DataArrival, *msg)) return false;
    }
  }

  static constexpr std::chrono::milliseconds kSlice{4};
  static constexpr qint64 kReadBuffer = 256 * 1024;
  static constexpr std::size_t kMaxUnread = ZymSckClientMain::kMaxUnread;
  static_assert(kMaxUnread >= ZymSckClientMain::kMaxMessage + 4, "a whole frame of the largest size must fit");
  // Left unmoved, the head handed on is shorter than the unread rest, itself under kMaxUnread.
  static constexpr std::size_t kBlock = 2 * kMaxUnread;

  ZymSckClientMain* owner_;
  std::shared_ptr<bool> alive_;
  QTcpSocket* sock_ = nullptr;
  QTimer timeout_;
  std::vector<std::uint8_t> buf_;  // unread bytes at [pos_, end_)
  std::size_t pos_ = 0, end_ = 0;
  bool connected_ = false;
  bool ended_ = false;
  bool posted_ = false;
  bool violation_ = false;
  bool connectedOwed_ = false;  // connected; Connected not yet raised
  bool failOwed_ = false;       // failed; Failed not yet raised
  bool paused_ = false;
  bool peerGone_ = false;  // the peer closed; what was read is still handed on
  ZymSckClientMain::ReadCounts counts_;
};

namespace {
QWidget* hiddenWidget(QWidget* parent) {
  auto* w = new QWidget(parent);
  w->hide();
  return w;
}
}  // namespace

ZymSckClientMain::ZymSckClientMain(QWidget* parent)
    : Control(hiddenWidget(parent)), core_(std::make_unique<SckClientCore>(this)) {}

ZymSckClientMain::~ZymSckClientMain() = default;

void ZymSckClientMain::Connect(const std::string& host, std::int32_t port, std::int32_t timeoutSeconds) {
  core_->connectTo(host, port, timeoutSeconds);
}

bool ZymSckClientMain::Send(const std::vector<std::uint8_t>& message) {
  return core_->send(message.data(), message.size());
}

bool ZymSckClientMain::Send(const std::vector<std::uint8_t>& bytes, std::int64_t first, std::int64_t last) {
  if (first < 0 || last < first || last >= static_cast<std::int64_t>(bytes.size())) return false;
  return core_->send(bytes.data() + first, static_cast<std::size_t>(last - first + 1));
}

void ZymSckClientMain::Close() { core_->close(); }

bool ZymSckClientMain::IsConnected() const { return core_->isConnected(); }

void ZymSckClientMain::PauseReading(bool on) { core_->pauseReading(on); }

bool ZymSckClientMain::ReadingPaused() const { return core_->readingPaused(); }

ZymSckClientMain::ReadCounts ZymSckClientMain::Counts() const { return core_->counts(); }

}  // namespace platform
