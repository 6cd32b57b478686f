// A renderer that blends premultiplied colour (OpenGL here, through SDL's offscreen video driver)
// and the software renderer, which gets straight-alpha textures, must give the same picture.

#include <SDL.h>
#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "platform/render/color.h"
#include "platform/render/compositor.h"
#include "platform/render/handles.h"
#include "platform/render/offscreen_canvas.h"
#include "render_test_support.h"

namespace platform {
namespace {

constexpr int kWidth = 160, kHeight = 120;

// The GL driver keeps allocations the leak checker cannot attribute once it is unloaded; they
// are not ours, so leak checking pauses while the driver is in use.
class LeakCheckPause {
 public:
#if defined(__SANITIZE_ADDRESS__)
  LeakCheckPause() { __lsan_disable(); }
  ~LeakCheckPause() { __lsan_enable(); }
#endif
};

// A hidden window's accelerated renderer drawing into a texture.
class AcceleratedTarget {
 public:
  AcceleratedTarget() {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
    window_ = SDL_CreateWindow("blend", 0, 0, kWidth, kHeight, SDL_WINDOW_HIDDEN);
    if (!window_) return;
    renderer_.reset(SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE));
    if (!renderer_) return;
    target_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, kWidth,
                                    kHeight));
    if (target_) SDL_SetRenderTarget(renderer_.get(), target_.get());
  }
  ~AcceleratedTarget() {
    compositor_.reset();
    target_.reset();
    renderer_.reset();
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  bool ready() const { return target_ != nullptr; }
  Compositor& compositor() {
    if (!compositor_) compositor_ = std::make_unique<Compositor>(renderer_.get());
    return *compositor_;
  }
  BitmapData render(DisplayObject& root, uint32_t background) {
    uint32_t fill = render::premultiply(background);
    SDL_SetRenderDrawColor(renderer_.get(), Uint8(fill >> 16), Uint8(fill >> 8), Uint8(fill), Uint8(fill >> 24));
    SDL_RenderClear(renderer_.get());
    compositor().draw(root, {});
    BitmapData picture(kWidth, kHeight);
    SDL_RenderReadPixels(renderer_.get(), nullptr, SDL_PIXELFORMAT_ARGB8888, picture.data(), kWidth * 4);
    return picture;
  }

 private:
  SDL_Window* window_ = nullptr;
  render::RendererPtr renderer_;
  render::TexturePtr target_;
  std::unique_ptr<Compositor> compositor_;
};

TEST(BlendPathsTest, PremultipliedAndStraightPathsGiveTheSamePicture) {
  [[maybe_unused]] LeakCheckPause pause;
  AcceleratedTarget accelerated;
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
    OffscreenCanvas software(kWidth, kHeight);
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
