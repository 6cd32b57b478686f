#pragma once
// Typed reading of an XML element's attributes. Every attribute must be read, so that a
// misspelt one is a fault instead of a silently ignored value. Platform-internal.

#include <cstdint>
#include <optional>
#include <pugixml.hpp>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A number written in decimal ("12", "-0.5", "1e3"), finite; surrounding spaces allowed.
std::optional<double> parseNumber(std::string_view text);
// The shortest decimal text that reads back as `value`; whole numbers without a point.
std::string formatNumber(double value);

// The child elements of `element`; throws for text between them (whitespace aside).
std::vector<pugi::xml_node> childElements(pugi::xml_node element);

class ElementReader {
 public:
  explicit ElementReader(pugi::xml_node element);

  bool has(const char* name) const;
  std::string required(const char* name);
  std::string text(const char* name, const std::string& fallback = "");
  double number(const char* name, double fallback);
  double number(const char* name, double fallback, double min, double max);
  int integer(const char* name, int fallback, int min, int max);
  int requiredInteger(const char* name, int min, int max);
  bool flag(const char* name, bool fallback);
  uint32_t colour(const char* name, uint32_t fallback);
  // Throws for the first attribute that was not read.
  void finish() const;

 private:
  std::optional<std::string> take(const char* name);
  std::string describe(const char* name) const;
  pugi::xml_node element_;
  std::set<std::string> read_;
};

}  // namespace platform
