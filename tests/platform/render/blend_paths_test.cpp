// A renderer that blends premultiplied colour (OpenGL here, through SDL's offscreen video driver)
// and the software renderer, which gets straight-alpha textures, must give the same picture.

#include <gtest/gtest.h>

#include "accelerated_target.h"
#include "platform/render/offscreen_canvas.h"
#include "render_test_support.h"

namespace platform {
namespace {

constexpr int TARGET_WIDTH = 160, TARGET_HEIGHT = 120;

TEST(BlendPathsTest, PremultipliedAndStraightPathsGiveTheSamePicture) {
  [[maybe_unused]] testing::LeakCheckPause pause;
  testing::AcceleratedTarget accelerated(TARGET_WIDTH, TARGET_HEIGHT);
  if (!accelerated.ready()) GTEST_SKIP() << "no accelerated renderer: " << SDL_GetError();
  ASSERT_TRUE(accelerated.compositor().premultipliedTextures());

  auto root = std::make_shared<Sprite>();
  root->addChild(testing::rectShape({0, 0, 160, 60}, 0x3060C0));
  auto translucent = testing::rectShape({10, 10, 60, 80}, 0xE8739E, 0.5);
  translucent->setAlpha(0.6);
  root->addChild(translucent);
  auto glowing = testing::rectShape({100, 30, 30, 30}, 0xF2C45A);
  GlowFilter glow;
  glow.color = 0xFFFFFF;
  glow.blurX = glow.blurY = 10;
  glowing->setFilters({glow});
  root->addChild(glowing);

  for (uint32_t background : {0xFFFFFFFFu, 0x00000000u}) {
    SCOPED_TRACE(background);
    OffscreenCanvas software(TARGET_WIDTH, TARGET_HEIGHT);
    ASSERT_FALSE(software.compositor().premultipliedTextures());
    software.render(*root, {}, background);
    BitmapData expected = software.pixels();
    BitmapData actual = accelerated.render(*root, background);
    // Inside the translucent rect over blue and over the background, the glow's halo, the gold.
    for (Point p : {Point{40, 30}, Point{40, 80}, Point{95, 45}, Point{115, 45}, Point{115, 66}})
      EXPECT_TRUE(testing::pixelNear(actual.pixel(int(p.x), int(p.y)), expected.pixel(int(p.x), int(p.y)), 4))
          << "at " << p.x << "," << p.y;
  }
}

}  // namespace
}  // namespace platform
