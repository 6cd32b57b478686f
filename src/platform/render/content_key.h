#pragma once
// Builds the cache keys of graphics: the kind, then each field, separated so that no two
// different contents give the same key. Platform-internal.

#include <cstdint>
#include <string>
#include <string_view>

namespace platform::render {

class ContentKey {
 public:
  explicit ContentKey(std::string_view kind) : key_(kind) {}
  ContentKey& add(double value);
  ContentKey& add(uint64_t value);
  ContentKey& add(bool value) { return add(uint64_t{value}); }
  // Text goes with its length first, so that separators inside it cannot fake a field.
  ContentKey& add(std::string_view text);
  const std::string& str() const { return key_; }

 private:
  std::string key_;
};

}  // namespace platform::render
