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
};

}  // namespace platform
