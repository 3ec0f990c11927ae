/*
 * Drives TeoChat through its public calls and the history, input and recipient widgets it exposes.
 * The fixture sets the names, title and time display, records every SendMsg call in `sent`, then
 * gives the chat a size and shows it. Each test feeds lines or user-list changes and reads the
 * result back: the plain text of the history document, the fields handed to SendMsg, or the
 * entries of the recipient box. The tests cover literal markup, backquote cleaning in sent fields,
 * wrapping and cutting of long lines, empty sends, and a recipient that follows joins and leaves.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTextBlock>
#include <QtTest/QTest>
#include <string>
#include <vector>

#include "platform/maker/ZymChat.h"

using platform::TeoChat;

namespace {

struct ChatFixture : ::testing::Test {
  TeoChat chat;
  std::vector<std::vector<std::string>> sent;

  void SetUp() override {
    chat.SetMyUserName("me");
    chat.SetToUserName("所有人");
    chat.Init();
    chat.SetShowTitle(true);
    chat.SetTitle("聊天室");
    chat.SetShowTime(false);
    // Each send is kept whole, so a test can check both how many sends happened and every field of
    // each one.
    chat.SendMsg = [this](const std::vector<std::string>& t) { sent.push_back(t); };
    // The pane gets a real size before it is shown; the wrap test needs this, since lines only
    // wrap against a known width.
    chat.Move(0, 0, 400, 300);
    chat.SetVisible(true);
  }

  // The last block is the most recent line, read as plain text, so markup shows here only if it
  // was kept as literal characters.
  std::string LastLine() const {
    return chat.history()->document()->lastBlock().text().toStdString();
  }
};

}  // namespace

TEST_F(ChatFixture, MarkupInEveryKindOfLineIsShownLiterally) {
  const std::string markup = "<b>bold</b> <img src=\"file:///etc/passwd\"> &amp; <a href=\"http://x\">x</a>";
  struct Case {
    const char* what;
    std::function<void()> show;
  };
  const Case cases[] = {
      {"notice", [&] { chat.Notice(markup); }},
      {"server text", [&] { chat.ServerText(markup); }},
      {"chat line", [&] { chat.ShowChat("<i>u</i>", "所有人", "12:00:00", "#ff0000", "9", "1", "", markup); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.show();
    // Finding the whole markup string in the plain text means none of it was parsed into
    // formatting.
    EXPECT_NE(LastLine().find(markup), std::string::npos) << LastLine();
  }
  // After the loop the last line is the chat line, so this checks the sender field as well as the
  // message.
  EXPECT_NE(LastLine().find("<i>u</i>"), std::string::npos) << "the sender's name too";
  // Nothing was turned into an image or a link.
  QString html = chat.history()->document()->toHtml();
  // A literal `<img` in the text is escaped when the document is written as HTML, so a raw `<img`
  // or `<a href` can only come from a real element.
  EXPECT_FALSE(html.contains(QStringLiteral("<img"))) << html.toStdString();
  EXPECT_FALSE(html.contains(QStringLiteral("<a href")));
}

TEST_F(ChatFixture, BadStyleFieldsOfARelayedLineStillShowTheText) {
  // A colour with extra CSS and out-of-range size and style fields must not hide the message. The
  // empty time field adds nothing to the line.
  chat.ShowChat("bob", "me", "", "red; font-size:90px", "99999", "x", "3", "hello");
  EXPECT_EQ(LastLine(), "bob 对 me 说：hello");
}

// The recipient is first added with UserList and then chosen, the same order the recipient test
// uses.
TEST_F(ChatFixture, SendCarriesTenFieldsAndNoRawBackquote) {
  chat.UserList("ADD", "bob");
  chat.SetToUserName("bob");
  QTest::keyClicks(chat.input(), "a`b ` <b>x</b>");
  QTest::keyClick(chat.input(), Qt::Key_Return);
  ASSERT_EQ(sent.size(), 1u);
  const auto& t = sent[0];
  ASSERT_EQ(t.size(), 10u);
  EXPECT_EQ(t[0], "me");
  EXPECT_EQ(t[1], "bob");
  EXPECT_EQ(t[2], "me");
  EXPECT_EQ(t[3], "bob");
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d$")).match(QString::fromStdString(t[4])).hasMatch())
      << t[4];
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^#[0-9A-Fa-f]{6}$")).match(QString::fromStdString(t[5])).hasMatch());
  EXPECT_EQ(t[7] == "0" || t[7] == "1", true);
  EXPECT_EQ(t[8], "");
  // Each backquote typed is turned into an apostrophe, and the rest of the text, markup included,
  // is kept as typed.
  EXPECT_EQ(t[9], "a'b ' <b>x</b>");
  for (const auto& f : t) EXPECT_EQ(f.find('`'), std::string::npos) << f;
  // A successful send clears the input box.
  EXPECT_TRUE(chat.input()->text().isEmpty());

  // Names and style taken from outside are cleaned the same way.
  chat.SetMyUserName("m`e");
  // FontColour is a public field, so it is set directly. Its backquote must be cleaned like the
  // names.
  chat.FontColour = "#00`000";
  chat.input()->setText("hi");
  chat.SendTyped();
  ASSERT_EQ(sent.size(), 2u);
  for (const auto& f : sent[1]) EXPECT_EQ(f.find('`'), std::string::npos) << f;
  EXPECT_EQ(sent[1][0], "m'e");
}

TEST_F(ChatFixture, ALongWordWrapsAnywhereAndKeepsEveryCharacter) {
  std::string word;
  // 3000 letters cycling a to z, with no space, so wrapping has to break inside the word.
  for (int i = 0; i < 3000; ++i) word += static_cast<char>('a' + i % 26);
  chat.Notice(word);
  chat.ServerText("x " + word + "中文");
  const std::string history = chat.HistoryText();
  // HistoryText joins the lines with "\n" and keeps every character of each line.
  EXPECT_EQ(history, word + "\nx " + word + "中文");
  for (QTextBlock b = chat.history()->document()->firstBlock(); b.isValid(); b = b.next()) {
    ASSERT_NE(b.layout(), nullptr);
    EXPECT_GT(b.layout()->lineCount(), 10) << "the word is wrapped to the pane's width";
  }
  // A line of a mebibyte: the view shows its start, the history keeps all of it.
  const std::string huge = "开头" + std::string(1 << 20, 'w') + "结尾";
  // 1 << 20 = 1048576 'w' characters between two markers. The history keeps all of it, but the
  // shown block is cut to fewer than 10000 characters.
  chat.Notice(huge);
  EXPECT_EQ(chat.HistoryText(), word + "\nx " + word + "中文\n" + huge);
  const QString shown = chat.history()->document()->lastBlock().text();
  EXPECT_TRUE(shown.startsWith(QStringLiteral("开头wwww")));
  EXPECT_LT(shown.size(), 10000);
}

TEST_F(ChatFixture, EmptyLineSendsNothing) {
  // Both an empty line and a line of spaces only must send nothing.
  for (const char* typed : {"", "   "}) {
    chat.input()->setText(QString::fromUtf8(typed));
    chat.SendTyped();
  }
  EXPECT_TRUE(sent.empty());
}

TEST_F(ChatFixture, RecipientChoiceFollowsTheUserList) {
  EXPECT_EQ(chat.ToUserName(), "所有人");
  chat.UserList("ADD", "bob");
  chat.UserList("ADD", "bob");
  chat.UserList("ADD", "carol");
  chat.UserList("XYZ", "dave");
  // The second ADD of bob is ignored, and so is the unknown action "XYZ".
  EXPECT_EQ(chat.Users(), (std::vector<std::string>{"bob", "carol"}));
  // Three entries: entry 0 for everyone, then bob and carol.
  EXPECT_EQ(chat.recipients()->count(), 3);

  chat.UserList("ADD", "dan");
  chat.SetToUserName("carol");
  EXPECT_EQ(chat.ToUserName(), "carol");
  chat.UserList("DEL", "bob");
  EXPECT_EQ(chat.ToUserName(), "carol") << "removing another user keeps the recipient";
  std::vector<std::string> shown;
  for (int i = 0; i < chat.recipients()->count(); ++i) shown.push_back(chat.recipients()->itemText(i).toStdString());
  EXPECT_EQ(shown, (std::vector<std::string>{"所有人", "carol", "dan"}));
  chat.UserList("DEL", "carol");
  EXPECT_EQ(chat.ToUserName(), "所有人") << "a recipient who left falls back to everyone";

  // A name the user list does not hold can still be set as the recipient.
  chat.SetToUserName("erin");  // chosen from the list before the chat heard of her
  EXPECT_EQ(chat.ToUserName(), "erin");
  chat.ClearUsers();
  EXPECT_EQ(chat.ToUserName(), "所有人");
  EXPECT_EQ(chat.recipients()->count(), 1);

  // A big room, most of it leaving: the choice keeps the others in order and the recipient.
  std::vector<std::string> kept;
  // 10000 users join; every fifth one (i % 5 == 0) stays, which is 2000 users. n9995 is among
  // them, so the recipient survives the leaves.
  for (int i = 0; i < 10000; ++i) chat.UserList("ADD", "n" + std::to_string(i));
  chat.SetToUserName("n9995");
  for (int i = 0; i < 10000; ++i) {
    if (i % 5 == 0)
      kept.push_back("n" + std::to_string(i));
    else
      chat.UserList("DEL", "n" + std::to_string(i));
  }
  EXPECT_EQ(chat.Users(), kept);
  ASSERT_EQ(chat.recipients()->count(), static_cast<int>(kept.size()) + 1);
  // The offset is +1 because recipient entry 0 is the everyone entry. kept[1999] is n9995.
  for (int i : {0, 1, 777, 1999}) EXPECT_EQ(chat.recipients()->itemText(i + 1).toStdString(), kept[i]);
  EXPECT_EQ(chat.ToUserName(), "n9995");
  // n1 was removed in the loop above, so adding it again puts it at the end.
  chat.UserList("ADD", "n1");
  EXPECT_EQ(chat.Users().back(), "n1") << "one who comes back is added at the end";
}
