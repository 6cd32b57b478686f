/*
 * Turns the attributes of one XML element into typed values, and gives callers the number and
 * child-element helpers beside it. The getters fetch through take, which notes the name in read_
 * and copies the text. An absent attribute yields the fallback or, for the required ones, a fault,
 * while a malformed one throws a LibraryFault naming element and attribute. A caller asks for the
 * attributes it knows and calls finish last, which compares the element with read_.
 */
#include "platform/library/element_reader.h"

#include <charconv>
#include <cmath>

#include "platform/library/library_fault.h"

namespace platform {

namespace {

// Returns a view into the caller's text, which must outlive the result. Blank text gives an empty
// view; for " 12 " the first and last kept positions are 1 and 2, so the length is 2.
std::string_view trimmed(std::string_view text) {
  const char* spaces = " \t\r\n";
  size_t first = text.find_first_not_of(spaces);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(spaces) - first + 1);
}

std::optional<long long> parseWholeNumber(std::string_view text) {
  text = trimmed(text);
  long long value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character it cannot use, so the end check is what rejects "12px"
  // and "1.5". A value too large for long long arrives as an error.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<uint32_t> parseColour(std::string_view text) {
  text = trimmed(text);
  // The fixed length rules out short forms such as "#F80" before any digits are read; "#FF8000"
  // gives 0xFF8000.
  if (text.size() != 7 || text[0] != '#') return std::nullopt;
  uint32_t value = 0;
  auto [end, error] = std::from_chars(text.data() + 1, text.data() + text.size(), value, 16);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::string quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

}  // namespace

std::optional<double> parseNumber(std::string_view text) {
  text = trimmed(text);
  double value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars also accepts "inf" and "nan", which isfinite turns away here.
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

std::string formatNumber(double value) {
  // Whole values go through long long because to_chars would pick the shorter "1e+05" for 100000.
  // The 1e15 bound keeps the cast within range.
  if (value == std::floor(value) && std::fabs(value) < 1e15) return std::to_string(static_cast<long long>(value));
  // The shortest form of a double takes at most 24 characters, so the buffer suffices. to_chars
  // writes no terminator, hence the string is built from the end pointer.
  char buffer[32];
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, end);
}

std::vector<pugi::xml_node> childElements(pugi::xml_node element) {
  std::vector<pugi::xml_node> children;
  for (pugi::xml_node child : element.children()) {
    if (child.type() == pugi::node_element) {
      // Blank text, comments and other node types are skipped without a fault.
      children.push_back(child);
    } else if ((child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) &&
               !trimmed(child.value()).empty()) {
      throw LibraryFault("unexpected text '" + std::string(trimmed(child.value()).substr(0, 20)) + "' in <" +
                         element.name() + ">");
    }
  }
  return children;
}

ElementReader::ElementReader(pugi::xml_node element) : element_(element) {}

// Does not mark the name as read: an attribute only tested here is still reported by finish.
bool ElementReader::has(const char* name) const { return element_.attribute(name); }

// The one place that adds to read_. An attribute that is present but empty yields an empty string,
// not nullopt, so the getters treat name="" as given rather than missing.
std::optional<std::string> ElementReader::take(const char* name) {
  pugi::xml_attribute attribute = element_.attribute(name);
  if (!attribute) return std::nullopt;
  read_.insert(name);
  return std::string(attribute.value());
}

std::string ElementReader::describe(const char* name) const {
  // Built by appending: GCC 12 warns falsely (-Wrestrict) on the chained operator+ form here.
  std::string text = "<";
  text.append(element_.name()).append("> attribute '").append(name).append("'");
  return text;
}

std::string ElementReader::required(const char* name) {
  std::optional<std::string> value = take(name);
  if (!value) throw LibraryFault("missing attribute '" + std::string(name) + "' on <" + element_.name() + ">");
  return *value;
}

std::string ElementReader::text(const char* name, const std::string& fallback) {
  return take(name).value_or(fallback);
}

double ElementReader::number(const char* name, double fallback) {
  std::optional<std::string> value = take(name);
  if (!value) return fallback;
  std::optional<double> number = parseNumber(*value);
  if (!number) throw LibraryFault(describe(name) + ": " + quoted(*value) + " is not a number");
  return *number;
}

// The limits are inclusive and apply to the fallback too, so callers must pass a fallback within
// them.
double ElementReader::number(const char* name, double fallback, double min, double max) {
  double value = number(name, fallback);
  if (value < min || value > max) {
    throw LibraryFault(describe(name) + ": " + quoted(element_.attribute(name).value()) + " is not between " +
                       formatNumber(min) + " and " + formatNumber(max));
  }
  return value;
}

// Unlike the ranged number, this returns the fallback unchecked, so it may lie outside min..max to
// mean "not given".
int ElementReader::integer(const char* name, int fallback, int min, int max) {
  if (!has(name)) return fallback;
  return requiredInteger(name, min, max);
}

int ElementReader::requiredInteger(const char* name, int min, int max) {
  std::string value = required(name);
  std::optional<long long> number = parseWholeNumber(value);
  if (!number) throw LibraryFault(describe(name) + ": " + quoted(value) + " is not a whole number");
  // Compared while still a long long, so that 3000000000 is refused before the cast to int could
  // change it.
  if (*number < min || *number > max) {
    throw LibraryFault(describe(name) + ": " + quoted(value) + " is not between " + std::to_string(min) + " and " +
                       std::to_string(max));
  }
  return static_cast<int>(*number);
}

bool ElementReader::flag(const char* name, bool fallback) {
  std::optional<std::string> value = take(name);
  if (!value) return fallback;
  // Spaces around the word are allowed, but case matters: "True" and "1" are faults.
  std::string_view word = trimmed(*value);
  if (word == "true") return true;
  if (word == "false") return false;
  throw LibraryFault(describe(name) + ": " + quoted(*value) + " is neither true nor false");
}

uint32_t ElementReader::colour(const char* name, uint32_t fallback) {
  std::optional<std::string> value = take(name);
  if (!value) return fallback;
  std::optional<uint32_t> colour = parseColour(*value);
  if (!colour) throw LibraryFault(describe(name) + ": " + quoted(*value) + " is not a colour (#RRGGBB)");
  return *colour;
}

// Call it after the last getter, since a name not yet asked for counts as unknown.
void ElementReader::finish() const {
  for (pugi::xml_attribute attribute : element_.attributes()) {
    if (!read_.count(attribute.name())) {
      throw LibraryFault("unknown attribute '" + std::string(attribute.name()) + "' on <" + element_.name() + ">");
    }
  }
}

}  // namespace platform
