/*
 * Rebuilds the lobby's line from the process arguments, then cuts it into words behind an empty
 * slot 0, so word n sits at index n.
 */
#include "startup/CommandLine.h"

std::vector<std::string> varArgs;

std::vector<std::string> SplitCommandLine(std::string_view strCommandLine) {
  constexpr size_t kMaxArgs = 10;
  std::vector<std::string> args(kMaxArgs + 1);
  size_t count = 0;
  bool inArg = false;
  for (char ch : strCommandLine) {
    if (ch == ' ' || ch == '\t') {
      inArg = false;
      continue;
    }
    if (!inArg) {
      if (count == kMaxArgs) break;
      ++count;
      inArg = true;
    }
    args[count] += ch;
  }
  // The last index is the word count: "a  b" gives {"", "a", "b"}.
  args.resize(count + 1);
  return args;
}

std::string JoinArguments(int argc, char** argv) {
  std::string line;
  for (int i = 1; i < argc && argv; ++i) {
    if (!argv[i]) continue;
    if (i > 1) line += ' ';
    line += argv[i];
  }
  return line;
}
