#pragma once
// A real X display of its own for one test: Xvfb at 1024 x 768 (or a given size) on a display number
// it picks itself (-displayfd), optionally with openbox as window manager, xdotool for input and
// screenshots read back as images. The client runs from a copy of the staged program folder, so the
// options file it writes stays with this test.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>
#include <functional>
#include <optional>
#include <string>

#include "buildconfig.h"

namespace xreal {

struct Geometry {
  int x = 0, y = 0, w = 0, h = 0;
};

class XSession {
 public:
  ~XSession() {
    Stop(client_);
    Stop(wm_);
    Stop(xvfb_);
  }

  // False when the display (or the manager) does not come up.
  bool Start(bool withWm, const QString& screen = "1024x768x24") {
    xvfb_.start("Xvfb", {"-displayfd", "1", "-screen", "0", screen, "-nolisten", "tcp", "-noreset"});
    if (!xvfb_.waitForStarted(5000)) return false;
    QByteArray out;
    QElapsedTimer t;
    t.start();
    while (!out.contains('\n') && t.elapsed() < 10000) {
      xvfb_.waitForReadyRead(200);
      out += xvfb_.readAllStandardOutput();
    }
    bool ok = false;
    const int n = out.trimmed().toInt(&ok);
    if (!ok) return false;
    display_ = ":" + QString::number(n);
    if (withWm) {
      // Its log goes to the cache folder: under the build, not the user's own.
      QProcessEnvironment env = Env();
      env.insert("XDG_CACHE_HOME", KOVA_TEST_OUTPUT_DIR "/cache");
      wm_.setProcessEnvironment(env);
      wm_.start("openbox", {"--sm-disable"});
      if (!wm_.waitForStarted(5000)) return false;
      // The manager is up once it names its check window on the root.
      for (t.restart(); t.elapsed() < 40000; Sleep(100))
        if (Run("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"}).contains("window id")) return true;
      return false;
    }
    return true;
  }

  const QString& DisplayName() const { return display_; }
  // Ends the X server, as a session's end does; its clients lose their connection.
  void StopDisplay() { Stop(xvfb_); }

  QProcessEnvironment Env() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", display_);
    env.remove("QT_QPA_PLATFORM");
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("SDL_AUDIODRIVER", "dummy");
    return env;
  }

  QString Run(const QString& prog, const QStringList& args, int ms = 10000) const {
    QProcess p;
    p.setProcessEnvironment(Env());
    p.start(prog, args);
    if (!p.waitForFinished(ms)) {
      p.kill();
      p.waitForFinished(1000);
    }
    return QString::fromUtf8(p.readAllStandardOutput());
  }

  // The staged program copied beside links to the skin, and started with the launch arguments.
  bool StartClient(quint16 port, const QString& user) {
    if (!stage_.isValid()) return false;
    const QString lobby = stage_.path() + "/lobby", app = lobby + "/KOVA";
    QDir().mkpath(app);
    for (const char* name : {"DaoJuMaket", "UserRes", "res"})
      QFile::link(QString(KOVA_STAGE_LOBBY) + "/" + name, lobby + "/" + name);
    for (const char* name : {"Res", "res"}) QFile::link(QString(KOVA_STAGE_APP) + "/" + name, app + "/" + name);
    if (!QFile::copy(QString(KOVA_STAGE_APP) + "/kova-client", app + "/kova-client")) return false;
    QProcessEnvironment env = Env();
    env.insert("KOVA_SYSTEMBOX_LOG", stage_.path() + "/boxes.txt");
    client_.setProcessEnvironment(env);
    client_.setProcessChannelMode(QProcess::MergedChannels);
    client_.start(app + "/kova-client", {KOVA_LAUNCH_TOKEN, "127.0.0.1", QString::number(port), "KOVA",
                                          QString::fromUtf8("新手_0`高手_100"), "-", "-", user, "0"});
    return client_.waitForStarted(10000);
  }
  QProcess& Client() { return client_; }

  // Visible windows of the client, the first whose inner size matches (0: any width or height) and
  // that is not `except`.
  std::optional<std::pair<QString, Geometry>> Window(int w = 0, int h = 0, int ms = 40000,
                                                     const QString& except = {}) const {
    QElapsedTimer t;
    // At least one look, however short `ms` is.
    for (bool first = (t.start(), true); first || t.elapsed() < ms; first = false, Sleep(100)) {
      const QStringList ids = Run("xdotool", {"search", "--onlyvisible", "--class", "kova-client"})
                                  .split('\n', Qt::SkipEmptyParts);
      for (const QString& id : ids) {
        if (id == except) continue;
        Geometry g = Geo(id);
        if (g.w > 1 && (w == 0 || g.w == w) && (h == 0 || g.h == h)) return std::make_pair(id, g);
      }
    }
    return std::nullopt;
  }

  // The inner area in screen pixels, wherever a manager's frame put it.
  Geometry Geo(const QString& id) const {
    Geometry g;
    for (QString line : Run("xwininfo", {"-id", id}).split('\n')) {
      line = line.trimmed();
      const int colon = line.indexOf(':');
      if (colon < 0) continue;
      const QString key = line.left(colon);
      const int v = line.mid(colon + 1).trimmed().toInt();
      if (key == "Absolute upper-left X") g.x = v;
      if (key == "Absolute upper-left Y") g.y = v;
      if (key == "Width") g.w = v;
      if (key == "Height") g.h = v;
    }
    return g;
  }

  // Pointer actions at screen points; each waits long enough for the window's 100 ms poll.
  void MoveTo(int x, int y, int settle = 350) const {
    Run("xdotool", {"mousemove", QString::number(x), QString::number(y)});
    Sleep(settle);
  }
  void Down() const { Run("xdotool", {"mousedown", "1"}), Sleep(150); }
  void Up() const { Run("xdotool", {"mouseup", "1"}), Sleep(400); }
  void Click(int x, int y) const {
    MoveTo(x, y);
    Down();
    Up();
  }
  // A drag from one point to another in steps, then the release.
  void Drag(int x0, int y0, int x1, int y1, const std::function<void()>& midway = {}) const {
    MoveTo(x0, y0);
    Down();
    for (int i = 1; i <= 5; ++i) MoveTo(x0 + (x1 - x0) * i / 5, y0 + (y1 - y0) * i / 5, 120);
    Sleep(300);
    if (midway) midway();
    Up();
  }
  void Key(const QString& id, const QString& keys) const {
    Run("xdotool", {"windowfocus", "--sync", id});
    Sleep(200);
    Run("xdotool", {"key", keys});
    Sleep(400);
  }

  // The whole screen now, saved under the shots folder as well when a name is given.
  QImage Screen(const QString& name = {}) const {
    const QString path = stage_.path() + "/screen.png";
    // On a busy machine a grab can take many seconds: wait for it, and grab again after a failed one.
    QImage img;
    QElapsedTimer t;
    for (t.start(); img.isNull() && t.elapsed() < 60000;) {
      QFile::remove(path);
      Run("import", {"-window", "root", path}, 60000);
      img.load(path);
    }
    if (!name.isEmpty()) {
      QDir().mkpath(ShotsDir());
      img.save(ShotsDir() + "/" + name + ".png");
    }
    return img.convertToFormat(QImage::Format_RGB32);
  }
  // Polls `done` until it holds or `ms` runs out; its last answer.
  static bool Until(const std::function<bool()>& done, int ms = 40000) {
    QElapsedTimer t;
    for (t.start(); !done(); Sleep(50))
      if (t.elapsed() > ms) return done();
    return true;
  }
  // The window's inner area once three reads in a row agree (a manager has placed it).
  Geometry Settled(const QString& id, int ms = 40000) const {
    Geometry last = Geo(id);
    int same = 0;
    Until([&] {
      const Geometry g = Geo(id);
      same = g.x == last.x && g.y == last.y && g.w == last.w && g.h == last.h ? same + 1 : 0;
      last = g;
      return same >= 2;
    }, ms);
    return last;
  }

  // Screens until one makes `done` true (that one) or `ms` runs out (the last), saved like Screen().
  QImage ScreenWhen(const std::function<bool(const QImage&)>& done, const QString& name = {},
                    int ms = 40000) const {
    QElapsedTimer t;
    t.start();
    QImage img = Screen();
    while (!done(img) && t.elapsed() < ms) {
      Sleep(50);
      img = Screen();
    }
    if (!name.isEmpty()) {
      QDir().mkpath(ShotsDir());
      img.save(ShotsDir() + "/" + name + ".png");
    }
    return img;
  }
  static QString ShotsDir() {
    const QByteArray d = qgetenv("KOVA_SHOTS_DIR");
    return d.isEmpty() ? QStringLiteral(KOVA_TEST_OUTPUT_DIR "/shots") : QString::fromLocal8Bit(d);
  }

  QString Boxes() const {
    QFile f(stage_.path() + "/boxes.txt");
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
  }

  static void Sleep(int ms) { QThread::msleep(static_cast<unsigned long>(ms)); }

 private:
  static void Stop(QProcess& p) {
    if (p.state() == QProcess::NotRunning) return;
    p.terminate();
    if (!p.waitForFinished(3000)) {
      p.kill();
      p.waitForFinished(2000);
    }
  }

  QProcess xvfb_, wm_, client_;
  QString display_;
  QTemporaryDir stage_;
};

}  // namespace xreal
