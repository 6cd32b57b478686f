/*
 * Checks the lookup from key names to numeric key codes, with an empty optional for a name it does
 * not know.
 */
#include "platform/app/key_names.h"

#include <gtest/gtest.h>

#include <utility>

namespace platform {
namespace {

TEST(KeyNames, MapNamesToClassicCodes) {
  const std::pair<const char*, unsigned> cases[]{
      {"LEFT", 37},    {"UP", 38},    {"RIGHT", 39},  {"DOWN", 40}, {"A", 65},        {"a", 65},
      {"P", 80},       {"p", 80},     {"Z", 90},      {"z", 90},    {"0", 48},        {"9", 57},
      {"SPACE", 32},   {"ENTER", 13}, {"ESCAPE", 27}, {"TAB", 9},   {"BACKSPACE", 8}, {"SHIFT", 16},
      {"CONTROL", 17}, {"F1", 112},   {"F9", 120},    {"F10", 121}, {"F12", 123},
  };
  for (auto [name, code] : cases) EXPECT_EQ(keyCodeForName(name), code) << name;
}

TEST(KeyNames, UnknownNamesHaveNoCode) {
  // Single letters match in either case, but words only in capitals. Number and spacing must be
  // exact too: "F01" and "LEFT " with its trailing space are unknown.
  for (const char* name : {"", "F0", "F13", "F01", "left", "Left", "LEFT ", "AB", "@", "\xc3\xa9"}) {
    EXPECT_EQ(keyCodeForName(name), std::nullopt) << name;
  }
}

}  // namespace
}  // namespace platform
