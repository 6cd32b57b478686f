/*
 * Replaces the global trace sink and puts the former one back on destruction, so nested recorders
 * must end in the reverse order of their creation.
 */
#pragma once
// Collects trace lines while it lives.

#include <algorithm>
#include <string>
#include <vector>

#include "platform/trace.h"

namespace testing_support {

class TraceRecorder {
 public:
  TraceRecorder() : previous_(platform::Trace::setSink([this](const std::string& line) { lines.push_back(line); })) {}
  ~TraceRecorder() { platform::Trace::setSink(previous_); }
  // A copy would restore the sink a second time, and the sink points at the original.
  TraceRecorder(const TraceRecorder&) = delete;
  TraceRecorder& operator=(const TraceRecorder&) = delete;

  bool has(const std::string& part) const {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
  }

  std::vector<std::string> lines;

 private:
  platform::Trace::Sink previous_;
};

}  // namespace testing_support
