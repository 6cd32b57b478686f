#pragma once
// The race's go flag: the transition's animations into the race hold the race screen, built
// behind them, until they set it; the race starts on the first tick on which it is true.

namespace odelia {

struct RaceGo {
  static inline bool gogo = false;
};

}  // namespace odelia
