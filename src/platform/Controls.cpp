/*
 * Wraps Qt widgets as form controls. Each constructor creates its widget with Make under the
 * parent's widget and passes it to the Control base, then configures it. Bind then sets the
 * widget's owner back-pointer and shows it. Bridged routes mouse input to Control::DeliverMouse.
 * Signal handlers are connected with the widget as context, so they stop with it, and they call
 * copies of the game's std::function handlers. PictureBox couples a Surface canvas to a widget
 * that repaints only the changed regions. PopupMenu keeps plain items and turns them into a QMenu,
 * or a handler's answer, on each Popup.
 */
#include "platform/Controls.h"

#include <QCheckBox>
#include <QCursor>
#include <QGroupBox>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>

namespace platform {

namespace {

QWidget* ParentWidget(Control* parent) { return parent ? parent->widget() : nullptr; }

// Forwards a widget's mouse input to its control. The widget's own handling runs first for presses and
// moves, last for releases, so a handler that destroys the control never runs under the widget's feet.
template <class Base>
class Bridged : public Base {
 public:
  using Base::Base;
  // Null until Bind. While it is null the widget still handles input itself but raises no control
  // events.
  Control* owner = nullptr;

 protected:
  // The base handler may run code that deletes this widget. The guard is checked before the owner
  // is touched, and accepting keeps the press from reaching the parent widget.
  void mousePressEvent(QMouseEvent* e) override {
    QPointer<QWidget> self(this);
    Base::mousePressEvent(e);
    if (self && owner) owner->DeliverMouse(e, QEvent::MouseButtonPress);
    e->accept();
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    QPointer<QWidget> self(this);
    Base::mouseMoveEvent(e);
    if (self && owner) owner->DeliverMouse(e, QEvent::MouseMove);
    e->accept();
  }
  // For a push button the base release emits clicked, so the game's MouseUp runs before Click. If
  // MouseUp destroyed the widget, the base handler is skipped.
  void mouseReleaseEvent(QMouseEvent* e) override {
    QPointer<QWidget> self(this);
    if (owner) owner->DeliverMouse(e, QEvent::MouseButtonRelease);
    if (self) {
      Base::mouseReleaseEvent(e);
      e->accept();
    }
  }
  void mouseDoubleClickEvent(QMouseEvent* e) override {
    QPointer<QWidget> self(this);
    Base::mouseDoubleClickEvent(e);
    if (self && owner) owner->DeliverMouse(e, QEvent::MouseButtonDblClick);
    e->accept();
  }
};

template <class W>
W* Make(Control* parent) {
  // With a parent control the Qt parent owns the widget; with nullptr it is a top-level widget
  // that the Control destructor deletes.
  auto* w = new W(ParentWidget(parent));
  return w;
}

template <class W>
void Bind(W* w, Control* c) {
  // Forwarding starts only here, so nothing the widget does during setup reaches the control's
  // handlers.
  w->owner = c;
  w->show();
}

}  // namespace

// ---- CommandButton ----

using ButtonWidget = Bridged<QPushButton>;

CommandButton::CommandButton(Control* parent) : Control(Make<ButtonWidget>(parent)) {
  auto* w = static_cast<ButtonWidget*>(widget());
  // Click comes from the clicked signal below instead, so a release does not raise it a second
  // time.
  clickOnRelease_ = false;
  w->setAutoDefault(true);  // Enter on the focused button presses it
  w->setFocusPolicy(Qt::StrongFocus);
  // Click is copied before the call, so the function being run survives a handler that replaces
  // Click or destroys this button.
  QObject::connect(w, &QPushButton::clicked, w, [this] {
    auto c = Click;
    if (c) c();
  });
  Bind(w, this);
}

void CommandButton::SetCaption(const std::string& text) {
  if (auto* w = static_cast<QPushButton*>(widget())) w->setText(QString::fromStdString(text));
}
std::string CommandButton::Caption() const {
  auto* w = static_cast<QPushButton*>(widget());
  return w ? w->text().toStdString() : std::string();
}
void CommandButton::PerformClick() {
  // click() emits clicked synchronously, so Click has run by the time PerformClick returns.
  if (auto* w = static_cast<QPushButton*>(widget()); w && w->isEnabled()) w->click();
}

// ---- Label ----

using LabelWidget = Bridged<QLabel>;

Label::Label(Control* parent) : Control(Make<LabelWidget>(parent)) {
  auto* w = static_cast<LabelWidget*>(widget());
  // Plain text keeps a caption such as "<b>" from being read as markup.
  w->setTextFormat(Qt::PlainText);
  w->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // Auto-fill paints the palette's window colour that SetBackColor sets; SetTransparent turns it
  // off.
  w->setAutoFillBackground(true);
  Bind(w, this);
}
void Label::SetCaption(const std::string& text) {
  if (auto* w = static_cast<QLabel*>(widget())) {
    w->setText(QString::fromStdString(text));
    if (autoSize_) w->adjustSize();
  }
}
void Label::SetAutoSize(bool on) {
  autoSize_ = on;
  if (auto* w = static_cast<QLabel*>(widget()); w && on) w->adjustSize();
}
void Label::SetMouseTransparent(bool on) {
  if (auto* w = widget()) w->setAttribute(Qt::WA_TransparentForMouseEvents, on);
}
std::string Label::Caption() const {
  auto* w = static_cast<QLabel*>(widget());
  return w ? w->text().toStdString() : std::string();
}
void Label::SetTransparent(bool on) {
  if (auto* w = widget()) {
    w->setAutoFillBackground(!on);
    w->setAttribute(Qt::WA_TranslucentBackground, on);
    w->update();
  }
}
void Label::SetAlignment(Alignment a) {
  auto* w = static_cast<QLabel*>(widget());
  if (!w) return;
  // Only the horizontal part varies; the text always stays at the top.
  Qt::Alignment h = a == Alignment::Right ? Qt::AlignRight : a == Alignment::Center ? Qt::AlignHCenter : Qt::AlignLeft;
  w->setAlignment(h | Qt::AlignTop);
}
void Label::SetWordWrap(bool on) {
  if (auto* w = static_cast<QLabel*>(widget())) w->setWordWrap(on);
}

// ---- TextBox ----

namespace {
class LineWidget : public Bridged<QLineEdit> {
 public:
  using Bridged<QLineEdit>::Bridged;
  TextBox* box = nullptr;

 protected:
  // The code passed to KeyPress decides the outcome. Typing "a" gives 97. Left as 97, the key is
  // handled normally. Changed to 65, "A" is inserted. Set to 0, the key is swallowed. Set to 8,
  // one character is deleted backwards. Any other changed code below 32 types nothing.
  void keyPressEvent(QKeyEvent* e) override {
    QString t = e->text();
    // Keys without a character (arrows, Delete, function keys) are no typed characters.
    if (!box || !box->KeyPress || t.isEmpty() || e->modifiers() & Qt::AltModifier) {
      Bridged<QLineEdit>::keyPressEvent(e);
      return;
    }
    int code = t.at(0).unicode();
    // Backspace and Enter get fixed codes, whatever character text Qt reports for them.
    if (e->key() == Qt::Key_Backspace) code = 8;
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) code = 13;
    int original = code;
    QPointer<QWidget> self(this);
    auto kp = box->KeyPress;
    kp(code);
    // The handler may have destroyed the box together with this widget.
    if (!self) return;
    if (code == 0) {
      e->accept();
      return;
    }
    if (code == original) {
      Bridged<QLineEdit>::keyPressEvent(e);
    } else if (code == 8) {
      backspace();
    } else if (code >= 32) {
      insert(QString(QChar(code)));
    }
  }
};
}  // namespace

TextBox::TextBox(Control* parent) : Control(Make<LineWidget>(parent)) {
  auto* w = static_cast<LineWidget*>(widget());
  w->box = this;
  // textChanged fires for SetText as well as for typing, so Change runs for both.
  QObject::connect(w, &QLineEdit::textChanged, w, [this] {
    auto c = Change;
    if (c) c();
  });
  Bind(w, this);
}
void TextBox::SetText(const std::string& text) {
  if (auto* w = static_cast<QLineEdit*>(widget())) w->setText(QString::fromStdString(text));
}
std::string TextBox::Text() const {
  auto* w = static_cast<QLineEdit*>(widget());
  return w ? w->text().toStdString() : std::string();
}
void TextBox::SetLocked(bool on) {
  if (auto* w = static_cast<QLineEdit*>(widget())) w->setReadOnly(on);
}
bool TextBox::Locked() const {
  auto* w = static_cast<QLineEdit*>(widget());
  return w && w->isReadOnly();
}

// ---- CheckBox ----

using CheckWidget = Bridged<QCheckBox>;

CheckBox::CheckBox(Control* parent) : Control(Make<CheckWidget>(parent)) {
  auto* w = static_cast<CheckWidget*>(widget());
  clickOnRelease_ = false;
  // toggled fires on every state change, including one made by SetValue; setting the value it
  // already has raises no Click.
  QObject::connect(w, &QCheckBox::toggled, w, [this] {
    auto c = Click;
    if (c) c();
  });
  Bind(w, this);
}
void CheckBox::SetCaption(const std::string& text) {
  if (auto* w = static_cast<QCheckBox*>(widget())) w->setText(QString::fromStdString(text));
}
std::string CheckBox::Caption() const {
  auto* w = static_cast<QCheckBox*>(widget());
  return w ? w->text().toStdString() : std::string();
}
int CheckBox::Value() const {
  auto* w = static_cast<QCheckBox*>(widget());
  return w && w->isChecked() ? 1 : 0;
}
void CheckBox::SetValue(int v) {
  // Any positive value ticks the box; zero or a negative value clears it.
  if (auto* w = static_cast<QCheckBox*>(widget())) w->setChecked(v > 0);
}

// ---- Frame ----

using FrameWidget = Bridged<QGroupBox>;

Frame::Frame(Control* parent) : Control(Make<FrameWidget>(parent)) { Bind(static_cast<FrameWidget*>(widget()), this); }
void Frame::SetCaption(const std::string& text) {
  if (auto* w = static_cast<QGroupBox*>(widget())) w->setTitle(QString::fromStdString(text));
}
std::string Frame::Caption() const {
  auto* w = static_cast<QGroupBox*>(widget());
  return w ? w->title().toStdString() : std::string();
}
void Frame::SetBorder(bool on) {
  // The empty style sheet restores the default group-box look.
  if (auto* w = static_cast<QGroupBox*>(widget()))
    w->setStyleSheet(on ? QString() : QStringLiteral("QGroupBox{border:0;margin:0;padding:0;}"));
}

// ---- ImageBox ----

namespace {
class ImageWidget : public Bridged<QWidget> {
 public:
  using Bridged<QWidget>::Bridged;
  const Picture* pic = nullptr;

 protected:
  // The picture is drawn at its own size; any area beyond it is left unpainted.
  void paintEvent(QPaintEvent*) override {
    if (!pic || pic->IsNull()) return;
    QPainter p(this);
    p.drawImage(0, 0, pic->qimage());
  }
};
}  // namespace

ImageBox::ImageBox(Control* parent) : Control(Make<ImageWidget>(parent)) {
  auto* w = static_cast<ImageWidget*>(widget());
  // The widget reads pic_ through this pointer, so SetPicture only needs to store the picture and
  // request a repaint.
  w->pic = &pic_;
  Bind(w, this);
}
void ImageBox::SetPicture(const Picture& pic) {
  pic_ = pic;
  if (QWidget* w = widget()) {
    // A null picture leaves the size alone; the repaint then draws nothing.
    if (!pic_.IsNull()) w->resize(pic_.Width(), pic_.Height());
    w->update();
  }
}
const Picture& ImageBox::GetPicture() const { return pic_; }

// ---- PictureBox ----

struct PictureBox::Impl {
  Surface canvas;
  // On: drawings persist in canvas and Paint is never raised.
  bool autoRedraw = false;
  // True until the first paint and again whenever the widget grows.
  bool needPaint = true;
  // Set while Paint runs, so a Refresh or repaint from inside the handler does not call Paint
  // again.
  bool inPaint = false;
};

class PictureWidget : public Bridged<QWidget> {
 public:
  using Bridged<QWidget>::Bridged;
  PictureBox* box = nullptr;
  // Drawn into since the last paint: a repaint shows only this.
  QRegion pending;

  // TakeDirty reports the area drawn since the last call, or false when nothing changed. The area
  // is queued for the next paint.
  void CanvasChanged(Surface& canvas) {
    int x = 0, y = 0, w = 0, h = 0;
    if (!canvas.TakeDirty(x, y, w, h)) return;
    pending += QRect(x, y, w, h);
    update(x, y, w, h);
  }
  void CanvasRefresh() {
    // repaint paints synchronously, limited to what was drawn since the last paint.
    if (!pending.isEmpty()) repaint(pending);
  }

 protected:
  void paintEvent(QPaintEvent* e) override {
    if (!box) return;
    PictureBox::Impl* d = box->p_.get();
    // needPaint is cleared before Paint runs, so a paint event raised during the handler does not
    // start it again.
    if (!d->autoRedraw && d->needPaint && !d->inPaint && box->Paint) {
      d->needPaint = false;
      d->inPaint = true;
      QPointer<QWidget> self(this);
      auto paint = box->Paint;
      paint();
      // The box pointer is nulled by ~PictureBox, so this also stops when the handler destroyed
      // the control.
      if (!self || !box) return;
      d->inPaint = false;
    }
    d->needPaint = false;
    pending = QRegion();
    // Only the parts asked for: a whole-surface copy per small change costs more than the change.
    QPainter p(this);
    // A 4 by 4 change at (10, 10) copies just that rectangle from canvas.
    for (const QRect& r : e->region()) p.drawImage(r.topLeft(), d->canvas.qimage(), r);
  }
  void resizeEvent(QResizeEvent* e) override {
    if (!box) return;
    PictureBox::Impl* d = box->p_.get();
    if (d->canvas.Width() != width() || d->canvas.Height() != height()) d->canvas.Resize(width(), height());
    // Growing from 100x50 to 100x60 exposes pixels Paint never drew, so Paint is requested again;
    // shrinking to 90x50 keeps what is there.
    if (width() > e->oldSize().width() || height() > e->oldSize().height()) d->needPaint = true;
    if (box->Resize) {
      auto r = box->Resize;
      r();
    }
  }
};

PictureBox::PictureBox(Control* parent) : Control(Make<PictureWidget>(parent)), p_(std::make_unique<Impl>()) {
  auto* w = static_cast<PictureWidget*>(widget());
  w->box = this;
  // Qt skips erasing before each paint, because the canvas copy covers every requested pixel.
  w->setAttribute(Qt::WA_OpaquePaintEvent);
  p_->canvas.Changed = [w, this] { w->CanvasChanged(p_->canvas); };
  p_->canvas.RefreshNow = [w] { w->CanvasRefresh(); };
  Bind(w, this);
}

PictureBox::~PictureBox() {
  // The widget lives on until the Control base destructor deletes it, after p_ is gone. A null box
  // makes its paint and resize handlers return early in that gap.
  if (auto* w = static_cast<PictureWidget*>(widget())) w->box = nullptr;
}

Surface& PictureBox::Canvas() { return p_->canvas; }
void PictureBox::SetAutoRedraw(bool on) { p_->autoRedraw = on; }
bool PictureBox::AutoRedraw() const { return p_->autoRedraw; }
void PictureBox::Cls() { p_->canvas.Cls(); }
void PictureBox::Refresh() {
  // With AutoRedraw off, Paint redraws the canvas now; needPaint is then cleared, so the scheduled
  // repaint only copies the canvas.
  if (!p_->autoRedraw && Paint && !p_->inPaint) {
    p_->inPaint = true;
    QPointer<QWidget> self = widget();
    auto paint = Paint;
    paint();
    if (!self) return;
    p_->inPaint = false;
  }
  p_->needPaint = false;
  // A persistent image shows at once what was drawn into it since the last paint; a surface without
  // one has just been drawn again whole.
  if (auto* w = static_cast<PictureWidget*>(widget())) {
    if (p_->autoRedraw)
      w->CanvasRefresh();
    else
      w->update();
  }
}
void PictureBox::ApplyColours() {
  Control::ApplyColours();
  // Only colours set explicitly reach the canvas; otherwise the Surface keeps its own defaults.
  if (BackColorSet()) p_->canvas.BackColor = BackColor();
  if (ForeColorSet()) p_->canvas.ForeColor = ForeColor();
}

// ---- PopupMenu ----

namespace {
PopupMenuHandler& MenuHandler() {
  static PopupMenuHandler h;
  return h;
}
}  // namespace

PopupMenuHandler SetPopupMenuHandler(PopupMenuHandler handler) {
  // The replaced handler is returned so the caller can put it back later.
  PopupMenuHandler old = std::move(MenuHandler());
  MenuHandler() = std::move(handler);
  return old;
}

PopupMenu::PopupMenu() = default;
PopupMenu::~PopupMenu() = default;

int PopupMenu::AddItem(const std::string& caption) {
  items_.push_back(Item{caption});
  return static_cast<int>(items_.size()) - 1;
}
void PopupMenu::Clear() { items_.clear(); }
int PopupMenu::Count() const { return static_cast<int>(items_.size()); }

// Out-of-range indexes change nothing and read as an empty, disabled item.
void PopupMenu::SetCaption(int i, const std::string& c) {
  if (i >= 0 && i < Count()) items_[i].caption = c;
}
std::string PopupMenu::Caption(int i) const { return i >= 0 && i < Count() ? items_[i].caption : std::string(); }
void PopupMenu::SetItemEnabled(int i, bool on) {
  if (i >= 0 && i < Count()) items_[i].enabled = on;
}
bool PopupMenu::ItemEnabled(int i) const { return i >= 0 && i < Count() && items_[i].enabled; }
void PopupMenu::SetItemChecked(int i, bool on) {
  if (i >= 0 && i < Count()) items_[i].checked = on;
}
bool PopupMenu::ItemChecked(int i) const { return i >= 0 && i < Count() && items_[i].checked; }
void PopupMenu::SetItemVisible(int i, bool on) {
  if (i >= 0 && i < Count()) items_[i].visible = on;
}
bool PopupMenu::ItemVisible(int i) const { return i >= 0 && i < Count() && items_[i].visible; }

void PopupMenu::Popup(Control* owner) {
  int chosen = -1;
  if (MenuHandler()) {
    // The handler is copied so it can replace itself while it runs.
    PopupMenuHandler h = MenuHandler();
    chosen = h(*this);
  } else {
    QMenu menu(owner ? owner->widget() : nullptr);
    // The slots line up with items_, and hidden items and separators stay null, so the chosen
    // action maps back to its item index.
    std::vector<QAction*> acts(items_.size(), nullptr);
    for (size_t i = 0; i < items_.size(); ++i) {
      const Item& it = items_[i];
      if (!it.visible) continue;
      if (it.caption == "-") {
        menu.addSeparator();
        continue;
      }
      // Captions carry user names: an "&" in one is shown, never taken as an access key.
      QAction* a = menu.addAction(QString::fromStdString(it.caption).replace(QLatin1Char('&'), QStringLiteral("&&")));
      a->setEnabled(it.enabled);
      // Only ticked items are made checkable; unticked ones show no check mark at all.
      a->setCheckable(it.checked);
      a->setChecked(it.checked);
      acts[i] = a;
    }
    // exec blocks until the menu closes and returns null when it is dismissed without a choice.
    QAction* got = menu.exec(QCursor::pos());
    for (size_t i = 0; i < acts.size(); ++i)
      if (got && acts[i] == got) chosen = static_cast<int>(i);
  }
  // The handler's answer and the menu's pass the same test: an index that is out of range, hidden,
  // disabled or a separator raises nothing.
  if (chosen < 0 || chosen >= Count()) return;
  const Item& it = items_[chosen];
  if (!it.visible || !it.enabled || it.caption == "-") return;
  auto click = ItemClick;
  if (click) click(chosen);
}

}  // namespace platform
