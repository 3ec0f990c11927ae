#include <gtest/gtest.h>

#include <QHeaderView>
#include <QTableWidget>
#include <QtTest/QTest>
#include <string>
#include <vector>

#include "platform/maker/ZymList.h"
#include "wait_until.h"

using platform::FrmZymListGm;

namespace {

const char* kColumns =
    "用户名`用户ID`积分`级别`旁观对象`总局数`胜率`逃跑率`胜`输`和`人物类型`图标号`实际椅子号`举手`掉线";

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
  EXPECT_EQ(list.table()->columnCount(), 11);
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
  const Case cases[] = {{"-5", "新手"}, {"0", "新手"},     {"99", "新手"},  {"150", "高手"},
                        {"200", "大师"}, {"1000", "大师"}, {"abc", "新手"}, {"150.5", "高手"}};
  for (const auto& c : cases) {
    list.Clear();
    list.AddRow(Row("u", c.value));
    EXPECT_EQ(list.CellText(0, 3), c.title) << "value " << c.value;
  }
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

  list.DelRow("bob");
  list.DelRow("nobody");
  EXPECT_EQ(list.Names(), (std::vector<std::string>{"alice", "carol"}));
  EXPECT_EQ(list.CellText(1, 0), "carol") << "the table follows the rows";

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
  EXPECT_EQ(list.table()->rowCount(), 0);
  EXPECT_EQ(list.GetRow("alice"), "");
}

TEST_F(ListFixture, LoadAllReadsLinesOfRows) {
  list.LoadAll(Row("a") + "\n" + Row("b") + "\r\n\n" + Row("c"));
  EXPECT_EQ(list.Names(), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(list.GetRow("b"), Row("b")) << "a CR before the LF is not part of the row";
  EXPECT_EQ(list.GetRow("c"), Row("c"));

  // Onto a list: new names at the end in their order, a listed or repeated name replaced in place.
  list.Clear();
  list.AddRow(Row("x", "0"));
  list.LoadAll(Row("y", "0") + "\n" + Row("x", "250") + "\n" + Row("y", "150"));
  EXPECT_EQ(list.Names(), (std::vector<std::string>{"x", "y"}));
  ASSERT_EQ(list.table()->rowCount(), 2);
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
  const QRect cell = list.table()->visualItemRect(list.table()->item(1, 1));
  QTest::mouseClick(vp, Qt::LeftButton, {}, cell.center());
  QTest::mouseClick(vp, Qt::RightButton, {}, cell.center());
  // Below the last row there is no user.
  QTest::mouseClick(vp, Qt::LeftButton, {}, QPoint(5, vp->height() - 3));
  ASSERT_EQ(clicks.size(), 2u);
  EXPECT_EQ(clicks[0].flag, 0);
  EXPECT_EQ(clicks[1].flag, 1);
  for (const auto& c : clicks) {
    EXPECT_EQ(c.name, "bob");
    EXPECT_EQ(c.row, Row("bob"));
  }
}
