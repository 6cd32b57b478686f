#pragma once
// Key names as input scripts and game code write them, mapped to the classic key codes.

#include <optional>
#include <string_view>

namespace platform {

// Names: LEFT UP RIGHT DOWN SPACE ENTER ESCAPE TAB BACKSPACE SHIFT CONTROL F1 to F12, written in capitals;
// the letters A to Z in either case; the digits 0 to 9. Any other name has no key code.
std::optional<unsigned> keyCodeForName(std::string_view name);

}  // namespace platform
