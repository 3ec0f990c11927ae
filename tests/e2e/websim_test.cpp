// The demo's web server: the advert and help pages at the paths the client asks for, as UTF-8 HTML,
// nothing from outside its folder, and a line that names a wrong argument.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

#include "buildconfig.h"

namespace {

struct Case {
  const char* path;
  const char* status;
  const char* contains;
};

// The server on a folder, on a free port.
class WebSim {
 public:
  explicit WebSim(const QString& root) {
    web_.setProcessChannelMode(QProcess::MergedChannels);
    web_.start(QStringLiteral(KOVA_BINARY_DIR "/tools/websim/kova-websim"), {"--root", root, "--port", "0"});
    EXPECT_TRUE(web_.waitForStarted(5000));
    EXPECT_TRUE(web_.waitForReadyRead(10000));
    const QByteArray line = web_.readLine();
    port_ = static_cast<quint16>(line.mid(line.lastIndexOf(':') + 1).trimmed().toUInt());
    EXPECT_NE(port_, 0) << line.toStdString();
  }
  ~WebSim() {
    web_.terminate();
    web_.waitForFinished(5000);
  }
  bool Started() const { return port_ != 0; }

  void Check(const Case& c) {
    QTcpSocket s;
    s.connectToHost("127.0.0.1", port_);
    ASSERT_TRUE(s.waitForConnected(5000)) << c.path;
    s.write(QByteArray("GET ") + c.path + " HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n");
    QByteArray reply;
    while (s.state() == QAbstractSocket::ConnectedState && s.waitForReadyRead(10000)) reply += s.readAll();
    reply += s.readAll();
    EXPECT_TRUE(reply.startsWith(c.status)) << c.path << ": " << reply.left(200).toStdString();
    EXPECT_TRUE(QString::fromUtf8(reply).contains(QString::fromUtf8(c.contains))) << c.path;
    if (*c.contains && QByteArray(c.path).endsWith(".htm"))
      EXPECT_TRUE(reply.contains("Content-Type: text/html; charset=utf-8")) << c.path;
  }

  // What the server printed after its first line, up to its end. A last request for `served` is
  // answered and logged first, so all that the earlier ones made it print is in.
  QByteArray Output(const char* served) {
    const QByteArray last = QByteArray(served) + "?last";
    Check({last.constData(), "HTTP/1.0 200 OK", ""});
    QByteArray out;
    QElapsedTimer t;
    for (t.start(); !out.contains("websim: " + last + "\n") && t.elapsed() < 10000; web_.waitForReadyRead(100))
      out += web_.readAll();
    EXPECT_TRUE(out.contains("websim: " + last + "\n")) << "the last request was not logged\n" << out.toStdString();
    web_.terminate();
    web_.waitForFinished(5000);
    return out + web_.readAll();
  }

 private:
  QProcess web_;
  quint16 port_ = 0;
};

TEST(WebSim, ServesTheDemoPagesAndNothingOutsideItsFolder) {
  WebSim web(QStringLiteral(KOVA_TEST_SOURCE_DIR "/../../tools/websim/pages"));
  ASSERT_TRUE(web.Started());
  const Case cases[] = {
      {"/adv/KOVA/ga.htm", "HTTP/1.0 200 OK", "示例广告"},
      {"/help/Quorin/KOVA.htm", "HTTP/1.0 200 OK", "游戏帮助"},
      {"/help/Quorin/none.htm", "HTTP/1.0 404 Not Found", ""},
      {"/../CMakeLists.txt", "HTTP/1.0 404 Not Found", ""},
      {"/%2e%2e/websim/CMakeLists.txt", "HTTP/1.0 404 Not Found", ""},
      {"/adv/KOVA/ga.htm/", "HTTP/1.0 404 Not Found", ""},
      {"/adv/KOVA/ga.htm%00", "HTTP/1.0 404 Not Found", ""},
      {"/adv/KOVA/ga.htm%00.txt", "HTTP/1.0 404 Not Found", ""},
  };
  for (const Case& c : cases) web.Check(c);
  for (const QByteArray& line : web.Output("/adv/KOVA/ga.htm").split('\n'))
    if (!line.isEmpty()) EXPECT_TRUE(line.startsWith("websim: ")) << "the server warned: " << line.toStdString();
}

// Links are followed to the real file, which is served only when it lies in the real folder. The
// folder itself is given through a link.
TEST(WebSim, ServesOnlyFilesWhoseRealPathIsInItsFolder) {
  QTemporaryDir tmp;
  ASSERT_TRUE(tmp.isValid());
  const QDir base(tmp.path());
  auto write = [&](const QString& name, const QByteArray& text) {
    QFile f(base.filePath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << name.toStdString();
    f.write(text);
  };
  ASSERT_TRUE(base.mkpath("site/sub") && base.mkpath("outside"));
  write("site/in.txt", "inside text");
  write("site/sub/deep.txt", "deep text");
  write("secret.txt", "secret text");
  write("outside/other.txt", "other text");
  // Outside, though its name starts with the served folder's.
  ASSERT_TRUE(base.mkpath("site-old"));
  write("site-old/x.txt", "old text");
  ASSERT_TRUE(QFile::link(base.filePath("secret.txt"), base.filePath("site/link.txt")));
  ASSERT_TRUE(QFile::link(base.filePath("outside"), base.filePath("site/linkdir")));
  ASSERT_TRUE(QFile::link("in.txt", base.filePath("site/same.txt")));
  ASSERT_TRUE(QFile::link("sub", base.filePath("site/samedir")));
  ASSERT_TRUE(QFile::link(base.filePath("site-old/x.txt"), base.filePath("site/old.txt")));
  ASSERT_TRUE(QFile::link(base.filePath("site-old"), base.filePath("site/olddir")));
  ASSERT_TRUE(QFile::link(base.filePath("site"), base.filePath("rootlink")));

  WebSim web(base.filePath("rootlink"));
  ASSERT_TRUE(web.Started());
  const Case cases[] = {
      {"/in.txt", "HTTP/1.0 200 OK", "inside text"},
      {"/same.txt", "HTTP/1.0 200 OK", "inside text"},
      {"/samedir/deep.txt", "HTTP/1.0 200 OK", "deep text"},
      {"/link.txt", "HTTP/1.0 404 Not Found", ""},
      {"/linkdir/other.txt", "HTTP/1.0 404 Not Found", ""},
      {"/linkdir", "HTTP/1.0 404 Not Found", ""},
      {"/old.txt", "HTTP/1.0 404 Not Found", ""},
      {"/olddir/x.txt", "HTTP/1.0 404 Not Found", ""},
      {"/sub", "HTTP/1.0 404 Not Found", ""},
      {"/sub/deep.txt/", "HTTP/1.0 404 Not Found", ""},
  };
  for (const Case& c : cases) web.Check(c);
}

// The whole file system as the folder: every file is under it.
TEST(WebSim, ServesFromTheFileSystemRoot) {
  WebSim web("/");
  ASSERT_TRUE(web.Started());
  const QByteArray self =
      QUrl::toPercentEncoding(QFileInfo(QStringLiteral(KOVA_TEST_SOURCE_DIR "/websim_test.cpp")).canonicalFilePath(), "/");
  const QByteArray none = self + ".none";
  const Case cases[] = {
      {self.constData(), "HTTP/1.0 200 OK", "ServesFromTheFileSystemRoot"},
      {none.constData(), "HTTP/1.0 404 Not Found", ""},
  };
  for (const Case& c : cases) web.Check(c);
}

// What is wrong with the arguments comes first, on its own line; --help is an answer, not an error.
TEST(WebSim, SaysWhatIsWrongWithItsArguments) {
  QTemporaryDir tmp;
  ASSERT_TRUE(tmp.isValid());
  const QString pages = QStringLiteral(KOVA_TEST_SOURCE_DIR "/../../tools/websim/pages");
  const QString none = tmp.filePath("none");
  struct Row {
    QStringList args;
    int status;
    QString out;    // how stdout starts
    QString first;  // stderr's first line
  };
  const Row rows[] = {
      {{"--help"}, 0, "usage: kova-websim --root FOLDER", ""},
      {{"--root", pages, "--bogus"}, 2, "", "kova-websim: unknown option --bogus"},
      {{"--root", pages, "--port", "65536"}, 2, "", "kova-websim: --port takes 0 to 65535, not 65536"},
      {{"--root", pages, "--port", ""}, 2, "", "kova-websim: --port takes 0 to 65535, not "},
      {{"--root", pages, "--port"}, 2, "", "kova-websim: --port takes a value"},
      {{"--root", none}, 2, "", "kova-websim: --root " + none + " is not a folder"},
      {{"--port", "0"}, 2, "", "kova-websim: --root FOLDER is missing"},
      {{"--root", pages, "--port", "0", "--port-file", none + "/port"}, 2, "",
       "kova-websim: --port-file " + none + "/port cannot be written"},
  };
  for (const Row& r : rows) {
    const std::string what = r.args.join(' ').toStdString();
    QProcess p;
    p.start(QStringLiteral(KOVA_BINARY_DIR "/tools/websim/kova-websim"), r.args);
    const bool ended = p.waitForFinished(30000);
    if (!ended) p.kill(), p.waitForFinished(2000);
    ASSERT_TRUE(ended) << what << ": still running";
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << what;
    EXPECT_EQ(p.exitCode(), r.status) << what;
    const QString out = QString::fromLocal8Bit(p.readAllStandardOutput());
    const QStringList err = QString::fromLocal8Bit(p.readAllStandardError()).split('\n');
    EXPECT_TRUE(r.out.isEmpty() ? out.isEmpty() : out.startsWith(r.out)) << what << ": " << out.toStdString();
    if (r.first.isEmpty()) {
      EXPECT_EQ(err.join('\n'), "") << what;
    } else {
      EXPECT_EQ(err.first(), r.first) << what;
      EXPECT_TRUE(err.size() > 1 && err[1].startsWith("usage: kova-websim")) << what << ": " << err.join('\n').toStdString();
    }
  }
}

}  // namespace
