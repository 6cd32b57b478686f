/*
 * Appends each field to one growing string behind a '|', and returns the key itself so that calls
 * chain.
 */
#include "platform/render/content_key.h"

#include <cstdio>

namespace platform::render {

ContentKey& ContentKey::add(double value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "|%.9g", value);
  key_ += buffer;
  return *this;
}

ContentKey& ContentKey::add(uint64_t value) {
  key_ += '|';
  key_ += std::to_string(value);
  return *this;
}

ContentKey& ContentKey::add(std::string_view text) {
  // The text "ab" becomes "|2:ab".
  add(uint64_t{text.size()});
  key_ += ':';
  key_ += text;
  return *this;
}

}  // namespace platform::render
