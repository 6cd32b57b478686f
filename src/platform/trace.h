#pragma once
// The debug trace: faults and notable events with their context. Players never see it; with
// --trace it goes to standard error, and tests can capture it.

#include <functional>
#include <string>

namespace platform {

class Trace {
 public:
  using Sink = std::function<void(const std::string& line)>;
  static void write(const std::string& line);
  // Replaces where lines go; an empty sink discards them. Returns the previous sink.
  static Sink setSink(Sink sink);
  static void toStandardError();
  // A fault the run plays on without (a sound or a font missing) that whoever started the
  // program should hear of: written to the trace, and once per run to standard error as
  // "odelia: LINE" (there already, when the trace goes there).
  static void notice(const std::string& line);
};

}  // namespace platform
