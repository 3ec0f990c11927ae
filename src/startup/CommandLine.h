#pragma once
// The lobby's command line: up to ten words separated by blanks or tabs.
#include <string>
#include <string_view>
#include <vector>

// Launch arguments from index 1; index 0 holds nothing; the last index is the count found.
extern std::vector<std::string> varArgs;

// Splits the arguments of a command line (without the program's path). Runs of blanks and tabs
// count as one, quotes mean nothing; the walk stops on reaching an eleventh word.
std::vector<std::string> SplitCommandLine(std::string_view strCommandLine);

// The arguments after the program name joined by single blanks, as the lobby's command line reads.
std::string JoinArguments(int argc, char** argv);
