// One memory budget for a whole picture drawn off screen: its own pixels and every raster drawn
// into it.

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/render/compositor.h"
#include "platform/render/handles.h"
#include "platform/render/offscreen_canvas.h"
#include "render_test_support.h"

namespace platform {
namespace {

TEST(PictureBudget, APictureTooLargeForTheBudgetIsRefusedBeforeItsPixelsAreMade) {
  // At four bytes a pixel this takes 122,880,000 bytes, about 117 MB, well inside the 1024 MB
  // limit, so no fault comes back.
  EXPECT_FALSE(OffscreenCanvas::sizeFault(6400, 4800));  // the stage at the largest scale
  try {
    OffscreenCanvas canvas(60000, 45000);
    FAIL() << "a picture of 10 GB was made";
  } catch (const std::runtime_error& fault) {
    // 60000 x 45000 x 4 is 10,800,000,000 bytes, which over 1024 x 1024 rounds to 10300 MB.
    EXPECT_STREQ(fault.what(), "a picture of 60000 x 45000 pixels would take 10300 MB, more than the 1024 MB a picture may take");
  }
}

class RasterBudget : public ::testing::Test {
 protected:
  RasterBudget() {
    surface_.reset(SDL_CreateRGBSurfaceWithFormat(0, 400, 100, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!surface_) throw std::runtime_error(std::string("no surface: ") + SDL_GetError());
    renderer_.reset(SDL_CreateSoftwareRenderer(surface_.get()));
    if (!renderer_) throw std::runtime_error(std::string("no renderer: ") + SDL_GetError());
    // Four squares of different colours: four rasters of 62 x 62 pixels (a pixel of margin all round).
    for (int i = 0; i < 4; ++i) root_->addChild(testing::rectShape({i * 100.0, 0, 60, 60}, 0x102030u * (i + 1)));
  }
  static constexpr size_t RASTER_BYTES = 62 * 62 * 4;

  render::SdlSurfacePtr surface_;
  // Declared after the surface so that it is destroyed first: the software renderer draws into
  // that surface.
  render::RendererPtr renderer_;
  std::shared_ptr<Sprite> root_ = std::make_shared<Sprite>();
};

TEST_F(RasterBudget, ADrawThatWouldGoPastItMakesNoMoreRastersAndSaysSo) {
  struct Case {
    size_t budget;
    bool over;
    size_t bytesMade;
  };
  // One raster takes 15,376 bytes. A budget of exactly four is not over; 46,228 bytes holds three
  // and leaves 100, too few for the fourth; zero refuses even the first.
  for (const Case& c : {Case{4 * RASTER_BYTES, false, 4 * RASTER_BYTES}, Case{3 * RASTER_BYTES + 100, true, 3 * RASTER_BYTES},
                        Case{0, true, 0}}) {
    // A new compositor for each budget, since rasters kept from an earlier case would lower the
    // bytes made.
    Compositor compositor(renderer_.get());
    compositor.setRasterBudget(c.budget);
    compositor.draw(*root_, {});
    EXPECT_EQ(compositor.overBudget(), c.over) << c.budget;
    EXPECT_EQ(compositor.rasterBytesLastDraw(), c.bytesMade) << c.budget;
  }
}

TEST_F(RasterBudget, RastersKeptFromTheLastDrawCostNothing) {
  Compositor compositor(renderer_.get());
  compositor.setRasterBudget(4 * RASTER_BYTES);
  compositor.draw(*root_, {});
  // The scene is unchanged, so nothing is made again; charging the four rasters a second time
  // would need twice the budget.
  compositor.draw(*root_, {});
  EXPECT_FALSE(compositor.overBudget());
  EXPECT_EQ(compositor.rasterBytesLastDraw(), 0u);
}

}  // namespace
}  // namespace platform
