#pragma once
// Starting the room simulator and the client program for end-to-end tests.
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

#include <fcntl.h>
#include <string>
#include <unistd.h>

#include "buildconfig.h"

namespace e2e {

inline QString SimProgram() { return QStringLiteral(KOVA_BINARY_DIR "/tools/roomsim/kova-roomsim"); }
inline QString ClientProgram() { return QStringLiteral(KOVA_STAGE_APP "/kova-client"); }

// Starts a 1280 x 1024 Xvfb on a display number it picks itself, written to displayFile; false when
// none is named within 10 s.
inline bool StartXvfb(QProcess& xvfb, const QString& displayFile, QString& display) {
  xvfb.start("sh", {"-c", "exec Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>\"" + displayFile + "\""});
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < 10000) {
    QFile file(displayFile);
    if (file.open(QIODevice::ReadOnly)) {
      const QByteArray n = file.readAll().trimmed();
      if (!n.isEmpty()) {
        display = ":" + QString::fromLatin1(n);
        return true;
      }
    }
    QThread::msleep(20);
  }
  return false;
}

// A display number where no X server runs, held by a lock file the way a server holds its own, so no
// server of a test running beside starts there meanwhile.
class NoServerDisplay {
 public:
  NoServerDisplay() {
    for (int n = 200; n < 1000 && name_.isEmpty(); ++n) {
      if (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n))) continue;
      const QByteArray lock = QStringLiteral("/tmp/.X%1-lock").arg(n).toLocal8Bit();
      const int fd = ::open(lock.constData(), O_WRONLY | O_CREAT | O_EXCL, 0444);
      if (fd < 0) continue;
      const QByteArray pid = QByteArray::number(::getpid()).rightJustified(10) + "\n";
      const bool written = ::write(fd, pid.constData(), static_cast<size_t>(pid.size())) == pid.size();
      ::close(fd);
      if (!written) {
        ::unlink(lock.constData());
        continue;
      }
      lock_ = QString::fromLocal8Bit(lock);
      name_ = ":" + QString::number(n);
    }
  }
  ~NoServerDisplay() {
    if (!lock_.isEmpty()) QFile::remove(lock_);
  }
  NoServerDisplay(const NoServerDisplay&) = delete;
  NoServerDisplay& operator=(const NoServerDisplay&) = delete;
  // Empty when no number could be held.
  const QString& Name() const { return name_; }

 private:
  QString name_, lock_;
};

// One run of the simulator over a scenario text.
class Sim {
 public:
  quint16 port = 0;

  // Writes the scenario, starts the simulator and waits until it listens. False when it does not
  // (a refused scenario among others; Finish() then gives its exit status).
  bool Start(const std::string& scenario, QStringList extra = {}) {
    QString path = dir_.filePath("scenario.txt");
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return false;
    f.write(scenario.data(), static_cast<qint64>(scenario.size()));
    f.close();
    return StartFile(path, extra);
  }

  bool StartFile(const QString& path, QStringList extra = {}) {
    QStringList args{"--accept-timeout", "20000", "--log", dir_.filePath("wire.log")};
    args << extra;
    if (!path.isEmpty()) args << path;  // none: a mode given in `extra` (--game, --demo)
    proc_.setProcessChannelMode(QProcess::MergedChannels);
    proc_.start(SimProgram(), args);
    if (!proc_.waitForStarted(5000)) return false;
    // The first line names the port.
    while (!proc_.canReadLine()) {
      if (!proc_.waitForReadyRead(5000)) {
        out_ += proc_.readAll();
        return false;
      }
    }
    QByteArray line = proc_.readLine();
    out_ += line;
    int colon = line.lastIndexOf(':');
    if (!line.startsWith("roomsim: listening on") || colon < 0) return false;
    port = static_cast<quint16>(line.mid(colon + 1).trimmed().toUInt());
    return port != 0;
  }

  // Waits for the simulator to end; -1 when it had to be killed.
  int Finish(int ms = 30000) {
    if (proc_.state() != QProcess::NotRunning && !proc_.waitForFinished(ms)) {
      proc_.kill();
      proc_.waitForFinished(2000);
      out_ += proc_.readAll();
      return -1;
    }
    out_ += proc_.readAll();
    return proc_.exitStatus() == QProcess::NormalExit ? proc_.exitCode() : -1;
  }

  std::string Output() const { return out_.toStdString(); }
  QString WireLog() const { return dir_.filePath("wire.log"); }

  ~Sim() {
    if (proc_.state() != QProcess::NotRunning) {
      proc_.kill();
      proc_.waitForFinished(2000);
    }
  }

 private:
  QTemporaryDir dir_;
  QProcess proc_;
  QByteArray out_;
};

}  // namespace e2e
