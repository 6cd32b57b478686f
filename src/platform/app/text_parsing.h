#pragma once
// Pieces shared by the parsers of text that developers and tests write: the command line and input scripts.

#include <charconv>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace platform {

// A parsed value, or a message saying what is wrong and where.
template <class T>
class Parsed {
 public:
  static Parsed success(T value) {
    Parsed parsed;
    parsed.value_ = std::move(value);
    return parsed;
  }
  static Parsed failure(std::string message) {
    Parsed parsed;
    parsed.error_ = std::move(message);
    return parsed;
  }

  bool ok() const { return value_.has_value(); }
  // Throws std::bad_optional_access on a failure.
  const T& value() const { return value_.value(); }
  T& value() { return value_.value(); }
  // Empty on a success.
  const std::string& error() const { return error_; }

 private:
  Parsed() = default;
  std::optional<T> value_;
  std::string error_;
};

// The whole of `text` as an unsigned number that fits in Number: digits only, no sign or spaces.
template <class Number>
std::optional<Number> parseWholeNumber(std::string_view text) {
  static_assert(std::is_unsigned_v<Number>);
  Number number{};
  const char* end = text.data() + text.size();
  auto [stop, fault] = std::from_chars(text.data(), end, number);
  if (fault != std::errc() || stop != end) return std::nullopt;
  return number;
}

// The whole of `text` as a finite decimal number ("-3", "0.5", "1e2").
std::optional<double> parseFiniteNumber(std::string_view text);

// The parts one after the other.
std::string concat(std::initializer_list<std::string_view> parts);

// Whether `path` is a file name ending in `extension` (".png"), ignoring case.
bool hasExtension(std::string_view path, std::string_view extension);

}  // namespace platform
