/*
 * Builds the text row for one seat of the demo table from a fixed set of four simulated seats,
 * joining sixteen fields with backticks; the caller supplies chair 0's name.
 */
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

}  // namespace

// `chair & 3` folds any chair into 0..3 (chair 5 gives seat 1), so the table is never read out of
// range.
std::string DemoUserRow(int chair, const std::string& me, bool ready) {
  const Sim& s = kSeats[chair & 3];
  std::string name = s.name ? s.name : me;
  // Field order: name, id, score twice, an empty field, played, rates, wins/losses/draws, icon /
  // 1000 (1001 gives 1, 2002 gives 2, 3 gives 0), icon, the chair, the ready flag and a closing
  // "0".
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
  // A backtick goes before every field but the first, so the sixteen fields give fifteen
  // separators.
  for (int i = 0; i < 16; ++i) row += (i ? "`" : "") + f[i];
  return row;
}

}  // namespace roomsim
