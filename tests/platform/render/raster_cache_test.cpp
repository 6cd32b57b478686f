// When rasters are made, reused and evicted.

#include "platform/render/raster_cache.h"

#include <gtest/gtest.h>

#include "platform/render/compositor.h"
#include "platform/render/graphics.h"
#include "platform/render/offscreen_canvas.h"
#include "platform/render/raster_scale.h"
#include "render_test_support.h"

namespace platform {
namespace {

constexpr const char* kFlower = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="-30 -30 60 60">
  <circle r="25" fill="#F7C6D0" stroke="#7A4A3A" stroke-width="3"/></svg>)";

class RasterReuseTest : public ::testing::Test {
 protected:
  RasterReuseTest() {
    flower_->setPosition({100, 100});
    root_->addChild(flower_);
  }
  uint64_t tick() {
    canvas_.render(*root_, {});
    return canvas_.compositor().rastersMade();
  }

  OffscreenCanvas canvas_{200, 200};
  std::shared_ptr<Sprite> root_ = std::make_shared<Sprite>();
  std::shared_ptr<Shape> flower_ = std::make_shared<Shape>(makeSvgGraphic(kFlower, "flower"));
};

TEST_F(RasterReuseTest, RotationAndTranslationReuseTheRaster) {
  ASSERT_EQ(tick(), 1u);
  for (int step = 1; step <= 12; ++step) {
    flower_->setRotation(step * 30);
    flower_->setPosition({100.0 + step * 3.3, 100.0 - step});
    EXPECT_EQ(tick(), 1u) << "step " << step;
  }
}

TEST_F(RasterReuseTest, ScaleTweenStretchesUntilTheScaleSettles) {
  ASSERT_EQ(tick(), 1u);
  for (double scale = 1.05; scale <= 1.6; scale += 0.05) {
    flower_->setScale(scale);
    EXPECT_EQ(tick(), 1u) << "scale " << scale;
  }
  // The tween's last frame was the first tick at the final size; the raster is redone once
  // that size has been shown for the settling ticks.
  for (int shown = 2; shown < render::RasterScalePolicy::kSettleTicks; ++shown) EXPECT_EQ(tick(), 1u);
  EXPECT_EQ(tick(), 2u);
  EXPECT_EQ(tick(), 2u);
}

TEST_F(RasterReuseTest, GrowingPastTwiceTheRasterRedoesItAtOnce) {
  flower_->setScale(0.2);
  ASSERT_EQ(tick(), 1u);
  flower_->setScale(0.5);
  EXPECT_EQ(tick(), 2u);
}

TEST_F(RasterReuseTest, EqualContentSharesOneRaster) {
  root_->addChild(std::make_shared<Shape>(makeSvgGraphic(kFlower, "another flower")));
  root_->addChild(testing::rectShape({0, 0, 10, 10}, 0xE8739E));
  root_->addChild(testing::rectShape({0, 0, 10, 10}, 0xE8739E));
  EXPECT_EQ(tick(), 2u);
  EXPECT_EQ(canvas_.compositor().cache().size(), 2u);
}

TEST_F(RasterReuseTest, GlowingSubtreeIsRedoneOnlyWhenItsContentChanges) {
  auto badge = std::make_shared<Sprite>();
  auto label = std::make_shared<TextField>();
  label->setText("Yes!");
  badge->addChild(label);
  badge->setPosition({40, 40});
  badge->setFilters({GlowFilter{}});
  root_->addChild(badge);
  uint64_t made = tick();
  badge->setRotation(30);
  badge->setX(50);
  EXPECT_EQ(tick(), made);
  label->setText("No!");
  EXPECT_GT(tick(), made);
}

TEST_F(RasterReuseTest, ChangedTextGetsANewRaster) {
  auto label = std::make_shared<TextField>();
  label->setText("one");
  root_->addChild(label);
  uint64_t made = tick();
  EXPECT_EQ(tick(), made);
  label->setText("two");
  EXPECT_EQ(tick(), made + 1);
}

render::RasterPtr rasterOfBytes(size_t bytes, uint64_t lastUsed) {
  auto raster = std::make_shared<render::Raster>();
  raster->width = int(bytes / 4);
  raster->height = 1;
  raster->lastUsed = lastUsed;
  return raster;
}

TEST(RasterCacheTest, EvictsTheLeastRecentlyUsedBeyondTheCap) {
  render::RasterCache cache(3000);
  cache.insert({"a", 1, 1}, rasterOfBytes(1000, 5));
  cache.insert({"b", 1, 1}, rasterOfBytes(1000, 2));
  cache.insert({"c", 1, 1}, rasterOfBytes(1000, 7));
  EXPECT_EQ(cache.bytes(), 3000u);
  cache.insert({"d", 1, 1}, rasterOfBytes(1000, 8));
  EXPECT_FALSE(cache.find({"b", 1, 1}));
  EXPECT_TRUE(cache.find({"a", 1, 1}));
  EXPECT_TRUE(cache.find({"d", 1, 1}));
  EXPECT_EQ(cache.bytes(), 3000u);
  // A raster larger than the cap still goes in (something draws it), pushing the rest out.
  cache.insert({"huge", 1, 1}, rasterOfBytes(5000, 9));
  EXPECT_TRUE(cache.find({"huge", 1, 1}));
  EXPECT_EQ(cache.size(), 1u);
}

TEST(RasterCacheTest, KeysDistinguishContentAndSize) {
  render::RasterCache cache(1 << 20);
  cache.insert({"a", 10, 10}, rasterOfBytes(400, 1));
  EXPECT_TRUE(cache.find({"a", 10, 10}));
  EXPECT_FALSE(cache.find({"a", 10, 11}));
  EXPECT_FALSE(cache.find({"b", 10, 10}));
}

}  // namespace
}  // namespace platform
