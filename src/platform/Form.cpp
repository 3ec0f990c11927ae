#include "platform/Form.h"

#include <QApplication>
#include <QBitmap>
#include <QCloseEvent>
#include <QEventLoop>
#include <QIcon>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QRegion>
#include <QScreen>
#include <QShortcut>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <optional>
#include <vector>

#include "platform/Screen.h"
#include "platform/App.h"
#include "platform/QtColour.h"
#include "platform/WindowManager.h"

namespace platform {

class FormWidget : public QWidget {
 public:
  Form* form = nullptr;

 protected:
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;
  void closeEvent(QCloseEvent* e) override;
  void changeEvent(QEvent* e) override;
 public:
  // The system's close request: the command handler when set, else an unload.
  void CloseRequest();
 protected:
  void showEvent(QShowEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;
  void childEvent(QChildEvent* e) override;
};

struct Form::Impl {
  Surface canvas;
  std::string caption;
  BorderStyle border = BorderStyle::Sizable;
  bool controlBox = true;
  bool minMax = true;
  bool taskbar = true;
  bool topmost = false;
  bool autoRedraw = false;
  bool loaded = false;
  bool needPaint = true;
  bool inPaint = false;
  bool quitOnUnload = false;
  bool hasKey = false;
  Colour key = 0;
  bool maskQueued = false;
  bool maskRendering = false;
  std::vector<QEventLoop*> loops;
  // The fallback move or size loop.
  int follow = 0;  // 0 off, -1 move, else resize edges
  QPoint followStart;
  QRect followGeom;
  QSize followMin;  // the smallest inner size the fallback size loop reaches
  // Maximised by the program itself where no window manager does it, and the size it had before.
  bool ownMax = false;
  QRect ownNormal;
  std::shared_ptr<int> alive = std::make_shared<int>(0);
};

namespace detail {
// The screen position of the press being handled, if any (set by Control::DeliverMouse).
extern std::optional<QPoint> pressGlobal;
}  // namespace detail

namespace {
FormWidget* W(const Form* f) { return static_cast<FormWidget*>(f->widget()); }
}  // namespace

Form::Form() : Control(new FormWidget), f_(std::make_unique<Impl>()) {
  FormWidget* w = W(this);
  w->form = this;
  w->setAttribute(Qt::WA_OpaquePaintEvent);
  w->setFocusPolicy(Qt::StrongFocus);
  f_->canvas.BackColor = RGB(240, 240, 240);
  f_->canvas.Changed = [w] { w->update(); };
  f_->canvas.RefreshNow = [w] { w->repaint(); };
  SetBorderStyle(BorderStyle::Sizable);
  // Alt+F4 reaches the window only where no window manager takes it first; it is the same request.
  auto* altF4 = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_F4), w);
  altF4->setContext(Qt::WindowShortcut);
  QObject::connect(altF4, &QShortcut::activated, w, [w] { w->CloseRequest(); });
}

Form::~Form() {
  for (QEventLoop* l : f_->loops) l->exit();
  if (FormWidget* w = W(this)) w->form = nullptr;
}

Surface& Form::Canvas() { return f_->canvas; }

static void ApplyFlags(QWidget* w, const Form::Impl& f);

void Form::SetCaption(const std::string& text) {
  bool titleChanges = f_->caption.empty() != text.empty();
  f_->caption = text;
  QWidget* w = widget();
  if (!w) return;
  w->setWindowTitle(QString::fromStdString(text));
  // Without a control box, whether the window has a title bar follows the caption.
  if (titleChanges && !f_->controlBox && f_->border != BorderStyle::None) ApplyFlags(w, *f_);
}
std::string Form::Caption() const { return f_->caption; }

void Form::SetIcon(const Picture& pic) {
  if (QWidget* w = widget()) w->setWindowIcon(pic.IsNull() ? QIcon() : QIcon(QPixmap::fromImage(pic.qimage())));
}

static void ApplyFlags(QWidget* w, const Form::Impl& f) {
  bool shown = w->isVisible();
  Qt::WindowFlags fl = f.taskbar ? Qt::Window : Qt::Tool;
  if (f.border == BorderStyle::None) {
    fl |= Qt::FramelessWindowHint;
    // A frameless window still gets the window menu's commands (minimise, close) from the task bar.
    if (f.controlBox) fl |= Qt::WindowSystemMenuHint;
  } else {
    fl |= Qt::CustomizeWindowHint;
    // A window with an empty caption and no control box has no title bar.
    if (!f.caption.empty() || f.controlBox) fl |= Qt::WindowTitleHint;
    if (f.controlBox) fl |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (f.controlBox && f.minMax && f.border == BorderStyle::Sizable) fl |= Qt::WindowMinMaxButtonsHint;
  }
  if (f.topmost) fl |= Qt::WindowStaysOnTopHint;
  if (w->parentWidget()) fl |= Qt::Window;
  w->setWindowFlags(fl);
  // A fixed border keeps the user from sizing the window; the program still sizes it.
  const bool fixed = f.border == BorderStyle::FixedSingle || f.border == BorderStyle::FixedDialog;
  if (fixed) {
    w->setFixedSize(w->size());
  } else if (w->property("kovaFixedSize").toBool()) {
    w->setMinimumSize(0, 0);
    w->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  }
  w->setProperty("kovaFixedSize", fixed);
  if (shown) w->show();
}

void Form::SetBorderStyle(BorderStyle s) {
  f_->border = s;
  if (QWidget* w = widget()) ApplyFlags(w, *f_);
}
void Form::SetControlBox(bool on) {
  f_->controlBox = on;
  if (QWidget* w = widget()) ApplyFlags(w, *f_);
}
void Form::SetMinMaxButtons(bool on) {
  f_->minMax = on;
  if (QWidget* w = widget()) ApplyFlags(w, *f_);
}
void Form::SetShowInTaskbar(bool on) {
  f_->taskbar = on;
  if (QWidget* w = widget()) ApplyFlags(w, *f_);
}
void Form::SetTopmost(bool on) {
  if (f_->topmost == on) return;
  f_->topmost = on;
  if (QWidget* w = widget()) ApplyFlags(w, *f_);
}
bool Form::Topmost() const {
  QWidget* w = widget();
  return w && (w->windowFlags() & Qt::WindowStaysOnTopHint);
}
void Form::SetAutoRedraw(bool on) { f_->autoRedraw = on; }
bool Form::AutoRedraw() const { return f_->autoRedraw; }

static void QueueMask(Form* form, Form::Impl* f) {
  if (f->maskQueued) return;
  f->maskQueued = true;
  QPointer<QWidget> w = form->widget();
  QTimer::singleShot(0, w.data(), [w, f] {
    f->maskQueued = false;
    if (!w) return;
    if (!f->hasKey) {
      w->clearMask();
      return;
    }
    // The window as it shows, its controls' pictures included, whatever the mask of the moment.
    QImage img(w->size(), QImage::Format_RGB32);
    img.fill(Qt::black);
    {
      f->maskRendering = true;
      QPainter p(&img);
      w->render(&p, QPoint(), QRegion(),
                QWidget::DrawWindowBackground | QWidget::DrawChildren | QWidget::IgnoreMask);
      f->maskRendering = false;
    }
    QRgb key = ToQRgb(f->key);
    // This mode clears the key pixels' bits; the region of a bitmap is its set bits.
    QImage m = img.createMaskFromColor(key, Qt::MaskInColor);
    QRegion r(QBitmap::fromImage(m));
    w->setMask(r.isEmpty() ? QRegion(0, 0, 1, 1) : r);
  });
}

void Form::SetColorKey(Colour key) {
  f_->hasKey = true;
  f_->key = key;
  QueueMask(this, f_.get());
}
void Form::ClearColorKey() {
  f_->hasKey = false;
  QueueMask(this, f_.get());
}

int Form::OuterWidth() const {
  QWidget* w = widget();
  return w ? w->frameGeometry().width() : 0;
}
int Form::OuterHeight() const {
  QWidget* w = widget();
  return w ? w->frameGeometry().height() : 0;
}

void Form::SetOuterSize(int width, int height) {
  QWidget* w = widget();
  if (!w || width < 0 || height < 0) return;
  int dw = w->frameGeometry().width() - w->width();
  int dh = w->frameGeometry().height() - w->height();
  ResizeByProgram(w, [&] { w->resize(width - dw < 0 ? 0 : width - dw, height - dh < 0 ? 0 : height - dh); });
}

void Form::MoveOuter(int left, int top, int width, int height) {
  QWidget* w = widget();
  if (!w || width < 0 || height < 0) return;
  w->move(left, top);
  SetOuterSize(width, height);
}

void Form::CentreOnScreen() {
  QWidget* w = widget();
  if (!w) return;
  int tx = Screen::TwipsPerPixelX(), ty = Screen::TwipsPerPixelY();
  // In twips, as the layouts are written, then back to pixels.
  int left = (Screen::Width() - OuterWidth() * tx) / 2 / tx;
  int top = (Screen::Height() - OuterHeight() * ty) / 2 / ty;
  w->move(left, top);
}

void Form::LockSize() {
  QWidget* w = widget();
  if (!w) return;
  w->setFixedSize(w->size());
  w->setProperty("kovaFixedSize", true);
}

void Form::AddShortcut(const std::string& keys, std::function<void()> handler) {
  QWidget* w = widget();
  if (!w) return;
  auto* sc = new QShortcut(QKeySequence(QString::fromStdString(keys)), w);
  sc->setContext(Qt::WindowShortcut);
  QObject::connect(sc, &QShortcut::activated, w, [h = std::move(handler)] {
    auto run = h;
    if (run) run();
  });
}

void Form::Show() {
  QWidget* w = widget();
  if (!w) return;
  if (!f_->loaded) f_->needPaint = true;
  f_->loaded = true;
  w->show();
  // The headless platform has no stacking; asking it only prints a warning.
  if (QGuiApplication::platformName() != QLatin1String("offscreen")) w->raise();
  w->activateWindow();
}

void Form::ShowModal(Control* owner) {
  QWidget* w = widget();
  if (!w) return;
  QWidget* ow = owner ? owner->widget() : nullptr;
  if (ow && ow->window() != w && w->parentWidget() != ow->window()) {
    Qt::WindowFlags fl = w->windowFlags();
    w->setParent(ow->window(), fl | Qt::Window);
  }
  w->setWindowModality(Qt::ApplicationModal);
  Show();
  QEventLoop loop;
  f_->loops.push_back(&loop);
  QPointer<QWidget> guard = w;
  std::weak_ptr<int> alive = f_->alive;
  QObject::connect(w, &QObject::destroyed, &loop, [&loop] { loop.exit(); });
  if (f_->loaded && !w->isHidden()) loop.exec();
  // Handlers run inside the loop may have destroyed this form or its window.
  if (alive.expired()) return;
  std::erase(f_->loops, &loop);
  if (guard) guard->setWindowModality(Qt::NonModal);
}

static void EndModal(Form::Impl* f) {
  for (QEventLoop* l : f->loops) l->exit();
}

void Form::Hide() {
  if (QWidget* w = widget()) w->hide();
  EndModal(f_.get());
}

bool Form::Loaded() const { return f_->loaded; }

void Form::Refresh() {
  if (!f_->autoRedraw && Paint && !f_->inPaint) {
    f_->inPaint = true;
    std::weak_ptr<int> alive = f_->alive;
    auto paint = Paint;
    paint();
    if (alive.expired()) return;
    f_->inPaint = false;
  }
  f_->needPaint = false;
  if (QWidget* w = widget()) w->update();
}

WindowState Form::GetWindowState() const {
  QWidget* w = widget();
  if (!w) return WindowState::Normal;
  Qt::WindowStates s = w->windowState();
  if (f_->ownMax) return WindowState::Maximized;
  if (s & Qt::WindowMinimized) return WindowState::Minimized;
  if (s & (Qt::WindowMaximized | Qt::WindowFullScreen)) return WindowState::Maximized;
  return WindowState::Normal;
}

void Form::SetWindowState(WindowState s) {
  QWidget* w = widget();
  if (!w) return;
  if (!HasWindowManager()) {
    // Nothing could bring a minimised window back; maximising fills the screen's free area.
    if (s == WindowState::Maximized && !f_->ownMax) {
      f_->ownNormal = w->geometry();
      f_->ownMax = true;
      int l = 0, t = 0, aw = 0, ah = 0;
      Screen::AvailableArea(l, t, aw, ah);
      ResizeByProgram(w, [&] { w->setGeometry(l, t, aw, ah); });
    } else if (s == WindowState::Normal && f_->ownMax) {
      f_->ownMax = false;
      ResizeByProgram(w, [&] { w->setGeometry(f_->ownNormal); });
    }
    return;
  }
  Qt::WindowStates st = s == WindowState::Minimized   ? Qt::WindowMinimized
                        : s == WindowState::Maximized ? Qt::WindowMaximized
                                                      : Qt::WindowNoState;
  // The widget reports the change itself (see changeEvent), which raises Resize.
  w->setWindowState(st);
}

void Form::StartSystemMove() {
  QWidget* w = widget();
  if (!w) return;
  if (QWindow* h = w->windowHandle(); h && h->startSystemMove()) return;
  f_->follow = -1;
  f_->followStart = detail::pressGlobal.value_or(QCursor::pos());
  f_->followGeom = w->geometry();
  w->grabMouse();
}

void Form::StartSystemResize(int edges, int minWidth, int minHeight) {
  QWidget* w = widget();
  if (!w || !(edges & (EdgeLeft | EdgeTop | EdgeRight | EdgeBottom))) return;
  Qt::Edges e;
  if (edges & EdgeLeft) e |= Qt::LeftEdge;
  if (edges & EdgeTop) e |= Qt::TopEdge;
  if (edges & EdgeRight) e |= Qt::RightEdge;
  if (edges & EdgeBottom) e |= Qt::BottomEdge;
  if (QWindow* h = w->windowHandle(); h && h->startSystemResize(e)) return;
  f_->follow = edges;
  f_->followStart = detail::pressGlobal.value_or(QCursor::pos());
  f_->followGeom = w->geometry();
  const QSize frame = w->frameGeometry().size() - w->size();
  f_->followMin = QSize(std::max(minWidth - frame.width(), 1), std::max(minHeight - frame.height(), 1));
  w->grabMouse();
}

bool Form::FollowingMouse() const { return f_->follow != 0; }

void Form::SetQuitOnUnload(bool on) { f_->quitOnUnload = on; }

void Unload(Form& form) {
  int cancel = 0;
  auto handler = form.Unload;
  if (handler) handler(cancel);
  if (cancel) return;
  form.f_->loaded = false;
  form.f_->follow = 0;
  if (QWidget* w = form.widget()) {
    if (QWidget::mouseGrabber() == w) w->releaseMouse();
    w->hide();
  }
  EndModal(form.f_.get());
  // Only the program's own loop ends; without it (a test driving the window) an exit would only make
  // every later modal loop return at once.
  if (form.f_->quitOnUnload && AppRunning()) QCoreApplication::exit(0);
}

// ---- the window's widget ----

void FormWidget::paintEvent(QPaintEvent*) {
  if (!form) return;
  Form::Impl* f = form->f_.get();
  if (!f->autoRedraw && f->needPaint && !f->inPaint && form->Paint) {
    f->needPaint = false;
    f->inPaint = true;
    auto paint = form->Paint;
    paint();
    if (!form) return;
    f->inPaint = false;
  }
  f->needPaint = false;
  QPainter p(this);
  const QImage& img = f->canvas.qimage();
  p.fillRect(rect(), palette().color(QPalette::Window));
  if (!img.isNull()) p.drawImage(0, 0, img);
  if (f->hasKey && !f->maskRendering) QueueMask(form, f);
}

void FormWidget::childEvent(QChildEvent* e) {
  QWidget::childEvent(e);
  if (e->added() && e->child()->isWidgetType()) e->child()->installEventFilter(this);
}

// A control that shows something new, moves, appears or goes changes what the colour key cuts away.
bool FormWidget::eventFilter(QObject* o, QEvent* e) {
  if (form) {
    Form::Impl* f = form->f_.get();
    const QEvent::Type t = e->type();
    if (f->hasKey && !f->maskRendering &&
        (t == QEvent::Paint || t == QEvent::Move || t == QEvent::Resize || t == QEvent::Show || t == QEvent::Hide))
      QueueMask(form, f);
  }
  return QWidget::eventFilter(o, e);
}

void FormWidget::resizeEvent(QResizeEvent* e) {
  if (!form) return;
  Form::Impl* f = form->f_.get();
  QSize old = e->oldSize();
  if (f->canvas.Width() != width() || f->canvas.Height() != height()) f->canvas.Resize(width(), height());
  if (width() > old.width() || height() > old.height()) f->needPaint = true;
  if (form->Resize) {
    auto r = form->Resize;
    r();
  }
}

void FormWidget::closeEvent(QCloseEvent* e) {
  // Visibility is the form's business: a close request from the system is a command, never a close.
  e->ignore();
  CloseRequest();
}

void FormWidget::CloseRequest() {
  if (!form) return;
  if (form->SysCommandClose) {
    auto c = form->SysCommandClose;
    c();
  } else {
    Unload(*form);
  }
}

void FormWidget::changeEvent(QEvent* e) {
  QWidget::changeEvent(e);
  if (!form) return;
  if (e->type() == QEvent::WindowStateChange) {
    if (form->Resize) {
      auto r = form->Resize;
      r();
    }
  } else if (e->type() == QEvent::ActivationChange && isActiveWindow() && form->Activate) {
    auto a = form->Activate;
    a();
  }
}

void FormWidget::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  if (form && !e->spontaneous()) form->f_->loaded = true;
}

void FormWidget::mousePressEvent(QMouseEvent* e) {
  if (form) form->DeliverMouse(e, QEvent::MouseButtonPress);
}

void FormWidget::mouseMoveEvent(QMouseEvent* e) {
  if (!form) return;
  Form::Impl* f = form->f_.get();
  if (f->follow) {
    QPoint d = e->globalPosition().toPoint() - f->followStart;
    QRect g = f->followGeom;
    if (f->follow < 0) {
      g.moveTopLeft(g.topLeft() + d);
    } else {
      const QSize m = f->followMin;
      if (f->follow & EdgeLeft) g.setLeft(std::min(g.left() + d.x(), g.right() + 1 - m.width()));
      if (f->follow & EdgeRight) g.setRight(std::max(g.right() + d.x(), g.left() - 1 + m.width()));
      if (f->follow & EdgeTop) g.setTop(std::min(g.top() + d.y(), g.bottom() + 1 - m.height()));
      if (f->follow & EdgeBottom) g.setBottom(std::max(g.bottom() + d.y(), g.top() - 1 + m.height()));
    }
    ResizeByProgram(this, [&] { setGeometry(g); });
    return;
  }
  form->DeliverMouse(e, QEvent::MouseMove);
}

void FormWidget::mouseReleaseEvent(QMouseEvent* e) {
  if (!form) return;
  Form::Impl* f = form->f_.get();
  if (f->follow) {
    f->follow = 0;
    releaseMouse();
    // The move or size loop takes the release, as the system's own loop does.
    return;
  }
  form->DeliverMouse(e, QEvent::MouseButtonRelease);
}

void FormWidget::mouseDoubleClickEvent(QMouseEvent* e) {
  if (form) form->DeliverMouse(e, QEvent::MouseButtonDblClick);
}

}  // namespace platform
