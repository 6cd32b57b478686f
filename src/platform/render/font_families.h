#pragma once
// Maps the font families the artwork names to families installed here. Debian's fonts-lobster
// names its face "Lobster Two", while the artwork asks for "Lobster". Platform-internal.

#include <map>
#include <string>

namespace platform::render {

class FontFamilies {
 public:
  static FontFamilies& instance();
  // The family itself when fontconfig has it, else the first installed alternative, else the
  // family unchanged (fontconfig then falls back to its default).
  const std::string& resolve(const std::string& family);

 private:
  std::map<std::string, std::string> resolved_;
};

}  // namespace platform::render
