#include "platform/os/random.h"

#include <random>

namespace platform {

namespace {
std::mt19937& generator() {
  static std::mt19937 engine{std::random_device{}()};
  return engine;
}
}  // namespace

double randomUnit() { return std::uniform_real_distribution<double>(0.0, 1.0)(generator()); }

void seedRandom(uint32_t seed) { generator().seed(seed); }

}  // namespace platform
