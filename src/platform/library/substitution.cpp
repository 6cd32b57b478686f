/*
 * Copies text, replacing each "${...}" up to the first closing brace. A bare variable name yields
 * its string unchanged, while anything else is parsed and computed in doubles, then formatted as a
 * number. Inserted values are not scanned again, so a "${" inside a variable's value stays as it
 * is.
 */
#include "platform/library/substitution.h"

#include <cctype>
#include <cmath>
#include <optional>

#include "platform/library/element_reader.h"
#include "platform/library/library_fault.h"

namespace platform {

namespace {

// The casts matter: the <cctype> functions are undefined for negative values, which a plain char
// may hold for bytes above 127.
bool isIdentifierStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool isIdentifierPart(char c) { return isIdentifierStart(c) || std::isdigit(static_cast<unsigned char>(c)); }

// Recursive descent over one expression; nesting is bounded so that no input exhausts the stack.
class Expression {
 public:
  // Keeps a view and a reference, so the text and the variables must outlive the object.
  Expression(std::string_view text, const Variables& variables) : text_(text), variables_(variables) {}

  // Good for one call, as the position is not rewound. sum() stops at the first character it
  // cannot use, so "2 3" gives 2 and then fails here on the '3'.
  double evaluate() {
    double value = sum();
    skipSpaces();
    if (at_ != text_.size()) fail("unexpected '" + std::string(1, text_[at_]) + "'");
    return value;
  }

 private:
  // Counts open unary() calls, which each parenthesis and each minus sign passes through: "((1))"
  // reaches 3.
  static constexpr int MAX_NESTING = 32;

  // Works from left to right, so 10 - 4 - 3 is 3; product() binds tighter because it takes its
  // operators before returning.
  double sum() {
    double value = product();
    while (true) {
      if (accept('+'))
        value = checked(value + product());
      else if (accept('-'))
        value = checked(value - product());
      else
        return value;
    }
  }

  double product() {
    double value = unary();
    while (true) {
      if (accept('*')) {
        value = checked(value * unary());
      } else if (accept('/')) {
        double divisor = unary();
        if (divisor == 0) fail("division by zero");
        value = checked(value / divisor);
      } else if (accept('%')) {
        double divisor = unary();
        if (divisor == 0) fail("division by zero");
        // fmod works on fractions and keeps the sign of the left side: 5.5 % 2 is 1.5 and -7 % 3
        // is -1.
        value = checked(std::fmod(value, divisor));
      } else {
        return value;
      }
    }
  }

  double unary() {
    if (++nesting_ > MAX_NESTING) fail("nested too deeply");
    double value = accept('-') ? -unary() : primary();
    // Given back on return, so the limit is on depth and not on length: a long chain of additions
    // stays at one level.
    --nesting_;
    return value;
  }

  double primary() {
    skipSpaces();
    if (accept('(')) {
      double value = sum();
      if (!accept(')')) fail("missing ')'");
      return value;
    }
    if (at_ < text_.size() && isIdentifierStart(text_[at_])) return variable(identifier());
    return number();
  }

  std::string identifier() {
    size_t start = at_;
    while (at_ < text_.size() && isIdentifierPart(text_[at_])) ++at_;
    return std::string(text_.substr(start, at_ - start));
  }

  // Inside arithmetic a variable must be numeric: one holding "red" works as a bare name but fails
  // in "${c + 1}".
  double variable(const std::string& name) {
    auto found = variables_.find(name);
    if (found == variables_.end()) fail("unknown variable '" + name + "'");
    std::optional<double> value = parseNumber(found->second);
    if (!value) fail("variable '" + name + "' is '" + found->second + "', not a number");
    return *value;
  }

  // Takes digits and points only. There is no exponent form: "1e3" reads as 1, and evaluate() then
  // fails on the 'e'.
  double number() {
    size_t start = at_;
    while (at_ < text_.size() && (std::isdigit(static_cast<unsigned char>(text_[at_])) || text_[at_] == '.')) ++at_;
    std::optional<double> value = parseNumber(text_.substr(start, at_ - start));
    if (!value) fail(at_ < text_.size() ? "unexpected '" + std::string(1, text_[at_]) + "'" : "missing a value");
    return *value;
  }

  // Consumes the character only on a match, so callers can try one operator after another.
  bool accept(char c) {
    skipSpaces();
    if (at_ < text_.size() && text_[at_] == c) {
      ++at_;
      return true;
    }
    return false;
  }

  void skipSpaces() {
    while (at_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[at_]))) ++at_;
  }

  // Applied after each operation, so an overflow is reported where it happens instead of
  // travelling on as infinity or NaN.
  double checked(double value) {
    if (!std::isfinite(value)) fail("the result is out of range");
    return value;
  }

  [[noreturn]] void fail(const std::string& fault) const {
    throw LibraryFault("'${" + std::string(text_) + "}': " + fault);
  }

  std::string_view text_;
  const Variables& variables_;
  size_t at_ = 0;
  int nesting_ = 0;
};

std::string valueOf(std::string_view expression, const Variables& variables) {
  size_t first = expression.find_first_not_of(" \t\r\n");
  size_t last = expression.find_last_not_of(" \t\r\n");
  std::string_view bare = first == std::string_view::npos ? expression : expression.substr(first, last - first + 1);
  // A lone name skips the parser and the number formatting, so colours, words and values such as
  // "007" come through exactly as given.
  if (isIdentifier(bare)) {
    auto found = variables.find(std::string(bare));
    if (found == variables.end()) throw LibraryFault("unknown variable '" + std::string(bare) + "'");
    return found->second;
  }
  return formatNumber(Expression(expression, variables).evaluate());
}

}  // namespace

bool isIdentifier(std::string_view text) {
  if (text.empty() || !isIdentifierStart(text[0])) return false;
  for (char c : text) {
    if (!isIdentifierPart(c)) return false;
  }
  return true;
}

std::string substitute(std::string_view text, const Variables& variables) {
  std::string result;
  size_t at = 0;
  while (true) {
    size_t open = text.find("${", at);
    if (open == std::string_view::npos) break;
    // The first '}' ends the expression, as the grammar has no braces of its own.
    size_t close = text.find('}', open + 2);
    if (close == std::string_view::npos) throw LibraryFault("'${' without a closing '}'");
    result.append(text.substr(at, open - at));
    result += valueOf(text.substr(open + 2, close - open - 2), variables);
    at = close + 1;
  }
  result.append(text.substr(at));
  return result;
}

}  // namespace platform
