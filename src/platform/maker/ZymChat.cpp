#include "platform/maker/ZymChat.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTime>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/maker/MakerText.h"
#include "shared/vb.h"

namespace platform {

namespace {

QWidget* makeFrame(QWidget* parent) {
  auto* w = new QWidget(parent);
  auto* lay = new QVBoxLayout(w);
  lay->setContentsMargins(0, 0, 0, 0);
  lay->setSpacing(2);
  return w;
}

bool validColour(const std::string& c) {
  if (c.size() != 7 || c[0] != '#') return false;
  return std::all_of(c.begin() + 1, c.end(), [](char ch) { return std::isxdigit(static_cast<unsigned char>(ch)); });
}

// A line break may fall after every this many characters of a run without blanks.
constexpr int kLongRun = 32;
constexpr char16_t kBreakHere = 0x200B;  // zero-width space: a break opportunity, nothing shown

// The text layout finds no place to wrap a run without blanks and looks for one again for every
// screen line, which takes time by the square of the run's length: a long run gets invisible break
// opportunities, so it wraps anywhere, every character kept.
QString BreakLongRuns(const QString& t) {
  QString out;
  out.reserve(t.size() + t.size() / kLongRun + 1);
  int run = 0;
  for (QChar c : t) {
    if (c.isSpace()) {
      run = 0;
    } else {
      if (run >= kLongRun && !c.isLowSurrogate() && !c.isMark()) {
        out += QChar(kBreakHere);
        run = 0;
      }
      ++run;
    }
    out += c;
  }
  return out;
}

constexpr const char* kNoticeColour = "#A00000";
constexpr const char* kServerColour = "#0000B0";
constexpr int kHistoryLines = 2000;

}  // namespace

TeoChat::TeoChat(QWidget* parent) : Control(makeFrame(parent)) {
  QWidget* w = widget();
  auto* lay = static_cast<QVBoxLayout*>(w->layout());
  titleLabel_ = new QLabel(w);
  titleLabel_->setTextFormat(Qt::PlainText);
  titleLabel_->setContentsMargins(4, 2, 4, 2);
  view_ = new QPlainTextEdit(w);
  view_->setReadOnly(true);
  view_->setUndoRedoEnabled(false);
  view_->setMaximumBlockCount(kHistoryLines);
  view_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  auto* row = new QHBoxLayout;
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(2);
  to_ = new QComboBox(w);
  to_->setEditable(false);
  to_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  to_->setMinimumContentsLength(6);
  input_ = new QLineEdit(w);
  input_->setMaxLength(500);
  send_ = new QPushButton(QStringLiteral("发送"), w);
  // The pane is narrow: the typed line gets a row of its own, the recipient and the send button share one.
  row->addWidget(to_, 1);
  row->addWidget(send_);
  lay->addWidget(titleLabel_);
  lay->addWidget(view_, 1);
  lay->addWidget(input_);
  lay->addLayout(row);
  QObject::connect(send_, &QPushButton::clicked, w, [this] { SendTyped(); });
  QObject::connect(input_, &QLineEdit::returnPressed, w, [this] { SendTyped(); });
  rebuildChoice();
}

// The widget goes with the control, or earlier with its window; it never calls a control that is gone.
TeoChat::~TeoChat() {
  if (!widget()) return;
  QObject::disconnect(send_, nullptr, widget(), nullptr);
  QObject::disconnect(input_, nullptr, widget(), nullptr);
}

std::string TeoChat::ToUserName() const {
  if (!widget()) return kEveryone;
  QString t = to_->currentText();
  return t.isEmpty() ? std::string(kEveryone) : t.toStdString();
}

void TeoChat::SetToUserName(const std::string& name) {
  if (!widget()) return;
  if (name.empty() || name == kEveryone) {
    to_->setCurrentIndex(0);
    return;
  }
  addChoice(name);
  to_->setCurrentIndex(to_->findText(QString::fromStdString(name), Qt::MatchExactly | Qt::MatchCaseSensitive));
}

void TeoChat::Init() {
  if (!widget()) return;
  std::string keep = ToUserName();
  view_->clear();
  rebuildChoice();
  SetToUserName(keep);
}

void TeoChat::SetShowTitle(bool on) {
  if (widget()) titleLabel_->setVisible(on);
}

void TeoChat::SetTitle(const std::string& title) {
  title_ = title;
  if (widget()) titleLabel_->setText(QString::fromStdString(title));
}

void TeoChat::rebuildChoice() {
  if (!widget()) return;
  QString current = to_->currentText();
  to_->blockSignals(true);
  to_->clear();
  to_->addItem(QString::fromUtf8(kEveryone));
  for (const auto& u : users_) to_->addItem(QString::fromStdString(u));
  int i = to_->findText(current, Qt::MatchExactly | Qt::MatchCaseSensitive);
  to_->setCurrentIndex(i < 0 ? 0 : i);
  to_->blockSignals(false);
}

// One entry more or less, never the whole choice again: a room of thousands fills it name by name.
void TeoChat::addChoice(const std::string& name) {
  if (!userSet_.insert(name).second) return;
  users_.push_back(name);
  if (!widget()) return;
  to_->blockSignals(true);
  to_->addItem(QString::fromStdString(name));
  to_->blockSignals(false);
}

void TeoChat::UserList(const std::string& action, const std::string& name) {
  if (name.empty() || name == kEveryone) return;
  if (action == "ADD") {
    addChoice(name);
  } else if (action == "DEL") {
    if (!userSet_.erase(name)) return;
    auto it = std::find(users_.begin(), users_.end(), name);
    const int index = static_cast<int>(it - users_.begin()) + 1;
    users_.erase(it);
    if (!widget()) return;
    to_->blockSignals(true);
    const bool current = to_->currentIndex() == index;
    to_->removeItem(index);
    if (current) to_->setCurrentIndex(0);  // a removed recipient falls back to everyone
    to_->blockSignals(false);
  }
}

void TeoChat::ClearUsers() {
  users_.clear();
  userSet_.clear();
  rebuildChoice();
}

void TeoChat::append(const std::string& text, const std::string& colour, int size, bool bold) {
  if (!widget()) return;
  QTextCharFormat fmt;
  fmt.setForeground(QColor(QString::fromStdString(validColour(colour) ? colour : std::string("#000000"))));
  fmt.setFontPointSize(size);
  fmt.setFontWeight(bold ? QFont::Bold : QFont::Normal);
  QScrollBar* bar = view_->verticalScrollBar();
  const bool atEnd = bar->value() >= bar->maximum() - 2;
  QTextCursor cur(view_->document());
  cur.movePosition(QTextCursor::End);
  if (!view_->document()->isEmpty()) cur.insertBlock();
  // insertText never reads markup: what the server or a user sends is shown as it stands.
  QString t = QString::fromStdString(text);
  t.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
  cur.insertText(BreakLongRuns(t), fmt);
  if (atEnd) bar->setValue(bar->maximum());
}

void TeoChat::Notice(const std::string& text) { append(text, kNoticeColour, 9, false); }

void TeoChat::ServerText(const std::string& text) { append(text, kServerColour, 9, false); }

void TeoChat::ShowChat(const std::string& from, const std::string& to, const std::string& time,
                       const std::string& colour, const std::string& size, const std::string& bold,
                       const std::string& /*face*/, const std::string& text) {
  std::string line;
  if (showTime_ && !time.empty()) line += "[" + time + "] ";
  line += from + " 对 " + (to.empty() ? std::string(kEveryone) : to) + " 说：" + text;
  int pt = static_cast<int>(vb::ValRounded(size, 0, 1000));
  if (pt == 0) pt = 9;
  append(line, colour, std::clamp(pt, 6, 24), vb::ValRounded(bold, -1000, 1000) != 0);
}

void TeoChat::SendTyped() {
  if (!widget()) return;
  std::string msg = input_->text().toStdString();
  if (input_->text().trimmed().isEmpty()) return;
  for (char& c : msg)
    if (c == '\r' || c == '\n') c = ' ';
  const std::string me = myName_, to = ToUserName();
  std::vector<std::string> texts = {me,
                                    to,
                                    me,
                                    to,
                                    QTime::currentTime().toString(QStringLiteral("HH:mm:ss")).toStdString(),
                                    validColour(FontColour) ? FontColour : std::string("#000000"),
                                    std::to_string(std::clamp(FontSize, 6, 24)),
                                    FontBold ? "1" : "0",
                                    "",
                                    msg};
  for (auto& t : texts) t = maker::WireField(std::move(t));
  input_->clear();
  auto cb = SendMsg;
  if (cb) cb(texts);
}

std::string TeoChat::HistoryText() const {
  if (!widget()) return std::string();
  return view_->toPlainText().remove(QChar(kBreakHere)).toStdString();
}

}  // namespace platform
