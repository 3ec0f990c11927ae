#pragma once
// Item texts as the server writes them, mouse input as the window system routes it, and a clean mall
// before each test: no window, empty data, the folders pointed at the staged default skin (or at an
// empty folder for a bare run).
#include <QApplication>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "buildconfig.h"
#include "mall/DaoJuData.h"
#include "mall/frmDaoJuMaket.h"
#include "platform/EventLoop.h"
#include "shared/modPublicDefine.h"

namespace malltest {

struct Item {
  std::string id, type, name, num = "1", hours = "24", price = "10", now = "8", member = "9", memberNow = "7",
                                  self = "0";
};

// "T`captions...`N`items..." with N the number of items given.
inline std::string Catalogue(const std::vector<std::string>& tabs, const std::vector<Item>& items) {
  std::string s = std::to_string(tabs.size());
  for (const std::string& t : tabs) s += "`" + t;
  s += "`" + std::to_string(items.size());
  for (const Item& i : items)
    s += "`" + i.id + "`" + i.type + "`" + i.name + "`" + i.num + "`" + i.hours + "`" + i.price + "`" + i.now + "`" +
         i.member + "`" + i.memberNow + "`" + i.self;
  return s;
}

// The ids of one catalogue tab, in order; empty for a tab that does not exist.
inline std::vector<int32_t> TabIds(int tab) {
  std::vector<int32_t> ids;
  if (const DaoJuTypeList* t = DaoJuTab(tab))
    for (int k = 1; k <= t->Upper(); ++k) ids.push_back(t->udtDaoJu[static_cast<size_t>(k)].lngID);
  return ids;
}
inline std::vector<int32_t> OwnedIds(int tab) {
  std::vector<int32_t> ids;
  if (const MyDaoJuTypeList* t = MyDaoJuTab(tab))
    for (int k = 1; k <= t->Upper(); ++k) ids.push_back(t->udtMyDaoJu[static_cast<size_t>(k)].lngID);
  return ids;
}

inline std::string StageLobby() { return std::string(KOVA_STAGE_LOBBY) + "/"; }
inline std::string StageApp() { return std::string(KOVA_STAGE_APP) + "/"; }

// Mouse input as the window system routes it: to the control under the point (or the one pressed).
struct Mouse {
  frmDaoJuMaket& f;
  QWidget* pressed = nullptr;

  QWidget* Target(QPoint p) const {
    QWidget* c = f.widget()->childAt(p);
    return c ? c : f.widget();
  }
  void Send(QWidget* w, QEvent::Type t, QPoint windowPos, Qt::MouseButton b, Qt::MouseButtons held) {
    const QPoint local = w->mapFrom(f.widget(), windowPos);
    QMouseEvent e(t, QPointF(local), QPointF(w->mapToGlobal(local)), b, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
  }
  void Move(int x, int y) {
    QWidget* w = pressed ? pressed : Target({x, y});
    Send(w, QEvent::MouseMove, {x, y}, Qt::NoButton, pressed ? Qt::LeftButton : Qt::NoButton);
  }
  void Press(int x, int y) {
    pressed = Target({x, y});
    Send(pressed, QEvent::MouseButtonPress, {x, y}, Qt::LeftButton, Qt::LeftButton);
  }
  void Release(int x, int y) {
    QWidget* w = pressed ? pressed : Target({x, y});
    pressed = nullptr;
    Send(w, QEvent::MouseButtonRelease, {x, y}, Qt::LeftButton, Qt::NoButton);
  }
  void Click(int x, int y) {
    Press(x, y);
    Release(x, y);
  }
};

class MallFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    InitPublicDefine();
    InitDaoJuMaketData();
    strGameCaption = "KOVA";
    UseSkin(true);
  }
  void TearDown() override {
    UnloadDaoJuMaket();
    // The unloaded window is released by a posted task.
    platform::ProcessPendingEvents();
    InitDaoJuMaketData();
  }
  // The staged default skin and item files, or an empty folder for both.
  void UseSkin(bool on) {
    strLobbyPath = on ? StageLobby() : empty_.path().toStdString() + "/";
    strAppPath = on ? StageApp() : empty_.path().toStdString() + "/";
  }
  QTemporaryDir empty_;
};

}  // namespace malltest
