#include "platform/trace.h"

#include <iostream>

#include "platform/context.h"

namespace platform {

namespace {

// Where the lines of the current context go; none until a sink is set.
struct TraceSink {
  Trace::Sink sink;
};

}  // namespace

void Trace::write(const std::string& line) {
  // Without a context there is nowhere to write (the context itself reports that misuse).
  if (!Context::exists()) return;
  if (const auto& sink = Context::current().service<TraceSink>().sink) sink(line);
}

Trace::Sink Trace::setSink(Sink next) {
  Sink& sink = Context::current().service<TraceSink>().sink;
  Sink previous = std::move(sink);
  sink = std::move(next);
  return previous;
}

void Trace::toStandardError() {
  setSink([](const std::string& line) { std::cerr << "[trace] " << line << '\n'; });
}

}  // namespace platform
