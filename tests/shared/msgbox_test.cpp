// The program's message box: layouts, countdown, buttons and access keys, icons, and the registry of
// open boxes with nested boxes and resets.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "platform/Screen.h"
#include "shared/MsgBox.h"
#include "shared/modPublicDefine.h"

namespace {

class MsgBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(lobby_.isValid());
    strLobbyPath = lobby_.path().toStdString() + "/";
    InitMsgObjects();
    platform::Screen::OverrideSize(1024, 768);
  }
  void TearDown() override {
    UnloadMsgObjects(0);
    InitMsgObjects();
    platform::Screen::OverrideSize(0, 0);
    QTest::qWait(1);  // lets the closed boxes go
  }

  void WriteIcon(const QString& folder, int type, QRgb colour) {
    QDir(lobby_.path()).mkpath(folder);
    QImage img(32, 32, QImage::Format_ARGB32);
    img.fill(colour);
    ASSERT_TRUE(img.save(lobby_.path() + "/" + folder + QStringLiteral("/Msg%1.ico").arg(type), "ICO"));
  }

  // Runs `inside` once the modal loop of the next box is running.
  static void Inside(std::function<void()> inside) { QTimer::singleShot(0, qApp, std::move(inside)); }

  static frmMsg* Box(int slot) {
    if (slot < 0 || slot > lngMsgObjectCount) return nullptr;
    return udtMsgObject[slot].frmMsgObject;
  }

  QTemporaryDir lobby_;
};

struct CountdownCase {
  uint8_t type;
  bool yesDefault;
  int32_t seconds;
  bool expected;
  int countingButton;
  std::vector<std::string> captions;  // the counting button's caption before each tick, then after the last
};

TEST_F(MsgBoxTest, CountdownPressesTheDefaultButton) {
  const std::vector<CountdownCase> cases = {
      {MsgBoxTypeOk, true, 10, true, 0,
       {"确定(&Y)", "确定(&Y) 10", "确定(&Y) 9", "确定(&Y) 8", "确定(&Y) 7", "确定(&Y) 6", "确定(&Y) 5",
        "确定(&Y) 4", "确定(&Y) 3", "确定(&Y) 2", "确定(&Y) 1", "确定(&Y) 0"}},
      {MsgBoxTypeYesNo, false, 2, false, 1, {"取消(&N)", "取消(&N) 2", "取消(&N) 1", "取消(&N) 0"}},
      {MsgBoxTypeYesNo, true, 1, true, 0, {"强退(&Y)", "强退(&Y) 1", "强退(&Y) 0"}},
      {MsgBoxTypeOk, true, 0, true, 0, {"确定(&Y)", "确定(&Y) 0"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << int(c.type) << ", " << c.seconds << " s");
    const std::string yes = c.type == MsgBoxTypeOk ? "确定" : "强退";
    std::vector<std::string> seen;
    std::string otherBefore, otherAfter;
    int ticksUntilClosed = 0;
    bool timerOn = false;
    int interval = 0;
    Inside([&] {
      frmMsg* b = Box(0);
      ASSERT_NE(b, nullptr);
      timerOn = b->tmrDelay.Enabled();
      interval = b->tmrDelay.Interval();
      int other = 1 - c.countingButton;
      otherBefore = b->cmdUser[other]->Caption();
      for (int t = 0; t < 100 && Box(0) == b && b->Visible(); ++t) {
        seen.push_back(b->cmdUser[c.countingButton]->Caption());
        otherAfter = b->cmdUser[other]->Caption();
        b->tmrDelay_Timer();
        ++ticksUntilClosed;
      }
      seen.push_back(b->cmdUser[c.countingButton]->Caption());
    });
    bool got = ShowMsgBox(0, nullptr, c.type, "note", "系统提示", c.seconds, yes, "取消", c.yesDefault);
    EXPECT_EQ(got, c.expected);
    EXPECT_TRUE(timerOn);
    EXPECT_EQ(interval, 1000);
    EXPECT_EQ(seen, c.captions);
    EXPECT_EQ(ticksUntilClosed, c.seconds + 1);
    EXPECT_EQ(otherBefore, otherAfter) << "only the default button counts";
    EXPECT_EQ(Box(0), nullptr) << "the slot is free again";
  }
}

TEST_F(MsgBoxTest, ZeroSecondsClosesAtTheFirstRealTick) {
  QElapsedTimer clock;
  clock.start();
  EXPECT_TRUE(ShowMsgBox(0, nullptr, MsgBoxTypeOk, "note", "t", 0, "确定", "", true));
  EXPECT_GE(clock.elapsed(), 990);
}

TEST_F(MsgBoxTest, LayoutOfEachType) {
  struct Case {
    uint8_t type;
    int w, h;
    bool titled;
    int labTop, labHeightLess;
    int buttons;
  };
  // Outer sizes 5960 x 1030 and 5525 x 2165 twips at 15 twips per pixel; inside, buttons of 89 x 23 are
  // placed from the inner width SW and height SH.
  const std::vector<Case> cases = {
      {MsgBoxTypeNotice, 397, 69, false, 25, 40, 0},
      {MsgBoxTypeOk, 368, 144, true, 22, 70, 1},
      {MsgBoxTypeYesNo, 368, 144, true, 22, 70, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.type));
    auto check = [&] {
      frmMsg* b = Box(0);
      ASSERT_NE(b, nullptr);
      EXPECT_EQ(b->OuterWidth(), c.w);
      EXPECT_EQ(b->OuterHeight(), c.h);
      EXPECT_EQ(b->Caption(), c.titled ? "标题" : "");
      EXPECT_EQ(bool(b->widget()->windowFlags() & Qt::WindowTitleHint), c.titled);
      EXPECT_TRUE(b->Topmost());
      // Centred on a 1024 x 768 screen, computed in twips.
      EXPECT_EQ(b->Left(), (1024 * 15 - c.w * 15) / 2 / 15);
      EXPECT_EQ(b->Top(), (768 * 15 - c.h * 15) / 2 / 15);
      EXPECT_EQ(b->labNote.Left(), 50);
      EXPECT_EQ(b->labNote.Top(), c.labTop);
      EXPECT_EQ(b->labNote.Width(), b->ScaleWidth() - 60);
      EXPECT_EQ(b->labNote.Height(), b->ScaleHeight() - c.labHeightLess);
      EXPECT_EQ(b->labNote.Caption(), "<b>a & b</b>");
      const int sw = b->ScaleWidth(), sh = b->ScaleHeight();
      const int lefts[2][2] = {{(sw - 89) / 2, 0}, {(sw - 2 * 89 - 6) / 2, (sw - 2 * 89 - 6) / 2 + 95}};
      for (int i = 0; i < 2; ++i) {
        bool shown = i < c.buttons;
        EXPECT_EQ(b->cmdUser[i]->Visible(), shown) << i;
        if (!shown) continue;
        EXPECT_EQ(b->cmdUser[i]->Left(), lefts[c.buttons - 1][i]) << i;
        EXPECT_EQ(b->cmdUser[i]->Top(), sh - 30) << i;
        EXPECT_EQ(b->cmdUser[i]->Width(), 89);
        EXPECT_EQ(b->cmdUser[i]->Height(), 23);
      }
      EXPECT_EQ(b->tmrDelay.Enabled(), c.type != MsgBoxTypeNotice);
    };
    if (c.type == MsgBoxTypeNotice) {
      EXPECT_FALSE(ShowMsgBox(0, nullptr, c.type, "<b>a & b</b>", "标题", 10, "确定", "取消", true));
      check();
      ASSERT_NE(Box(0), nullptr) << "a notice stays open";
      Box(0)->widget()->close();  // the system's close command
      ASSERT_NE(Box(0), nullptr) << "only the program closes a notice";
      Box(0)->tmrDelay_Timer();
      EXPECT_FALSE(Box(0)->tmrDelay.Enabled());
      UnloadMsgObjects(0);
      EXPECT_EQ(Box(0), nullptr);
    } else {
      Inside([&] {
        check();
        Box(0)->cmdUser_Click(1);
      });
      EXPECT_FALSE(ShowMsgBox(0, nullptr, c.type, "<b>a & b</b>", "标题", 10, "确定", "取消", true));
    }
  }
}

TEST_F(MsgBoxTest, ButtonsKeysAndFocus) {
  enum Action { ClickFirst, ClickSecond, AltY, AltN, EnterOnFocus };
  struct Case {
    uint8_t type;
    bool yesDefault;
    Action action;
    bool expected;
    int focused;
    bool presses = true;  // false: the key does nothing, the test then presses the first button
  };
  const std::vector<Case> cases = {
      {MsgBoxTypeYesNo, false, ClickFirst, true, 1},  {MsgBoxTypeYesNo, false, ClickSecond, false, 1},
      {MsgBoxTypeYesNo, true, AltN, false, 0},        {MsgBoxTypeYesNo, false, AltY, true, 1},
      {MsgBoxTypeYesNo, false, EnterOnFocus, false, 1}, {MsgBoxTypeYesNo, true, EnterOnFocus, true, 0},
      {MsgBoxTypeOk, true, EnterOnFocus, true, 0},
      {MsgBoxTypeOk, true, AltN, true, 0, false},  // the hidden second button has no access key
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << int(c.type) << " action " << c.action);
    int focused = -1;
    Inside([&] {
      frmMsg* b = Box(0);
      ASSERT_NE(b, nullptr);
      // Paint gives the focus to the default button.
      QTest::qWait(20);
      b->Refresh();
      for (int i = 0; i < 2; ++i)
        if (b->cmdUser[i]->HasFocus()) focused = i;
      QWidget* win = b->widget();
      switch (c.action) {
        case ClickFirst: QTest::mouseClick(b->cmdUser[0]->widget(), Qt::LeftButton); break;
        case ClickSecond: QTest::mouseClick(b->cmdUser[1]->widget(), Qt::LeftButton); break;
        case AltY: QTest::keyClick(win, Qt::Key_Y, Qt::AltModifier); break;
        case AltN: QTest::keyClick(win, Qt::Key_N, Qt::AltModifier); break;
        case EnterOnFocus: QTest::keyClick(b->cmdUser[focused < 0 ? 0 : focused]->widget(), Qt::Key_Return); break;
      }
      // An access key presses its button after the button's short press animation.
      for (int i = 0; i < 50 && Box(0) == b; ++i) QTest::qWait(10);
      EXPECT_EQ(Box(0) != b, c.presses);
      if (Box(0) == b) b->cmdUser_Click(c.presses == c.expected ? 1 : 0);
    });
    EXPECT_EQ(ShowMsgBox(0, nullptr, c.type, "note", "t", 10, "强退", "取消", c.yesDefault), c.expected);
    EXPECT_EQ(focused, c.focused);
  }
}

TEST_F(MsgBoxTest, IconFromTheLobbyResFolderAndTheEtchedRule) {
  WriteIcon("Res", 1, qRgb(255, 0, 0));  // found whatever the folder's case
  const platform::Colour red = platform::RGB(255, 0, 0), white = platform::RGB(255, 255, 255),
                         grey = platform::RGB(132, 130, 132);
  struct Case {
    uint8_t type;
    bool icon;
  };
  for (const Case& c : {Case{MsgBoxTypeOk, true}, Case{MsgBoxTypeYesNo, false}}) {
    SCOPED_TRACE(int(c.type));
    // The 32 x 32 icon's corners at (10, 15) and (41, 46), and the pixels just outside them.
    std::vector<platform::Colour> inside, outside, rule, shade, beyond;
    Inside([&] {
      frmMsg* b = Box(0);
      ASSERT_NE(b, nullptr);
      b->Refresh();
      const platform::Surface& s = b->Canvas();
      inside = {s.Point(10, 15), s.Point(41, 15), s.Point(10, 46), s.Point(41, 46)};
      outside = {s.Point(9, 15), s.Point(10, 14), s.Point(42, 46), s.Point(41, 47)};
      const int y = b->cmdUser[0]->Top() - 10, sw = b->ScaleWidth();
      rule = {s.Point(10, y), s.Point(sw / 2, y), s.Point(sw - 10, y)};
      shade = {s.Point(10, y + 1), s.Point(sw / 2, y + 1), s.Point(sw - 10, y + 1)};
      beyond = {s.Point(9, y), s.Point(sw - 9, y), s.Point(sw / 2, y - 1), s.Point(sw / 2, y + 2)};
      b->cmdUser_Click(0);
    });
    EXPECT_TRUE(ShowMsgBox(0, nullptr, c.type, "", "t", 10, "确定", "取消", true));
    for (platform::Colour p : inside) EXPECT_EQ(p == red, c.icon);
    for (platform::Colour p : outside) EXPECT_NE(p, red);
    EXPECT_EQ(rule, std::vector<platform::Colour>(3, white));
    EXPECT_EQ(shade, std::vector<platform::Colour>(3, grey));
    for (platform::Colour p : beyond) {
      EXPECT_NE(p, white);
      EXPECT_NE(p, grey);
    }
  }
}

TEST_F(MsgBoxTest, SlotsAreReusedAndEachBoxKeepsItsOwnAnswer) {
  // Two boxes at once take slots 0 and 1; the outer box answered inside the inner one still returns its
  // own answer once the inner one has closed.
  bool inner = true;
  int slotsWhileBoth = 0;
  Inside([&] {
    frmMsg* outer = Box(0);
    ASSERT_NE(outer, nullptr);
    Inside([&, outer] {
      slotsWhileBoth = lngMsgObjectCount + 1;
      EXPECT_EQ(Box(0), outer);
      ASSERT_NE(Box(1), nullptr);
      EXPECT_EQ(Box(1)->lngMsgObjectIdx, 1);
      outer->cmdUser_Click(0);
      EXPECT_EQ(Box(0), nullptr);
      Box(1)->cmdUser_Click(1);
    });
    inner = ShowMsgBox(0, nullptr, MsgBoxTypeYesNo, "inner", "t", 10, "是", "否", true);
  });
  EXPECT_TRUE(ShowMsgBox(0, nullptr, MsgBoxTypeYesNo, "outer", "t", 10, "是", "否", true));
  EXPECT_FALSE(inner);
  EXPECT_EQ(slotsWhileBoth, 2);

  // After both closed the next box takes slot 0 again; its slot's answer starts false although the
  // last box there answered with the first button, and a reset closing it gives false.
  int slot = -1;
  bool stale = true;
  Inside([&] {
    ASSERT_NE(Box(0), nullptr);
    slot = Box(0)->lngMsgObjectIdx;
    stale = udtMsgObject[0].blnResult;
    UnloadMsgObjects(0);
  });
  EXPECT_FALSE(ShowMsgBox(0, nullptr, MsgBoxTypeYesNo, "q", "t", 10, "强退", "取消", false));
  EXPECT_EQ(slot, 0);
  EXPECT_FALSE(stale);
  EXPECT_EQ(lngMsgObjectCount, 1) << "the registry only grows";
}

TEST_F(MsgBoxTest, ResetWhileABoxWaits) {
  // The registry is emptied while a box waits and a new box takes the same slot: the waiting box's
  // answer and the new box's slot stay apart.
  bool inner = true;
  frmMsg* newer = nullptr;
  frmMsg* slotAfterOuterClosed = nullptr;
  Inside([&] {
    frmMsg* outer = Box(0);
    ASSERT_NE(outer, nullptr);
    InitMsgObjects();
    Inside([&, outer] {
      newer = Box(0);
      ASSERT_NE(newer, outer);
      outer->cmdUser_Click(0);
      slotAfterOuterClosed = Box(0);
      UnloadMsgObjects(7);  // another tag closes nothing
      ASSERT_EQ(Box(0), newer);
      newer->cmdUser_Click(1);
    });
    inner = ShowMsgBox(0, nullptr, MsgBoxTypeYesNo, "inner", "t", 10, "是", "否", true);
  });
  EXPECT_TRUE(ShowMsgBox(0, nullptr, MsgBoxTypeOk, "outer", "t", 10, "确定", "", true));
  EXPECT_FALSE(inner);
  EXPECT_EQ(slotAfterOuterClosed, newer);
}

TEST_F(MsgBoxTest, UnloadClosesOnlyMatchingTags) {
  EXPECT_FALSE(ShowMsgBox(0, nullptr, MsgBoxTypeNotice, "zero", "", 0, "", "", true));
  EXPECT_FALSE(ShowMsgBox(3, nullptr, MsgBoxTypeNotice, "three", "", 0, "", "", true));
  ASSERT_EQ(lngMsgObjectCount, 1);
  UnloadMsgObjects(3);
  EXPECT_NE(Box(0), nullptr);
  EXPECT_EQ(Box(1), nullptr);
  UnloadMsgObjects(0);
  EXPECT_EQ(Box(0), nullptr);
}

}  // namespace
