#pragma once
// Plays a scenario against the connected client and reports every step.
#include <cstdio>

#include "Scenario.h"
#include "Wire.h"

namespace roomsim {

struct RunOptions {
  int acceptMs = 30000;
  int expectMs = 5000;
  bool keepGoing = false;  // go on after a failed expectation
  bool verbose = false;    // print every message both ways
  FILE* log = nullptr;     // every message both ways, as hex lines
};

// When the client's hand-empty message (2, 0, chair) may come again, for game and scenario runs alike:
// its turn refresh (after a notice, the hand sent again, a wait that ends) says it once more, but only
// while that seat's turn lasts. A repeat is taken while the turn, as the messages sent so far give it,
// is still the seat's and its hand-empty was taken on that turn; any other one is unexpected.
class HandEmptyRepeats {
 public:
  // Follows the turn through what the server sends: a start or a snapshot names the seat to move, a
  // relay the next one, a game's end nobody; a deal or the hand sent again gives the cards back.
  void Sent(const Bytes& msg);
  // The flow took m as the hand-empty message it wanted.
  void Taken(const Bytes& m);
  bool IsRepeat(const Bytes& m) const;

 private:
  int turn_ = -1;      // the seat to move, -1 none
  bool said_ = false;  // its hand-empty was taken on this turn
};

class Runner {
 public:
  Runner(Wire& wire, const RunOptions& opt) : wire_(wire), opt_(opt) {}
  // 0 when every expectation held, 1 otherwise.
  int Run(const Scenario& sc);

  // Shared with the demo: logs and sends one message.
  bool Send(const Bytes& msg);
  Wire::Got Receive(Bytes& msg, int ms);
  HandEmptyRepeats& Repeats() { return repeats_; }

 private:
  bool RunStep(const Step& st);
  void Report(const Step& st, bool ok, const std::string& detail);
  bool NeedClient(const Step& st);
  // Receive for a step, taking the repeated hand-empty messages the step does not want.
  Wire::Got ReceiveFor(const Step& st, Bytes& got, int ms);

  Wire& wire_;
  RunOptions opt_;
  int expectMs_ = 5000;
  int failed_ = 0;
  int checked_ = 0;
  HandEmptyRepeats repeats_;
  bool endTold_ = false;  // the connection's end is told once on stderr
  bool violated_ = false;  // the client sent a bad length
};

void LogLine(const RunOptions& opt, const char* dir, const Bytes& msg);

}  // namespace roomsim
