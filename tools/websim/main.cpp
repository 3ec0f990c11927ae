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

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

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

// The file under root (a real path) that the request's path names; empty when it names none, or when
// the file, links followed, lies outside the root.
QString Resolve(const QString& root, const QByteArray& target) {
  QByteArray path = target;
  if (qsizetype q = path.indexOf('?'); q >= 0) path.truncate(q);
  path = QByteArray::fromPercentEncoding(path);
  // A NUL would cut the name short in the system's calls.
  if (path.contains('\0')) return {};
  const QString p = QString::fromUtf8(path);
  // A trailing slash names a folder; the cleaned path below would drop it.
  if (!p.startsWith('/') || p.endsWith('/')) return {};
  for (const QString& part : p.split('/'))
    if (part == ".." || part.contains('\\')) return {};
  const QFileInfo info(QDir::cleanPath(root + p));
  const QString real = info.canonicalFilePath();
  if (real.isEmpty() || !real.startsWith(root + "/") || !info.isFile()) return {};
  return real;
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
  const QString file = Resolve(root, first[1]);
  QFile f(file);
  if (file.isEmpty() || !f.open(QIODevice::ReadOnly))
    return Reply(s, "404 Not Found", "text/plain", "not found\n", head);
  std::printf("websim: %s\n", first[1].constData());
  std::fflush(stdout);
  Reply(s, "200 OK", Type(file), f.readAll(), head);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  int port = 7180;
  QString root, portFile;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
    if (a == "--port" && v) {
      char* end = nullptr;
      port = static_cast<int>(std::strtol(v, &end, 10));
      if (!end || *end || port < 0 || port > 65535) port = -1;
      ++i;
    } else if (a == "--root" && v) {
      root = QString::fromLocal8Bit(v);
      ++i;
    } else if (a == "--port-file" && v) {
      portFile = QString::fromLocal8Bit(v);
      ++i;
    } else {
      port = -1;
      break;
    }
  }
  if (port < 0 || root.isEmpty() || !QFileInfo(root).isDir()) {
    std::fprintf(stderr,
                 "usage: kova-websim --root FOLDER [--port N] [--port-file PATH]\n"
                 "  serves the folder's files on 127.0.0.1 (port default 7180, 0: any free port)\n");
    return 2;
  }
  root = QFileInfo(root).canonicalFilePath();
  QTcpServer server;
  if (!server.listen(QHostAddress::LocalHost, static_cast<quint16>(port))) {
    std::fprintf(stderr, "kova-websim: cannot listen on 127.0.0.1:%d: %s\n", port,
                 server.errorString().toLocal8Bit().constData());
    return 3;
  }
  if (!portFile.isEmpty()) std::ofstream(portFile.toStdString()) << server.serverPort() << "\n";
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
