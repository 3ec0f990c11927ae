/*
 * Drives the web view against HttpPeer, a local server that records each requested path and writes
 * the canned reply for it, or stays silent. In the first test each case starts with a fresh view
 * that loads /page, then loads the case's URL and waits for the second Loaded call. It judges the
 * outcome by that call's flag, PlainText and Url, and at the end the recorded paths show no
 * non-HTTP request and a bounded redirect loop. The second test serves a page with a relative, a
 * file: and an ftp: image and checks that only the relative one, resolved against the page's
 * folder, is fetched into the document.
 */
#include <gtest/gtest.h>

#include <QTcpServer>
#include <QBuffer>
#include <QImage>
#include <QTcpSocket>
#include <QTextBrowser>
#include <QTextDocument>
#include <map>
#include <memory>
#include <string>

#include "platform/maker/ZymWeb.h"
#include "wait_until.h"

using platform::ZymWebMain;

namespace {

// A small HTTP server on 127.0.0.1 with canned answers by path; a path without one is never answered.
struct HttpPeer {
  QTcpServer server;
  std::map<std::string, QByteArray> answers;
  std::vector<std::string> asked;

  HttpPeer() {
    // Port 0 lets the system choose a free port; Url reads the chosen one back.
    EXPECT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    QObject::connect(&server, &QTcpServer::newConnection, [this] {
      while (QTcpSocket* s = server.nextPendingConnection()) {
        // One buffer per socket, shared into the handler, since a request line and its headers may
        // arrive over several reads.
        auto buf = std::make_shared<QByteArray>();
        QObject::connect(s, &QTcpSocket::readyRead, s, [this, s, buf] {
          buf->append(s->readAll());
          // Waits for the blank line that ends the headers; any request body is not looked at.
          if (!buf->contains("\r\n\r\n")) return;
          // For "GET /page HTTP/1.1" the second word is "/page"; a line of one word gives an empty
          // path.
          const QList<QByteArray> words = buf->left(buf->indexOf("\r\n")).split(' ');
          const std::string path = words.size() > 1 ? words[1].toStdString() : std::string();
          asked.push_back(path);
          buf->clear();
          auto it = answers.find(path);
          // With no answer the socket stays open, so the client gets neither data nor a close, and
          // only its own time-out ends the load.
          if (it == answers.end()) return;
          s->write(it->second);
          s->disconnectFromHost();
        });
        QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
      }
    });
  }
  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(server.serverPort()) + path;
  }
  // Each header must end in CRLF; for example a 404 with the body "<p>gone</p>" gets
  // Content-Length: 11 and Connection: close before the blank line.
  static QByteArray Reply(const char* status, const QByteArray& headers, const QByteArray& body) {
    return QByteArray("HTTP/1.1 ") + status + "\r\n" + headers + "Content-Length: " + QByteArray::number(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
  }
};

}  // namespace

TEST(WebView, ShowsHttpPagesWithoutScriptsAndIsBlankOtherwise) {
  HttpPeer peer;
  peer.answers["/page"] = HttpPeer::Reply(
      "200 OK", "Content-Type: text/html; charset=utf-8\r\n",
      "<html><body><script>document.write('INJECTED')</script><p>广告 <b>Advert</b></p>"
      "<img src=\"file:///etc/hostname\"></body></html>");
  peer.answers["/gbk"] =
      HttpPeer::Reply("200 OK", "Content-Type: text/html\r\n",
                      "<html><head><meta charset=\"gb2312\"></head><body>\xB9\xE3\xB8\xE6</body></html>");
  peer.answers["/missing"] = HttpPeer::Reply("404 Not Found", "Content-Type: text/html\r\n", "<p>gone</p>");
  peer.answers["/to-file"] = HttpPeer::Reply("302 Found", "Location: file:///etc/hostname\r\n", "");
  peer.answers["/to-page"] = HttpPeer::Reply("302 Found", "Location: /page\r\n", "");
  // Redirects to itself every time, so only a limit in the view can stop it.
  peer.answers["/loop"] = HttpPeer::Reply("302 Found", "Location: /loop\r\n", "");

  struct Case {
    std::string url;
    bool shown;
    std::string text;  // part of the shown text
  };
  const Case cases[] = {
      {peer.Url("/page"), true, "广告 Advert"},
      {peer.Url("/gbk"), true, "广告"},
      {peer.Url("/to-page"), true, "Advert"},
      {peer.Url("/missing"), false, ""},
      {peer.Url("/to-file"), false, ""},
      {peer.Url("/loop"), false, ""},
      {peer.Url("/silent"), false, ""},  // never answered: the time-out blanks it
      {"file:///etc/hostname", false, ""},
      {"ftp://127.0.0.1/x", false, ""},
      {"not a url", false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    ZymWebMain web;
    // Well under the 4000 ms wait below, so the silent case times out within it.
    web.TimeoutMs = 800;
    int loads = 0;
    bool last = false;
    web.Loaded = [&](bool ok) {
      ++loads;
      last = ok;
    };
    // Start from a shown page so a failed load has something to clear.
    web.SetUrl(peer.Url("/page"));
    ASSERT_TRUE(WaitUntil([&] { return loads == 1; }));
    ASSERT_TRUE(last);
    web.SetUrl(c.url);
    // Each case, failures and time-outs included, must end in exactly one more Loaded call.
    ASSERT_TRUE(WaitUntil([&] { return loads == 2; }, 4000));
    EXPECT_EQ(last, c.shown);
    const std::string text = web.PlainText();
    if (c.shown) {
      EXPECT_NE(text.find(c.text), std::string::npos) << text;
    } else {
      EXPECT_EQ(text, "");
    }
    EXPECT_EQ(text.find("INJECTED"), std::string::npos);
    EXPECT_EQ(text.find("document.write"), std::string::npos);
    EXPECT_EQ(web.Url(), c.url);
  }
  // Only http paths of the server were asked for; the redirect loop stopped.
  int loops = 0;
  for (const auto& p : peer.asked) {
    // A starts-with test: every recorded request path must begin with a slash.
    EXPECT_EQ(p.rfind("/", 0), 0u) << p;
    loops += p == "/loop";
  }
  EXPECT_LE(loops, 6);
}

TEST(WebView, FetchesThePagesHttpImagesButNoLocalOnes) {
  HttpPeer peer;
  QImage red(3, 2, QImage::Format_RGB32);
  red.fill(Qt::red);
  QByteArray png;
  QBuffer out(&png);
  out.open(QIODevice::WriteOnly);
  red.save(&out, "PNG");
  peer.answers["/adv/pic.png"] = HttpPeer::Reply("200 OK", "Content-Type: image/png\r\n", png);
  peer.answers["/adv/ga.htm"] =
      HttpPeer::Reply("200 OK", "Content-Type: text/html\r\n",
                      "<p>ad</p><img src=\"pic.png\"><img src=\"file:///etc/hostname\"><img src=\"ftp://x/y.png\">");
  ZymWebMain web;
  web.Move(0, 0, 200, 100);
  web.SetVisible(true);
  bool loaded = false;
  web.Loaded = [&](bool ok) { loaded = ok; };
  web.SetUrl(peer.Url("/adv/ga.htm"));
  ASSERT_TRUE(WaitUntil([&] { return loaded; }));
  QTextDocument* doc = web.view()->document();
  ASSERT_TRUE(WaitUntil([&] { return doc->resource(QTextDocument::ImageResource, QUrl("pic.png")).isValid(); }));
  EXPECT_EQ(qvariant_cast<QImage>(doc->resource(QTextDocument::ImageResource, QUrl("pic.png"))).size(), QSize(3, 2));
  RunEventsFor(100);
  EXPECT_FALSE(doc->resource(QTextDocument::ImageResource, QUrl("file:///etc/hostname")).isValid());
  EXPECT_EQ(peer.asked, (std::vector<std::string>{"/adv/ga.htm", "/adv/pic.png"}));
}
