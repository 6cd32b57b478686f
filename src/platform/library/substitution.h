#pragma once
// "${...}" substitution in library text, for series and templates. Platform-internal.

#include <map>
#include <string>
#include <string_view>

namespace platform {

// The series and template variables in scope, by name.
using Variables = std::map<std::string, std::string>;

bool isIdentifier(std::string_view text);

// Replaces every "${expression}" in `text` by its value: a variable's value ("${colour}"), or the
// result of arithmetic on numbers and numeric variables ("${i * 40 + 20}": + - * / %,
// parentheses, unary minus). Throws LibraryFault for an unknown variable or a bad expression.
std::string substitute(std::string_view text, const Variables& variables);

}  // namespace platform
