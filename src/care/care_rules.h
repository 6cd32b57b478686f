#pragma once
// What sets the hair care apart from the facial: one care screen, two sets of rules.

#include <array>
#include <string>

namespace odelia {

struct CareRules {
  static CareRules facial();
  static CareRules hairCare();

  std::string nextScreen;
};

}  // namespace odelia
