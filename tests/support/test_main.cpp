// The tests' main: every test runs in a runtime context of its own, made before its fixture and
// destroyed after it, so no test sees what another left behind and no fixture resets shared state.
// A misuse of the game's or the platform's interfaces aborts the test program, in every build.

#include <gtest/gtest.h>

#include <memory>

#include "platform/context.h"
#include "platform/misuse.h"

namespace {

class FreshContextPerTest : public testing::EmptyTestEventListener {
 public:
  void OnTestStart(const testing::TestInfo&) override { context_ = std::make_unique<platform::Context>(); }
  void OnTestEnd(const testing::TestInfo&) override { context_.reset(); }

 private:
  std::unique_ptr<platform::Context> context_;
};

// Suites that start a service for all their tests (a print server, a display) do so in a context
// of their own, which lasts for the whole program.
class ContextForSuites : public testing::Environment {
 public:
  void SetUp() override { context_ = std::make_unique<platform::Context>(); }
  void TearDown() override { context_.reset(); }

 private:
  std::unique_ptr<platform::Context> context_;
};

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  platform::Misuse::setPolicy(platform::Misuse::Policy::Abort);
  testing::AddGlobalTestEnvironment(new ContextForSuites);
  testing::UnitTest::GetInstance()->listeners().Append(new FreshContextPerTest);
  return RUN_ALL_TESTS();
}
