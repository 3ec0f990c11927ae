/*
 * Exercises the FrmZymListGm user list: rows are backtick-separated fields keyed by the user name
 * in the first, the first eleven shown as table columns, with the level column mapped through a
 * table of title_threshold entries. The fixture sets the list up and records its UsersChanged and
 * UserClick callbacks; the tests add, update, delete and bulk-load rows, then check the stored
 * rows, the table model, level titles, change notices, click reports and how the selection follows
 * deletions.
 */
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QTableView>
#include <QtTest/QTest>
#include <string>
#include <vector>

#include "platform/maker/ZymList.h"
#include "wait_until.h"

using platform::FrmZymListGm;

namespace {

// Sixteen column titles; SetColumns shows only the first eleven, and the rest stay as hidden
// fields of each row.
const char* kColumns =
    "用户名`用户ID`积分`级别`旁观对象`总局数`胜率`逃跑率`胜`输`和`人物类型`图标号`实际椅子号`举手`掉线";

// Builds a row of all sixteen fields in kColumns' order, the user ID being id_ plus the name; only
// the name, level, watched user and chair vary.
std::string Row(const std::string& name, const std::string& level = "150", const std::string& watched = "",
                const std::string& chair = "2") {
  return name + "`id_" + name + "`1234`" + level + "`" + watched + "`88`51`2`40`38`10`x`2500`" + chair + "`1`0";
}

// The list as the main window sets it up.
struct ListFixture : ::testing::Test {
  FrmZymListGm list;
  std::vector<std::string> changed;
  struct Click {
    int flag;
    std::string name, row;
  };
  std::vector<Click> clicks;

  void SetUp() override {
    list.SetMyUserName("me");
    list.SetTitle("用户列表");
    list.SetScoreCaption("积分");
    list.SetColumns(kColumns, 11);
    list.SetColumnWidths("100`90`70`80`80`60`50`50`50`50`50");
    // Each entry is a title and the lowest value it covers, e.g. a level of 150 is at least 100
    // but below 200 and so shows the second title.
    list.SetLevelInfo("新手_0`高手_100`大师_200");
    list.UsersChanged = [this](const std::string& names) { changed.push_back(names); };
    list.UserClick = [this](std::int16_t flag, std::int16_t, const std::string& name, const std::string& row) {
      clicks.push_back({flag, name, row});
    };
    list.Move(0, 0, 800, 300);
    list.SetVisible(true);
  }
};

}  // namespace

TEST_F(ListFixture, ShowsElevenColumnsWithTheirWidthsAndKeepsTheOtherFieldsInTheRow) {
  const std::string row = Row("alice");
  list.AddRow(row);
  ASSERT_EQ(list.ShownColumns(), 11);
  EXPECT_EQ(list.table()->model()->columnCount(), 11);
  const int widths[] = {100, 90, 70, 80, 80, 60, 50, 50, 50, 50, 50};
  const char* titles[] = {"用户名", "用户ID", "积分", "级别", "旁观对象", "总局数", "胜率", "逃跑率", "胜", "输", "和"};
  const char* cells[] = {"alice", "id_alice", "1234", "高手", "", "88", "51", "2", "40", "38", "10"};
  for (int c = 0; c < 11; ++c) {
    SCOPED_TRACE(c);
    EXPECT_EQ(list.table()->columnWidth(c), widths[c]);
    EXPECT_EQ(list.ColumnTitle(c), titles[c]);
    EXPECT_EQ(list.CellText(0, c), cells[c]) << "the level column shows the title, not the value";
  }
  EXPECT_EQ(list.GetRow("alice"), row) << "hidden fields stay in the row as added";
}

TEST_F(ListFixture, LevelColumnUsesTheLevelTable) {
  struct Case {
    std::string value, title;
  };
  // A value below the lowest threshold, or one that is no number, gets the first title; 150.5
  // still falls in the band from 100.
  const Case cases[] = {{"-5", "新手"},  {"0", "新手"},    {"99", "新手"},     {"100", "高手"},
                        {"150", "高手"}, {"200", "大师"},  {"1000", "大师"},   {"abc", "新手"},
                        {"150.5", "高手"}};
  for (const auto& c : cases) {
    list.Clear();
    list.AddRow(Row("u", c.value));
    EXPECT_EQ(list.CellText(0, 3), c.title) << "value " << c.value;
  }
  // Without SetLevelInfo the list has no table and shows a fixed fallback title.
  FrmZymListGm bare;
  bare.SetColumns(kColumns, 11);
  bare.AddRow(Row("u"));
  EXPECT_EQ(bare.CellText(0, 3), "未知级别");
}

TEST_F(ListFixture, LevelTableEntriesAreReadLikeTheLaunchArgument) {
  struct Case {
    const char* table;
    const char* value;
    const char* title;
  };
  const Case cases[] = {
      {"甲_0`乙_100_9", "150", "乙"},          // further "_" are ignored
      {"甲_0`乙", "5", "乙"},                  // no "_": threshold 0, the whole entry is the title
      {"甲_0`乙_abc`丙_100", "50", "乙"},      // a threshold that is no number reads as 0
      {"甲_-10`乙_99999999999", "5", "乙"},    // so does one outside 32 bits
      {"甲_0`乙_10.5", "10", "乙"},            // 10.5 rounds to 10 (halves to even)
      {"甲_0`乙_11.5", "11", "甲"},            // 11.5 rounds to 12
      {"", "150", "高手"},                     // an empty text keeps the table
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.table);
    // Restores the fixture's table before each case, since an empty table text leaves the previous
    // one in place.
    list.SetLevelInfo("新手_0`高手_100`大师_200");
    list.SetLevelInfo(c.table);
    EXPECT_EQ(list.LevelName(std::stoll(c.value)), c.title);
  }
}

TEST_F(ListFixture, RowOperationsAreKeyedByUserName) {
  list.AddRow(Row("alice"));
  list.AddRow(Row("bob", "0", "alice"));
  list.AddRow(Row("carol"));
  EXPECT_EQ(list.Names(), (std::vector<std::string>{"alice", "bob", "carol"}));
  EXPECT_EQ(list.GetRow("nobody"), "");
  EXPECT_EQ(list.GetRow("ali"), "") << "no prefix match";

  // Deleting an unlisted name does nothing, and the rows after a removed one move up.
  list.DelRow("bob");
  list.DelRow("nobody");
  EXPECT_EQ(list.Names(), (std::vector<std::string>{"alice", "carol"}));
  EXPECT_EQ(list.CellText(1, 0), "carol") << "the table follows the rows";

  // Adding a listed name replaces its row in place, so alice stays first and her level 250 shows
  // the top title.
  list.AddRow(Row("alice", "250"));
  EXPECT_EQ(list.RowCount(), 2) << "a second row of a name replaces the first";
  EXPECT_EQ(list.CellText(0, 3), "大师");

  list.UpdateRow(Row("carol", "0"));
  EXPECT_EQ(list.GetRow("carol"), Row("carol", "0"));
  EXPECT_EQ(list.CellText(1, 3), "新手");
  list.UpdateRow(Row("dave"));
  EXPECT_EQ(list.GetRow("dave"), "") << "an update does not add a user";

  list.Clear();
  EXPECT_EQ(list.RowCount(), 0);
  EXPECT_EQ(list.table()->model()->rowCount(), 0);
  EXPECT_EQ(list.GetRow("alice"), "");
}

TEST_F(ListFixture, LoadAllReadsLinesOfRows) {
  // Mixed LF, CRLF and blank-line separators; the blank line yields no row, so three names load.
  list.LoadAll(Row("a") + "\n" + Row("b") + "\r\n\n" + Row("c"));
  EXPECT_EQ(list.Names(), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(list.GetRow("b"), Row("b")) << "a CR before the LF is not part of the row";
  EXPECT_EQ(list.GetRow("c"), Row("c"));

  // Onto a list: new names at the end in their order, a listed or repeated name replaced in place.
  list.Clear();
  list.AddRow(Row("x", "0"));
  // x is listed, so its new row replaces it at index 0; y is new and appended, then its repeat in
  // the same load replaces it in place, ending at level 150.
  list.LoadAll(Row("y", "0") + "\n" + Row("x", "250") + "\n" + Row("y", "150"));
  EXPECT_EQ(list.Names(), (std::vector<std::string>{"x", "y"}));
  ASSERT_EQ(list.table()->model()->rowCount(), 2);
  EXPECT_EQ(list.GetRow("x"), Row("x", "250"));
  EXPECT_EQ(list.GetRow("y"), Row("y", "150"));
  EXPECT_EQ(list.CellText(0, 3), "大师");
  EXPECT_EQ(list.CellText(1, 0), "y");
  EXPECT_EQ(list.CellText(1, 3), "高手");
  // The rows after a removed one are still found by name.
  list.LoadAll(Row("z"));
  list.DelRow("x");
  list.UpdateRow(Row("z", "0"));
  EXPECT_EQ(list.Names(), (std::vector<std::string>{"y", "z"}));
  EXPECT_EQ(list.CellText(1, 3), "新手");
  EXPECT_EQ(list.GetRow("x"), "");
}

TEST_F(ListFixture, UsersChangedNamesTheRowsAddedOrChanged) {
  struct Case {
    const char* what;
    std::function<void()> act;
    std::vector<std::string> events;
  };
  // UsersChanged fires once per call with the added or updated names joined by backticks, e.g. one
  // event a`b for a two-row load; deletions, clears, an empty load and an update of an unlisted
  // name fire nothing.
  const std::vector<Case> cases = {
      {"AddRow", [&] { list.AddRow(Row("x")); }, {"x"}},
      {"LoadAll", [&] { list.LoadAll(Row("a") + "\n" + Row("b") + "\n"); }, {"a`b"}},
      {"UpdateRow of a listed user", [&] { list.UpdateRow(Row("keep", "7")); }, {"keep"}},
      {"UpdateRow of an unknown user", [&] { list.UpdateRow(Row("ghost")); }, {}},
      {"LoadAll of nothing", [&] { list.LoadAll(""); }, {}},
      {"DelRow", [&] { list.DelRow("keep"); }, {}},
      {"Clear", [&] { list.Clear(); }, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from a list holding only keep, with the event from that setup cleared.
    list.Clear();
    list.AddRow(Row("keep"));
    changed.clear();
    c.act();
    EXPECT_EQ(changed, c.events);
  }
}

TEST_F(ListFixture, ClicksReportTheUserWithLeftZeroAndRightOne) {
  list.AddRow(Row("alice"));
  list.AddRow(Row("bob"));
  QWidget* vp = list.table()->viewport();
  // Clicks the centre of bob's second cell; the flag is 0 for the left button and 1 for the right,
  // and the row is bob's full stored row.
  const QRect cell = list.table()->visualRect(list.table()->model()->index(1, 1));
  QTest::mouseClick(vp, Qt::LeftButton, {}, cell.center());
  QTest::mouseClick(vp, Qt::RightButton, {}, cell.center());
  // Below the last row there is no user.
  QTest::mouseClick(vp, Qt::LeftButton, {}, QPoint(5, vp->height() - 3));
  // The click on the empty area reports nothing, so only two clicks are recorded.
  ASSERT_EQ(clicks.size(), 2u);
  EXPECT_EQ(clicks[0].flag, 0);
  EXPECT_EQ(clicks[1].flag, 1);
  for (const auto& c : clicks) {
    EXPECT_EQ(c.name, "bob");
    EXPECT_EQ(c.row, Row("bob"));
  }
}

TEST_F(ListFixture, LeavesFromAnyPlaceKeepTheShownRowsTheNamesAndTheSelection) {
  struct Case {
    const char* what;
    std::vector<std::string> leave;
    int selected;          // the row picked before the leaves, -1 none
    int selectedAfter;     // where that user's row is afterwards, -1 none
  };
  // Selection indices are those before and after the deletions, e.g. selecting u7 and then
  // removing u0, u2, u4 and u6 ahead of it moves it to row 3; deleting the selected user clears
  // the selection.
  const std::vector<Case> cases = {
      {"the first", {"u0"}, 3, 2},
      {"one in the middle, below the selection", {"u5"}, 2, 2},
      {"the last", {"u9"}, 9, -1},
      {"the selected one", {"u4"}, 4, -1},
      {"a wave, every other one", {"u0", "u2", "u4", "u6", "u8"}, 7, 3},
      {"everyone", {"u0", "u1", "u2", "u3", "u4", "u5", "u6", "u7", "u8", "u9"}, -1, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    list.Clear();
    std::string rows;
    std::vector<std::string> want;
    for (int i = 0; i < 10; ++i) {
      rows += Row("u" + std::to_string(i)) + "\n";
      want.push_back("u" + std::to_string(i));
    }
    list.LoadAll(rows);
    if (c.selected >= 0) list.table()->selectRow(c.selected);
    for (const auto& name : c.leave) {
      list.DelRow(name);
      // Mirrors each deletion on the expected names so the order can be compared.
      want.erase(std::find(want.begin(), want.end(), name));
    }
    EXPECT_EQ(list.Names(), want);
    // The view's rows follow once the event loop has run.
    QCoreApplication::processEvents();
    QAbstractItemModel* m = list.table()->model();
    ASSERT_EQ(m->rowCount(), static_cast<int>(want.size()));
    for (int r = 0; r < m->rowCount(); ++r) {
      EXPECT_EQ(m->data(m->index(r, 0)).toString().toStdString(), want[r]);
      EXPECT_EQ(m->data(m->index(r, 1)).toString().toStdString(), "id_" + want[r]);
      EXPECT_EQ(list.GetRow(want[r]), Row(want[r]));
    }
    for (const auto& name : c.leave) EXPECT_EQ(list.GetRow(name), "");
    const QModelIndexList picked = list.table()->selectionModel()->selectedRows();
    if (c.selectedAfter < 0) {
      EXPECT_TRUE(picked.isEmpty());
    } else {
      ASSERT_EQ(picked.size(), 1);
      EXPECT_EQ(picked.front().row(), c.selectedAfter);
    }
    // A user who comes back is listed at the end again.
    list.AddRow(Row(c.leave.front()));
    EXPECT_EQ(list.Names().back(), c.leave.front());
  }
}
