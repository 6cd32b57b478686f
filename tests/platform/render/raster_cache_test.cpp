// When rasters are made, reused and evicted.

#include "platform/render/raster_cache.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "accelerated_target.h"
#include "platform/render/compositor.h"
#include "platform/render/graphics.h"
#include "platform/render/offscreen_canvas.h"
#include "platform/render/raster_scale.h"
#include "render_test_support.h"

namespace platform {
namespace {

constexpr const char* FLOWER = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="-30 -30 60 60">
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
  std::shared_ptr<Shape> flower_ = std::make_shared<Shape>(makeSvgGraphic(FLOWER, "flower"));
};

// On the software path: a turning object is drawn from its upright raster; once its turn has
// held for the settling ticks it is rasterised as it lies on screen, and moving it reuses that.
TEST_F(RasterReuseTest, SpinningReusesTheUprightRasterUntilTheTurnSettles) {
  ASSERT_TRUE(canvas_.compositor().bakesRotation());
  ASSERT_EQ(tick(), 1u);
  for (int step = 1; step <= 30; ++step) {
    flower_->setRotation(step * 7);
    flower_->setPosition({100.0 + step * 0.7, 100.0 - step * 0.3});
    EXPECT_EQ(tick(), 1u) << "step " << step;
  }
  // The last step was the first tick of the final turn.
  for (int shown = 2; shown < render::RasterScalePolicy::SETTLE_TICKS; ++shown) EXPECT_EQ(tick(), 1u);
  EXPECT_EQ(tick(), 2u);
  for (double x : {90.0, 80.0, 70.0}) {
    flower_->setX(x);
    EXPECT_EQ(tick(), 2u);
  }
  EXPECT_LE(testing::largestChannelDifference(canvas_.pixels(), testing::cairoPicture(*root_, 200, 200)), 4);
  flower_->setRotation(flower_->rotation() + 5);
  EXPECT_EQ(tick(), 2u);
}

// A button breathing by a pixel keeps its raster while it breathes, and is made crisp once it
// rests at a new size; a change of more than a pixel is followed as soon as it settles.
TEST_F(RasterReuseTest, BreathingByAPixelKeepsTheRasterUntilItRests) {
  ASSERT_EQ(tick(), 1u);
  // The flower is about 56 pixels wide: 1.5% is under a pixel either way.
  for (int step = 0; step < 4 * render::RasterScalePolicy::NEAR_SETTLE_TICKS; ++step) {
    flower_->setScale(step % 8 < 4 ? 1.015 : 1.0);
    EXPECT_EQ(tick(), 1u) << "step " << step;
  }
  flower_->setScale(1.015);
  for (int shown = 1; shown < render::RasterScalePolicy::NEAR_SETTLE_TICKS; ++shown) EXPECT_EQ(tick(), 1u);
  EXPECT_EQ(tick(), 2u);
  flower_->setScale(1.3);
  for (int shown = 1; shown < render::RasterScalePolicy::SETTLE_TICKS; ++shown) EXPECT_EQ(tick(), 2u);
  EXPECT_EQ(tick(), 3u);
}

// A thumb pulsing down to 90% and back keeps the raster of its full size; shrunk to rest, it is
// made crisp at its new size once it has held for a second, and far below half it is redone as
// soon as it settles.
TEST_F(RasterReuseTest, PulsingArtKeepsTheRasterOfItsLargestSize) {
  ASSERT_EQ(tick(), 1u);
  for (int step = 0; step < 6 * render::RasterScalePolicy::NEAR_SETTLE_TICKS; ++step) {
    const double phase = std::abs((step % 30) - 15) / 15.0;  // 1 down to 0 and back, in 30 ticks
    flower_->setScale(0.9 + 0.1 * phase);
    EXPECT_EQ(tick(), 1u) << "step " << step;
  }
  flower_->setScale(0.8);
  for (int shown = 1; shown < render::RasterScalePolicy::NEAR_SETTLE_TICKS; ++shown) EXPECT_EQ(tick(), 1u);
  EXPECT_EQ(tick(), 2u);
  EXPECT_LE(testing::largestChannelDifference(canvas_.pixels(), testing::cairoPicture(*root_, 200, 200)), 4);
  flower_->setScale(0.3);
  for (int shown = 1; shown < render::RasterScalePolicy::SETTLE_TICKS; ++shown) EXPECT_EQ(tick(), 2u);
  EXPECT_EQ(tick(), 3u);
}

TEST_F(RasterReuseTest, ObjectFirstSeenTurnedIsRasterisedTurnedAtOnce) {
  flower_->setRotation(-12);
  ASSERT_EQ(tick(), 1u);
  EXPECT_LE(testing::largestChannelDifference(canvas_.pixels(), testing::cairoPicture(*root_, 200, 200)), 4);
  // Spinning from there needs the upright raster, once.
  for (int step = 1; step <= 30; ++step) {
    flower_->setRotation(step * 7);
    EXPECT_EQ(tick(), 2u) << "step " << step;
  }
}

// The GPU filters turned quads: rotation and translation always reuse the upright raster.
TEST(AcceleratedRasterReuseTest, RotationAndTranslationReuseTheRaster) {
  [[maybe_unused]] testing::LeakCheckPause pause;
  testing::AcceleratedTarget accelerated(200, 200);
  if (!accelerated.ready()) GTEST_SKIP() << "no accelerated renderer: " << SDL_GetError();
  ASSERT_FALSE(accelerated.compositor().bakesRotation());
  auto root = std::make_shared<Sprite>();
  auto flower = std::make_shared<Shape>(makeSvgGraphic(FLOWER, "flower"));
  flower->setPosition({100, 100});
  flower->setRotation(30);
  root->addChild(flower);
  for (int still = 0; still < 10; ++still) accelerated.render(*root);
  EXPECT_EQ(accelerated.compositor().rastersMade(), 1u);
  for (int step = 1; step <= 30; ++step) {
    flower->setRotation(step * 7);
    flower->setPosition({100.0 + step * 0.7, 100.0 - step * 0.3});
    accelerated.render(*root);
  }
  EXPECT_EQ(accelerated.compositor().rastersMade(), 1u);
}

TEST_F(RasterReuseTest, ScaleTweenStretchesUntilTheScaleSettles) {
  ASSERT_EQ(tick(), 1u);
  for (double scale = 1.05; scale <= 1.6; scale += 0.05) {
    flower_->setScale(scale);
    EXPECT_EQ(tick(), 1u) << "scale " << scale;
  }
  // The tween's last frame was the first tick at the final size; the raster is redone once
  // that size has been shown for the settling ticks.
  for (int shown = 2; shown < render::RasterScalePolicy::SETTLE_TICKS; ++shown) EXPECT_EQ(tick(), 1u);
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
  root_->addChild(std::make_shared<Shape>(makeSvgGraphic(FLOWER, "another flower")));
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

// A lace frame round a 200-unit square with dots along its inner edge: most of it is empty, and
// every part of it looks different from its neighbours, so a misplaced part shows.
constexpr const char* FRAME = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="-100 -100 200 200">
  <path d="M -100 -100 L 100 -100 L 100 100 L -100 100 Z M -80 -80 L 80 -80 L 80 80 L -80 80 Z"
        fill="#FFF8EE" fill-rule="evenodd" stroke="#D9BFA8" stroke-width="2"/>
  <circle cx="-80" cy="-40" r="6" fill="#E8739E"/><circle cx="60" cy="-80" r="4" fill="#3060C0"/>
  <circle cx="80" cy="30" r="5" fill="#7A4A3A"/><circle cx="-20" cy="80" r="7" fill="#F2C45A"/>
  <circle cx="0" cy="0" r="10" fill="#A23F68"/></svg>)";

// Art zoomed far beyond the screen (a frame zooming in from afar) is rasterised only around what
// shows, so a zoom costs a raster of about the screen's size however large the art is on it.
// That part is the object's own, and is redone at once when what shows leaves it.
TEST_F(RasterReuseTest, ArtFarLargerThanTheScreenIsRasterisedAroundWhatShows) {
  flower_->setVisible(false);
  auto frame = std::make_shared<Shape>(makeSvgGraphic(FRAME, "frame"));
  frame->setPosition({100, 100});
  frame->setScale(8);  // 1600 pixels across on a screen of 200
  root_->addChild(frame);
  auto expectCairosPicture = [&](const char* when) {
    EXPECT_LE(testing::largestChannelDifference(canvas_.pixels(), testing::cairoPicture(*root_, 200, 200)), 4)
        << when;
  };
  ASSERT_EQ(tick(), 1u);
  EXPECT_EQ(canvas_.compositor().cache().size(), 0u);
  expectCairosPicture("centred");
  const struct {
    Point position;
    uint64_t made;  // rasters made so far
    const char* when;
  } moves[] = {
      {{120, 90}, 1, "moved within the margin kept round the screen"},
      {{80, 115}, 1, "moved the other way within the margin"},
      {{-300, 100}, 2, "moved so that the frame's right side shows"},
      {{-290, 110}, 2, "moved a little from there"},
      {{700, -500}, 3, "moved so that its lower left corner shows"},
  };
  for (const auto& move : moves) {
    frame->setPosition(move.position);
    EXPECT_EQ(tick(), move.made) << move.when;
    expectCairosPicture(move.when);
  }
  // Back on screen whole, it is rasterised whole and shared again.
  frame->setPosition({100, 100});
  frame->setScale(0.5);
  tick();
  EXPECT_EQ(canvas_.compositor().cache().size(), 1u);
  expectCairosPicture("whole");
}

// A cut raster keeps about the screen's size while the art zooms: the zoom stretches it, and it
// is redone once the scale has held, not while the scale still moves.
TEST_F(RasterReuseTest, ZoomingArtCutToTheScreenIsRedoneOnceTheZoomSettles) {
  flower_->setVisible(false);
  auto frame = std::make_shared<Shape>(makeSvgGraphic(FRAME, "frame"));
  frame->setPosition({100, 100});
  frame->setScale(8);
  root_->addChild(frame);
  ASSERT_EQ(tick(), 1u);
  for (double scale = 8.1; scale < 9; scale += 0.1) {
    frame->setScale(scale);
    EXPECT_EQ(tick(), 1u) << "scale " << scale;
  }
  for (int shown = 2; shown < render::RasterScalePolicy::SETTLE_TICKS; ++shown) EXPECT_EQ(tick(), 1u);
  EXPECT_EQ(tick(), 2u);
  EXPECT_EQ(tick(), 2u);
  EXPECT_LE(testing::largestChannelDifference(canvas_.pixels(), testing::cairoPicture(*root_, 200, 200)), 4);
}

// Zooming out from a cut raster, the art is rasterised whole once, at the scale at which it just
// fills the screen; that raster, stretched, serves the rest of the zoom, and is the very picture
// of the art when the zoom comes to rest there.
TEST_F(RasterReuseTest, ZoomOutOfArtCutToTheScreenIsRasterisedWholeOnce) {
  flower_->setVisible(false);
  auto frame = std::make_shared<Shape>(makeSvgGraphic(FRAME, "frame"));
  frame->setPosition({100, 100});
  frame->setScale(3);  // 600 pixels across on a screen of 200: cut
  root_->addChild(frame);
  ASSERT_EQ(tick(), 1u);
  for (double scale = 2.9; scale > 1.05; scale -= 0.1) {
    frame->setScale(scale);
    EXPECT_LE(tick(), 2u) << "scale " << scale;
    BitmapData cairo = testing::cairoPicture(*root_, 200, 200);
    EXPECT_LE(testing::largestDifferenceBeyondNeighbours(canvas_.pixels(), cairo, 1), 40) << "scale " << scale;
  }
  EXPECT_EQ(canvas_.compositor().rastersMade(), 2u);
  frame->setScale(1);  // the frame's 200 units fill the screen's 200 pixels
  for (int shown = 0; shown <= render::RasterScalePolicy::SETTLE_TICKS; ++shown) EXPECT_EQ(tick(), 2u);
  EXPECT_LE(testing::largestChannelDifference(canvas_.pixels(), testing::cairoPicture(*root_, 200, 200)), 4);
}

// Seen through an empty part, zoomed art paints nothing: no quad is drawn for it, and moving on
// to a painted part rasterises that.
TEST_F(RasterReuseTest, ZoomedArtSeenThroughAnEmptyPartDrawsNothing) {
  flower_->setVisible(false);
  auto frame = std::make_shared<Shape>(makeSvgGraphic(FRAME, "frame"));
  frame->setScale(8);
  frame->setPosition({100 - 8 * 40, 100 - 8 * 40});  // the middle of the screen shows (40, 40) of it
  root_->addChild(frame);
  ASSERT_EQ(tick(), 1u);
  EXPECT_EQ(canvas_.compositor().quadsLastDraw().drawn, 0);
  frame->setPosition({100 - 8 * 80, 100 - 8 * 30});  // the dot at (80, 30) and the frame's edge
  EXPECT_EQ(tick(), 2u);
  EXPECT_EQ(canvas_.compositor().quadsLastDraw().drawn, 1);
  EXPECT_LE(testing::largestChannelDifference(canvas_.pixels(), testing::cairoPicture(*root_, 200, 200)), 4);
}

// A scale tween stretches the raster it has; stretched past the screen's edge, the picture is
// still the art, within a pixel of where Cairo puts it.
TEST_F(RasterReuseTest, ArtStretchedPastTheScreensEdgeShowsWhereCairoDrawsIt) {
  flower_->setVisible(false);
  auto frame = std::make_shared<Shape>(makeSvgGraphic(FRAME, "frame"));
  frame->setPosition({100, 100});
  frame->setScale(1.1);
  root_->addChild(frame);
  ASSERT_EQ(tick(), 1u);
  for (double scale : {1.2, 1.35, 1.5, 1.7}) {
    frame->setScale(scale);
    ASSERT_EQ(tick(), 1u) << "scale " << scale;
    BitmapData cairo = testing::cairoPicture(*root_, 200, 200);
    EXPECT_LE(testing::largestDifferenceBeyondNeighbours(canvas_.pixels(), cairo, 1), 40) << "scale " << scale;
  }
}

// A stack of art under an opaque cover that hides its left part: more pixels of it lie under the
// cover than one draw rasterises for covered art.
class CoveredArtTest : public ::testing::Test {
 protected:
  static constexpr int WIDTH = 400, HEIGHT = 300;
  static constexpr int CARDS = 20;
  CoveredArtTest() {
    for (int card = 0; card < CARDS; ++card) {
      // Distinct colours, so that no two cards share a raster.
      uint32_t color = 0x204060 + uint32_t(card) * 0x0A0C07;
      root_->addChild(testing::rectShape({double(card % 5) * 30, double(card / 5) * 40, 150, 150}, color));
    }
    root_->addChild(uncovered_);
    root_->addChild(cover_);
  }
  uint64_t draw() {
    canvas_.render(*root_, {});
    return canvas_.compositor().rastersMade();
  }
  size_t waiting() const { return canvas_.compositor().rastersWaiting(); }
  int differenceFromCairo() const {
    return testing::largestChannelDifference(canvas_.pixels(), testing::cairoPicture(*root_, WIDTH, HEIGHT));
  }

  std::shared_ptr<Sprite> root_ = std::make_shared<Sprite>();
  std::shared_ptr<Shape> uncovered_ = testing::rectShape({320, 40, 60, 60}, 0xE8739E);
  std::shared_ptr<Shape> cover_ = testing::rectShape({0, 0, 300, HEIGHT}, 0xFFF8EE);
  OffscreenCanvas canvas_{WIDTH, HEIGHT};
};

// Covered art is rasterised over the next draws, a share at a time; what shows is right in every
// draw, and once uncovered the art shows without a raster made in that draw.
TEST_F(CoveredArtTest, CoveredArtIsRasterisedOverSeveralDrawsAndIsReadyWhenUncovered) {
  static_assert(CARDS * 150 * 150 > 2 * Compositor::COVERED_PIXELS_PER_DRAW);
  uint64_t made = draw();
  EXPECT_GT(waiting(), 0u);
  EXPECT_LT(made, uint64_t(CARDS) + 2);
  EXPECT_LE(differenceFromCairo(), 4) << "first draw";
  int draws = 1;
  while (waiting() > 0 && draws < CARDS) {
    draw();
    ++draws;
  }
  EXPECT_EQ(waiting(), 0u);
  EXPECT_GT(draws, 2);
  made = draw();
  EXPECT_EQ(made, uint64_t(CARDS) + 2);
  cover_->setVisible(false);
  EXPECT_EQ(draw(), made);
  EXPECT_LE(differenceFromCairo(), 4) << "uncovered";
}

// Art that shows, even a little, is rasterised in the draw that first shows it.
TEST_F(CoveredArtTest, ArtThatShowsIsNeverLeftWaiting) {
  cover_->setX(-90);  // up to x = 210: the two right columns of cards show their right parts
  draw();
  EXPECT_GT(waiting(), 0u);
  EXPECT_LE(differenceFromCairo(), 4) << "first draw";
  cover_->setX(-150);  // the next two columns show too
  draw();
  EXPECT_LE(differenceFromCairo(), 4) << "cover narrowed";
}

TEST_F(CoveredArtTest, OnTheClassicPathEveryRasterIsMadeInTheFirstDraw) {
  struct ClassicPath {
    ClassicPath() { setenv("ODELIA_COMPOSE", "classic", 1); }
    ~ClassicPath() { unsetenv("ODELIA_COMPOSE"); }
  } classic;
  OffscreenCanvas canvas(WIDTH, HEIGHT);
  canvas.render(*root_, {});
  EXPECT_EQ(canvas.compositor().rastersMade(), uint64_t(CARDS) + 2);
  EXPECT_EQ(canvas.compositor().rastersWaiting(), 0u);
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
  // A lower cap (a smaller window) evicts at once.
  cache.setByteCap(4000);
  EXPECT_EQ(cache.size(), 0u);
}

// Art that scrolls off and comes round again finds its rasters still cached on a viewport twice
// the stage's size, as on the stage's own: the cache holds as many screens' worth; on the
// stage's size, the same art is more than the cache holds.
TEST(RasterCacheTest, ALargerViewportHoldsAsManyScreensWorth) {
  constexpr int PIECES = 12;  // of 800 x 600 pixels: 23 MB, more than the stage's cache holds
  struct Case {
    int width, height;
    uint64_t rastersAfterTwoRounds;
  };
  for (const Case& test : {Case{800, 600, 2 * PIECES}, Case{1600, 1200, PIECES}}) {
    auto root = std::make_shared<Sprite>();
    for (int i = 0; i < PIECES; ++i) root->addChild(testing::rectShape({0, 0, 800, 600}, 0x102030u * uint32_t(i + 1)));
    OffscreenCanvas canvas(test.width, test.height);
    for (int round = 0; round < 2; ++round)
      for (int shown = 0; shown < PIECES; ++shown) {
        for (int i = 0; i < PIECES; ++i) root->getChildAt(i)->setVisible(i == shown);
        canvas.render(*root, {});
      }
    EXPECT_EQ(canvas.compositor().rastersMade(), test.rastersAfterTwoRounds) << test.width << " x " << test.height;
  }
}

TEST(RasterCacheTest, KeysDistinguishContentAndSize) {
  render::RasterCache cache(1 << 20);
  cache.insert({"a", {10, 10}}, rasterOfBytes(400, 1));
  EXPECT_TRUE(cache.find({"a", {10, 10}}));
  EXPECT_FALSE(cache.find({"a", {10, 11}}));
  EXPECT_FALSE(cache.find({"b", {10, 10}}));
}

}  // namespace
}  // namespace platform
