#include "Demo.h"

#include <cstdio>

namespace roomsim {

namespace {

struct Sim {
  const char* name;
  const char* id;
  int score;
  int played;
  int winRate;
  int escapeRate;
  int wins;
  int losses;
  int draws;
  int icon;
};

// Chair 0 is the client's own seat; its name comes from the command line.
const Sim kSeats[4] = {
    {nullptr, "10001", 120, 35, 54, 2, 19, 14, 2, 0},
    {"小明", "10002", 860, 120, 61, 1, 73, 45, 2, 1001},
    {"阿芳", "10003", 45, 12, 50, 0, 6, 6, 0, 2002},
    {"老王", "10004", 2300, 410, 58, 3, 238, 170, 2, 3},
};

Bytes Msg(std::initializer_list<uint8_t> head, const std::string& text = "") {
  Bytes b(head);
  EncodeGbk(text, b);
  return b;
}

std::string TextFrom(const Bytes& m, size_t from) {
  // The client's texts are GBK; the names the demo compares are its own, so bytes compare fine.
  return from < m.size() ? std::string(m.begin() + static_cast<long>(from), m.end()) : std::string();
}

}  // namespace

std::string DemoUserRow(int chair, const std::string& me, bool ready) {
  const Sim& s = kSeats[chair & 3];
  std::string name = s.name ? s.name : me;
  std::string f[16] = {name,
                       s.id,
                       std::to_string(s.score),
                       std::to_string(s.score),
                       "",
                       std::to_string(s.played),
                       std::to_string(s.winRate),
                       std::to_string(s.escapeRate),
                       std::to_string(s.wins),
                       std::to_string(s.losses),
                       std::to_string(s.draws),
                       std::to_string(s.icon / 1000),
                       std::to_string(s.icon),
                       std::to_string(chair & 3),
                       ready ? "1" : "0",
                       "0"};
  std::string row;
  for (int i = 0; i < 16; ++i) row += (i ? "`" : "") + f[i];
  return row;
}

int RunDemo(Wire& wire, const RunOptions& opt, const std::string& me) {
  Runner io(wire, opt);
  std::printf("demo: waiting for the client\n");
  std::fflush(stdout);
  while (!wire.Accept(60000)) {
  }
  Bytes m;
  if (io.Receive(m, 30000) != Wire::Got::Message) {
    std::printf("demo: no login arrived\n");
    return 1;
  }
  Bytes login0 = Msg({130, 0}, "500`KOVA`0"), login1 = Msg({130, 0}, "500`KOVA`1");
  std::printf("demo: login %s\n", m == login0 || m == login1 ? "accepted" : ("unexpected: " + Hex(m)).c_str());

  // Each user enters on their own, the client first, so every seat is taken by the room's own
  // step for an arriving user.
  io.Send(Msg({130, 3}, me + "`" + me));
  io.Send(Msg({130, 2}));
  for (int chair = 0; chair < 4; ++chair) io.Send(Msg({130, 4}, DemoUserRow(chair, me, chair != 0)));
  io.Send(Msg({105, 0, 0}, "欢迎来到模拟房间：三位模拟玩家已就座并举手，等你开始。"));
  io.Send(Bytes{109, 0, 0, 0, 0, 1, 1, 1, 0});
  // Six fields, not being set up: the table waits for its players to start.
  io.Send(Msg({111, 0}, "1`" + me + "`0`0`0`0"));
  std::fflush(stdout);

  for (;;) {
    Wire::Got g = io.Receive(m, 3600000);
    if (g == Wire::Got::Closed) {
      std::printf("demo: the client left\n");
      return 0;
    }
    if (g == Wire::Got::Violation) {
      // Nothing more can be read from this connection; every further read would report the same.
      wire.Close();
      std::printf("demo: the client sent a length above the limit\n");
      return 1;
    }
    if (g != Wire::Got::Message || m.empty()) continue;
    switch (m[0]) {
      case 112:  // raised hand: every other seat is ready already
        if (m.size() >= 2 && m[1] == 1) {
          Bytes note{112, 0};
          std::string name = TextFrom(m, 2);
          note.insert(note.end(), name.begin(), name.end());
          io.Send(note);
        }
        break;
      case 18:  // ready: relayed to the table
        if (m.size() == 2) io.Send(m);
        break;
      case 1:  // chat: the room relays it back to everyone
        io.Send(m);
        break;
      case 110:  // leaving the table
        io.Send(m);
        wire.Close();
        std::printf("demo: the client left the table\n");
        return 0;
      default:
        break;
    }
    std::fflush(stdout);
  }
}

}  // namespace roomsim
