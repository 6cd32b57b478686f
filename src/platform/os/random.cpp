#include "platform/os/random.h"

#include <random>

#include "platform/context.h"

namespace platform {

namespace {
// The context's generator, seeded from the system until --seed or a test seeds it.
struct RandomSource {
  std::mt19937 engine{std::random_device{}()};
};

std::mt19937& generator() { return Context::current().service<RandomSource>().engine; }
}  // namespace

double randomUnit() { return std::uniform_real_distribution<double>(0.0, 1.0)(generator()); }

void seedRandom(uint32_t seed) { generator().seed(seed); }

}  // namespace platform
