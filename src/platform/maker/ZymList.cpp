#include "platform/maker/ZymList.h"

#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>
#include <limits>

#include "platform/maker/MakerText.h"
#include "platform/QtColour.h"
#include "shared/vb.h"

namespace platform {

class ZymListTable : public QTableWidget {
 public:
  ZymListTable(FrmZymListGm* owner, QWidget* parent) : QTableWidget(parent), owner_(owner) {}

 protected:
  void mousePressEvent(QMouseEvent* e) override {
    QTableWidget::mousePressEvent(e);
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

}  // namespace

FrmZymListGm::FrmZymListGm(QWidget* parent) : Control(makeFrame(parent)) {
  QWidget* w = widget();
  titleLabel_ = new QLabel(w);
  titleLabel_->setTextFormat(Qt::PlainText);
  titleLabel_->setAutoFillBackground(true);
  titleLabel_->setContentsMargins(4, 2, 4, 2);
  table_ = new ZymListTable(this, w);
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
  if (widget()) table_->owner_ = nullptr;
}

QTableWidget* FrmZymListGm::table() const { return widget() ? table_ : nullptr; }

void FrmZymListGm::SetMyUserName(const std::string& name) {
  myName_ = name;
  for (int r = 0; r < static_cast<int>(rows_.size()); ++r) fillRow(r, maker::SplitFields(rows_[r]));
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
  if (widget()) table_->setColumnCount(shown_);
  refreshHeader();
  for (int r = 0; r < static_cast<int>(rows_.size()); ++r) fillRow(r, maker::SplitFields(rows_[r]));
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
  for (int r = 0; r < static_cast<int>(rows_.size()); ++r) fillRow(r, maker::SplitFields(rows_[r]));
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
  if (!widget()) return;
  for (int c = 0; c < shown_; ++c) {
    std::string t = columns_[c];
    if (c == 2 && !scoreCaption_.empty()) t = scoreCaption_;
    auto* item = table_->horizontalHeaderItem(c);
    if (!item) {
      item = new QTableWidgetItem;
      table_->setHorizontalHeaderItem(c, item);
    }
    item->setText(QString::fromStdString(t));
  }
}

int FrmZymListGm::ShownColumns() const { return shown_; }

std::string FrmZymListGm::ColumnTitle(int column) const {
  if (!widget()) return std::string();
  auto* item = table_->horizontalHeaderItem(column);
  return item ? item->text().toStdString() : std::string();
}

void FrmZymListGm::fillRow(int r, const std::vector<std::string>& fields) {
  if (!widget()) return;
  int levelCol = 3;
  for (int c = 0; c < shown_; ++c)
    if (columns_[c] == kLevelColumn) levelCol = c;
  const bool mine = !fields.empty() && !myName_.empty() && fields[0] == myName_;
  for (int c = 0; c < shown_; ++c) {
    std::string text = c < static_cast<int>(fields.size()) ? fields[c] : std::string();
    if (c == levelCol && c < static_cast<int>(fields.size()))
      text = LevelName(vb::ValRounded(fields[c], std::numeric_limits<std::int32_t>::min(),
                                      std::numeric_limits<std::int32_t>::max()));
    auto* item = table_->item(r, c);
    if (!item) {
      item = new QTableWidgetItem;
      item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
      table_->setItem(r, c, item);
    }
    item->setText(QString::fromStdString(text));
    // Only a change of weight is set: every set redraws, and a room fills thousands of cells.
    QFont f = item->font();
    if (f.bold() != mine) {
      f.setBold(mine);
      item->setFont(f);
    }
  }
}

int FrmZymListGm::findRow(const std::string& name) const {
  auto it = index_.find(name);
  return it == index_.end() ? -1 : it->second;
}

void FrmZymListGm::reindexFrom(int first) {
  for (int r = std::max(first, 0); r < static_cast<int>(names_.size()); ++r) index_[names_[r]] = r;
}

std::string FrmZymListGm::GetRow(const std::string& name) const {
  int r = findRow(name);
  return r < 0 ? std::string() : rows_[r];
}

std::string FrmZymListGm::putRow(const std::string& row) {
  std::string name = maker::FirstField(row);
  if (name.empty()) return name;
  int r = findRow(name);
  if (r < 0) {
    r = static_cast<int>(rows_.size());
    rows_.push_back(row);
    names_.push_back(name);
    index_.emplace(name, r);
    if (widget()) table_->insertRow(r);
  } else {
    rows_[r] = row;
  }
  fillRow(r, maker::SplitFields(row));
  return name;
}

void FrmZymListGm::AddRow(const std::string& row) {
  std::string name = putRow(row);
  if (!name.empty()) changed({name});
}

void FrmZymListGm::DelRow(const std::string& name) {
  int r = findRow(name);
  if (r < 0) return;
  index_.erase(name);
  rows_.erase(rows_.begin() + r);
  names_.erase(names_.begin() + r);
  reindexFrom(r);
  if (widget()) table_->removeRow(r);
}

void FrmZymListGm::Clear() {
  rows_.clear();
  names_.clear();
  index_.clear();
  if (widget()) table_->setRowCount(0);
}

void FrmZymListGm::LoadAll(const std::string& text) {
  // Rows first, the table grown once: inserting table rows one by one costs more with every row.
  std::vector<std::string> names;
  std::vector<int> replaced;
  const int before = static_cast<int>(rows_.size());
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string row = text.substr(start, end - start);
    if (!row.empty() && row.back() == '\r') row.pop_back();
    start = end + 1;
    std::string name = maker::FirstField(row);
    if (name.empty()) continue;
    int r = findRow(name);
    if (r < 0) {
      index_.emplace(name, static_cast<int>(rows_.size()));
      rows_.push_back(std::move(row));
      names_.push_back(name);
    } else {
      rows_[r] = std::move(row);
      if (r < before) replaced.push_back(r);
    }
    names.push_back(std::move(name));
  }
  if (widget()) {
    table_->setRowCount(static_cast<int>(rows_.size()));
    for (int r : replaced) fillRow(r, maker::SplitFields(rows_[r]));
    for (int r = before; r < static_cast<int>(rows_.size()); ++r) fillRow(r, maker::SplitFields(rows_[r]));
  }
  if (!names.empty()) changed(names);
}

void FrmZymListGm::UpdateRow(const std::string& row) {
  std::string name = maker::FirstField(row);
  int r = name.empty() ? -1 : findRow(name);
  if (r < 0) return;
  rows_[r] = row;
  fillRow(r, maker::SplitFields(row));
  changed({name});
}

int FrmZymListGm::RowCount() const { return static_cast<int>(rows_.size()); }

std::vector<std::string> FrmZymListGm::Names() const { return names_; }

std::string FrmZymListGm::CellText(int row, int column) const {
  if (!widget()) return std::string();
  auto* item = table_->item(row, column);
  return item ? item->text().toStdString() : std::string();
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
  if (row < 0 || row >= static_cast<int>(rows_.size())) return;
  std::string text = rows_[row];
  auto cb = UserClick;
  if (cb) cb(right ? 1 : 0, static_cast<std::int16_t>(std::min(row, 32767)), maker::FirstField(text), text);
}

}  // namespace platform
