#include "platform/Control.h"

#include <QPointer>
#include <QWidget>

namespace platform {

Control::Control(QWidget* w) : w_(w) {}

Control::~Control() {
  // A widget owned by a parent that is already gone must not be deleted twice.
  if (w_ && !w_->parent()) delete w_;
}

int Control::Left() const { return w_->x(); }
int Control::Top() const { return w_->y(); }
int Control::Width() const { return w_->width(); }
int Control::Height() const { return w_->height(); }
void Control::Move(int left, int top) { w_->move(left, top); }
void Control::Move(int left, int top, int width, int height) {
  w_->setGeometry(left, top, width < 0 ? 0 : width, height < 0 ? 0 : height);
}
void Control::SetSize(int width, int height) { w_->resize(width < 0 ? 0 : width, height < 0 ? 0 : height); }

bool Control::Visible() const { return !w_->isHidden(); }
void Control::SetVisible(bool on) { w_->setVisible(on); }
bool Control::Enabled() const { return w_->isEnabled(); }
void Control::SetEnabled(bool on) { w_->setEnabled(on); }
void Control::SetFocus() { w_->setFocus(); }
void Control::ZOrderTop() { w_->raise(); }

void Control::SetToolTipText(const std::string& text) {
  QString t = QString::fromStdString(text);
  // Qt takes a tooltip that looks like markup as rich text; escape it so it always reads literally.
  w_->setToolTip(t.isEmpty() ? QString() : QStringLiteral("<p style='white-space:pre'>") + t.toHtmlEscaped() +
                                               QStringLiteral("</p>"));
}

void Control::SetParent(Control* parent) {
  bool shown = !w_->isHidden();
  w_->setParent(parent ? parent->widget() : nullptr);
  if (shown) w_->show();
}

}  // namespace platform
