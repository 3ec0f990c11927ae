// The item mall in the real client under an X server of the test's own, driven by real X input
// (xdotool), with and without a window manager: Ctrl+M, the colour key on screen, dragging by the top
// band, the pointer over a paging link (read back through XFixes), tabs, paging, hover, a purchase the
// room checks byte for byte, and the bought item in the strip.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xfixes.h>

#include "e2e_support.h"
#include "platform/BuiltinPictures.h"

namespace {

class XServer {
 public:
  bool Start() {
    if (!e2e::StartXvfb(xvfb_, dir_.filePath("display"), display)) return false;
    dpy_ = XOpenDisplay(display.toLatin1().constData());
    return dpy_ != nullptr;
  }
  bool StartWindowManager() {
    // Its log goes to the cache folder: under the build, not the user's own.
    QProcessEnvironment env = Env();
    env.insert("XDG_CACHE_HOME", KOVA_TEST_OUTPUT_DIR "/cache");
    wm_.setProcessEnvironment(env);
    wm_.start("openbox", {"--sm-disable"});
    if (!wm_.waitForStarted(5000)) return false;
    // Managing once it names itself on the root window.
    Atom check = XInternAtom(dpy_, "_NET_SUPPORTING_WM_CHECK", False);
    for (int i = 0; i < 250; ++i) {
      Atom type;
      int format;
      unsigned long n = 0, after;
      unsigned char* data = nullptr;
      XGetWindowProperty(dpy_, DefaultRootWindow(dpy_), check, 0, 1, False, AnyPropertyType, &type, &format, &n, &after,
                         &data);
      if (data) XFree(data);
      if (n > 0) return true;
      QThread::msleep(20);
    }
    return false;
  }
  QProcessEnvironment Env() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", display);
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("SDL_AUDIODRIVER", "dummy");
    env.remove("XAUTHORITY");
    return env;
  }
  // One xdotool command; its output.
  QString Do(const QStringList& args) {
    QProcess p;
    p.setProcessEnvironment(Env());
    p.start("xdotool", args);
    p.waitForFinished(10000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
  }
  // The first visible window whose name matches, waiting for it; 0 when none comes.
  QString Find(const QString& name, int ms = 40000) {
    QElapsedTimer t;
    t.start();
    // At least one look, however short `ms` is.
    for (;;) {
      QString id = Do({"search", "--onlyvisible", "--name", name}).section('\n', 0, 0);
      if (!id.isEmpty() || t.elapsed() >= ms) return id;
      QThread::msleep(50);
    }
  }
  QPoint Position(const QString& id) {
    QPoint p;
    for (const QString& l : Do({"getwindowgeometry", "--shell", id}).split('\n')) {
      if (l.startsWith("X=")) p.setX(l.mid(2).toInt());
      if (l.startsWith("Y=")) p.setY(l.mid(2).toInt());
    }
    return p;
  }
  QImage Screen() {
    XImage* xi = XGetImage(dpy_, DefaultRootWindow(dpy_), 0, 0, 1280, 1024, AllPlanes, ZPixmap);
    QImage img(1280, 1024, QImage::Format_RGB32);
    for (int y = 0; y < 1024; ++y)
      for (int x = 0; x < 1280; ++x) img.setPixel(x, y, 0xFF000000u | (XGetPixel(xi, x, y) & 0xFFFFFF));
    XDestroyImage(xi);
    return img;
  }
  XFixesCursorImage* Cursor() {
    XSync(dpy_, False);
    return XFixesGetCursorImage(dpy_);
  }
  ~XServer() {
    if (dpy_) XCloseDisplay(dpy_);
    for (QProcess* p : {&wm_, &xvfb_})
      if (p->state() != QProcess::NotRunning) {
        p->terminate();
        if (!p->waitForFinished(3000)) p->kill();
        p->waitForFinished(2000);
      }
  }
  QString display;

 private:
  QTemporaryDir dir_;
  QProcess xvfb_, wm_;
  Display* dpy_ = nullptr;
};

void Pause(int ms) { QThread::msleep(static_cast<unsigned long>(ms)); }

// Polls until `done` holds or 40 s have passed (the client draws in its own time, on a busy machine
// late); the last answer.
template <class Pred>
bool Eventually(Pred done) {
  QElapsedTimer t;
  t.start();
  while (!done()) {
    if (t.elapsed() > 40000) return done();
    Pause(50);
  }
  return true;
}

// Pixels of the screen at `at` that differ from the picture file.
int Differing(const QImage& screen, QPoint at, const QString& file) {
  QImage pic = QImage(file).convertToFormat(QImage::Format_RGB32);
  if (pic.isNull()) return -1;
  int bad = 0;
  for (int y = 0; y < pic.height(); ++y)
    for (int x = 0; x < pic.width(); ++x) bad += (screen.pixel(at.x() + x, at.y() + y) & 0xFFFFFF) != (pic.pixel(x, y) & 0xFFFFFF);
  return bad;
}

bool IsHand(XFixesCursorImage* c) {
  const QImage& hand = platform::BuiltinHandCursor().qimage();
  if (!c || c->width != hand.width() || c->height != hand.height() || c->xhot != platform::kHandCursorHotX ||
      c->yhot != platform::kHandCursorHotY)
    return false;
  for (int y = 0; y < hand.height(); ++y)
    for (int x = 0; x < hand.width(); ++x) {
      const unsigned long px = c->pixels[y * c->width + x];
      const QRgb h = hand.pixel(x, y);
      if (((px >> 24) & 0xFF) >= 128 != (qAlpha(h) >= 128)) return false;
      // Opaque pixels exactly; the server keeps the others premultiplied.
      if (qAlpha(h) == 255 && (px & 0xFFFFFF) != (h & 0xFFFFFF)) return false;
    }
  return true;
}

void Save(const QImage& img, const QString& name) {
  // The same folder as the real-X tests' screenshots.
  const QString dir = qEnvironmentVariable("KOVA_SHOTS_DIR", KOVA_TEST_OUTPUT_DIR "/shots");
  if (QDir().mkpath(dir)) img.save(dir + "/" + name);
}

class MallX : public ::testing::TestWithParam<bool> {};

TEST_P(MallX, OpenDragPointerBrowseAndBuy) {
  const bool wm = GetParam();
  XServer x;
  ASSERT_TRUE(x.Start()) << "no Xvfb";
  if (wm) ASSERT_TRUE(x.StartWindowManager()) << "openbox did not start";

  e2e::Sim sim;
  // The room stays open until the strip has been looked at.
  const QString scenario = QStringLiteral(KOVA_TEST_SOURCE_DIR "/../../tools/roomsim/scenarios/mall.txt");
  ASSERT_TRUE(sim.StartFile(scenario, {"--user", QString::fromUtf8("玩家一"), "--set", "hold=5000"}))
      << sim.Output();
  QProcess client;
  client.setProcessEnvironment(x.Env());
  client.setProcessChannelMode(QProcess::MergedChannels);
  client.start(e2e::ClientProgram(), {KOVA_LAUNCH_TOKEN, "127.0.0.1", QString::number(sim.port), "KOVA",
                                      QString::fromUtf8("新手_0`高手_100"), "-", "-", QString::fromUtf8("玩家一"), "0"});
  ASSERT_TRUE(client.waitForStarted(10000));

  const QString main = x.Find("^KOVA$");
  ASSERT_FALSE(main.isEmpty()) << "the main window did not show";
  // The catalogue and the owned items arrive after the login: the table is drawn once the screen
  // holds still.
  QImage before = x.Screen();
  Eventually([&] {
    Pause(300);
    const QImage again = x.Screen();
    const bool still = again == before;
    before = again;
    return still;
  });
  x.Do({wm ? "windowactivate" : "windowfocus", "--sync", main});
  x.Do({"key", "ctrl+m"});
  const QString mall = x.Find(QString::fromUtf8("道具商城"));
  ASSERT_FALSE(mall.isEmpty()) << "Ctrl+M opened no mall";
  QPoint o = x.Position(mall);
  QImage shot;
  const QPoint corners[] = {{0, 0}, {735, 0}, {0, 547}, {735, 547}};
  // Drawn once the catalogue's text shows in slot 0 and the corners are cut out.
  EXPECT_TRUE(Eventually([&] {
    o = x.Position(mall);
    shot = x.Screen();
    for (QPoint c : corners)
      if (shot.pixel(o + c) != before.pixel(o + c)) return false;
    return shot.pixel(o + QPoint(300, 200)) != before.pixel(o + QPoint(300, 200)) &&
           Differing(shot, o + QPoint(15, 68), QStringLiteral(KOVA_STAGE_APP "/Res/DaoJu/DaoJuInfo_1001.bmp")) == 0;
  }));
  Save(shot, wm ? "mall-over-table-openbox.png" : "mall-over-table.png");
  int magenta = 0;
  for (int yy = 0; yy < shot.height(); ++yy)
    for (int xx = 0; xx < shot.width(); ++xx) magenta += (shot.pixel(xx, yy) & 0xFFFFFF) == 0xFF00FF;
  EXPECT_EQ(magenta, 0) << "the colour key shows on screen";
  for (QPoint c : corners)
    EXPECT_EQ(shot.pixel(o + c), before.pixel(o + c)) << "a corner shows what lies below it at " << c.x() << "," << c.y();
  EXPECT_NE(shot.pixel(o + QPoint(300, 200)), before.pixel(o + QPoint(300, 200)));

  // Dragging by the top band moves the window by the mouse's offset; from y 33 nothing moves.
  x.Do({"mousemove", QString::number(o.x() + 300), QString::number(o.y() + 20)});
  x.Do({"mousedown", "1"});
  // Each step waits until the window has followed it, however late the client or the manager gets to it.
  x.Do({"mousemove", QString::number(o.x() + 320), QString::number(o.y() + 35)});
  Eventually([&] { return x.Position(mall) == o + QPoint(20, 15); });
  x.Do({"mousemove", QString::number(o.x() + 340), QString::number(o.y() + 50)});
  Eventually([&] { return x.Position(mall) == o + QPoint(40, 30); });
  x.Do({"mouseup", "1"});
  EXPECT_TRUE(Eventually([&] { return x.Position(mall) == o + QPoint(40, 30); })) << "moved by the mouse's offset";
  o = x.Position(mall);
  x.Do({"mousemove", QString::number(o.x() + 300), QString::number(o.y() + 33)});
  x.Do({"mousedown", "1"});
  x.Do({"mousemove", QString::number(o.x() + 340), QString::number(o.y() + 63)});
  Pause(200);
  x.Do({"mouseup", "1"});
  Pause(300);
  EXPECT_EQ(x.Position(mall), o);

  // The hand over a paging link, at its hot spot; the default again over the window.
  auto to = [&](int dx, int dy) {
    x.Do({"mousemove", QString::number(o.x() + dx), QString::number(o.y() + dy)});
    Pause(150);
  };
  auto click = [&](int dx, int dy) {
    to(dx, dy);
    x.Do({"click", "1"});
    Pause(250);
  };
  to(300, 420);
  to(490, 393);
  XFixesCursorImage* c = nullptr;
  Eventually([&] {
    if (c) XFree(c);
    c = x.Cursor();
    return IsHand(c);
  });
  EXPECT_TRUE(IsHand(c)) << "over a paging link: " << (c ? c->width : 0) << "x" << (c ? c->height : 0) << " hot "
                         << (c ? c->xhot : 0) << "," << (c ? c->yhot : 0);
  if (c) XFree(c);
  c = nullptr;
  to(300, 420);
  Eventually([&] {
    if (c) XFree(c);
    c = x.Cursor();
    return !IsHand(c);
  });
  EXPECT_FALSE(IsHand(c)) << "over the window";
  if (c) XFree(c);
  c = nullptr;

  // Tab 2, the next page, an item under the mouse: its picture in the panel.
  click(10 + 85 + 30, 48);
  click(490, 393);
  to(100, 150);
  to(110, 150);
  EXPECT_TRUE(Eventually([&] {
    shot = x.Screen();
    return Differing(shot, o + QPoint(594, 78), QStringLiteral(KOVA_STAGE_APP "/Res/DaoJu/DaoJuInfo_1002.bmp")) == 0;
  })) << "the hovered item's picture in the panel";
  Save(shot, wm ? "mall-tab2-page2-hover-openbox.png" : "mall-tab2-page2-hover.png");
  EXPECT_EQ(Differing(shot, o + QPoint(15, 68), QStringLiteral(KOVA_STAGE_APP "/Res/DaoJu/DaoJuInfo_1002.bmp")), 0)
      << "item 3 of tab 2 in slot 0";

  // Buy slot 1 (item 1003); the room checks the bytes and answers; the owned tab 2 shows it.
  click(506 + 20, 190 + 10);
  // The room's notice "购买成功。" is a modal box: its default button takes Enter.
  const QString box = x.Find(QString::fromUtf8("提示"));
  EXPECT_FALSE(box.isEmpty()) << "no notice box";
  if (wm && !box.isEmpty()) x.Do({"windowactivate", "--sync", box});
  x.Do({"key", "Return"});
  Eventually([&] { return x.Find(QString::fromUtf8("提示"), 1).isEmpty(); });
  // The box's owner, the main window, comes forward as the box goes: the mall is raised again.
  if (wm) x.Do({"windowactivate", "--sync", mall});
  Pause(200);
  click(10 + 85 + 30, 437);
  to(300, 420);
  EXPECT_TRUE(Eventually([&] {
    shot = x.Screen();
    return Differing(shot, o + QPoint(56 + 90, 454), QStringLiteral(KOVA_STAGE_APP "/Res/DaoJu/MyDaoJu_1003.bmp")) == 0;
  })) << "the bought item in the strip";
  Save(shot, wm ? "mall-bought-openbox.png" : "mall-bought.png");

  const int simExit = sim.Finish(30000);
  const bool ended = client.waitForFinished(20000);
  if (!ended) client.kill();
  EXPECT_EQ(simExit, 0) << sim.Output() << "\nclient said:\n" << client.readAll().toStdString();
  EXPECT_TRUE(ended);
}

INSTANTIATE_TEST_SUITE_P(WindowManager, MallX, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? std::string("Openbox") : std::string("None"); });

}  // namespace
