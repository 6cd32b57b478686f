/*
 * Translates a key's written name into its numeric code. One-character names are computed from the
 * character itself, and longer ones are looked up in a fixed table. A name that fits neither gives
 * no value, which the script reader reports as an unknown key.
 */
#include "platform/app/key_names.h"

#include <algorithm>
#include <array>

namespace platform {

namespace {

struct NamedKey {
  std::string_view name;
  unsigned code;
};

// Matched exactly, so "Enter" is not found. Names here must be longer than one character, because
// shorter ones never reach the table.
constexpr std::array NAMED_KEYS{
    NamedKey{"BACKSPACE", 8}, NamedKey{"TAB", 9},     NamedKey{"ENTER", 13}, NamedKey{"SHIFT", 16},
    NamedKey{"CONTROL", 17},  NamedKey{"ESCAPE", 27}, NamedKey{"SPACE", 32}, NamedKey{"LEFT", 37},
    NamedKey{"UP", 38},       NamedKey{"RIGHT", 39},  NamedKey{"DOWN", 40},  NamedKey{"F1", 112},
    NamedKey{"F2", 113},      NamedKey{"F3", 114},    NamedKey{"F4", 115},   NamedKey{"F5", 116},
    NamedKey{"F6", 117},      NamedKey{"F7", 118},    NamedKey{"F8", 119},   NamedKey{"F9", 120},
    NamedKey{"F10", 121},     NamedKey{"F11", 122},   NamedKey{"F12", 123},
};

// Capital letters and digits have the key codes of their ASCII characters.
std::optional<unsigned> letterOrDigitKey(char character) {
  // Both cases share the capital's code: 'q' gives 113 - 97 + 65 = 81, the same as 'Q'.
  if (character >= 'a' && character <= 'z') return static_cast<unsigned>(character - 'a' + 'A');
  if ((character >= 'A' && character <= 'Z') || (character >= '0' && character <= '9')) {
    return static_cast<unsigned>(character);
  }
  return std::nullopt;
}

}  // namespace

std::optional<unsigned> keyCodeForName(std::string_view name) {
  if (name.size() == 1) return letterOrDigitKey(name.front());
  // An empty name also comes here and matches nothing.
  auto found = std::find_if(NAMED_KEYS.begin(), NAMED_KEYS.end(),
                            [name](const NamedKey& key) { return key.name == name; });
  if (found == NAMED_KEYS.end()) return std::nullopt;
  return found->code;
}

}  // namespace platform
