#include "platform/ScreenBand.h"

#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QWidget>
#include <algorithm>
#include <vector>

namespace platform {

namespace {

// Lies over the whole window, above its controls; paints its rectangles by XOR over what the
// controls beneath have just painted into the window's image.
class XorOverlay : public QWidget {
 public:
  explicit XorOverlay(QWidget* window) : QWidget(window) {
    setObjectName(QStringLiteral("kovaXorOverlay"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(window->rect());
    window->installEventFilter(this);
  }

  std::vector<QRect> rects;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (o == parent() && e->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
    // Controls raised later must stay below the band.
    if (o == parent() && e->type() == QEvent::ChildAdded && !rects.empty()) raise();
    return false;
  }

  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    for (const QRect& r : rects) p.fillRect(r, Qt::white);
  }
};

std::vector<QPointer<XorOverlay>>& Overlays() {
  static auto* v = new std::vector<QPointer<XorOverlay>>();
  return *v;
}

XorOverlay* OverlayOf(QWidget* window) {
  auto& all = Overlays();
  std::erase_if(all, [](const QPointer<XorOverlay>& o) { return o.isNull(); });
  for (const auto& o : all)
    if (o->parentWidget() == window) return o.data();
  auto* o = new XorOverlay(window);
  all.push_back(o);
  return o;
}

}  // namespace

void ToggleScreenXorRect(int left, int top, int width, int height) {
  if (width <= 0 || height <= 0) return;
  const QRect global(left, top, width, height);
  QWidget* target = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (!w->isVisible()) continue;
    const QRect g(w->mapToGlobal(QPoint(0, 0)), w->size());
    if (g.intersects(global) && (!target || g.contains(global.topLeft()))) target = w;
  }
  if (!target) return;
  XorOverlay* o = OverlayOf(target);
  const QRect local(target->mapFromGlobal(global.topLeft()), global.size());
  auto it = std::find(o->rects.begin(), o->rects.end(), local);
  if (it != o->rects.end()) o->rects.erase(it);
  else o->rects.push_back(local);
  // Raising repaints the whole window: only when another control went above it.
  const QObjectList& siblings = target->children();
  if (!siblings.isEmpty() && siblings.last() != o) o->raise();
  // Once there it stays: hiding and showing it between an erase and the next draw would repaint all.
  if (!o->isVisible()) o->show();
  o->update(local);
}

int ScreenXorRectCount() {
  int n = 0;
  for (const auto& o : Overlays())
    if (o) n += static_cast<int>(o->rects.size());
  return n;
}

}  // namespace platform
