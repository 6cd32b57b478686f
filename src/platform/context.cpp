#include "platform/context.h"

#include "platform/misuse.h"

namespace platform {

namespace {

Context*& currentContext() {
  static Context* current = nullptr;
  return current;
}

}  // namespace

Context::Context() : previous_(currentContext()) { currentContext() = this; }

Context::~Context() {
  // Rounds: a destructor may ask for a service again, which is then made anew and goes in the next.
  while (!slots_.empty()) {
    std::vector<Slot> round = std::move(slots_);
    slots_.clear();
    while (!round.empty()) round.pop_back();
  }
  currentContext() = previous_;
}

Context& Context::current() {
  if (Context* context = currentContext()) return *context;
  Misuse::report("the runtime context was asked for while none exists");
  static Context fallback;
  return fallback;
}

bool Context::exists() { return currentContext() != nullptr; }

}  // namespace platform
