// kova-websim: serves the files of one folder over HTTP on 127.0.0.1, for the demo's advert and help
// panes. GET and HEAD only; one request a connection.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Requests longer than this are refused rather than buffered.
constexpr qsizetype kMaxRequest = 16384;

QByteArray Type(const QString& path) {
  const QString ext = QFileInfo(path).suffix().toLower();
  if (ext == "htm" || ext == "html") return "text/html; charset=utf-8";
  if (ext == "css") return "text/css; charset=utf-8";
  if (ext == "png") return "image/png";
  if (ext == "jpg" || ext == "jpeg") return "image/jpeg";
  if (ext == "gif") return "image/gif";
  if (ext == "bmp") return "image/bmp";
  return "application/octet-stream";
}

void Reply(QTcpSocket* s, const QByteArray& status, const QByteArray& type, const QByteArray& body, bool head) {
  s->setProperty("done", true);
  QByteArray out = "HTTP/1.0 " + status + "\r\nContent-Type: " + type + "\r\nContent-Length: " +
                   QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n";
  if (!head) out += body;
  s->write(out);
  s->disconnectFromHost();
}

// The file under root that the request's path names, opened for reading; -1 when it names none, or
// when the file opened, links followed, lies outside the root. The opened file itself is checked, so
// a folder swapped for a link meanwhile cannot lead out. `real` receives its real path.
int Open(const QString& root, const QByteArray& target, QString& real) {
  QByteArray path = target;
  if (qsizetype q = path.indexOf('?'); q >= 0) path.truncate(q);
  path = QByteArray::fromPercentEncoding(path);
  // A NUL would cut the name short in the system's calls.
  if (path.contains('\0')) return -1;
  const QString p = QString::fromUtf8(path);
  // A trailing slash names a folder; the cleaned path below would drop it.
  if (!p.startsWith('/') || p.endsWith('/')) return -1;
  for (const QString& part : p.split('/'))
    if (part == ".." || part.contains('\\')) return -1;
  const QString name = QDir::cleanPath(root + p);
  // Only files are opened (a device's open may act); the opened one is what is checked below.
  if (!QFileInfo(name).isFile()) return -1;
  // Not blocking: a pipe put in the file's place meanwhile would hold the server on its open.
  const int fd = ::open(QFile::encodeName(name).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return -1;
  struct stat st {};
  char buf[PATH_MAX + 1];
  const ssize_t n = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), buf, PATH_MAX);
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || n <= 0 || n >= PATH_MAX) {
    ::close(fd);
    return -1;
  }
  real = QFile::decodeName(QByteArray(buf, n));
  // The root "/" ends in its separator already.
  if (!real.startsWith(root.endsWith('/') ? root : root + "/")) {
    ::close(fd);
    return -1;
  }
  return fd;
}

void Serve(QTcpSocket* s, const QString& root) {
  if (s->property("done").toBool()) return;
  QByteArray req = s->property("req").toByteArray() + s->readAll();
  if (req.size() > kMaxRequest) return Reply(s, "400 Bad Request", "text/plain", "bad request\n", false);
  s->setProperty("req", req);
  if (!req.contains("\r\n\r\n") && !req.contains("\n\n")) return;
  const QList<QByteArray> first = req.left(req.indexOf('\n')).trimmed().split(' ');
  if (first.size() < 2 || (first[0] != "GET" && first[0] != "HEAD"))
    return Reply(s, "405 Method Not Allowed", "text/plain", "GET or HEAD only\n", false);
  const bool head = first[0] == "HEAD";
  QString file;
  const int fd = Open(root, first[1], file);
  QFile f;
  if (fd < 0 || !f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    if (fd >= 0) ::close(fd);
    return Reply(s, "404 Not Found", "text/plain", "not found\n", head);
  }
  std::printf("websim: %s\n", first[1].constData());
  std::fflush(stdout);
  Reply(s, "200 OK", Type(file), f.readAll(), head);
}

constexpr const char* kUsage =
    "usage: kova-websim --root FOLDER [--port N] [--port-file PATH]\n"
    "  serves the folder's files on 127.0.0.1 (port default 7180, 0: any free port)\n";

// A wrong argument: what is wrong first, then the usage; status 2.
int Refuse(const std::string& why) {
  std::fprintf(stderr, "kova-websim: %s\n%s", why.c_str(), kUsage);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  int port = 7180;
  QString root, portFile;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--help") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (a != "--port" && a != "--root" && a != "--port-file") return Refuse("unknown option " + a);
    if (i + 1 >= argc) return Refuse(a + " takes a value");
    const std::string v = argv[++i];
    if (a == "--port") {
      const bool digits = !v.empty() && v.size() <= 5 && v.find_first_not_of("0123456789") == std::string::npos;
      port = digits ? std::stoi(v) : -1;
      if (port < 0 || port > 65535) return Refuse("--port takes 0 to 65535, not " + v);
    } else if (a == "--root") {
      root = QString::fromLocal8Bit(v.c_str());
      if (!QFileInfo(root).isDir()) return Refuse("--root " + v + " is not a folder");
    } else {
      portFile = QString::fromLocal8Bit(v.c_str());
    }
  }
  if (root.isEmpty()) return Refuse("--root FOLDER is missing");
  root = QFileInfo(root).canonicalFilePath();
  QTcpServer server;
  if (!server.listen(QHostAddress::LocalHost, static_cast<quint16>(port))) {
    std::fprintf(stderr, "kova-websim: cannot listen on 127.0.0.1:%d: %s\n", port,
                 server.errorString().toLocal8Bit().constData());
    return 3;
  }
  if (!portFile.isEmpty() && !(std::ofstream(portFile.toStdString()) << server.serverPort() << "\n"))
    return Refuse("--port-file " + portFile.toStdString() + " cannot be written");
  std::printf("websim: serving %s on http://127.0.0.1:%u\n", root.toLocal8Bit().constData(),
              static_cast<unsigned>(server.serverPort()));
  std::fflush(stdout);
  QObject::connect(&server, &QTcpServer::newConnection, [&server, &root] {
    while (QTcpSocket* s = server.nextPendingConnection()) {
      QObject::connect(s, &QTcpSocket::readyRead, s, [s, &root] { Serve(s, root); });
      QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
      // A client that never finishes its request does not keep the connection.
      QTimer::singleShot(10000, s, [s] { s->abort(); });
    }
  });
  return app.exec();
}
