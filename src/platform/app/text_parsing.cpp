/*
 * Small text helpers: strict number parsing, joining, and a suffix test that ignores case.
 */
#include "platform/app/text_parsing.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace platform {

std::optional<double> parseFiniteNumber(std::string_view text) {
  double number = 0;
  const char* end = text.data() + text.size();
  auto [stop, fault] = std::from_chars(text.data(), end, number);
  // Leftover text such as the x in "1.5x" fails; from_chars accepts "inf" and "nan", hence the
  // finite check.
  if (fault != std::errc() || stop != end || !std::isfinite(number)) return std::nullopt;
  return number;
}

std::string concat(std::initializer_list<std::string_view> parts) {
  std::string joined;
  for (std::string_view part : parts) joined += part;
  return joined;
}

bool hasExtension(std::string_view path, std::string_view extension) {
  // A path that is nothing but the extension does not count.
  if (path.size() <= extension.size()) return false;
  std::string_view ending = path.substr(path.size() - extension.size());
  return std::equal(ending.begin(), ending.end(), extension.begin(), [](char a, char b) {
    // tolower is undefined for negative values, which a plain char may hold.
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
  });
}

}  // namespace platform
