// On the software path the compositor copies rasters shown pixel for pixel straight into the
// target's pixels, resamples smooth ones stretched, mirrored or turned, and leaves the rest to
// the renderer: the picture is the one the renderer alone draws, and rasters it never has to draw
// get no texture.

#include <gtest/gtest.h>


#include "platform/render/compositor.h"
#include "platform/render/offscreen_canvas.h"
#include "render_test_support.h"

namespace platform {
namespace {

using testing::rectShape;

// SDL's blitter divides by 256 where an exact blend divides by 255, and takes its texels with
// straight alpha: it lands up to this far from the exact blend the compositor's own copies make.
constexpr int SDL_BLEND_ERROR = 3;

// A backdrop, translucent and faded art, a clipped group, and art the renderer must stretch,
// mirror or turn.
struct MixedScene {
  std::shared_ptr<Sprite> root = std::make_shared<Sprite>();
  std::shared_ptr<DisplayObject> drifting, stretched;

  MixedScene() {
    root->addChild(rectShape({0, 0, 200, 150}, 0x3060C0));
    root->addChild(rectShape({10, 10, 60, 40}, 0xE8739E, 0.5));
    auto faded = rectShape({40, 30, 50, 50}, 0xF2C45A);
    faded->setAlpha(0.6);
    root->addChild(faded);
    auto clipped = std::make_shared<Sprite>();
    clipped->addChild(rectShape({100, 0, 120, 90}, 0xBDE6D4, 0.8));
    auto mask = rectShape({110, 20, 50, 40}, 0xFFFFFF);
    clipped->addChild(mask);
    clipped->setMask(mask);
    root->addChild(clipped);
    drifting = rectShape({0, 0, 30, 20}, 0xC9B6E4, 0.7);
    drifting->setPosition({-12, 120});
    root->addChild(drifting);
    stretched = rectShape({0, 0, 20, 20}, 0x7A4A3A, 0.9);
    stretched->setPosition({20, 90});
    stretched->setScaleX(1.7);
    root->addChild(stretched);
    auto mirrored = rectShape({0, 0, 25, 15}, 0xF7C6D0);
    mirrored->setPosition({190, 100});
    mirrored->setScaleX(-1);
    root->addChild(mirrored);
    auto turned = rectShape({0, 0, 30, 12}, 0xFFF8EE, 0.85);
    turned->setPosition({150, 110});
    turned->setRotation(20);
    root->addChild(turned);
  }
};

TEST(DirectCopiesTest, GiveThePictureTheRendererDrawsAloneFrameAfterFrame) {
  MixedScene scene;
  struct View {
    const char* name;
    int width, height;
    Matrix stageToPixels;
    uint32_t background;
  };
  for (const View& view : {View{"on white", 200, 150, {}, 0xFFFFFFFF}, View{"on nothing", 200, 150, {}, 0x00000000},
                           View{"twice the size", 400, 300, {2, 0, 0, 2, 0, 0}, 0xFFFFFFFF},
                           View{"moved off whole pixels", 210, 160, {1, 0, 0, 1, 4.4, 7.6}, 0xFFFFFFFF}}) {
    SCOPED_TRACE(view.name);
    auto classic = testing::canvasComposing(true, view.width, view.height);
    auto direct = testing::canvasComposing(false, view.width, view.height);
    for (int frame = 0; frame < 3; ++frame) {
      scene.drifting->setX(scene.drifting->x() + 7);
      classic->render(*scene.root, view.stageToPixels, view.background);
      direct->render(*scene.root, view.stageToPixels, view.background);
      EXPECT_LE(testing::largestChannelDifference(direct->pixels(), classic->pixels()), SDL_BLEND_ERROR)
          << "frame " << frame;
    }
    EXPECT_EQ(direct->compositor().quadsLastDraw().drawn, classic->compositor().quadsLastDraw().drawn);
  }
}

TEST(DirectCopiesTest, OnlyRastersTheRendererDrawsGetATexture) {
  MixedScene scene;
  auto classic = testing::canvasComposing(true, 200, 150);
  auto direct = testing::canvasComposing(false, 200, 150);
  for (OffscreenCanvas* canvas : {classic.get(), direct.get()}) canvas->render(*scene.root, {});
  // Every raster is made at its on-screen scale or drawn mirrored by the compositor itself.
  EXPECT_GT(classic->compositor().texturesMade(), 5u);
  EXPECT_EQ(direct->compositor().texturesMade(), 0u);
  // A new scale stretches the raster there is until it settles, and the compositor stretches it.
  scene.stretched->setScaleX(1.5);
  direct->render(*scene.root, {});
  // Settled, it is redone at the new scale and copied again.
  for (int frame = 0; frame < 5; ++frame) direct->render(*scene.root, {});
  EXPECT_EQ(direct->compositor().texturesMade(), 0u);
}

}  // namespace
}  // namespace platform
