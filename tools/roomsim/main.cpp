// kova-roomsim: a simulated room server on 127.0.0.1 for tests and for the demo.
#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "Demo.h"
#include "Runner.h"
#include "Scenario.h"
#include "Wire.h"

namespace {

void Usage() {
  std::fprintf(stderr,
               "usage: kova-roomsim [options] SCENARIO   play a scenario against one client\n"
               "       kova-roomsim --demo [options]     a waiting table with three simulated users\n"
               "options:\n"
               "  --port N            port on 127.0.0.1 (default 0: any free port)\n"
               "  --port-file PATH    write the port there once listening\n"
               "  --user NAME         the client's own name (demo; also ${me} in scenarios)\n"
               "  --set NAME=VALUE    a value for ${NAME} in the scenario\n"
               "  --accept-timeout MS time to wait for the client (default 30000)\n"
               "  --timeout MS        time allowed to each expectation (default 5000)\n"
               "  --keep-going        go on after a failed expectation\n"
               "  --log PATH          every message both ways as hex lines\n"
               "  -v                  print every message\n"
               "exit status: 0 every expectation held, 1 one failed, 2 bad arguments or scenario,\n"
               "3 cannot listen\n");
}

bool ToInt(const char* s, int& v) {
  char* end = nullptr;
  long n = std::strtol(s, &end, 10);
  if (!end || *end || n < 0 || n > 3600000) return false;
  v = static_cast<int>(n);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  roomsim::RunOptions opt;
  bool demo = false;
  int port = 0;
  std::string portFile, scenarioPath, user = "player1";
  std::map<std::string, std::string> vars;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    const char* v = nullptr;
    if (a == "--demo") demo = true;
    else if (a == "--keep-going") opt.keepGoing = true;
    else if (a == "-v") opt.verbose = true;
    else if (a == "--port" && (v = next()) && ToInt(v, port) && port <= 65535) {
    } else if (a == "--port-file" && (v = next())) portFile = v;
    else if (a == "--user" && (v = next())) user = v;
    else if (a == "--accept-timeout" && (v = next()) && ToInt(v, opt.acceptMs)) {
    } else if (a == "--timeout" && (v = next()) && ToInt(v, opt.expectMs)) {
    } else if (a == "--log" && (v = next())) {
      opt.log = std::fopen(v, "w");
      if (!opt.log) {
        std::fprintf(stderr, "kova-roomsim: cannot write %s\n", v);
        return 2;
      }
    } else if (a == "--set" && (v = next()) && std::string(v).find('=') != std::string::npos) {
      std::string kv = v;
      vars[kv.substr(0, kv.find('='))] = kv.substr(kv.find('=') + 1);
    } else if (!a.empty() && a[0] != '-' && scenarioPath.empty()) scenarioPath = a;
    else {
      Usage();
      return 2;
    }
  }
  if (demo == !scenarioPath.empty()) {
    Usage();
    return 2;
  }
  vars.emplace("me", user);

  roomsim::Scenario sc;
  if (!demo) {
    std::ifstream f(scenarioPath, std::ios::binary);
    if (!f) {
      std::fprintf(stderr, "kova-roomsim: cannot read %s\n", scenarioPath.c_str());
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
  if (!wire.Listen(static_cast<quint16>(port))) {
    std::fprintf(stderr, "kova-roomsim: cannot listen on 127.0.0.1:%d: %s\n", port,
                 wire.ListenError().toLocal8Bit().constData());
    return 3;
  }
  if (!portFile.empty()) {
    std::ofstream pf(portFile);
    pf << wire.Port() << "\n";
  }
  std::printf("roomsim: listening on 127.0.0.1:%u\n", static_cast<unsigned>(wire.Port()));
  std::fflush(stdout);

  int rc = demo ? roomsim::RunDemo(wire, opt, user) : roomsim::Runner(wire, opt).Run(sc);
  if (opt.log) std::fclose(opt.log);
  return rc;
}
