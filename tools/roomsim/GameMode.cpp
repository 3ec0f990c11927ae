#include "GameMode.h"

#include <QElapsedTimer>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <deque>

#include "Demo.h"
#include "DemoMall.h"

namespace roomsim {

namespace {

Bytes Msg(std::initializer_list<uint8_t> head, const std::string& text = "") {
  Bytes b(head);
  EncodeGbk(text, b);
  return b;
}

// Milliseconds the client's frame waits take for a bomb kind.
int BombMs(int kind) { return kind == 1 ? 9 * 30 : kind == 2 ? 15 * 40 : kind == 3 ? 27 * 10 : 0; }

class Table {
 public:
  Table(Wire& wire, const RunOptions& opt, const std::string& me, const GameModeOptions& gm)
      : wire_(wire), io_(wire, opt), opt_(opt), me_(me), gm_(gm) {
    player_ = gm.spectate < 0;
    view_ = player_ ? 0 : (gm.spectate & 3);
  }

  int Run() {
    std::printf("game: waiting for the client\n");
    std::fflush(stdout);
    // Without a good login nothing more is read; the run still ends with its status line.
    const bool in = LogIn();
    if (in) Seat();
    for (int g = 1; in && ok_ && !left_ && (gm_.games == 0 || g <= gm_.games); ++g) {
      if (!WaitReady(g)) break;
      PlayGame(g);
    }
    if (ok_ && !left_ && gm_.removeSelf) {
      io_.Send(Msg({5, 0, static_cast<uint8_t>(view_)}, "模拟的移除"));
      Bytes got;
      QElapsedTimer t;
      t.start();
      for (;;) {
        Wire::Got g = Next(got, static_cast<int>(std::max<qint64>(30000 - t.elapsed(), 0)));
        if (g == Wire::Got::Closed || left_) break;
        if (g != Wire::Got::Message) {
          Fail("the client stayed after its seat was removed");
          break;
        }
        Unexpected(got);
      }
      left_ = true;
    }
    Bytes extra;
    if (in && !left_)
      while (Next(extra, 0) == Wire::Got::Message) Unexpected(extra);
    wire_.Close();
    const std::string repeats = repeats_ ? ", " + std::to_string(repeats_) + " repeated hand-empty taken" : "";
    std::printf("game: %d games, %d relays%s, %s\n", games_, relays_, repeats.c_str(), ok_ ? "all as expected" : "FAILED");
    std::fflush(stdout);
    return ok_ ? 0 : 1;
  }

 private:
  int Fail(const std::string& why) {
    std::printf("FAIL %s\n", why.c_str());
    std::fflush(stdout);
    ok_ = false;
    return 1;
  }
  bool LogIn() {
    std::string why;
    Bytes m;
    if (!wire_.Accept(opt_.acceptMs)) why = "no client connected";
    else if (Wire::Got g = io_.Receive(m, opt_.expectMs); g != Wire::Got::Message)
      why = g == Wire::Got::Violation ? "the client sent a frame length above the limit" : "no login arrived";
    else if (m != Msg({130, 0}, "500`KOVA`0") && m != Msg({130, 0}, "500`KOVA`1")) why = "login: " + Hex(m);
    if (!why.empty()) Fail(why);
    return why.empty();
  }
  void Unexpected(const Bytes& m) { Fail("unexpected message from the client: " + Hex(m)); }

  std::string Name(int chair) const {
    static const char* const kSims[4] = {"东家", "小明", "阿芳", "老王"};
    return player_ && chair == 0 ? me_ : kSims[chair & 3];
  }

  void Seat() {
    io_.Send(Msg({130, 3}, me_ + "`" + Name(view_)));
    io_.Send(Msg({130, 2}));
    const bool simsReady = !(player_ && gm_.handsAfterUser);
    for (int chair = 0; chair < 4; ++chair) {
      std::string row = DemoUserRow(chair, Name(0), !(player_ && chair == 0) && simsReady);
      row = Name(chair) + row.substr(row.find('`'));
      io_.Send(Msg({130, 4}, row));
    }
    if (!player_) {
      // The client's row as a spectator of the viewed player: field 4 names who it watches.
      std::string row = DemoUserRow(0, me_, false);
      std::vector<std::string> f;
      size_t s = 0;
      for (size_t bq; (bq = row.find('`', s)) != std::string::npos; s = bq + 1) f.push_back(row.substr(s, bq - s));
      f.push_back(row.substr(s));
      f[1] = "10009";
      f[4] = Name(view_);
      f[13] = "0";
      row.clear();
      for (size_t i = 0; i < f.size(); ++i) row += (i ? "`" : "") + f[i];
      io_.Send(Msg({130, 0}, row));
    }
    io_.Send(Msg({105, 0, 0}, !player_   ? "欢迎来到模拟房间：四位模拟玩家的牌局马上开始。"
                              : simsReady ? "欢迎来到模拟房间：三位模拟玩家已就座并举手，等你开始。"
                                          : "欢迎来到模拟房间：三位模拟玩家已就座，你按“可以开始”后他们举手。"));
    const uint8_t r = simsReady ? 1 : 0;
    if (player_) io_.Send(Bytes{109, 0, 0, 0, 0, r, r, r, 0});
    // Six fields, not being set up: the table waits for its players to start.
    io_.Send(Msg({111, 0}, "1`" + Name(0) + "`0`0`0`0"));
    if (gm_.items)
      for (const Bytes& b : mall_.Opening()) io_.Send(b);
  }

  // The client's next message for the flow: first those held over from a pause, in order, then the
  // connection's.
  Wire::Got Next(Bytes& m, int ms) {
    if (!held_.empty()) {
      m = std::move(held_.front());
      held_.pop_front();
      return Wire::Got::Message;
    }
    return Read(m, ms);
  }

  // Receives one message of the client, answering those that may come at any time; returns the
  // others (and timeouts and the end of the connection) to the flow.
  Wire::Got Read(Bytes& m, int ms) {
    QElapsedTimer t;
    t.start();
    for (;;) {
      const int left = static_cast<int>(std::max<qint64>(ms - t.elapsed(), 0));
      Wire::Got g = io_.Receive(m, left);
      if (g == Wire::Got::Closed) left_ = true;
      if (g == Wire::Got::Violation) {
        // Nothing past a bad length can be framed: the connection is done with.
        Fail("the client sent a frame length above the limit");
        left_ = true;
      }
      if (g != Wire::Got::Message) return g;
      if (player_ && m == OwnHandEmpty()) {
        if (emptyOwed_) {
          emptyOwed_ = false;
          io_.Repeats().Taken(m);
          return g;
        }
        if (io_.Repeats().IsRepeat(m)) {
          ++repeats_;
          continue;
        }
      }
      if (m == Bytes{130, 1}) {
        if (++started_ > 1) Fail("the game start was reported twice");
        continue;
      }
      if (!m.empty() && m[0] == 1) {  // chat: the room relays it to everyone
        io_.Send(m);
        continue;
      }
      if (m.size() >= 2 && m[0] == 113 && m[1] == 1) continue;  // spectator option
      if (std::vector<Bytes> answer; mall_.Answer(m, answer)) {  // a buy request
        for (const Bytes& b : answer) io_.Send(b);
        continue;
      }
      if (m.size() >= 2 && m[0] == 133 && m[1] == 0) continue;
      if (m == Msg({110, 0}, me_)) {
        io_.Send(m);
        left_ = true;
        return Wire::Got::Closed;
      }
      return g;
    }
  }

  Bytes OwnHandEmpty() const { return {2, 0, static_cast<uint8_t>(view_)}; }

  // Lets the client's pause (or a person's eye) catch up: nothing is sent meanwhile. The client may
  // well send then (its emptied seat's message, its play, a pass): what came is taken when the pause
  // ends.
  void Pause(int ms) {
    if (!ok_ || left_ || ms <= 0) return;
    QThread::msleep(static_cast<unsigned long>(ms));
    TakeArrived();
  }

  // Takes what the client has sent so far, judged by the turn as it stands now: the flow's messages
  // are held in order for the steps that check them, but a hand-empty not owed that the turn does not
  // take as a repeat fails here, before a later turn could take it for its own.
  void TakeArrived() {
    Bytes m;
    for (bool owed = emptyOwed_; !left_ && Read(m, 0) == Wire::Got::Message; owed = emptyOwed_) {
      if (player_ && !owed && m == OwnHandEmpty()) Unexpected(m);
      else held_.push_back(m);
    }
  }

  bool WaitReady(int game) {
    if (!player_ || gm_.autoReady) return true;
    const Bytes want = game == 1 ? Msg({112, 1}, me_) : GameReadyMsg(view_);
    std::printf("game: waiting for the client to get ready\n");
    std::fflush(stdout);
    Bytes m;
    for (;;) {
      Wire::Got g = Next(m, 3600000);
      if (g == Wire::Got::Timeout) continue;
      if (g != Wire::Got::Message) return false;
      if (m == want) break;
      Unexpected(m);
      return false;
    }
    io_.Send(game == 1 ? Msg({112, 0}, me_) : m);
    if (gm_.handsAfterUser)
      for (int chair = 1; chair < 4 && ok_ && !left_; ++chair) {
        Pause(gm_.paceMs);
        io_.Send(game == 1 ? Msg({112, 0}, Name(chair)) : GameReadyMsg(chair));
      }
    return ok_ && !left_;
  }

  void PlayGame(int game) {
    GameConfig cfg = gm_.game;
    cfg.seed = gm_.game.seed + static_cast<uint32_t>(game - 1);
    GameEngine eng(cfg);
    ++games_;
    io_.Send(eng.StartMsg());
    Bytes m;
    if (player_) {
      Wire::Got g = Next(m, opt_.expectMs);
      if (g != Wire::Got::Message || m != Bytes{19, static_cast<uint8_t>(view_)}) {
        if (g == Wire::Got::Message) Unexpected(m);
        else if (!left_) Fail("no answer to the game start");
        return;
      }
    }
    io_.Send(eng.DealMsg(view_));
    emptyOwed_ = false;
    if (gm_.replace) {
      Bytes r{2, 0};
      const PaiList& own = eng.Hand(view_);
      r.push_back(static_cast<uint8_t>(own.Count()));
      for (int i = own.Count(); i >= 1; --i) r.push_back(own[i]);
      // The message has no flag: the partner's cards always follow their count, which the table shows.
      const PaiList& partner = eng.Hand((view_ + 2) & 3);
      r.push_back(static_cast<uint8_t>(partner.Count()));
      r.insert(r.end(), partner.begin(), partner.end());
      io_.Send(r);
    }
    if (gm_.chat) io_.Send(Msg({1}, "x`x`小明`所有人`12:00:00`#000080`9`0``祝大家玩得开心"));
    if (gm_.notices) io_.Send(Msg({21}, "第 " + std::to_string(game) + " 局开始了"));
    if (!player_ && gm_.seeChanges) io_.Send(Bytes{113, 0, 1});

    while (ok_ && !left_ && !eng.Over()) {
      const int c = eng.CurSeat();
      PaiList play;
      if (player_ && c == view_) {
        if (eng.Count(c) == 0) {
          // An emptied hand still gets its turn, and the client owes the hand-empty message.
          Wire::Got g = Next(m, opt_.expectMs);
          if (g != Wire::Got::Message || m != Bytes{2, 0, static_cast<uint8_t>(c)}) {
            if (g == Wire::Got::Message) Unexpected(m);
            else if (!left_) Fail("no hand-empty message on the emptied seat's turn");
            return;
          }
          // What came with it came while the turn was still the seat's: its repeats are taken.
          TakeArrived();
          if (!ok_ || left_) return;
          play = PaiList{254};
        } else {
          play = ClientPlay(eng, c);
          if (!ok_ || left_) return;
        }
      } else {
        play = eng.Choose();
      }
      Bytes relay;
      std::string why;
      if (!eng.Play(c, play, relay, why)) {
        Fail("the simulated play of chair " + std::to_string(c) + " was refused: " + why);
        return;
      }
      io_.Send(relay);
      ++relays_;
      emptyOwed_ = player_ && !eng.Over() && eng.CurSeat() == view_ && eng.Count(view_) == 0;
      if (!player_ && gm_.seeChanges && relays_ % 7 == 0) io_.Send(Bytes{113, 0, static_cast<uint8_t>(relays_ % 2)});
      const int bomb = BombMs(eng.LastBombKind());
      const int pause = (eng.Phase() == 1 ? 2000 : 0) + bomb + (bomb || eng.Phase() == 1 ? 250 : 0);
      Pause(std::max(gm_.waitPauses ? pause : 0, gm_.paceMs));
    }
    if (!ok_ || left_) return;
    io_.Send(eng.OverMsg());
    std::printf("game %d over: team points %d : %d\n", game, eng.TeamScore()[0], eng.TeamScore()[1]);
    std::fflush(stdout);
    if (!player_ && gm_.waitPauses) Pause(5300);
  }

  // The client's own play, or the simulator's for it once the seat wait has passed.
  PaiList ClientPlay(GameEngine& eng, int c) {
    Bytes m;
    // With no seat wait, a play the client already sent still comes first.
    Wire::Got g = Next(m, gm_.seatWaitMs);
    if (g == Wire::Got::Timeout) return eng.Choose();
    if (g != Wire::Got::Message) return {};
    if (m.size() < 8 || m[0] != 20 || m[1] || m[2] || m[3] || m[4] || m[5] != c || m.size() != size_t{m[6]} + 7u) {
      Unexpected(m);
      return {};
    }
    PaiList p = PaiList::FromCards(m.data() + 7, m[6]);
    GameEngine probe = eng;
    Bytes relay;
    std::string why;
    if (!probe.Play(c, p, relay, why)) {
      Fail("the client's play " + Hex(m) + " is not allowed: " + why);
      return {};
    }
    return p;
  }

  Wire& wire_;
  DemoMall mall_;
  Runner io_;
  RunOptions opt_;
  std::string me_;
  GameModeOptions gm_;
  bool player_ = true;
  int view_ = 0;
  bool ok_ = true;
  bool left_ = false;
  int started_ = 0;
  std::deque<Bytes> held_;
  bool emptyOwed_ = false;  // the turn is the client's emptied seat's, its hand-empty not yet read
  int repeats_ = 0;
  int games_ = 0;
  int relays_ = 0;
};

}  // namespace

int RunGameMode(Wire& wire, const RunOptions& opt, const std::string& me, const GameModeOptions& gm) {
  return Table(wire, opt, me, gm).Run();
}

}  // namespace roomsim
