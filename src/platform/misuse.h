#pragma once
// Programming errors that the code could absorb but should not: a child index out of range, a frame
// label that code asks for and the artwork lacks, a frame script that throws, an event of the wrong
// class. A misuse is written to the trace; debug and sanitizer builds (and the tests) then abort, so
// the fault shows where it was made, while a release build goes on as before.
//
// Tolerant behaviour that the game relies on (a missing optional child, a frame past the last, a
// failed load) is not a misuse: it stays a plain trace line.

#include <string>

namespace platform {

class Misuse {
 public:
  enum class Policy { Abort, Continue };

  static void report(const std::string& what);
  // Debug and sanitizer builds abort; release builds continue. ODELIA_MISUSE=abort or continue in
  // the environment overrides the build's choice, and tests set it in code.
  static Policy policy();
  static void setPolicy(Policy policy);

  // While it lives, misuses go on as in a release build: for tests of that tolerant behaviour.
  class Tolerance {
   public:
    Tolerance() : previous_(policy()) { setPolicy(Policy::Continue); }
    ~Tolerance() { setPolicy(previous_); }
    Tolerance(const Tolerance&) = delete;
    Tolerance& operator=(const Tolerance&) = delete;

   private:
    Policy previous_;
  };
};

}  // namespace platform
