#pragma once
// Which way frames are composed. ODELIA_COMPOSE=classic brings back the first way: every quad
// through SDL's own blitter, each frame drawn and presented whole. Benchmarks use it to print
// a figure beside the one it replaced; players never need it. Platform-internal.

#include <cstdlib>
#include <string_view>

namespace platform::render {

inline bool classicComposePath() {
  const char* chosen = std::getenv("ODELIA_COMPOSE");
  return chosen && std::string_view(chosen) == "classic";
}

}  // namespace platform::render
