#include "platform/Control.h"

#include <QApplication>
#include <QCursor>
#include <QFont>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointer>
#include <QResizeEvent>
#include <QWidget>
#include <optional>

#include "platform/QtColour.h"

namespace platform {

struct Control::Impl {
  QPointer<QWidget> w;
  QString tip;
  QCursor icon;
  bool hasIcon = false;
};

Control::Control(QWidget* w) : d_(std::make_unique<Impl>()) {
  d_->w = w;
  if (w) w->setMouseTracking(true);
}

Control::~Control() {
  // The widget may already be gone with its parent window; the guard then reads null.
  delete d_->w.data();
}

QWidget* Control::widget() const { return d_->w.data(); }

int Control::Left() const { return widget() ? widget()->x() : 0; }
int Control::Top() const { return widget() ? widget()->y() : 0; }
int Control::Width() const { return widget() ? widget()->width() : 0; }
int Control::Height() const { return widget() ? widget()->height() : 0; }

void Control::ClientToScreen(int& x, int& y) const {
  if (QWidget* w = widget()) {
    QPoint p = w->mapToGlobal(QPoint(x, y));
    x = p.x();
    y = p.y();
  }
}

void Control::ScreenToClient(int& x, int& y) const {
  if (QWidget* w = widget()) {
    QPoint p = w->mapFromGlobal(QPoint(x, y));
    x = p.x();
    y = p.y();
  }
}

void Control::Move(int left, int top) {
  if (QWidget* w = widget()) w->move(left, top);
}
// A negative size is refused and leaves the control where it was, as the form library does.
void Control::Move(int left, int top, int width, int height) {
  if (QWidget* w = widget(); w && width >= 0 && height >= 0)
    ResizeByProgram(w, [&] { w->setGeometry(left, top, width, height); });
}
void Control::SetSize(int width, int height) {
  if (QWidget* w = widget(); w && width >= 0 && height >= 0) ResizeByProgram(w, [&] { w->resize(width, height); });
}

void ResizeByProgram(QWidget* w, const std::function<void()>& change) {
  const bool locked = w->isWindow() && w->property("kovaFixedSize").toBool();
  if (locked) {
    w->setMinimumSize(0, 0);
    w->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  }
  const QSize old = w->size();
  change();
  if (locked) w->setFixedSize(w->size());
  // Qt holds a hidden control's resize back until it is shown; a control sized while hidden (a hidden
  // picture surface drawn into) takes its new size now, as on a form.
  if (!w->isWindow() && !w->isVisible() && w->testAttribute(Qt::WA_PendingResizeEvent) && w->size() != old) {
    w->setAttribute(Qt::WA_PendingResizeEvent, false);
    QResizeEvent e(w->size(), old);
    QCoreApplication::sendEvent(w, &e);
  }
}

bool Control::Visible() const { return widget() && !widget()->isHidden(); }
void Control::SetVisible(bool on) {
  if (QWidget* w = widget()) w->setVisible(on);
}
bool Control::Enabled() const { return widget() && widget()->isEnabled(); }
void Control::SetEnabled(bool on) {
  if (QWidget* w = widget()) w->setEnabled(on);
}
void Control::SetFocus() {
  if (QWidget* w = widget()) w->setFocus(Qt::OtherFocusReason);
}
bool Control::HasFocus() const {
  QWidget* w = widget();
  if (!w) return false;
  // Offscreen and unfocused windows keep a focus widget even when the application has no active window.
  return w->hasFocus() || (w->window() && w->window()->focusWidget() == w);
}
void Control::ZOrderTop() {
  if (QWidget* w = widget()) w->raise();
}

void Control::SetToolTipText(const std::string& text) {
  d_->tip = QString::fromStdString(text);
  QWidget* w = widget();
  if (!w) return;
  // Qt takes a tooltip that looks like markup as rich text; escape it so it always reads literally.
  w->setToolTip(d_->tip.isEmpty() ? QString()
                                  : QStringLiteral("<p style='white-space:pre'>") + d_->tip.toHtmlEscaped() +
                                        QStringLiteral("</p>"));
}
std::string Control::ToolTipText() const { return d_->tip.toStdString(); }

void Control::SetMousePointer(MousePointer p) {
  pointer_ = p;
  QWidget* w = widget();
  if (!w) return;
  if (p == MousePointer::Default) {
    w->unsetCursor();
  } else if (p == MousePointer::Custom) {
    if (d_->hasIcon) w->setCursor(d_->icon);
    else w->unsetCursor();
  } else {
    w->setCursor(QCursor(static_cast<Qt::CursorShape>(QtCursorShape(p))));
  }
}

void Control::SetMouseIcon(const Picture& pic, int hotX, int hotY) {
  d_->hasIcon = !pic.IsNull();
  if (d_->hasIcon) d_->icon = QCursor(QPixmap::fromImage(pic.qimage()), hotX, hotY);
  if (pointer_ == MousePointer::Custom) SetMousePointer(pointer_);
}

void Control::SetBackColor(Colour c) {
  back_ = c;
  backSet_ = true;
  ApplyColours();
}
void Control::SetForeColor(Colour c) {
  fore_ = c;
  foreSet_ = true;
  ApplyColours();
}

void Control::ApplyColours() {
  QWidget* w = widget();
  if (!w) return;
  QPalette pal = w->palette();
  if (backSet_) {
    QColor b = ToQColor(back_);
    pal.setColor(QPalette::Window, b);
    pal.setColor(QPalette::Base, b);
    pal.setColor(QPalette::Button, b);
  }
  if (foreSet_) {
    QColor f = ToQColor(fore_);
    pal.setColor(QPalette::WindowText, f);
    pal.setColor(QPalette::Text, f);
    pal.setColor(QPalette::ButtonText, f);
  }
  w->setPalette(pal);
}

void Control::SetFont(const Font& f) {
  if (QWidget* w = widget()) w->setFont(QFontOf(f));
}

void Control::SetParent(Control* parent) {
  QWidget* w = widget();
  if (!w) return;
  bool shown = !w->isHidden();
  w->setParent(parent ? parent->widget() : nullptr);
  if (shown) w->show();
}

static int ShiftOf(Qt::KeyboardModifiers m) {
  int s = 0;
  if (m & Qt::ShiftModifier) s |= vbShiftMask;
  if (m & Qt::ControlModifier) s |= vbCtrlMask;
  if (m & Qt::AltModifier) s |= vbAltMask;
  return s;
}

static int ButtonsOf(Qt::MouseButtons b) {
  int r = 0;
  if (b & Qt::LeftButton) r |= vbLeftButton;
  if (b & Qt::RightButton) r |= vbRightButton;
  if (b & Qt::MiddleButton) r |= vbMiddleButton;
  return r;
}

namespace detail {
std::optional<QPoint> pressGlobal;
}

bool Control::DeliverMouse(QMouseEvent* e, int kind) {
  QPoint p = e->position().toPoint();
  int shift = ShiftOf(e->modifiers());
  switch (kind) {
    case QEvent::MouseButtonPress: {
      // A move or size loop started by this press measures from where the press was, not from where the
      // pointer is by the time a busy client handles it.
      auto outer = detail::pressGlobal;
      detail::pressGlobal = e->globalPosition().toPoint();
      if (MouseDown) MouseDown(ButtonsOf(e->button()), shift, p.x(), p.y());
      detail::pressGlobal = outer;
      return true;
    }
    case QEvent::MouseButtonRelease: {
      // Copy first: a handler may destroy this control (a box unloading itself).
      auto up = MouseUp;
      auto click = Click;
      QWidget* w = widget();
      bool inside = w && w->rect().contains(p);
      if (up) up(ButtonsOf(e->button()), shift, p.x(), p.y());
      if (clickOnRelease_ && inside && e->button() == Qt::LeftButton && click) click();
      return true;
    }
    case QEvent::MouseMove:
      if (MouseMove) MouseMove(ButtonsOf(e->buttons()), shift, p.x(), p.y());
      return true;
    case QEvent::MouseButtonDblClick:
      if (DblClick) DblClick();
      return true;
    default:
      return false;
  }
}

QFont QFontOf(const Font& f) {
  // The Windows faces the game names are not installed here; one CJK face stands in for all of them.
  static const char* const kCjk[] = {"宋体", "新宋体", "黑体", "SimSun", "NSimSun", "SimHei", "微软雅黑",
                                     "Microsoft YaHei", "MS Sans Serif", "System", ""};
  const QString name = QString::fromStdString(f.Name);
  QFont q;
  bool cjk = false;
  for (const char* n : kCjk) cjk = cjk || name.compare(QString::fromUtf8(n), Qt::CaseInsensitive) == 0;
  if (cjk) q.setFamilies({QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC")});
  else q.setFamily(name);
  // Points at 96 pixels per inch, whatever the screen reports.
  q.setPixelSize(f.Size > 0 ? static_cast<int>(f.Size * 96.0 / 72.0 + 0.5) : 12);
  q.setBold(f.Bold);
  q.setItalic(f.Italic);
  q.setUnderline(f.Underline);
  q.setStrikeOut(f.Strikethru);
  return q;
}

}  // namespace platform
