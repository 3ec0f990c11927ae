#pragma once
// The user-list control: a titled table of users keyed by user name. Each row is a user record of
// fields separated by the backquote; the first columns are shown, the rest are kept with the row.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Control.h"
#include "platform/Picture.h"
#include "platform/maker/KeyedList.h"

class QLabel;
class QTableView;
class QWidget;

namespace platform {

class ZymListTable;
class ZymListModel;

class FrmZymListGm : public Control {
 public:
  explicit FrmZymListGm(QWidget* parent = nullptr);
  ~FrmZymListGm() override;

  // The own user's row is shown in bold.
  std::string MyUserName() const { return myName_; }
  void SetMyUserName(const std::string& name);

  // Title bar: back colour, text colour; the numeric property is the rows' vertical padding in pixels.
  void SetHeadBackColor(Colour c);
  void SetHeadForeColor(Colour c);
  void SetRowPadding(int pixels);

  std::string Title() const { return title_; }
  void SetTitle(const std::string& title);
  // Header of the score column (the third), overriding the name SetColumns gave it.
  std::string ScoreCaption() const { return scoreCaption_; }
  void SetScoreCaption(const std::string& caption);

  // Column names joined by the backquote; the first `shown` of them are displayed.
  void SetColumns(const std::string& names, int shown);
  // Widths in pixels of the shown columns, in order, joined by the backquote.
  void SetColumnWidths(const std::string& widths);
  // Level table: entries "title_threshold" joined by the backquote; the level column shows the title
  // for the row's level value.
  void SetLevelInfo(const std::string& levels);
  // The title the level column shows for a value.
  std::string LevelName(std::int64_t value) const;

  // The row of that user as it was added, or "".
  std::string GetRow(const std::string& name) const;
  // Adds a row (a row of the same name is replaced in place). Raises UsersChanged.
  void AddRow(const std::string& row);
  void DelRow(const std::string& name);
  void Clear();
  // Rows separated by LF (a CR before it is dropped), each a user record; empty lines are skipped.
  // Raises UsersChanged once with every name loaded.
  void LoadAll(const std::string& rows);
  // Replaces the row whose first field matches; a user not listed is ignored.
  void UpdateRow(const std::string& row);

  int RowCount() const;
  // The user names in display order.
  std::vector<std::string> Names() const;
  // Shown text of a cell (platform tests and diagnostics); a very long field shows its start.
  std::string CellText(int row, int column) const;
  int ShownColumns() const;
  std::string ColumnTitle(int column) const;

  // Names joined by the backquote.
  std::function<void(const std::string& names)> UsersChanged;
  // flag 1 for a right click, 0 for a left click; second argument the row's index.
  std::function<void(std::int16_t flag, std::int16_t index, const std::string& name, const std::string& row)>
      UserClick;

  QTableView* table() const;

 private:
  friend class ZymListTable;
  friend class ZymListModel;
  // The shown text of one cell of a row.
  std::string cellText(const std::string& row, int column) const;
  void refreshRows();
  void refreshHeader();
  void applyHeadColours();
  void clicked(int row, bool right);
  void changed(const std::vector<std::string>& names);

  struct Level {
    std::int32_t min;
    std::string title;
  };

  QLabel* titleLabel_;
  ZymListTable* table_;
  ZymListModel* model_;
  std::string myName_, title_, scoreCaption_;
  std::vector<std::string> columns_;
  std::vector<int> widths_;
  int shown_ = 0;
  int padding_ = 0;
  std::vector<Level> levels_;
  int levelColumn_ = 3;
  // The rows as added, in display order, keyed by name: the table reads the rows it shows from here.
  maker::KeyedList rows_{true};
  Colour headBack_ = RGB(0, 138, 140), headFore_ = RGB(255, 255, 255);
};

}  // namespace platform
