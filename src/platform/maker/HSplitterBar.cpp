#include "platform/maker/HSplitterBar.h"

#include <QMouseEvent>
#include <QPointer>
#include <QWidget>
#include <algorithm>

namespace platform {

class SplitterWidget : public QWidget {
 public:
  explicit SplitterWidget(QWidget* parent) : QWidget(parent) {
    setCursor(Qt::SplitVCursor);
    setAutoFillBackground(true);
    resize(100, 5);
  }

  HSplitterBar* owner_ = nullptr;

 protected:
  void mousePressEvent(QMouseEvent* e) override {
    if (e->button() != Qt::LeftButton || dragging_) return;
    dragging_ = true;
    grabY_ = e->position().toPoint().y();
    if (owner_) raise(owner_->BeginMove);
  }

  void mouseMoveEvent(QMouseEvent* e) override {
    if (!dragging_) return;
    int top = y() + e->position().toPoint().y() - grabY_;
    // The bar stays inside its parent; without one it goes where it is dragged.
    if (parentWidget()) top = std::clamp(top, 0, std::max(0, parentWidget()->height() - height()));
    move(x(), top);
  }

  void mouseReleaseEvent(QMouseEvent* e) override {
    if (e->button() != Qt::LeftButton || !dragging_) return;
    dragging_ = false;
    if (owner_) raise(owner_->Moved);
  }

 private:
  void raise(const std::function<void()>& event) {
    if (!owner_) return;
    auto copy = event;
    if (copy) copy();
  }

  bool dragging_ = false;
  int grabY_ = 0;
};

HSplitterBar::HSplitterBar(QWidget* parent)
    : Control(new SplitterWidget(parent)), bar_(static_cast<SplitterWidget*>(widget())) {
  bar_->owner_ = this;
  SetBackColor(RGB(250, 250, 250));
}

// The widget goes with the control, or earlier with its window; it never calls a control that is gone.
HSplitterBar::~HSplitterBar() {
  if (widget()) bar_->owner_ = nullptr;
}

void HSplitterBar::Move(int left, int top, int width) { Control::Move(left, top, width, Height()); }
void HSplitterBar::SetTop(int top) { Control::Move(Left(), top); }
void HSplitterBar::SetHeight(int height) { SetSize(Width(), height); }


}  // namespace platform
