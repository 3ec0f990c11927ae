#include "platform/maker/ZymChat.h"

#include <QAbstractListModel>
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

// The recipient choice: "所有人", then the users, read from the control's list as the box shows them.
class ChatUserModel : public QAbstractListModel {
 public:
  ChatUserModel(TeoChat* owner, QObject* parent) : QAbstractListModel(parent), owner_(owner) {}
  int rowCount(const QModelIndex& parent = QModelIndex()) const override {
    return parent.isValid() || !owner_ ? 0 : owner_->users_.Count() + 1;
  }
  QVariant data(const QModelIndex& index, int role) const override {
    if (!owner_ || !index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return QVariant();
    if (index.row() == 0) return QString::fromUtf8(TeoChat::kEveryone);
    if (index.row() > owner_->users_.Count()) return QVariant();
    // A name of any length is kept; the box shows its start.
    const std::string& name = owner_->users_.At(index.row() - 1);
    QString t = QString::fromUtf8(name.data(), static_cast<qsizetype>(std::min<std::size_t>(name.size(), 1024)));
    if (name.size() > 1024) t = t.left(200) + QChar(0x2026);
    return t;
  }
  void reset() {
    beginResetModel();
    endResetModel();
  }
  void added(int row) {
    beginInsertRows(QModelIndex(), row, row);
    endInsertRows();
  }
  void removing(int row) { beginRemoveRows(QModelIndex(), row, row); }
  void removed() { endRemoveRows(); }

  TeoChat* owner_;
};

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

// A line is shown up to this many characters, then an ellipsis; the history keeps it whole. Laying out
// a line costs by its length at every insert, cursor move and resize, and a pane shows a few hundred.
constexpr int kShownChars = 4096;

// What the view shows of a line: its start, converted without reading the rest.
QString ShownPart(const std::string& text) {
  const std::size_t take = std::min<std::size_t>(text.size(), 4 * kShownChars);
  QString t = QString::fromUtf8(text.data(), static_cast<qsizetype>(take));
  if (take < text.size() || t.size() > kShownChars) {
    t.truncate(kShownChars);
    if (!t.isEmpty() && t.back().isHighSurrogate()) t.chop(1);
    t += QChar(0x2026);
  }
  t.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
  return t;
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
  toModel_ = new ChatUserModel(this, to_);
  to_->setModel(toModel_);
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
  toModel_->owner_ = nullptr;
  QObject::disconnect(send_, nullptr, widget(), nullptr);
  QObject::disconnect(input_, nullptr, widget(), nullptr);
}

std::string TeoChat::ToUserName() const {
  if (!widget()) return kEveryone;
  const int i = to_->currentIndex();
  return i >= 1 && i <= users_.Count() ? users_.At(i - 1) : std::string(kEveryone);
}

std::vector<std::string> TeoChat::Users() const {
  std::vector<std::string> out;
  out.reserve(static_cast<std::size_t>(users_.Count()));
  for (int i = 0; i < users_.Count(); ++i) out.push_back(users_.At(i));
  return out;
}

void TeoChat::SetToUserName(const std::string& name) {
  if (!widget()) return;
  if (name.empty() || name == kEveryone) {
    to_->setCurrentIndex(0);
    return;
  }
  addChoice(name);
  to_->setCurrentIndex(users_.Find(name) + 1);
}

void TeoChat::Init() {
  if (!widget()) return;
  std::string keep = ToUserName();
  view_->clear();
  lines_.clear();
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

// The choice shown again from the users, the recipient kept when still listed.
void TeoChat::rebuildChoice() {
  if (!widget()) return;
  const std::string current = ToUserName();
  to_->blockSignals(true);
  toModel_->reset();
  to_->setCurrentIndex(users_.Find(current) + 1);
  to_->blockSignals(false);
}

// One entry more or less, never the whole choice again: a room of thousands fills it name by name.
void TeoChat::addChoice(const std::string& name) {
  bool added = false;
  const int at = users_.Put(name, &added);
  if (!added || !widget()) return;
  to_->blockSignals(true);
  toModel_->added(at + 1);
  to_->blockSignals(false);
}

void TeoChat::UserList(const std::string& action, const std::string& name) {
  if (name.empty() || name == kEveryone) return;
  if (action == "ADD") {
    addChoice(name);
  } else if (action == "DEL") {
    const int at = users_.Find(name);
    if (at < 0) return;
    if (!widget()) {
      users_.Erase(name);
      return;
    }
    const int index = at + 1;
    to_->blockSignals(true);
    const bool current = to_->currentIndex() == index;
    toModel_->removing(index);
    users_.Erase(name);
    toModel_->removed();
    if (current) to_->setCurrentIndex(0);  // a removed recipient falls back to everyone
    to_->blockSignals(false);
  }
}

void TeoChat::ClearUsers() {
  users_.Clear();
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
  if (!lines_.empty()) cur.insertBlock();
  // insertText never reads markup: what the server or a user sends is shown as it stands.
  cur.insertText(BreakLongRuns(ShownPart(text)), fmt);
  std::string kept = text;
  for (char& c : kept)
    if (c == '\r' || c == '\n') c = ' ';
  lines_.push_back(std::move(kept));
  while (lines_.size() > static_cast<std::size_t>(kHistoryLines)) lines_.pop_front();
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
  std::string out;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    if (i) out += '\n';
    out += lines_[i];
  }
  return out;
}

}  // namespace platform
