// kova-roomsim: a simulated room server on 127.0.0.1 for tests and for the demo.
#include <QCoreApplication>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "Demo.h"
#include "GameMode.h"
#include "Runner.h"
#include "Scenario.h"
#include "Wire.h"

namespace {

// Prints the options and the exit statuses; --help sends it to stdout, and an argument error sends
// it to stderr after the reason.
void Usage(FILE* to) {
  std::fprintf(to,
               "usage: kova-roomsim [options] SCENARIO   play a scenario against one client\n"
               "       kova-roomsim --demo [options]     whole games with three simulated players, for a person\n"
               "       kova-roomsim --game [options]     whole games against one client, checked\n"
               "options:\n"
               "  --help              this text\n"
               "  --port N            port on 127.0.0.1 (default 0: any free port)\n"
               "  --port-file PATH    write the port there once listening\n"
               "  --user NAME         the client's own name (demo; also ${me} in scenarios)\n"
               "  --set NAME=VALUE    a value for ${NAME} in the scenario\n"
               "  --accept-timeout MS time to wait for the client (default 30000)\n"
               "  --timeout MS        time allowed to each expectation (default 5000)\n"
               "  --keep-going        go on after a failed expectation\n"
               "  --log PATH          every message both ways as hex lines\n"
               "  -v                  print every message\n"
               "game and demo options:\n"
               "  --decks N           decks 1..4 (default 4); a hand holds 13, 27, 40 or 54 cards at 1, 2,\n"
               "                      3 or 4 decks (at 1 and 3 decks the 2 cards left over stay out)\n"
               "  --seed N            seed of the first deal (default 1; each later game adds one)\n"
               "  --games N           games to play, 0 until the client leaves (default 1; demo 0)\n"
               "  --limit N --backs N --seconds N --first CHAIR   the start's fields (3, 1, 20, 0;\n"
               "                      demo: limit 5, 30 seconds)\n"
               "  --partner-hand      the deal also sends the partner's hand\n"
               "  --seat-wait MS      the client's seat is played for it after MS (default 3000; demo 5 s\n"
               "                      past the turn, so the client's own time-out plays first); a play\n"
               "                      the client already sent comes first, also with 0\n"
               "  --pace MS           pause after each ordinary play (default 0; demo 700)\n"
               "  --auto-ready        start without the client's hand up or ready\n"
               "  --spectate CHAIR    the client watches that chair's player\n"
               "  --see-changes       spectating: the watched player allows and forbids the face-up hand\n"
               "  --notices --replace --chat --items   a notice box, the hand sent again, a chat line\n"
               "                      (after each deal), item lists (after seating)\n"
               "  --remove-self       after the games the client's seat is removed; it must leave\n"
               "  --no-pauses         send on at once instead of waiting out the client's pauses\n"
               "exit status: 0 every expectation held, 1 one failed, 2 bad arguments or scenario,\n"
               "3 cannot listen\n");
}

// Accepts only a whole decimal number from 0 to 3600000; trailing characters and negatives are
// refused, and the upper bound keeps the narrowing to int from overflowing.
bool ToInt(const char* s, int& v) {
  char* end = nullptr;
  long n = std::strtol(s, &end, 10);
  if (!end || *end || n < 0 || n > 3600000) return false;
  v = static_cast<int>(n);
  return true;
}

// The line that says what is wrong comes first, where it is seen; the usage follows.
int BadArguments(const std::string& why) {
  std::fprintf(stderr, "kova-roomsim: %s\n", why.c_str());
  Usage(stderr);
  return 2;
}

}  // namespace

// Reads every argument, fills in the defaults that depend on the mode, parses the scenario,
// listens, announces the port and hands the connection to the game mode or the scenario runner.
// The value returned is the exit status listed in Usage.
int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  roomsim::RunOptions opt;
  bool demo = false, game = false;
  roomsim::GameModeOptions gm;
  // These flags record which options were given, so the demo defaults below replace only values
  // the user left unset.
  bool gamesSet = false, seatWaitSet = false, paceSet = false, secondsSet = false, limitSet = false;
  int port = 0;
  std::string portFile, scenarioPath, logPath, user = "player1";
  std::map<std::string, std::string> vars;
  std::string bad;
  // The loop stops at the first error, so only the first bad argument is reported.
  for (int i = 1; i < argc && bad.empty(); ++i) {
    const std::string a = argv[i];
    const char* v = nullptr;
    int n = 0;
    // Takes the next argument as this option's value. When argv has run out it records the error
    // instead, as in '--port needs a value'.
    auto value = [&]() {
      if (i + 1 < argc) return (v = argv[++i]) != nullptr;
      bad = a + " needs a value";
      return false;
    };
    // Adds a range check to value(): '--decks 5' leaves bad as '--decks takes 1 to 4, not 5'.
    auto number = [&](int lo, int hi) {
      if (!value()) return false;
      if (ToInt(v, n) && n >= lo && n <= hi) return true;
      bad = a + " takes " + std::to_string(lo) + " to " + std::to_string(hi) + ", not " + v;
      return false;
    };
    // The upper bound for counts and millisecond options, the same bound ToInt keeps.
    constexpr int kMost = 3600000;
    if (a == "--help") {
      Usage(stdout);
      return 0;
    }
    if (a == "--demo") demo = true;
    else if (a == "--game") game = true;
    else if (a == "--decks") {
      if (number(1, 4)) gm.game.decks = n;
    } else if (a == "--seed") {
      if (number(0, kMost)) gm.game.seed = static_cast<uint32_t>(n);
    } else if (a == "--games") {
      if (number(0, kMost)) gm.games = n, gamesSet = true;
    } else if (a == "--limit") {
      if (number(0, 255)) gm.game.limit = n, limitSet = true;
    } else if (a == "--backs") {
      if (number(0, 255)) gm.game.backs = n;
    } else if (a == "--seconds") {
      if (number(0, 255)) gm.game.seconds = n, secondsSet = true;
    } else if (a == "--first") {
      if (number(0, 3)) gm.game.first = n;
    } else if (a == "--partner-hand") gm.game.partnerHand = true;
    else if (a == "--seat-wait") {
      if (number(0, kMost)) gm.seatWaitMs = n, seatWaitSet = true;
    } else if (a == "--pace") {
      if (number(0, kMost)) gm.paceMs = n, paceSet = true;
    } else if (a == "--auto-ready") gm.autoReady = true;
    else if (a == "--spectate") {
      if (number(0, 3)) gm.spectate = n;
    } else if (a == "--see-changes") gm.seeChanges = true;
    else if (a == "--notices") gm.notices = true;
    else if (a == "--replace") gm.replace = true;
    else if (a == "--chat") gm.chat = true;
    else if (a == "--items") gm.items = true;
    else if (a == "--remove-self") gm.removeSelf = true;
    else if (a == "--no-pauses") gm.waitPauses = false;
    else if (a == "--keep-going") opt.keepGoing = true;
    else if (a == "-v") opt.verbose = true;
    else if (a == "--port") {
      if (number(0, 65535)) port = n;
    } else if (a == "--port-file") {
      if (value()) portFile = v;
    } else if (a == "--user") {
      if (value()) user = v;
    } else if (a == "--accept-timeout") {
      if (number(0, kMost)) opt.acceptMs = n;
    } else if (a == "--timeout") {
      if (number(0, kMost)) opt.expectMs = n;
    } else if (a == "--log") {
      if (value()) logPath = v;
    } else if (a == "--set") {
      // When value() fails it has already set bad, and continue then ends the loop through the
      // loop's condition.
      if (!value()) continue;
      const std::string kv = v;
      // The name is everything before the first '=' and the value is everything after it. So
      // '--set a=b=c' gives a the value 'b=c', and a repeated name keeps its last value.
      if (kv.find('=') == std::string::npos) bad = "--set takes NAME=VALUE, not " + kv;
      else vars[kv.substr(0, kv.find('='))] = kv.substr(kv.find('=') + 1);
    } else if (a.empty() || a[0] == '-') {
      // A leftover word that begins with '-' is an unknown option rather than a scenario path, and
      // so is an empty argument.
      bad = "unknown option '" + a + "'";
    } else if (!scenarioPath.empty()) {
      bad = "one scenario at a time, not both " + scenarioPath + " and " + a;
    } else {
      scenarioPath = a;
    }
  }
  // Exactly one mode must be chosen. The sum counts --demo, --game and a scenario path, and the
  // message says whether none or several were given.
  if (bad.empty() && int(demo) + int(game) + int(!scenarioPath.empty()) != 1)
    bad = demo || game || !scenarioPath.empty() ? "only one of a scenario, --demo and --game at a time"
                                                : "nothing to run: give a scenario, --demo or --game";
  if (!bad.empty()) return BadArguments(bad);
  // The log opens only after the arguments check out, so a bad argument never creates or truncates
  // the file; it is closed after the run.
  if (!logPath.empty()) {
    opt.log = std::fopen(logPath.c_str(), "w");
    if (!opt.log) {
      std::fprintf(stderr, "kova-roomsim: --log cannot write %s: %s\n", logPath.c_str(), std::strerror(errno));
      return 2;
    }
  }
  // emplace does not overwrite, so a --set me=VALUE on the command line wins over --user.
  vars.emplace("me", user);

  roomsim::Scenario sc;
  if (demo) {
    // Games then run until the client leaves, and item lists are turned on whatever the command
    // line says.
    if (!gamesSet) gm.games = 0;
    // A person plays whole games: 30-s turns, and the client's own clock plays for a seat left alone.
    if (!secondsSet) gm.game.seconds = 30;
    if (!limitSet) gm.game.limit = 5;
    // The seat wait follows the turn length. With the default 30 seconds the client's seat is
    // played for it after 35000 ms, once the client's own clock has had its turn.
    if (!seatWaitSet) gm.seatWaitMs = (gm.game.seconds + 5) * 1000;
    if (!paceSet) gm.paceMs = 700;
    gm.items = true;
    // The table waits for the person: no countdown runs before they press the start button.
    gm.handsAfterUser = true;
  }
  if (!scenarioPath.empty()) {
    // Binary mode hands the bytes to ParseScenario without any newline translation.
    std::ifstream f(scenarioPath, std::ios::binary);
    if (!f) {
      std::fprintf(stderr, "kova-roomsim: cannot read the scenario %s: %s\n", scenarioPath.c_str(),
                   std::strerror(errno));
      return 2;
    }
    std::stringstream ss;
    ss << f.rdbuf();
    std::string err;
    if (!roomsim::ParseScenario(ss.str(), sc, err, vars)) {
      std::fprintf(stderr, "kova-roomsim: %s: %s\n", scenarioPath.c_str(), err.c_str());
      return 2;
    }
  }

  roomsim::Wire wire;
  // Listening comes after every check that ends with status 2, and status 3 is returned only here.
  if (!wire.Listen(static_cast<quint16>(port))) {
    std::fprintf(stderr, "kova-roomsim: cannot listen on 127.0.0.1:%d: %s\n", port,
                 wire.ListenError().toLocal8Bit().constData());
    return 3;
  }
  // Written after listening, so with --port 0 the file holds the port the system actually chose.
  if (!portFile.empty()) {
    std::ofstream pf(portFile);
    pf << wire.Port() << "\n";
  }
  // Flushed at once so that a process reading stdout through a pipe sees the port before the run
  // blocks.
  std::printf("roomsim: listening on 127.0.0.1:%u\n", static_cast<unsigned>(wire.Port()));
  std::fflush(stdout);

  // Demo and game both run RunGameMode with the options settled above; a scenario run plays the
  // steps parsed into sc.
  int rc = demo || game ? roomsim::RunGameMode(wire, opt, user, gm) : roomsim::Runner(wire, opt).Run(sc);
  if (opt.log) std::fclose(opt.log);
  return rc;
}
