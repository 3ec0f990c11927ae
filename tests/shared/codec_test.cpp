/*
 * Tests the message codec. BuildMsg writes a fixed-length header and then the text converted from
 * UTF-8 to the two-byte code page 936 encoding. MsgText decodes such bytes back to UTF-8 from a
 * start index, and GetLongFromBytes reads a big-endian signed 32-bit value with bounds checks.
 * Round-trip tests require the two text directions to agree on every valid two-byte pair.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "shared/ByteTools.h"
#include "shared/Codec.h"

using Bytes = std::vector<uint8_t>;

// BuildMsg replaces out, as the 0xEE seed shows. The head is cut or zero-padded to headLen bytes,
// then the encoded text follows, with '?' for each character or broken UTF-8 byte that has no
// code.
TEST(BuildMsg, EncodesHeaderAndText) {
  struct Case {
    const char* name;
    std::string text;
    uint8_t headLen;
    Bytes head;
    Bytes expected;
  };
  const Case cases[] = {
      {"ascii and chinese", "A中", 1, {1}, {0x01, 0x41, 0xD6, 0xD0}},
      {"no header", "中A", 0, {9, 9}, {0xD6, 0xD0, 0x41}},
      {"two-byte header", "x", 2, {133, 2}, {133, 2, 'x'}},
      {"header longer than given bytes", "x", 3, {7}, {7, 0, 0, 'x'}},
      {"character without a GBK code", "A😀B", 1, {5}, {5, 'A', '?', 'B'}},
      {"only characters without a code", "😀😀", 0, {}, {'?', '?'}},
      {"broken UTF-8 byte", std::string("A\xC3") + "B", 0, {}, {'A', '?', 'B'}},
      {"separators pass as they are", "a`b:c", 0, {}, {'a', '`', 'b', ':', 'c'}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes out{0xEE};
    EXPECT_TRUE(BuildMsg(c.text, out, c.headLen, c.head));
    EXPECT_EQ(out, c.expected);
  }
}

// Empty text returns false and leaves out as it was.
TEST(BuildMsg, EmptyTextBuildsNothing) {
  Bytes out{0xAA, 0xBB};
  EXPECT_FALSE(BuildMsg("", out, 2, {1, 2}));
  EXPECT_EQ(out, (Bytes{0xAA, 0xBB}));
}

// A start at or past the end yields empty text. Any invalid two-byte sequence empties the whole
// result instead of stopping there, so 65 followed by a lone 214 gives no A.
TEST(MsgText, DecodesFromStartIndex) {
  struct Case {
    const char* name;
    Bytes msg;
    uint8_t start;
    std::string expected;
  };
  const Case cases[] = {
      {"ascii from 2", {1, 2, 65, 66}, 2, "AB"},
      {"start at the end", {1, 2, 65, 66}, 4, ""},
      {"start past the end", {1, 2, 65, 66}, 255, ""},
      {"start 0 includes the command byte", {65, 2, 66}, 0, "A\x02" "B"},
      {"chinese pair", {1, 2, 0xD6, 0xD0, 'x'}, 2, "中x"},
      {"lead byte last", {1, 2, 65, 214}, 2, ""},
      {"lead byte alone", {1, 2, 0xB0}, 2, ""},
      {"128 is no lead byte", {1, 2, 'A', 0x80, 0x41}, 2, ""},
      {"255 is no lead byte", {1, 2, 'A', 0xFF, 0x41}, 2, ""},
      {"trail byte 0x7F", {1, 2, 0x81, 0x7F}, 2, ""},
      {"trail byte below 0x40", {1, 2, 0xB0, 0x20, 'A'}, 2, ""},
      {"trail may be ascii-valued", {0xB0, 0x40}, 0, "癅"},
      {"empty message", {}, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(MsgText(c.msg, c.start), c.expected);
  }
}

// Pairs glibc's GBK table lacks but code page 936 decodes: the user-defined areas (to the
// private-use characters GB18030 gives them) and symbol slots GBK left open.
TEST(Codec, PairsOfCodePage936OutsideGbk) {
  struct Case {
    Bytes pair;
    std::string text;
  };
  const Case cases[] = {
      {{0xAA, 0xA1}, "\uE000"}, {{0xAF, 0xFE}, "\uE233"}, {{0xF8, 0xA1}, "\uE234"},
      {{0xFE, 0xFE}, "\uE4C5"}, {{0xA1, 0x40}, "\uE4C6"}, {{0xA7, 0xA0}, "\uE765"},
      {{0xFE, 0x50}, "\u2E81"},
  };
  // Each pair sits between ASCII neighbours and is checked both ways, so a wrong length or a stray
  // byte would show.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.pair));
    Bytes msg{1, 'a'};
    msg.insert(msg.end(), c.pair.begin(), c.pair.end());
    msg.push_back('b');
    EXPECT_EQ(MsgText(msg, 1), "a" + c.text + "b");
    Bytes out;
    ASSERT_TRUE(BuildMsg("a" + c.text + "b", out, 1, {1}));
    EXPECT_EQ(out, msg);
  }
  // A character with only a four-byte GB18030 form has no code here.
  Bytes out;
  ASSERT_TRUE(BuildMsg("\u00A5\uE815", out, 0, {}));
  EXPECT_EQ(out, (Bytes{'?', '?'}));
}

// Lead bytes 0x81 to 0xFE and trail bytes 0x40 to 0xFE except 0x7F give 126 × 190 pairs, and each
// must decode to non-empty text and encode back.
TEST(Codec, EveryTwoBytePairDecodesToOneCharacterAndBack) {
  int pairs = 0;
  for (int lead = 0x81; lead <= 0xFE; ++lead)
    for (int trail = 0x40; trail <= 0xFE; ++trail) {
      if (trail == 0x7F) continue;
      const Bytes pair{static_cast<uint8_t>(lead), static_cast<uint8_t>(trail)};
      const std::string text = MsgText(pair, 0);
      ASSERT_FALSE(text.empty()) << std::hex << lead << " " << trail;
      Bytes back;
      ASSERT_TRUE(BuildMsg(text, back, 0, {}));
      // The euro sign's own code is the single byte 128.
      const Bytes want = lead == 0xA2 && trail == 0xE3 ? Bytes{0x80} : pair;
      ASSERT_EQ(back, want) << std::hex << lead << " " << trail;
      ++pairs;
    }
  EXPECT_EQ(pairs, 126 * 190);
  // Trails 0x7F, 0xFF, 0x3F and 0x30 lie outside the trail range, so these decode to nothing.
  for (const Bytes& bad : {Bytes{0xAA, 0x7F}, Bytes{0xAA, 0xFF}, Bytes{0xAA, 0x3F}, Bytes{0xF8, 0x30}})
    EXPECT_EQ(MsgText(bad, 0), "") << testing::PrintToString(bad);
}

// Separators, digits and mixed scripts survive BuildMsg then MsgText when decoding starts after
// the two header bytes.
TEST(MsgText, RoundTripsWhatBuildMsgBuilds) {
  const std::string text = "张三`李四`100`欢迎光临：KOVA 游戏 2.0！";
  Bytes msg;
  ASSERT_TRUE(BuildMsg(text, msg, 2, {100, 1}));
  EXPECT_EQ(MsgText(msg, 2), text);
}

TEST(GetLongFromBytes, ReadsBigEndianSigned) {
  struct Case {
    const char* name;
    Bytes msg;
    int32_t index;
    bool ok;
    int32_t value;  // expected when ok, else the untouched sentinel
  };
  // A read needs index >= 0 and index + 4 <= size; the INT32_MAX index must be refused even though
  // index + 4 overflows a 32-bit int.
  constexpr int32_t kSentinel = 12345;
  const Case cases[] = {
      {"256", {0, 0, 1, 0}, 0, true, 256},
      {"minus two", {0xFF, 0xFF, 0xFF, 0xFE}, 0, true, -2},
      {"lowest", {0x80, 0, 0, 0}, 0, true, INT32_MIN},
      {"highest", {0x7F, 0xFF, 0xFF, 0xFF}, 0, true, INT32_MAX},
      {"inside a message", {9, 9, 0, 0, 0x12, 0x34, 9}, 2, true, 0x1234},
      {"last four bytes", {9, 1, 2, 3, 4}, 1, true, 0x01020304},
      {"three bytes left", {9, 0, 0, 1}, 1, false, kSentinel},
      {"index past the end", {0, 0, 0, 1}, 10, false, kSentinel},
      {"negative index", {0, 0, 0, 1, 0, 0, 0, 2}, -1, false, kSentinel},
      {"index near the 32-bit limit", {0, 0, 0, 1}, INT32_MAX, false, kSentinel},
      {"empty message", {}, 0, false, kSentinel},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int32_t v = kSentinel;
    // On success v receives the value; on failure it keeps the sentinel.
    EXPECT_EQ(GetLongFromBytes(v, c.msg, c.index), c.ok);
    EXPECT_EQ(v, c.value);
  }
}
