/*
 * Checks the INI reader against files written byte for byte into a temporary folder. It covers
 * section and key lookup that ignores case, trimming and quotes, conversion of the stored GBK
 * bytes to the returned text, truncation to a buffer size, and the default for missing sections,
 * keys or unreadable files. IniReadStrings must give, for a list of sections, the same values as
 * separate IniReadString calls. Write replaces the file in binary mode, so CR LF endings and raw
 * bytes reach the reader unchanged.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Ini.h"

using namespace platform;

namespace {

// GBK bytes of the Chinese texts used below.
const std::string kShuoMing = "\xcb\xb5\xc3\xf7";  // 说明
const std::string kDaoJu = "\xb5\xc0\xbe\xdf";     // 道具

class IniFile : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(tmp_.isValid());
    path_ = tmp_.path().toStdString() + "/DaoJuInfo.ini";
  }
  void Write(const std::string& bytes) { std::ofstream(path_, std::ios::binary) << bytes; }

  QTemporaryDir tmp_;
  std::string path_;
};

}  // namespace

TEST_F(IniFile, FindsSectionAndKeyWithoutRegardToCaseAndDecodesGbk) {
  // Mixes CR LF and bare LF endings, a comment line, padded brackets and key, and a last line with
  // no newline. Each of these is reached by one of the cases below.
  Write("; descriptions\r\n"
        "[DaoJuInfo_ID_7]\r\n"
        "Note=first\r\n"
        "[ daojuinfo_id_12 ]\r\n"
        "  NOTE  =  " + kShuoMing + kDaoJu + "  \r\n"
        "Quoted=\"  padded  \"\r\n"
        "Empty=\r\n"
        "Other=x\n"
        "[DaoJuInfo_ID_13]\n"
        "Note=last line without end");
  struct Case {
    const char *section, *key, *expected;
  };
  const Case cases[] = {
      {"DaoJuInfo_ID_12", "Note", "说明道具"},
      {"DAOJUINFO_ID_12", "note", "说明道具"},
      {"DaoJuInfo_ID_7", "Note", "first"},
      {"DaoJuInfo_ID_12", "Quoted", "  padded  "},
      {"DaoJuInfo_ID_12", "Empty", ""},
      {"DaoJuInfo_ID_12", "Other", "x"},
      {"DaoJuInfo_ID_13", "Note", "last line without end"},
      {"DaoJuInfo_ID_1", "Note", "(none)"},   // section prefix is not a match
      {"DaoJuInfo_ID_7", "Other", "(none)"},  // a key of a later section
      {"DaoJuInfo_ID_12", "Not", "(none)"},
  };
  // The default is returned only when the section or key is absent. An empty value comes back
  // empty, not as the default.
  for (const Case& c : cases) EXPECT_EQ(IniReadString(path_, c.section, c.key, "(none)"), c.expected) << c.section << "/" << c.key;

  // Many sections in one pass give what each gives alone, in the order asked, repeats included.
  const std::vector<std::string> sections = {"DaoJuInfo_ID_13", "DaoJuInfo_ID_1", "daojuinfo_id_7", "DaoJuInfo_ID_12",
                                             "DaoJuInfo_ID_7", "x]y", ""};
  const std::vector<std::string> want = {"last line without end", "(none)", "first", "说明道具", "first", "(none)",
                                         "(none)"};
  // An unknown section, a name holding a bracket and an empty name each get the default in their
  // own slot, so there is one result per asked section.
  EXPECT_EQ(IniReadStrings(path_, sections, "Note", "(none)"), want);
  EXPECT_TRUE(IniReadStrings(path_, {}, "Note", "").empty());
}

TEST_F(IniFile, FirstSectionAndKeyOfANameWin) {
  // A repeated key and a later section whose name differs only in case are both ignored, so a/K
  // gives 1, not 2 or 4.
  Write("[A]\nk=1\nk=2\n[B]\nk=3\n[a]\nk=4\n");
  EXPECT_EQ(IniReadString(path_, "a", "K", ""), "1");
  EXPECT_EQ(IniReadString(path_, "B", "k", ""), "3");
}

TEST_F(IniFile, KeepsAtMostBufferSizeLessOneBytesWithoutHalfACharacter) {
  Write("[S]\nascii=abcdef\nwide=" + kShuoMing + kDaoJu + "\n");
  struct Case {
    const char* key;
    size_t buffer;
    const char* expected;
  };
  // A buffer of n keeps at most n-1 bytes: 4 keeps abc and 1 keeps nothing. Each character in the
  // wide value is two bytes, so 6 and 5 both keep two characters (4 bytes), while 4 keeps one
  // because a third byte would split the second character.
  const Case cases[] = {{"ascii", 4, "abc"}, {"ascii", 1024, "abcdef"}, {"ascii", 1, ""},
                        {"wide", 6, "说明"}, {"wide", 5, "说明"},       {"wide", 4, "说"}};
  for (const Case& c : cases) EXPECT_EQ(IniReadString(path_, "S", c.key, "", c.buffer), c.expected) << c.key << " " << c.buffer;

  std::string longValue(3000, 'n');
  Write("[S]\nNote=" + longValue + "\n");
  // With no buffer size given, 1023 bytes are kept, the same as for a buffer of 1024.
  EXPECT_EQ(IniReadString(path_, "S", "Note", "").size(), 1023u);

  // Lines far longer than what is kept of them: blanks and quotes are still judged on the whole line.
  const std::string blanks(1 << 20, ' ');
  Write("[" + blanks + "S" + blanks + "]\n"
        "quoted=\"" + longValue + "\"" + blanks + "\n"
        "inner=a" + blanks + "b\n"
        "spaced" + blanks + "=" + blanks + "v" + blanks + "\n"
        "open=\"" + longValue + "\n"
        "short=\"ab\"\n");
  // The closing quote lies far beyond the kept part, yet the quotes are still stripped. Inner
  // padding is kept up to the limit, padding around key and value is trimmed, and an unclosed
  // quote stays in the value.
  EXPECT_EQ(IniReadString(path_, "S", "quoted", ""), std::string(1023, 'n'));
  EXPECT_EQ(IniReadString(path_, "S", "inner", ""), "a" + std::string(1022, ' '));
  EXPECT_EQ(IniReadString(path_, "S", "spaced", ""), "v");
  EXPECT_EQ(IniReadString(path_, "S", "open", ""), "\"" + std::string(1022, 'n'));
  EXPECT_EQ(IniReadString(path_, "S", "short", "", 3), "ab");
}

TEST_F(IniFile, OnlyARegularFileIsReadAnythingElseIsMissing) {
  Write("[S]\nk=v\n");
  const std::string dir = tmp_.path().toStdString() + "/folder.ini";
  const std::string fifo = tmp_.path().toStdString() + "/fifo.ini";
  const std::string zero = tmp_.path().toStdString() + "/zero.ini";
  const std::string link = tmp_.path().toStdString() + "/link.ini";
  ASSERT_EQ(mkdir(dir.c_str(), 0700), 0);
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);  // nobody ever writes it: a reader that waits would hang here
  ASSERT_EQ(symlink("/dev/zero", zero.c_str()), 0);
  ASSERT_EQ(symlink(path_.c_str(), link.c_str()), 0);
  // A folder, a FIFO, a link to an endless device and the null device all read as a missing file
  // and give the default. A link to the real file is followed.
  const std::pair<std::string, std::string> cases[] = {
      {dir, "def"}, {fifo, "def"}, {zero, "def"}, {"/dev/null", "def"}, {link, "v"}, {path_, "v"}};
  for (const auto& [file, want] : cases) {
    EXPECT_EQ(IniReadString(file, "S", "k", "def"), want) << file;
    EXPECT_EQ(IniReadStrings(file, {"S", "T"}, "k", "def"), (std::vector<std::string>{want, "def"})) << file;
  }
}

TEST_F(IniFile, InvalidGbkReadsEmptyAndAMissingFileGivesTheDefault) {
  // A value with a lead byte that the next byte cannot complete reads as empty, not as the
  // default; only a missing file gives the default.
  Write("[S]\nbad=\x81\x20\x81\nok=\xb5\xc0\n");
  EXPECT_EQ(IniReadString(path_, "S", "bad", "def"), "");
  EXPECT_EQ(IniReadString(path_, "S", "ok", "def"), "道");
  EXPECT_EQ(IniReadString(path_ + ".missing", "S", "ok", "def"), "def");
}

TEST_F(IniFile, CaseFoldingLeavesDoubleByteCharactersAlone) {
  // 0x81 0x41 and 0x81 0x61 are two different characters whose second bytes look like "A" and "a".
  Write("[S]\n\x81\x41=upper\n");
  EXPECT_EQ(IniReadString(path_, "S", "\xe4\xb8\x84", "none"), "upper");  // GBK 81 41
  EXPECT_EQ(IniReadString(path_, "S", "\xe4\xb9\xa4", "none"), "none");   // GBK 81 61
}
