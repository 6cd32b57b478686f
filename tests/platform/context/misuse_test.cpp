// A misuse is traced; the tests' build aborts on it, and under a tolerance (a release build) the
// call goes on as it always did.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/display/movie_clip.h"
#include "platform/misuse.h"
#include "platform/trace.h"
#include "support/library_builder.h"
#include "support/test_graphics.h"

namespace {

using testing_support::clipDef;
using testing_support::key;

std::shared_ptr<platform::MovieClip> twoFrameClip() {
  auto library = std::make_shared<platform::SymbolLibrary>();
  library->add(clipDef("Clip", 2, {{"main", {key(1, {})}}}, {{"start", 1}}));
  return library->createAs<platform::MovieClip>("Clip");
}

// The threadsafe style runs the test program again for each death check, and the failing statement
// executes in that child process. The parent's clip and sprite therefore stay as they were, and
// one test can hold several checks.
TEST(MisuseDeathTest, AWrongCallAbortsNamingWhatWasWrong) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  auto clip = twoFrameClip();
  EXPECT_DEATH(clip->gotoAndStop("nowhere"), "misuse: gotoAndStop: clip '' has no frame label 'nowhere'");
  auto parent = testing_support::sprite("parent");
  // An empty parent has 0 as its one valid insertion index, which is why the message gives the
  // range 0..0.
  EXPECT_DEATH(parent->addChildAt(testing_support::sprite("child"), 3), "misuse: addChildAt: index 3 is outside 0..0");
  // The script sits on frame 2, so it runs when the goto lands there. The exception's own text
  // must end the message.
  clip->addFrameScript(2, [] { throw std::runtime_error("broken script"); });
  EXPECT_DEATH(clip->gotoAndStop(2), "frame script of '' frame 2 failed: broken script");
}

TEST(Misuse, UnderToleranceTheCallIsTracedAndGoesOn) {
  std::vector<std::string> lines;
  platform::Trace::setSink([&](const std::string& line) { lines.push_back(line); });
  auto clip = twoFrameClip();
  auto parent = testing_support::sprite("parent");
  {
    platform::Misuse::Tolerance released;
    clip->gotoAndStop("nowhere");
    parent->addChildAt(testing_support::sprite("child"), 3);
  }
  // The unknown label leaves the clip on frame 1.
  EXPECT_EQ(clip->currentFrame(), 1);
  EXPECT_EQ(parent->numChildren(), 1) << "an index past the end adds at the end";
  // Stops the test here on a wrong count, since lines[0] is read next.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("misuse: gotoAndStop"), std::string::npos);
  EXPECT_EQ(platform::Misuse::policy(), platform::Misuse::Policy::Abort) << "the tolerance ends with its scope";
}

}  // namespace
