// The demo's web server: the advert and help pages at the paths the client asks for, as UTF-8 HTML,
// and nothing from outside its folder.
#include <QProcess>
#include <QTcpSocket>
#include <gtest/gtest.h>

#include "buildconfig.h"

namespace {

TEST(WebSim, ServesTheDemoPagesAndNothingOutsideItsFolder) {
  QProcess web;
  web.setProcessChannelMode(QProcess::MergedChannels);
  web.start(QStringLiteral(KOVA_BINARY_DIR "/tools/websim/kova-websim"),
            {"--root", QStringLiteral(KOVA_TEST_SOURCE_DIR "/../../tools/websim/pages"), "--port", "0"});
  ASSERT_TRUE(web.waitForStarted(5000));
  ASSERT_TRUE(web.waitForReadyRead(10000));
  const QByteArray line = web.readLine();
  const quint16 port = static_cast<quint16>(line.mid(line.lastIndexOf(':') + 1).trimmed().toUInt());
  ASSERT_NE(port, 0) << line.toStdString();

  struct Case {
    const char* path;
    const char* status;
    const char* contains;
  };
  const Case cases[] = {
      {"/adv/KOVA/ga.htm", "HTTP/1.0 200 OK", "示例广告"},
      {"/help/Quorin/KOVA.htm", "HTTP/1.0 200 OK", "游戏帮助"},
      {"/help/Quorin/none.htm", "HTTP/1.0 404 Not Found", ""},
      {"/../CMakeLists.txt", "HTTP/1.0 404 Not Found", ""},
      {"/%2e%2e/websim/CMakeLists.txt", "HTTP/1.0 404 Not Found", ""},
  };
  for (const Case& c : cases) {
    QTcpSocket s;
    s.connectToHost("127.0.0.1", port);
    ASSERT_TRUE(s.waitForConnected(5000)) << c.path;
    s.write(QByteArray("GET ") + c.path + " HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n");
    QByteArray reply;
    while (s.state() == QAbstractSocket::ConnectedState && s.waitForReadyRead(10000)) reply += s.readAll();
    reply += s.readAll();
    EXPECT_TRUE(reply.startsWith(c.status)) << c.path << ": " << reply.left(200).toStdString();
    EXPECT_TRUE(QString::fromUtf8(reply).contains(QString::fromUtf8(c.contains))) << c.path;
    if (*c.contains) EXPECT_TRUE(reply.contains("Content-Type: text/html; charset=utf-8")) << c.path;
  }
  web.terminate();
  web.waitForFinished(5000);
}

}  // namespace
