// Groups whose content holds are drawn from one picture composed from their rasters: moved by
// translation they show the same picture elsewhere, and they look as drawn quad by quad.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/render/compositor.h"
#include "platform/render/flattening_policy.h"
#include "platform/render/offscreen_canvas.h"
#include "render_test_support.h"

namespace platform {
namespace {

using render::FlatteningPolicy;
using testing::rectShape;

constexpr int WIDTH = 200, HEIGHT = 150;
// SDL's blitter (the classic way) lands up to this far from the exact blend.
constexpr int SDL_BLEND_ERROR = 3;

TEST(FlatteningPolicyTest, DueOnceTheContentHoldsLongerAfterEachChangeAndNotWhenRefused) {
  FlatteningPolicy policy;
  auto drawsUntilDue = [&](uint64_t content) {
    int draws = 1;
    for (policy.holds(content); !policy.due() && draws < 1000; ++draws) policy.holds(content);
    return draws;
  };
  EXPECT_EQ(drawsUntilDue(1), FlatteningPolicy::STEADY_DRAWS + 1);
  // Changed before it was flattened: no longer wait.
  EXPECT_EQ(drawsUntilDue(2), FlatteningPolicy::STEADY_DRAWS + 1);
  policy.flattened();
  EXPECT_FALSE(policy.holds(3));
  EXPECT_EQ(drawsUntilDue(3), 2 * FlatteningPolicy::STEADY_DRAWS);
  policy.flattened();
  EXPECT_EQ(drawsUntilDue(4), 4 * FlatteningPolicy::STEADY_DRAWS + 1);
  policy.refuse();
  EXPECT_TRUE(policy.holds(4));
  EXPECT_FALSE(policy.due());
  // A new content may fit.
  EXPECT_EQ(drawsUntilDue(5), 4 * FlatteningPolicy::STEADY_DRAWS + 1);
}

// A backdrop, a strip of scenery wider than the screen, and a bird that moves every frame (so
// that the stage as a whole never holds still), drawn both ways.
class StripScene {
 public:
  StripScene() {
    root_->addChild(rectShape({0, 0, WIDTH, HEIGHT}, 0xBFE3F5));
    for (int i = 0; i < 8; ++i)
      strip_->addChild(rectShape({i * 45.0, 20.0 + (i % 3) * 10, 60, 70}, i % 2 ? 0xBDE6D4 : 0x7A4A3A, i % 3 ? 0.7 : 1));
    strip_->setPosition({-100, 40});
    root_->addChild(strip_);
    root_->addChild(bird_);
    testing_support::ComposePath classic(true);
    classic_ = std::make_unique<OffscreenCanvas>(WIDTH, HEIGHT);
    testing_support::ComposePath today(false);
    today_ = std::make_unique<OffscreenCanvas>(WIDTH, HEIGHT);
  }
  // Draws a frame both ways; how far today's picture is from the classic one, within `reach`
  // pixels of placement.
  int drawBothWays(int reach = 0) {
    bird_->setX(bird_->x() + 3);
    classic_->render(*root_, {});
    today_->render(*root_, {});
    if (reach == 0) return testing::largestChannelDifference(today_->pixels(), classic_->pixels());
    return testing::largestDifferenceBeyondNeighbours(today_->pixels(), classic_->pixels(), reach);
  }
  const Compositor& today() const { return today_->compositor(); }
  Sprite& strip() { return *strip_; }
  DisplayObject& hill(int index) { return *strip_->getChildAt(index); }

 private:
  std::shared_ptr<Sprite> root_ = std::make_shared<Sprite>();
  std::shared_ptr<Sprite> strip_ = std::make_shared<Sprite>();
  std::shared_ptr<Shape> bird_ = rectShape({0, 0, 12, 6}, 0xE8739E);
  std::unique_ptr<OffscreenCanvas> classic_, today_;
};

// The backdrop, the strip, the bird.
constexpr int QUADS_WITH_THE_STRIP_FLAT = 3;

TEST(FlatteningTest, AStillGroupIsDrawnFromOnePictureWhereverItScrolls) {
  StripScene scene;
  for (int frame = 0; frame <= FlatteningPolicy::STEADY_DRAWS; ++frame) EXPECT_LE(scene.drawBothWays(), SDL_BLEND_ERROR);
  EXPECT_EQ(scene.today().flattenings(), 1u);
  EXPECT_EQ(scene.today().quadsLastDraw().drawn, QUADS_WITH_THE_STRIP_FLAT);
  EXPECT_GT(scene.today().flattenedBytes(), 0u);
  // Hills that were off screen when it was flattened scroll in.
  for (int frame = 0; frame < 10; ++frame) {
    scene.strip().setX(scene.strip().x() + 11);
    EXPECT_LE(scene.drawBothWays(), SDL_BLEND_ERROR) << "frame " << frame;
  }
  // Off whole pixels, each hill may land a pixel from where it lands drawn alone.
  for (double x : {3.3, 7.5, 12.8}) {
    scene.strip().setX(x);
    EXPECT_LE(scene.drawBothWays(1), SDL_BLEND_ERROR) << "at " << x;
  }
  EXPECT_EQ(scene.today().flattenings(), 1u);
  EXPECT_EQ(scene.today().quadsLastDraw().drawn, QUADS_WITH_THE_STRIP_FLAT);
}

TEST(FlatteningTest, AChangeShowsAtOnceAndAGroupThatKeepsChangingIsDrawnQuadByQuad) {
  StripScene scene;
  for (int frame = 0; frame <= FlatteningPolicy::STEADY_DRAWS; ++frame) scene.drawBothWays();
  ASSERT_EQ(scene.today().flattenings(), 1u);
  scene.hill(2).setY(scene.hill(2).y() + 9);
  EXPECT_LE(scene.drawBothWays(), SDL_BLEND_ERROR);
  EXPECT_GT(scene.today().quadsLastDraw().drawn, QUADS_WITH_THE_STRIP_FLAT);
  for (int frame = 0; frame < 40; ++frame) {
    scene.hill(2).setY(scene.hill(2).y() + (frame % 2 ? 1 : -1));
    EXPECT_LE(scene.drawBothWays(), SDL_BLEND_ERROR) << "frame " << frame;
  }
  EXPECT_EQ(scene.today().flattenings(), 1u);
}

TEST(FlatteningTest, GroupsFadedOrWithAQuadTheRendererMustDrawAreNotFlattened) {
  struct Case {
    const char* name;
    std::function<void(StripScene&)> change;
  };
  for (const Case& c : {Case{"faded", [](StripScene& scene) { scene.strip().setAlpha(0.5); }},
                        Case{"a hill mirrored", [](StripScene& scene) { scene.hill(1).setScaleX(-1); }}}) {
    SCOPED_TRACE(c.name);
    StripScene scene;
    c.change(scene);
    for (int frame = 0; frame < 3 * FlatteningPolicy::STEADY_DRAWS; ++frame)
      EXPECT_LE(scene.drawBothWays(), SDL_BLEND_ERROR) << "frame " << frame;
    EXPECT_EQ(scene.today().flattenings(), 0u);
  }
}

}  // namespace
}  // namespace platform
