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

class Runner {
 public:
  Runner(Wire& wire, const RunOptions& opt) : wire_(wire), opt_(opt) {}
  // 0 when every expectation held, 1 otherwise.
  int Run(const Scenario& sc);

  // Shared with the demo: logs and sends one message.
  bool Send(const Bytes& msg);
  Wire::Got Receive(Bytes& msg, int ms);

 private:
  bool RunStep(const Step& st);
  void Report(const Step& st, bool ok, const std::string& detail);
  bool NeedClient(const Step& st);
  // Receive for a step, taking repeats of the hand-empty message last matched that the step does not want.
  Wire::Got ReceiveFor(const Step& st, Bytes& got, int ms);

  Wire& wire_;
  RunOptions opt_;
  int expectMs_ = 5000;
  int failed_ = 0;
  int checked_ = 0;
  Bytes handEmpty_;
  bool endTold_ = false;  // the connection's end is told once on stderr
};

void LogLine(const RunOptions& opt, const char* dir, const Bytes& msg);

}  // namespace roomsim
