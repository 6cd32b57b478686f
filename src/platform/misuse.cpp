/*
 * Decides what happens after a programming error is reported: report() writes the trace line, then
 * asks policy() whether to abort. The policy is worked out on first use, from the environment if
 * it names one exactly, else from the build, and kept until setPolicy() replaces it.
 */
#include "platform/misuse.h"

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <optional>

#include "platform/trace.h"

namespace platform {

namespace {

Misuse::Policy builtPolicy() {
#if !defined(NDEBUG) || defined(__SANITIZE_ADDRESS__)
  return Misuse::Policy::Abort;
#else
  return Misuse::Policy::Continue;
#endif
}

Misuse::Policy environmentPolicy() {
  const char* chosen = std::getenv("ODELIA_MISUSE");
  if (chosen && std::strcmp(chosen, "abort") == 0) return Misuse::Policy::Abort;
  if (chosen && std::strcmp(chosen, "continue") == 0) return Misuse::Policy::Continue;
  return builtPolicy();
}

// Set once per process: the policy is a property of the build and its environment, not of a run.
std::optional<Misuse::Policy>& chosenPolicy() {
  static std::optional<Misuse::Policy> policy;
  return policy;
}

}  // namespace

Misuse::Policy Misuse::policy() {
  if (!chosenPolicy()) chosenPolicy() = environmentPolicy();
  return *chosenPolicy();
}

void Misuse::setPolicy(Policy policy) { chosenPolicy() = policy; }

void Misuse::report(const std::string& what) {
  // Written before the abort, so the trace has the line in either case.
  Trace::write("misuse: " + what);
  if (policy() == Policy::Abort) {
    std::cerr << "odelia: misuse: " << what << std::endl;
    std::abort();
  }
}

}  // namespace platform
