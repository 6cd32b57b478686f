#pragma once
// Chooses how compositors made while it lives compose their frames (ODELIA_COMPOSE=classic: the
// first way, or today's), then puts the setting back as it was. For tests and benchmarks that
// compare the two ways.

#include <cstdlib>
#include <optional>
#include <string>

namespace testing_support {

class ComposePath {
 public:
  explicit ComposePath(bool classic) {
    if (const char* value = std::getenv(NAME)) previous_ = value;
    classic ? setenv(NAME, "classic", 1) : unsetenv(NAME);
  }
  ~ComposePath() { previous_ ? setenv(NAME, previous_->c_str(), 1) : unsetenv(NAME); }
  ComposePath(const ComposePath&) = delete;
  ComposePath& operator=(const ComposePath&) = delete;

 private:
  static constexpr const char* NAME = "ODELIA_COMPOSE";
  std::optional<std::string> previous_;
};

}  // namespace testing_support
