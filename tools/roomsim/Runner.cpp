/*
 * Runs a parsed scenario step by step against one client connection; the same Send and Receive
 * serve the game mode. Every outgoing message passes through Send, which logs it and feeds
 * HandEmptyRepeats so the turn is tracked; every receive goes through Receive, which logs and
 * tells once when the connection ends or breaks the length limit. Expectations receive via
 * ReceiveFor, which drops hand-empty repeats the step does not want.
 */
#include "Runner.h"

#include <QElapsedTimer>
#include <QThread>

#include <algorithm>

namespace roomsim {

// The console shows at most 4096 bytes of a message, the log file all of it; the log is flushed
// each line so it holds every message up to where the run stops.
void LogLine(const RunOptions& opt, const char* dir, const Bytes& msg) {
  if (opt.verbose) std::printf("%s %s\n", dir, Hex(msg, 4096).c_str());
  if (opt.log) {
    std::fprintf(opt.log, "%s %s\n", dir, Hex(msg, SIZE_MAX).c_str());
    std::fflush(opt.log);
  }
  std::fflush(stdout);
}

static bool IsHandEmpty(const Bytes& m) { return m.size() == 3 && m[0] == 2 && m[1] == 0 && m[2] <= 3; }

void HandEmptyRepeats::Sent(const Bytes& msg) {
  if (msg.empty()) return;
  // The client moves only in a lead or a follow (phase 1 or 2); the last relay of a game has neither.
  auto moving = [](uint8_t phase) { return phase == 1 || phase == 2; };
  // Example: a relay 20 00 02 01 ... sets the turn to seat 2; once the client's 02 00 02 is taken,
  // another 02 00 02 is a repeat, until a relay naming seat 3 makes it unexpected.
  switch (msg[0]) {
    case 17:
      if (msg.size() == 15) turn_ = msg[14];
      break;
    case 20:
      if (msg.size() >= 8) turn_ = moving(msg[3]) ? msg[2] : -1;
      break;
    // A snapshot names a seat only when its byte 2 is nonzero and its phase at byte 9 is a lead or
    // follow.
    case 109:
      turn_ = msg.size() >= 10 && msg[2] != 0 && moving(msg[9]) ? msg[8] : -1;
      break;
    case 22:
      turn_ = -1;
      break;
    case 2:
    case 19:
      break;
    // Other messages, chat and notices among them, keep the turn and what was taken on it, so
    // repeats after them still count.
    default:
      return;
  }
  // Each of these begins a turn afresh, or gives the seat cards: its next hand-empty is a first one.
  said_ = false;
}

void HandEmptyRepeats::Taken(const Bytes& m) {
  if (IsHandEmpty(m) && m[2] == turn_) said_ = true;
}

bool HandEmptyRepeats::IsRepeat(const Bytes& m) const { return said_ && IsHandEmpty(m) && m[2] == turn_; }

bool Runner::Send(const Bytes& msg) {
  LogLine(opt_, "->", msg);
  // The turn is updated before the write, so it follows even a message whose send failed.
  repeats_.Sent(msg);
  return wire_.Send(msg);
}

Wire::Got Runner::Receive(Bytes& msg, int ms) {
  Wire::Got g = wire_.Receive(msg, ms);
  if (g == Wire::Got::Message) LogLine(opt_, "<-", msg);
  if (g == Wire::Got::Violation && !endTold_)
    std::fprintf(stderr, "kova-roomsim: the client sent a frame length of %u bytes, above the limit of %u; giving up\n",
                 static_cast<unsigned>(wire_.BadLength()), static_cast<unsigned>(kMaxMessage));
  if (g == Wire::Got::Closed && !endTold_) std::fprintf(stderr, "kova-roomsim: the client closed the connection\n");
  // Both flags stick: later receives stay silent on stderr, and Run stops after the step that saw
  // a violation.
  endTold_ = endTold_ || g == Wire::Got::Violation || g == Wire::Got::Closed;
  violated_ = violated_ || g == Wire::Got::Violation;
  return g;
}

static bool Matches(const Step& st, const Bytes& got) {
  // Other step kinds match nothing, so for them ReceiveFor returns any message except a repeat.
  if (st.op == Op::Expect || st.op == Op::SkipUntil) return got == st.bytes;
  return st.op == Op::ExpectPrefix && got.size() >= st.bytes.size() &&
         std::equal(st.bytes.begin(), st.bytes.end(), got.begin());
}

Wire::Got Runner::ReceiveFor(const Step& st, Bytes& got, int ms) {
  QElapsedTimer t;
  t.start();
  for (;;) {
    Wire::Got g = Receive(got, static_cast<int>(std::max<qint64>(ms - t.elapsed(), 0)));
    const bool message = g == Wire::Got::Message;
    // Returns on a timeout or end, a message the step wants, or anything that is not a repeat;
    // only an unwanted repeat is dropped, and the loop keeps the step's one deadline across drops.
    if (!message || Matches(st, got) || !repeats_.IsRepeat(got)) {
      // A taken hand-empty makes its later copies on the same turn repeats.
      if (message && Matches(st, got)) repeats_.Taken(got);
      return g;
    }
    std::printf("     line %d: repeated hand-empty %s taken\n", st.line, Hex(got).c_str());
  }
}

void Runner::Report(const Step& st, bool ok, const std::string& detail) {
  std::printf("%s line %d: %s%s%s\n", ok ? "ok  " : "FAIL", st.line, st.text.c_str(),
              detail.empty() ? "" : " -- ", detail.c_str());
  std::fflush(stdout);
}

bool Runner::NeedClient(const Step& st) {
  if (wire_.Accept(opt_.acceptMs)) return true;
  Report(st, false, "no client connected");
  return false;
}

static std::string Describe(Wire::Got g) {
  switch (g) {
    case Wire::Got::Timeout: return "nothing arrived in time";
    case Wire::Got::Closed: return "the client closed the connection";
    case Wire::Got::Violation: return "the client sent a length above the limit";
    default: return "";
  }
}

bool Runner::RunStep(const Step& st) {
  Bytes got;
  switch (st.op) {
    case Op::Echo:
      std::printf("     line %d: %s\n", st.line, st.text.c_str());
      return true;
    case Op::Timeout:
      // Changes the wait of later expect, skip-until and expect-closed steps; expect-none keeps
      // its own.
      expectMs_ = st.ms;
      return true;
    case Op::Accept: {
      bool ok = NeedClient(st);
      if (ok) Report(st, true, "");
      return ok;
    }
    case Op::Send:
      if (!NeedClient(st)) return false;
      if (!Send(st.bytes)) {
        Report(st, false, "send failed (connection gone)");
        return false;
      }
      return true;
    // Goes to the wire without Send, so HandEmptyRepeats never sees it; its log line is marked =>.
    case Op::SendRaw:
      if (!NeedClient(st)) return false;
      LogLine(opt_, "=>", st.bytes);
      if (!wire_.SendRaw(st.bytes)) {
        Report(st, false, "send failed (connection gone)");
        return false;
      }
      return true;
    case Op::Wait:
      // The client's messages stay queued in the connection, in order, for the next expectation.
      QThread::msleep(static_cast<unsigned long>(st.ms));
      return true;
    case Op::Expect:
    case Op::ExpectPrefix: {
      // Counted before the client check, so a missing client counts as checked and failed.
      ++checked_;
      if (!NeedClient(st)) return false;
      Wire::Got g = ReceiveFor(st, got, expectMs_);
      if (g != Wire::Got::Message) {
        Report(st, false, Describe(g));
        return false;
      }
      bool ok = Matches(st, got);
      Report(st, ok, ok ? "" : "got " + Hex(got) + ", want " + Hex(st.bytes));
      return ok;
    }
    // One deadline covers the whole search; each non-matching message is counted as skipped.
    case Op::SkipUntil: {
      ++checked_;
      if (!NeedClient(st)) return false;
      QElapsedTimer t;
      t.start();
      int skipped = 0;
      for (;;) {
        qint64 left = expectMs_ - t.elapsed();
        Wire::Got g = ReceiveFor(st, got, static_cast<int>(std::max<qint64>(left, 0)));
        if (g != Wire::Got::Message) {
          Report(st, false, Describe(g) + " (" + std::to_string(skipped) + " skipped)");
          return false;
        }
        if (got == st.bytes) {
          Report(st, true, std::to_string(skipped) + " skipped");
          return true;
        }
        ++skipped;
      }
    }
    case Op::ExpectNone: {
      ++checked_;
      if (!NeedClient(st)) return false;
      Wire::Got g = ReceiveFor(st, got, st.ms);
      bool ok = g == Wire::Got::Timeout || g == Wire::Got::Closed;
      Report(st, ok, ok ? "" : g == Wire::Got::Message ? "got " + Hex(got) : Describe(g));
      return ok;
    }
    case Op::ExpectClosed: {
      ++checked_;
      if (!NeedClient(st)) return false;
      Wire::Got g = ReceiveFor(st, got, expectMs_);
      bool ok = g == Wire::Got::Closed;
      Report(st, ok, ok ? "" : g == Wire::Got::Message ? "got " + Hex(got) : Describe(g));
      return ok;
    }
    case Op::Close:
      wire_.Close();
      Report(st, true, "");
      return true;
  }
  return true;
}

int Runner::Run(const Scenario& sc) {
  expectMs_ = opt_.expectMs;
  for (const Step& st : sc.steps) {
    bool ok = RunStep(st);
    if (!ok) {
      ++failed_;
      if (!opt_.keepGoing) break;
    }
    // Nothing past a bad length can be framed: no later step could be judged, with --keep-going neither.
    if (st.op == Op::Close || violated_) break;
  }
  // Whatever the client sent after the last expectation is worth seeing in the report.
  Bytes extra;
  // Drains without waiting; these are notes and do not count as failures.
  while (wire_.Receive(extra, 0) == Wire::Got::Message) {
    LogLine(opt_, "<-", extra);
    std::printf("note: unexpected message after the last step: %s\n", Hex(extra).c_str());
  }
  wire_.Close();
  std::printf("roomsim: %d checked, %d failed\n", checked_, failed_);
  std::fflush(stdout);
  return failed_ ? 1 : 0;
}

}  // namespace roomsim
