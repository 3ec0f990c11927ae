#include "platform/maker/ZymList.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMouseEvent>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>
#include <limits>

#include "platform/maker/MakerText.h"
#include "platform/QtColour.h"
#include "shared/vb.h"

namespace platform {

// The table asks for the cells it shows, so a room of any size costs the table nothing per row.
class ZymListModel : public QAbstractTableModel {
 public:
  ZymListModel(FrmZymListGm* owner, QObject* parent) : QAbstractTableModel(parent), owner_(owner) {}

  // The rows the view knows of: a removal reaches the view once per turn of the event loop, as
  // the view's header redoes its bookkeeping of every row at each removal; meanwhile the rows past
  // the list's end are blank.
  int rowCount(const QModelIndex& parent = QModelIndex()) const override {
    return parent.isValid() || !owner_ ? 0 : viewRows_;
  }
  int columnCount(const QModelIndex& parent = QModelIndex()) const override {
    return parent.isValid() || !owner_ ? 0 : owner_->shown_;
  }
  QVariant data(const QModelIndex& index, int role) const override {
    if (!owner_ || !index.isValid() || index.row() >= owner_->rows_.Count()) return QVariant();  // blank
    const std::string& row = owner_->rows_.At(index.row());
    if (role == Qt::DisplayRole) return QString::fromStdString(owner_->cellText(row, index.column()));
    if (role == Qt::FontRole && !owner_->myName_.empty() && owner_->rows_.KeyOf(row) == owner_->myName_) {
      QFont f;
      f.setBold(true);
      return f;
    }
    return QVariant();
  }
  QVariant headerData(int section, Qt::Orientation o, int role) const override {
    if (!owner_ || o != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= owner_->shown_)
      return QVariant();
    std::string t = owner_->columns_[section];
    if (section == 2 && !owner_->scoreCaption_.empty()) t = owner_->scoreCaption_;
    return QString::fromStdString(t);
  }

  void reset() {
    beginResetModel();
    viewRows_ = owner_->rows_.Count();
    endResetModel();
  }
  // Rows added at the end: those past the view's rows are inserted, the blank ones before filled.
  void added(int first) {
    const int count = owner_->rows_.Count();
    if (first < viewRows_) changedRows(first, std::min(viewRows_, count) - 1);
    if (count > viewRows_) {
      beginInsertRows(QModelIndex(), viewRows_, count - 1);
      viewRows_ = count;
      endInsertRows();
    }
  }
  // Rows from `first` on moved up by one.
  void shifted(int first) {
    const int last = std::min(viewRows_ - 1, owner_->rows_.Count());
    if (first <= last) changedRows(first, last);
    if (posted_) return;
    posted_ = true;
    QTimer::singleShot(0, this, [this] {
      posted_ = false;
      if (!owner_) return;
      const int count = owner_->rows_.Count();
      if (count >= viewRows_) return;
      // A current cell on a blank row would move to a user's row and pick it.
      if (QItemSelectionModel* sel = owner_->table() ? owner_->table()->selectionModel() : nullptr)
        if (sel->currentIndex().isValid() && sel->currentIndex().row() >= count) sel->clearCurrentIndex();
      beginRemoveRows(QModelIndex(), count, viewRows_ - 1);
      viewRows_ = count;
      endRemoveRows();
    });
  }
  void changedRow(int row) { changedRows(row, row); }
  void changedRows(int first, int last) {
    emit dataChanged(index(first, 0), index(last, std::max(0, owner_->shown_ - 1)));
  }
  void changedAll() {
    if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, std::max(0, owner_->shown_ - 1)));
    emit headerDataChanged(Qt::Horizontal, 0, std::max(0, owner_->shown_ - 1));
  }

  FrmZymListGm* owner_;
  int viewRows_ = 0;
  bool posted_ = false;
};

class ZymListTable : public QTableView {
 public:
  ZymListTable(FrmZymListGm* owner, QWidget* parent) : QTableView(parent), owner_(owner) {}

 protected:
  void mousePressEvent(QMouseEvent* e) override {
    QTableView::mousePressEvent(e);
    int row = rowAt(e->position().toPoint().y());
    if (row < 0 || !owner_) return;
    if (e->button() == Qt::LeftButton || e->button() == Qt::RightButton)
      owner_->clicked(row, e->button() == Qt::RightButton);
  }

 private:
  FrmZymListGm* owner_;
  friend class FrmZymListGm;
};

namespace {


QWidget* makeFrame(QWidget* parent) {
  auto* w = new QWidget(parent);
  auto* lay = new QVBoxLayout(w);
  lay->setContentsMargins(0, 0, 0, 0);
  lay->setSpacing(0);
  return w;
}

const std::string kLevelColumn = "级别";

// A cell shows at most this many bytes of its field: a name of a mebibyte is kept whole in the row,
// but no cell is drawn that no pane could show.
constexpr std::size_t kCellBytes = 256;

// Field c of a row, without copying the row.
std::string_view Field(std::string_view row, int c) {
  std::size_t start = 0;
  for (int i = 0; i < c; ++i) {
    std::size_t p = row.find('`', start);
    if (p == std::string_view::npos) return std::string_view();
    start = p + 1;
  }
  std::size_t end = row.find('`', start);
  return row.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

// The start of a text, cut at a character's boundary.
std::string Shown(std::string_view t) {
  if (t.size() <= kCellBytes) return std::string(t);
  std::size_t n = kCellBytes;
  while (n > 0 && (static_cast<unsigned char>(t[n]) & 0xC0) == 0x80) --n;
  return std::string(t.substr(0, n)) + "…";
}

}  // namespace

FrmZymListGm::FrmZymListGm(QWidget* parent) : Control(makeFrame(parent)) {
  QWidget* w = widget();
  titleLabel_ = new QLabel(w);
  titleLabel_->setTextFormat(Qt::PlainText);
  titleLabel_->setAutoFillBackground(true);
  titleLabel_->setContentsMargins(4, 2, 4, 2);
  table_ = new ZymListTable(this, w);
  model_ = new ZymListModel(this, table_);
  table_->setModel(model_);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  table_->verticalHeader()->hide();
  table_->setWordWrap(false);
  table_->horizontalHeader()->setHighlightSections(false);
  auto* lay = static_cast<QVBoxLayout*>(w->layout());
  lay->addWidget(titleLabel_);
  lay->addWidget(table_, 1);
  applyHeadColours();
}

// The widget goes with the control, or earlier with its window; it never calls a control that is gone.
FrmZymListGm::~FrmZymListGm() {
  if (widget()) {
    table_->owner_ = nullptr;
    model_->owner_ = nullptr;
  }
}

QTableView* FrmZymListGm::table() const { return widget() ? table_ : nullptr; }

void FrmZymListGm::refreshRows() {
  if (widget()) model_->changedAll();
}

void FrmZymListGm::SetMyUserName(const std::string& name) {
  myName_ = name;
  refreshRows();
}

void FrmZymListGm::SetHeadBackColor(Colour c) {
  headBack_ = c;
  applyHeadColours();
}

void FrmZymListGm::SetHeadForeColor(Colour c) {
  headFore_ = c;
  applyHeadColours();
}

void FrmZymListGm::applyHeadColours() {
  if (!widget()) return;
  QPalette p = titleLabel_->palette();
  p.setColor(QPalette::Window, ToQColor(headBack_));
  p.setColor(QPalette::WindowText, ToQColor(headFore_));
  titleLabel_->setPalette(p);
}

void FrmZymListGm::SetRowPadding(int pixels) {
  padding_ = std::clamp(pixels, 0, 40);
  if (!widget()) return;
  table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 2 * padding_);
}

void FrmZymListGm::SetTitle(const std::string& title) {
  title_ = title;
  if (widget()) titleLabel_->setText(QString::fromStdString(title));
}

void FrmZymListGm::SetScoreCaption(const std::string& caption) {
  scoreCaption_ = caption;
  refreshHeader();
}

void FrmZymListGm::SetColumns(const std::string& names, int shown) {
  columns_ = maker::SplitFields(names);
  shown_ = std::clamp(shown, 0, static_cast<int>(columns_.size()));
  levelColumn_ = 3;
  for (int c = 0; c < shown_; ++c)
    if (columns_[c] == kLevelColumn) levelColumn_ = c;
  if (widget()) model_->reset();
  SetColumnWidths("");
}

void FrmZymListGm::SetColumnWidths(const std::string& widths) {
  if (!widths.empty()) {
    widths_.clear();
    for (const auto& f : maker::SplitFields(widths))
      widths_.push_back(static_cast<int>(vb::ValRounded(f, 0, 2000)));
  }
  if (!widget()) return;
  for (int c = 0; c < shown_ && c < static_cast<int>(widths_.size()); ++c) table_->setColumnWidth(c, widths_[c]);
}

void FrmZymListGm::SetLevelInfo(const std::string& levels) {
  // The same table format as the client's own: "title_threshold" entries; an empty text keeps the table.
  if (levels.empty()) return;
  levels_.clear();
  for (const auto& entry : maker::SplitFields(levels)) {
    Level l{0, entry};
    auto us = entry.find('_');
    if (us != std::string::npos) {
      l.title = entry.substr(0, us);
      double v = vb::RoundHalfEven(vb::Val(std::string_view(entry).substr(us + 1)));
      if (v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max())
        l.min = static_cast<std::int32_t>(v);
    }
    levels_.push_back(std::move(l));
  }
  refreshRows();
}

std::string FrmZymListGm::LevelName(std::int64_t v) const {
  if (levels_.empty()) return "未知级别";
  if (v <= levels_.front().min) return levels_.front().title;
  if (v >= levels_.back().min) return levels_.back().title;
  for (std::size_t i = 1; i < levels_.size(); ++i)
    if (levels_[i].min > v) return levels_[i - 1].title;
  return levels_.back().title;
}

void FrmZymListGm::refreshHeader() {
  if (widget()) emit model_->headerDataChanged(Qt::Horizontal, 0, std::max(0, shown_ - 1));
}

int FrmZymListGm::ShownColumns() const { return shown_; }

std::string FrmZymListGm::ColumnTitle(int column) const {
  if (!widget()) return std::string();
  return model_->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString().toStdString();
}

std::string FrmZymListGm::cellText(const std::string& row, int c) const {
  if (c < 0 || c >= shown_) return std::string();
  const std::string_view field = Field(row, c);
  if (c == levelColumn_ && field.data() != nullptr)
    return LevelName(vb::ValRounded(std::string(field.substr(0, 64)), std::numeric_limits<std::int32_t>::min(),
                                    std::numeric_limits<std::int32_t>::max()));
  return Shown(field);
}

std::string FrmZymListGm::GetRow(const std::string& name) const {
  int r = rows_.Find(name);
  return r < 0 ? std::string() : rows_.At(r);
}

void FrmZymListGm::AddRow(const std::string& row) {
  bool added = false;
  const int r = rows_.Put(row, &added);
  if (r < 0) return;
  if (widget()) {
    if (added)
      model_->added(r);
    else
      model_->changedRow(r);
  }
  changed({std::string(rows_.KeyAt(r))});
}

void FrmZymListGm::DelRow(const std::string& name) {
  const int r = rows_.Find(name);
  if (r < 0) return;
  if (!widget()) {
    rows_.Erase(name);
    return;
  }
  // The table is told that the rows from r on changed, and loses its last rows later: the same rows
  // shown, but a view moves its per-row state for every row after a removed one, and a wave of
  // leaves from a big room would cost by the square of the room.
  int selected = -1;
  if (QItemSelectionModel* sel = table_->selectionModel()) {
    const QModelIndexList picked = sel->selectedRows();
    if (!picked.isEmpty()) selected = picked.front().row();
  }
  rows_.Erase(name);
  model_->shifted(r);
  if (selected >= 0 && selected >= r && table_->selectionModel()) {
    table_->selectionModel()->clearSelection();
    table_->selectionModel()->clearCurrentIndex();
    if (selected > r) table_->selectRow(selected - 1);
  }
}

void FrmZymListGm::Clear() {
  rows_.Clear();
  if (widget()) model_->reset();
}

void FrmZymListGm::LoadAll(const std::string& text) {
  // Rows first, the table told once.
  std::vector<std::string> names;
  const int before = rows_.Count();
  bool replaced = false;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::size_t len = end - start;
    if (len > 0 && text[start + len - 1] == '\r') --len;
    std::string row = text.substr(start, len);
    start = end + 1;
    bool added = false;
    const int r = rows_.Put(std::move(row), &added);
    if (r < 0) continue;
    if (!added && r < before) replaced = true;
    names.emplace_back(rows_.KeyAt(r));
  }
  if (widget()) {
    if (rows_.Count() > before) model_->added(before);
    if (replaced) model_->changedAll();
  }
  if (!names.empty()) changed(names);
}

void FrmZymListGm::UpdateRow(const std::string& row) {
  const std::string name = maker::FirstField(row);
  if (name.empty() || rows_.Find(name) < 0) return;
  const int r = rows_.Put(row);
  if (widget()) model_->changedRow(r);
  changed({name});
}

int FrmZymListGm::RowCount() const { return rows_.Count(); }

std::vector<std::string> FrmZymListGm::Names() const {
  std::vector<std::string> out;
  out.reserve(static_cast<std::size_t>(rows_.Count()));
  for (int r = 0; r < rows_.Count(); ++r) out.emplace_back(rows_.KeyAt(r));
  return out;
}

std::string FrmZymListGm::CellText(int row, int column) const {
  if (!widget() || row < 0 || row >= rows_.Count()) return std::string();
  return cellText(rows_.At(row), column);
}

void FrmZymListGm::changed(const std::vector<std::string>& names) {
  std::string joined;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i) joined += '`';
    joined += names[i];
  }
  auto cb = UsersChanged;
  if (cb) cb(joined);
}

void FrmZymListGm::clicked(int row, bool right) {
  if (row < 0 || row >= rows_.Count()) return;
  std::string text = rows_.At(row);
  auto cb = UserClick;
  if (cb) cb(right ? 1 : 0, static_cast<std::int16_t>(std::min(row, 32767)), maker::FirstField(text), text);
}

}  // namespace platform
