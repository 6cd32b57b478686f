#include "platform/trace.h"

#include <iostream>

namespace platform {

namespace {
Trace::Sink& sink() {
  static Trace::Sink current;
  return current;
}
}  // namespace

void Trace::write(const std::string& line) {
  if (sink()) sink()(line);
}

Trace::Sink Trace::setSink(Sink next) {
  Sink previous = std::move(sink());
  sink() = std::move(next);
  return previous;
}

void Trace::toStandardError() {
  setSink([](const std::string& line) { std::cerr << "[trace] " << line << '\n'; });
}

}  // namespace platform
