#pragma once
// The main window over a pretended 1024 x 768 screen, with frame and splitter skin pieces whose every
// pixel tells which piece, cell and place it came from.
#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QImage>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

#include "bitmap_file.h"
#include "platform/EventLoop.h"
#include "platform/Screen.h"
#include "rules/GameData.h"
#include "shared/MsgBox.h"
#include "shared/modPublicDefine.h"
#include "shell/frmGameMain.h"

namespace frametest {

using platform::Colour;
using platform::RGB;

inline Colour MidAt(int x, int y) { return RGB(10 + x, 100 + y, 1); }       // 12 x 33 tile
inline Colour CapAt(int x, int y) { return RGB(50 + x, 150 + y, 2); }       // 15 x 33 end cap
inline Colour SysAt(int x, int y) { return RGB(x, 10 + y, 3); }             // 168 x 21: cell = x / 21
inline Colour UserAt(int x, int y) { return RGB(x, 50 + y, 4); }            // 164 x 25: cell = x / 41
inline Colour VBkAt(int x, int y) { return RGB(20 + x, 20 + y, 5); }        // 12 x 3
inline Colour VMidAt(int x, int y) { return RGB(60 + x, 60 + y, 6); }       // 12 x 3
inline Colour VLeftAt(int x, int y) { return RGB(100 + x, 100 + y, 7); }    // 12 x 9
inline Colour VRightAt(int x, int y) { return RGB(140 + x, 140 + y, 8); }   // 12 x 9

using testfiles::SaveBitmap;

inline QImage Shown(frmGameMain& f) { return f.widget()->grab().toImage().convertToFormat(QImage::Format_RGB32); }

inline Colour At(const QImage& img, int x, int y) {
  QRgb p = img.pixel(x, y);
  return RGB(qRed(p), qGreen(p), qBlue(p));
}

class FrameFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    QString res;
    ASSERT_NO_FATAL_FAILURE(testfiles::UseProgramFolder(dir_.path(), res));
    SaveBitmap(res + "CaptionMid.bmp", 12, 33, MidAt);
    SaveBitmap(res + "CaptionLR.bmp", 15, 33, CapAt);
    SaveBitmap(res + "SysMenu.bmp", 168, 21, SysAt);
    SaveBitmap(res + "UserButton.bmp", 164, 25, UserAt);
    SaveBitmap(res + "VSpliterBk.bmp", 12, 3, VBkAt);
    SaveBitmap(res + "VSpliterMidBk.bmp", 12, 3, VMidAt);
    SaveBitmap(res + "VSpliterMid_Left.bmp", 12, 9, VLeftAt);
    SaveBitmap(res + "VSpliterMid_Right.bmp", 12, 9, VRightAt);
    strGameCaption = "升级";
    InitMsgObjects();
    InitGameData();
    blnExiting = false;
  }
  void TearDown() override {
    UnloadMsgObjects(0);
    ReleaseGameMain();
    platform::Screen::OverrideSize(0, 0);
    InitGameData();
    blnPangGuan = false;
    blnCanStart = false;
    bteForceQuitPrompt = 1;
    blnExiting = false;
    platform::ProcessPendingEvents();
  }

  // The window as start-up opens it on a screen of sw x sh, then placed at (left, top).
  frmGameMain& Open(int left = 0, int top = 0, int w = 1024, int h = 736, int sw = 1024, int sh = 768) {
    platform::Screen::OverrideSize(sw, sh);
    frmGameMain& f = GameMain();
    // An unload here must not end the test program's event loops.
    f.SetQuitOnUnload(false);
    f.MoveOuter(left, top, w, h);
    f.Show();
    platform::ProcessPendingEvents();
    return f;
  }

  // A mouse event on a control's widget at a point of it.
  static void Mouse(QWidget* w, QEvent::Type type, QPoint local, Qt::MouseButton button,
                    Qt::MouseButtons held = Qt::NoButton) {
    QMouseEvent e(type, QPointF(local), QPointF(w->mapToGlobal(local)), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
  }

  // A left-button drag in the frame between screen points: the poll at the press point, the press, one
  // move and the release. True when the press started a move or size loop and the release ended it.
  static bool FrameDrag(frmGameMain& f, QPoint from, QPoint to) {
    QWidget* w = f.widget();
    QCursor::setPos(from);
    f.tmrForm_Timer();
    const QPoint local = w->mapFromGlobal(from);
    Mouse(w, QEvent::MouseButtonPress, local, Qt::LeftButton, Qt::LeftButton);
    const bool started = f.FollowingMouse();
    QCursor::setPos(to);
    Mouse(w, QEvent::MouseMove, local + (to - from), Qt::NoButton, Qt::LeftButton);
    Mouse(w, QEvent::MouseButtonRelease, local + (to - from), Qt::LeftButton);
    return started && !f.FollowingMouse();
  }

  QTemporaryDir dir_;
};

}  // namespace frametest
