// Where the target keeps its pixels, only what changed since the last frame is drawn again.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/render/compositor.h"
#include "platform/render/damage_grid.h"
#include "platform/render/offscreen_canvas.h"
#include "render_test_support.h"

namespace platform {
namespace {

using render::DamageGrid;
constexpr int TILE = DamageGrid::TILE;

bool sameRects(const std::vector<SDL_Rect>& actual, const std::vector<SDL_Rect>& expected) {
  return std::equal(actual.begin(), actual.end(), expected.begin(), expected.end(),
                    [](const SDL_Rect& a, const SDL_Rect& b) { return SDL_RectEquals(&a, &b); });
}

TEST(DamageGridTest, GathersTheTilesWhoseQuadsChangedIntoFewRects) {
  DamageGrid grid;
  const int width = 10 * TILE, height = 6 * TILE + 5;  // the last row of tiles is cut short
  auto frame = [&](std::vector<std::pair<SDL_Rect, uint64_t>> quads) {
    grid.begin(width, height);
    grid.add({0, 0, width, height}, 1);
    for (auto [reach, key] : quads) grid.add(reach, key);
    return grid.finish();
  };
  const SDL_Rect still{0, 0, 4 * TILE, 2 * TILE};
  EXPECT_FALSE(frame({{still, 7}})) << "the first frame is new everywhere";
  ASSERT_TRUE(frame({{still, 7}}));
  EXPECT_TRUE(frame({{still, 7}})->empty());
  // A quad moved a little within its tiles, and one appearing over two rows at the bottom edge.
  auto changed = frame({{still, 8}, {{5 * TILE + 3, 5 * TILE + 25, TILE, 10}, 9}});
  ASSERT_TRUE(changed);
  EXPECT_TRUE(sameRects(*changed, {still, {5 * TILE, 5 * TILE, 2 * TILE, TILE + 5}}));
  // The same quads stacked the other way round.
  frame({{still, 1}, {still, 2}});
  changed = frame({{still, 2}, {still, 1}});
  ASSERT_TRUE(changed);
  EXPECT_TRUE(sameRects(*changed, {still}));
  // A few changes apart stay apart.
  std::vector<std::pair<SDL_Rect, uint64_t>> scattered;
  for (int i = 0; i < 3; ++i) scattered.push_back({{i * 3 * TILE, i * 2 * TILE, 4, 4}, uint64_t(i)});
  frame(scattered);
  for (auto& [reach, key] : scattered) ++key;
  changed = frame(scattered);
  ASSERT_TRUE(changed);
  EXPECT_TRUE(sameRects(*changed, {{0, 0, TILE, TILE}, {3 * TILE, 2 * TILE, TILE, TILE}, {6 * TILE, 4 * TILE, TILE, TILE}}));
  // A new size is new everywhere.
  grid.begin(width + 1, height);
  EXPECT_FALSE(grid.finish());
}

// Changes strewn all over (petals falling, clouds drifting) are joined into a few rectangles
// that hold every changed tile, and draw far less than the one rectangle round them all.
TEST(DamageGridTest, ChangesStrewnAllOverAreJoinedIntoFewRectsThatHoldThem) {
  DamageGrid grid;
  const int width = 25 * TILE, height = 19 * TILE;
  std::vector<SDL_Rect> strewn;
  for (int i = 0; i < 90; ++i) strewn.push_back({(i * 7 % 25) * TILE + 5, (i * 11 % 19) * TILE + 5, 8, 8});
  for (uint64_t key : {1, 2}) {
    grid.begin(width, height);
    for (const SDL_Rect& reach : strewn) grid.add(reach, key);
    auto changed = grid.finish();
    if (key == 1) continue;
    ASSERT_TRUE(changed);
    EXPECT_LE(changed->size(), DamageGrid::MOST_RECTS);
    int64_t pixels = 0;
    for (const SDL_Rect& rect : *changed) pixels += int64_t(rect.w) * rect.h;
    EXPECT_LT(pixels, int64_t(width) * height * 3 / 4);
    for (const SDL_Rect& reach : strewn)
      EXPECT_TRUE(std::any_of(changed->begin(), changed->end(),
                              [&](const SDL_Rect& rect) { return SDL_HasIntersection(&rect, &reach); }));
  }
  // A new size is new everywhere.
  grid.begin(width + 1, height);
  EXPECT_FALSE(grid.finish());
}

TEST(DamageTest, OnlyWhatMovesIsDrawnAgainAndThePictureStaysWhole) {
  auto root = std::make_shared<Sprite>();
  root->addChild(testing::rectShape({0, 0, 200, 150}, 0xBFE3F5));
  for (int i = 0; i < 5; ++i) root->addChild(testing::rectShape({10.0 + i * 35, 40, 30, 60}, 0x7A4A3A, 0.6));
  auto bird = testing::rectShape({0, 0, 10, 6}, 0xE8739E);
  root->addChild(bird);
  OffscreenCanvas canvas(200, 150);
  canvas.render(*root, {});
  EXPECT_FALSE(canvas.compositor().changedLastDraw());
  for (int frame = 0; frame < 6; ++frame) {
    bird->setPosition({20.0 + frame * 25, 10.0 + frame * 20});
    canvas.render(*root, {});
    const auto& changed = canvas.compositor().changedLastDraw();
    ASSERT_TRUE(changed);
    int pixels = 0;
    for (const SDL_Rect& rect : *changed) pixels += rect.w * rect.h;
    EXPECT_LE(pixels, 4 * 2 * TILE * TILE) << "frame " << frame;
    EXPECT_GT(canvas.compositor().quadsLastDraw().unchanged, 0);
    EXPECT_LE(testing::largestChannelDifference(canvas.pixels(), testing::cairoPicture(*root, 200, 150, {}, 0xFFFFFFFF)),
              1)
        << "frame " << frame;
  }
  canvas.render(*root, {});
  ASSERT_TRUE(canvas.compositor().changedLastDraw());
  EXPECT_TRUE(canvas.compositor().changedLastDraw()->empty());
}

// Art shown pixel for pixel lands on whole pixels: drifting by a fraction of a pixel a tick (a
// cloud), it is drawn again only in the ticks its whole-pixel place changes.
TEST(DamageTest, ArtDriftingWithinAPixelIsNotDrawnAgain) {
  auto root = std::make_shared<Sprite>();
  root->addChild(testing::rectShape({0, 0, 200, 150}, 0xBFE3F5));
  auto cloud = testing::rectShape({0, 0, 30, 12}, 0xFFFFFF, 0.8);
  root->addChild(cloud);
  OffscreenCanvas canvas(200, 150);
  int redrawn = 0;
  for (int tick = 0; tick <= 20; ++tick) {
    cloud->setPosition({40.2 + tick * 0.25, 30});  // whole-pixel place 40 until tick 1, 41 from tick 2 ...
    canvas.render(*root, {});
    const auto& changed = canvas.compositor().changedLastDraw();
    if (tick > 0 && changed && !changed->empty()) ++redrawn;
  }
  EXPECT_EQ(redrawn, 5);  // the moves to 41, 42, 43, 44 and 45
  cloud->setX(std::round(cloud->x()));  // where the last picture shows it
  EXPECT_LE(testing::largestChannelDifference(canvas.pixels(), testing::cairoPicture(*root, 200, 150, {}, 0xFFFFFFFF)),
            1);
}

}  // namespace
}  // namespace platform
