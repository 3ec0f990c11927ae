#pragma once
// A scenario: the steps the simulated room server takes with one client, parsed from a UTF-8 text.
//
// One step a line; blank lines and lines starting with '#' are skipped.
//   accept                 wait for the client to connect (done before the first network step anyway)
//   timeout MS             time allowed to each later expect step (default 5000)
//   send PATTERN           send one message
//   sendhex HEX            send one message given as hex pairs (blanks between pairs optional)
//   send-empty             send a frame of length 0
//   game NAME F=V ...      send one game message built from readable fields (GameSteps.h)
//   sendraw HEX            write bytes to the connection as they are, without a length
//   expect PATTERN         the client's next message equals PATTERN byte for byte
//   expecthex HEX          the same, given as hex
//   expect-prefix PATTERN  the client's next message begins with PATTERN
//   skip-until PATTERN     drop the client's messages until one equals PATTERN
//   expect-none MS         the client sends nothing for MS milliseconds
//   expect-closed          the client closes the connection within the timeout
//   wait MS                pause (messages arriving meanwhile are kept for the next expect)
//   echo TEXT              print a line to the report
//   close                  close the connection; the scenario ends
//
// A PATTERN gives a message's bytes as items separated by blanks:
//   130  0x82              one byte, decimal or hex
//   hex:8200ff             bytes as hex pairs
//   be16:N  be32:N         a big-endian number of 2 or 4 bytes (be32 takes negatives)
//   text:REST              the rest of the line, encoded to GBK; \n \t \\ and \xHH are escapes
//
// `set NAME VALUE` defines a value that later lines use as ${NAME}; --set NAME=VALUE on the command
// line does the same before the first line; `default NAME VALUE` sets it only when it has no value yet.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace roomsim {

using Bytes = std::vector<uint8_t>;

enum class Op { Accept, Timeout, Send, SendRaw, Expect, ExpectPrefix, SkipUntil, ExpectNone, ExpectClosed, Wait, Echo, Close };

struct Step {
  Op op = Op::Echo;
  Bytes bytes;       // message for Send / Expect / ExpectPrefix / SkipUntil
  int ms = 0;        // for Timeout / ExpectNone / Wait
  std::string text;  // for Echo, and the source line for the report
  int line = 0;
};

struct Scenario {
  std::vector<Step> steps;
};

// UTF-8 to GBK; false when a character has no GBK code or the text is not UTF-8.
bool EncodeGbk(const std::string& utf8, Bytes& out);

// The bytes of one PATTERN; on error returns false and sets err.
bool ParsePattern(const std::string& pattern, Bytes& out, std::string& err);

// Parses a whole scenario text; `vars` seeds the $name table (e.g. from the command line).
bool ParseScenario(const std::string& text, Scenario& out, std::string& err,
                   std::map<std::string, std::string> vars = {});

// "82 00 35 30" for a report line; long messages are cut after `limit` bytes.
std::string Hex(const Bytes& b, size_t limit = 96);

}  // namespace roomsim
