// Outside input through the router: every room message cut at every length, then a long run of
// seeded random messages, must neither crash nor put a seat outside the four chairs.
#include <QCoreApplication>
#include <gtest/gtest.h>

#include <random>

#include "answer_boxes.h"
#include "room_fixture.h"
#include "shared/MsgBox.h"
#include "shell/frmGameMain.h"

namespace roomtest {
namespace {

// With the main window loaded, so the list, the chat, the painters and the boxes take the input too.
class RoomRobust : public RoomFixture {
 protected:
  static void SetUpTestSuite() {
    InitMsgObjects();
    GameMain().Show();
  }
  static void TearDownTestSuite() {
    UnloadMsgObjects(0);
    QCoreApplication::sendPostedEvents();
    ReleaseGameMain();
    blnExiting = false;
  }
  void SetUp() override {
    RoomFixture::SetUp();
    UnloadMsgObjects(0);
    Seat(0, "me");
    Seat(1, "甲");
    Seat(2, "乙");
    Seat(3, "丙");
  }
};

std::vector<Bytes> FullRoomMessages() {
  return {
      Msg({130, 0}, Row("看", "甲", "1", "0")),
      Msg({130, 1}),
      Msg({130, 2}, Row("甲", "", "1", "1") + "\n" + Row("乙", "", "2", "2")),
      Msg({130, 3}, "me`甲"),
      Msg({130, 4}, Row("丁", "", "2500", "6")),
      Bytes{130, 5, 1},
      Msg({108, 0}, "甲"),
      Msg({108, 3}, "乙"),
      Msg({108, 4}, "看"),
      Msg({108, 6}, Row("甲", "", "1", "1", "1")),
      Msg({110, 0}, "丙"),
      Msg({111, 0}, "1`me`0`1`0`1`0`100`200`50`10`20`5"),
      Msg({111, 0}, "1`me`0`0`0`0"),
      Msg({112, 0}, "甲`100`200`50`10`20`5"),
      Msg({112, 2}, "乙"),
      Msg({105, 0, 0}, "系统消息"),
      Bytes{109, 0, 0, 0, 1, 0, 0, 1, 1},
      Bytes{109, 0, 1, 0, 1, 4, 1, 25, 3, 2, 0, 0, 9, 0, 8, 0, 7, 1, 23, 1, 2, 1, 0, 0, 0, 0,
            3, 3, 3, 3, 0, 2, 10, 23, 1, 254, 0, 3, 0, 13, 26, 1, 2, 53, 11},
  };
}

// Every room message with a text, as header and text.
std::vector<std::pair<Bytes, std::string>> RoomTexts() {
  return {
      {{130, 0}, Row("看", "甲", "1", "0")},
      {{130, 2}, Row("甲", "", "1", "1") + "\n" + Row("乙", "", "2", "2")},
      {{130, 3}, "me`甲"},
      {{130, 4}, Row("丁", "", "2500", "6")},
      {{108, 0}, "甲"},
      {{108, 3}, "乙"},
      {{108, 4}, "看"},
      {{108, 6}, Row("甲", "", "1", "1", "1")},
      {{110, 0}, "丙"},
      {{111, 0}, "1`me`0`1`0`1`0`100`200`50`10`20`5"},
      {{111, 0}, "1`me`0`0`0`1`1`100`200`50`10`20`5"},
      {{112, 0}, "甲`100`200`50`10`20`5"},
      {{112, 2}, "乙"},
      {{105, 0, 0}, "系统消息"},
  };
}

void ExpectSeatsSane() {
  for (const PlayerInfo& s : udtSeat) {
    EXPECT_LE(s.bteOutPai.Count(), 255);
    EXPECT_LE(s.bteShowPai.Count(), 255);
  }
  EXPECT_LT(bteViewChair, 4);
}

TEST_F(RoomRobust, EveryRoomMessageAtEveryLength) {
  for (const Bytes& full : FullRoomMessages()) {
    for (size_t len = 0; len <= full.size(); ++len) {
      SetUp();
      RouteRoomServerMsg(Bytes(full.begin(), full.begin() + static_cast<long>(len)));
    }
  }
  ExpectSeatsSane();
}

// A long field without a blank in each text position: every control it reaches shows it at once,
// and the next message is handled. Past any 16-bit length everywhere; in the chat line a field of
// 1 MiB, as large as a frame can carry.
TEST_F(RoomRobust, ALongFieldInEveryTextPosition) {
  const std::string mebibyte(1u << 20, 'A');
  const std::string longer16(65537, 'A');
  frmGameMain& f = GameMain();
  for (const auto& [head, text] : RoomTexts()) {
    std::vector<std::string> fields = SplitFields(text);
    for (size_t i = 0; i < fields.size(); ++i) {
      const bool frameSized = head == Bytes{105, 0, 0};
      const std::string& big = frameSized ? mebibyte : longer16;
      SetUp();
      f.lstUser.Clear();
      f.ZymChat.Init();
      f.ZymChat.ClearUsers();
      std::vector<std::string> longer = fields;
      longer[i] = big;
      Bytes m = head;
      BuildMsg(JoinFields(longer, 0), m, static_cast<uint8_t>(head.size()), head);
      RouteRoomServerMsg(m);
      // A user who came in under that name is also dropped and leaves under it.
      if (head == Bytes{130, 4} && i == 0) {
        RouteRoomServerMsg(Msg({108, 3}, big));
        RouteRoomServerMsg(Msg({110, 0}, big));
      }
      QCoreApplication::processEvents();
      RouteRoomServerMsg(Msg({105, 0, 0}, "next"));
      EXPECT_NE(f.ZymChat.HistoryText().find("next"), std::string::npos);
    }
  }
  ExpectSeatsSane();
}

TEST_F(RoomRobust, SeededRandomMessages) {
  AnswerBoxes answer;  // the game codes among them open boxes and pause
  std::mt19937 rng(20261215);
  const uint8_t codes[] = {130, 108, 110, 111, 112, 105, 109, 95, 113, 133, 1, 2, 5, 17, 18, 19, 20, 21, 22};
  // The game codes (from 113 on) open boxes and repaint the table: fewer of them keep the run short;
  // the game handler's own random run takes them all.
  const size_t roomCodes = 8;
  const char* chunks[] = {"`", "甲", "乙", "me", "0", "1", "-1", "6", "99999999999", " ", "\n", "x", "2.5"};
  for (int i = 0; i < 100000; ++i) {
    Bytes m;
    if (rng() % 8 != 0) {
      m.push_back(rng() % 10 != 0 ? codes[rng() % roomCodes] : codes[roomCodes + rng() % (std::size(codes) - roomCodes)]);
      m.push_back(static_cast<uint8_t>(rng() % 8));
    }
    if (rng() % 2) {
      // Text made of chunks the dispatcher splits and compares, sometimes with a bad GBK byte.
      std::string text;
      for (int k = static_cast<int>(rng() % 24); k > 0; --k) text += chunks[rng() % std::size(chunks)];
      Bytes enc;
      if (BuildMsg(text, enc, 0, {})) m.insert(m.end(), enc.begin(), enc.end());
      if (rng() % 10 == 0) m.push_back(0xD6);
    } else {
      for (int k = static_cast<int>(rng() % 80); k > 0; --k) m.push_back(static_cast<uint8_t>(rng()));
    }
    RouteRoomServerMsg(m);
    if (i % 5000 == 0) SetUp();  // keep some seats filled, so names match now and then
  }
  ExpectSeatsSane();
}

}  // namespace
}  // namespace roomtest
