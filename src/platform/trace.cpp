#include "platform/trace.h"

#include <iostream>
#include <set>

#include "platform/context.h"

namespace platform {

namespace {

// Where the lines of the current context go; none until a sink is set.
struct TraceSink {
  Trace::Sink sink;
  bool toStandardError = false;
  std::set<std::string> noticed;  // the notices already on standard error
};

}  // namespace

void Trace::write(const std::string& line) {
  // Without a context there is nowhere to write (the context itself reports that misuse).
  if (!Context::exists()) return;
  if (const auto& sink = Context::current().service<TraceSink>().sink) sink(line);
}

Trace::Sink Trace::setSink(Sink next) {
  TraceSink& trace = Context::current().service<TraceSink>();
  Sink previous = std::move(trace.sink);
  trace.sink = std::move(next);
  trace.toStandardError = false;
  return previous;
}

void Trace::toStandardError() {
  setSink([](const std::string& line) { std::cerr << "[trace] " << line << '\n'; });
  Context::current().service<TraceSink>().toStandardError = true;
}

void Trace::notice(const std::string& line) {
  write(line);
  if (!Context::exists()) return;
  TraceSink& trace = Context::current().service<TraceSink>();
  if (!trace.toStandardError && trace.noticed.insert(line).second) std::cerr << "odelia: " << line << '\n';
}

}  // namespace platform
