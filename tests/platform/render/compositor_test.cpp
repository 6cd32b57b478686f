// The compositor's picture on the software path: blending, transforms, glows and masks.

#include "platform/render/compositor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/render/graphics.h"
#include "platform/render/offscreen_canvas.h"
#include "render_test_support.h"

namespace platform {
namespace {

using testing::blendOver;
using testing::pixelNear;
using testing::rectShape;

// Plain 0xRRGGBB, as shapes take it. Pixels carry alpha in the top byte, so expectations for
// opaque ink add 0xFF000000.
constexpr uint32_t WHITE = 0xFFFFFF;
constexpr uint32_t ROSE = 0xE8739E;
constexpr uint32_t SKY = 0x3060C0;
// SDL's software blitter divides by 256 where exact blending divides by 255.
constexpr int BLEND_TOLERANCE = 3;
// A raster copied to the screen also passes through straight alpha (texels are unpremultiplied).
constexpr int COPY_TOLERANCE = BLEND_TOLERANCE + 1;

// Tests fill root_, call render() and then probe the result with at(). The probes read a copy of
// the canvas, so a change to the tree shows only after another render().
class CompositorTest : public ::testing::Test {
 protected:
  uint32_t at(int x, int y) const { return picture_.pixel(x, y); }
  void render(uint32_t background = 0xFFFFFFFF, const Matrix& stageToPixels = {}) {
    canvas_.render(*root_, stageToPixels, background);
    picture_ = canvas_.pixels();
  }
  // How many pixels outside the box differ from the background colour.
  int inkedPixelsOutside(const Rect& box, uint32_t background) const {
    // A pixel is judged by its centre, which keeps box edges on whole pixels unambiguous. For a
    // box from 70 to 130, pixel 129 is inside at 129.5 and pixel 130 outside at 130.5.
    int count = 0;
    for (int y = 0; y < picture_.height(); ++y)
      for (int x = 0; x < picture_.width(); ++x)
        if (!box.contains({x + 0.5, y + 0.5}) && picture_.pixel(x, y) != background) ++count;
    return count;
  }

  // 200 x 150 is the size the backdrops below fill and the size of the Cairo reference pictures.
  OffscreenCanvas canvas_{200, 150};
  std::shared_ptr<Sprite> root_ = std::make_shared<Sprite>();
  BitmapData picture_{0, 0};
};

TEST_F(CompositorTest, OpaqueAndTranslucentRectsBlendOverWhite) {
  root_->addChild(rectShape({10, 10, 40, 40}, ROSE));
  root_->addChild(rectShape({60, 10, 40, 40}, ROSE, 0.5));
  render();
  // Opaque ink involves no blending, so it must match exactly; only the translucent rect gets the
  // tolerance.
  EXPECT_TRUE(pixelNear(at(30, 30), 0xFF000000 | ROSE, 0));
  EXPECT_TRUE(pixelNear(at(80, 30), blendOver(ROSE, 0.5, WHITE), BLEND_TOLERANCE));
  // Edges land on whole pixels: the rect covers exactly its pixels.
  EXPECT_TRUE(pixelNear(at(10, 10), 0xFF000000 | ROSE, 0));
  // The rect runs from 10 to 10 + 40 = 50, so its first pixel is 10 and its last is 49. Pixels 9
  // and 50 must be untouched paper.
  EXPECT_TRUE(pixelNear(at(9, 10), 0xFFFFFFFF, 0));
  EXPECT_TRUE(pixelNear(at(49, 49), 0xFF000000 | ROSE, 0));
  EXPECT_TRUE(pixelNear(at(50, 49), 0xFFFFFFFF, 0));
}

TEST_F(CompositorTest, ObjectAlphaBlendsOverAnotherColour) {
  root_->addChild(rectShape({0, 0, 200, 150}, SKY));
  auto half = rectShape({20, 20, 60, 60}, ROSE);
  half->setAlpha(0.5);
  root_->addChild(half);
  // Alphas multiply down the tree: the sprite's 0.5 times the fill's 0.5 leaves a quarter of rose
  // over the sky.
  auto nested = std::make_shared<Sprite>();
  nested->setAlpha(0.5);
  auto quarter = rectShape({100, 20, 60, 60}, ROSE, 0.5);
  nested->addChild(quarter);
  root_->addChild(nested);
  render();
  EXPECT_TRUE(pixelNear(at(50, 50), blendOver(ROSE, 0.5, SKY), BLEND_TOLERANCE));
  EXPECT_TRUE(pixelNear(at(130, 50), blendOver(ROSE, 0.25, SKY), BLEND_TOLERANCE));
}

TEST_F(CompositorTest, TransparentBackgroundKeepsPremultipliedPixels) {
  root_->addChild(rectShape({10, 10, 40, 40}, ROSE, 0.5));
  render(0x00000000);
  uint32_t p = at(30, 30);
  // Half alpha is 128 of 255. Premultiplied red is 232 * 0.5 = 116, where straight alpha would
  // have kept 232.
  EXPECT_NEAR(testing::channel(p, 24), 128, BLEND_TOLERANCE);
  EXPECT_NEAR(testing::channel(p, 16), std::lround(0xE8 * 0.5), BLEND_TOLERANCE);
  EXPECT_EQ(at(5, 5), 0u);
}

TEST_F(CompositorTest, RotatedRectPutsItsCornersWhereTheTransformDoes) {
  // Centred on its own origin, so the rotation turns it about its middle and the position places
  // that middle at (100, 75).
  auto square = rectShape({-30, -30, 60, 60}, ROSE);
  square->setPosition({100, 75});
  square->setRotation(45);
  root_->addChild(square);
  render();
  // 30 * 1.414 = 42.43. The probes to the right therefore fall at x = 138, inside the corner, and
  // x = 145, beyond it.
  const double reach = 30 * std::sqrt(2.0);  // centre to corner
  uint32_t rose = 0xFF000000 | ROSE, white = 0xFFFFFFFF;
  // Just inside each rotated corner is ink; just beyond it is paper.
  for (Point direction : {Point{1, 0}, Point{-1, 0}, Point{0, 1}, Point{0, -1}}) {
    EXPECT_TRUE(pixelNear(at(int(100 + direction.x * (reach - 4)), int(75 + direction.y * (reach - 4))), rose, 2));
    EXPECT_TRUE(pixelNear(at(int(100 + direction.x * (reach + 3)), int(75 + direction.y * (reach + 3))), white, 0));
  }
  // The unrotated square's corner is outside the rotated one.
  EXPECT_TRUE(pixelNear(at(100 - 27, 75 - 27), white, 0));
}

// SDL's software renderer samples turned quads nearest-neighbour. Turned art that is not
// turning is rasterised as it lies on screen and copied on whole pixels instead, so its edges are
// Cairo's anti-aliased ones, not stair steps.
TEST_F(CompositorTest, TurnedArtAtRestIsDrawnAsCairoDrawsIt) {
  // The comparison with Cairo only makes sense when this renderer rasterises turned art itself.
  ASSERT_TRUE(canvas_.compositor().bakesRotation());
  const std::string heart = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="-40 -40 80 80">
      <path d="M0 30 C-50 0 -30 -40 0 -15 C30 -40 50 0 0 30 Z" fill="#E8739E" stroke="#7A4A3A"
            stroke-width="4"/></svg>)";
  struct Case {
    const char* name;
    // A factory instead of an object, so each case puts newly made art into a new tree.
    std::function<DisplayObjectPtr()> make;
    Matrix stageToPixels;
  };
  const Case cases[] = {
      {"rect turned -12 degrees",
       [] {
         auto rect = rectShape({-50, -30, 100, 60}, ROSE);
         rect->setPosition({100, 75});
         rect->setRotation(-12);
         return rect;
       },
       {}},
      {"skewed artwork",
       [&] {
         auto shape = std::make_shared<Shape>(makeSvgGraphic(heart, "heart"));
         // The last two numbers are the translation, which puts the artwork's origin at the middle
         // of the canvas.
         shape->setMatrix({1.1, 0.25, -0.45, 0.9, 100, 75});
         return shape;
       },
       {}},
      {"glowing sprite turned 30 degrees",
       [] {
         auto badge = std::make_shared<Sprite>();
         badge->addChild(rectShape({-30, -20, 60, 40}, SKY));
         GlowFilter glow;
         glow.color = 0xF2C45A;
         glow.blurX = glow.blurY = 8;
         badge->setFilters({glow});
         badge->setPosition({100, 75});
         badge->setRotation(30);
         return badge;
       },
       {}},
      {"smooth bitmap turned 20 degrees",
       [] {
         // The left half is repainted rose, so the turned picture has a colour seam inside it as
         // well as outer edges to compare.
         auto pixels = std::make_shared<BitmapData>(20, 10, 0xFF000000 | SKY);
         for (int x = 0; x < 10; ++x)
           for (int y = 0; y < 10; ++y) pixels->setPixel(x, y, 0xFF000000 | ROSE);
         auto bitmap = std::make_shared<Bitmap>(pixels, true);
         bitmap->setScale(4);
         bitmap->setPosition({70, 30});
         bitmap->setRotation(20);
         return bitmap;
       },
       {}},
      {"rect turned on a stage drawn at twice its size",
       [] {
         auto rect = rectShape({-20, -15, 40, 30}, ROSE);
         // The stage doubles everything, so the rect's middle lands at (100, 74) on the canvas.
         rect->setPosition({50, 37});
         rect->setRotation(35);
         return rect;
       },
       {2, 0, 0, 2, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    root_ = std::make_shared<Sprite>();
    root_->addChild(c.make());
    render(0xFFFFFFFF, c.stageToPixels);
    // Draws the same tree with the same matrix. The largest difference over the whole picture
    // counts, so one stair-stepped edge pixel is enough to fail.
    BitmapData reference = testing::cairoPicture(*root_, 200, 150, c.stageToPixels);
    EXPECT_LE(testing::largestChannelDifference(picture_, reference), COPY_TOLERANCE);
  }
}

TEST_F(CompositorTest, GlowPaintsColouredPixelsAroundTheShapeOnly) {
  const Rect box{70, 45, 60, 60};
  auto shape = rectShape(box, ROSE);
  root_->addChild(shape);
  render();
  // Baseline without the filter: no ink outside the box, so what is found there after the next
  // render comes from the glow.
  EXPECT_EQ(inkedPixelsOutside(box, 0xFFFFFFFF), 0);

  GlowFilter glow;
  glow.color = 0x00C000;
  glow.blurX = glow.blurY = 12;
  glow.quality = 2;
  // The shape has already been drawn once, so this also checks that a new filter takes effect on a
  // later frame.
  shape->setFilters({glow});
  render();
  EXPECT_GT(inkedPixelsOutside(box, 0xFFFFFFFF), 0);
  // Two pixels right of the edge at 130, halfway down: (132, 75).
  uint32_t halo = at(int(box.right()) + 2, int(box.top() + 30));
  // The green glow lowers red faster than green on white paper, so the halo shows as a gap between
  // the two channels.
  EXPECT_GT(testing::channel(halo, 8), testing::channel(halo, 16) + 20) << std::hex << halo;  // greener than red
  EXPECT_TRUE(pixelNear(at(100, 75), 0xFF000000 | ROSE, 0));  // the shape stays on top
  // At x = 150 the glow must have ended completely, not just faded.
  EXPECT_TRUE(pixelNear(at(int(box.right()) + 20, int(box.top() + 30)), 0xFFFFFFFF, 0));
}

TEST_F(CompositorTest, MasksClipToTheirShape) {
  struct Case {
    const char* name;
    std::function<DisplayObjectPtr()> makeMask;
    // One point where the content must show and one where the mask must cut it off.
    Point inside, outside;
  };
  const std::string circle = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100">
      <circle cx="50" cy="50" r="50" fill="#000"/></svg>)";
  const Case cases[] = {
      {"upright rect", [] { return rectShape({40, 30, 50, 50}, 0); }, {60, 50}, {30, 50}},
      {"rotated rect",
       [] {
         // Turned by 45 degrees its corners reach 25 * 1.414 = 35.4 along the axes. The outside
         // point is 24 off both ways, a sum of 48, so it lies beyond the slanted edge though the
         // unturned square would hold it.
         auto mask = rectShape({-25, -25, 50, 50}, 0);
         mask->setPosition({100, 75});
         mask->setRotation(45);
         return mask;
       },
       {100, 75}, {100 - 24, 75 - 24}},
      {"circle shape",
       [&] {
         // Placed so that the circle has its centre at (100, 75) and a radius of 50. The outside
         // point (53, 28) is about 66 away but within the bounding box, so clipping to the box
         // alone would fail.
         auto mask = std::make_shared<Shape>(makeSvgGraphic(circle, "circle"));
         mask->setPosition({50, 25});
         return mask;
       },
       {100, 75}, {53, 28}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    root_ = std::make_shared<Sprite>();
    auto content = std::make_shared<Sprite>();
    content->addChild(rectShape({0, 0, 200, 150}, ROSE));
    DisplayObjectPtr mask = c.makeMask();
    root_->addChild(content);
    // The mask sits above the content in the same parent. Were it drawn as ordinary art, its black
    // fill would hide the rose at the inside point.
    root_->addChild(mask);
    content->setMask(mask);
    render();
    EXPECT_TRUE(pixelNear(at(int(c.inside.x), int(c.inside.y)), 0xFF000000 | ROSE, 1));
    EXPECT_TRUE(pixelNear(at(int(c.outside.x), int(c.outside.y)), 0xFFFFFFFF, 0));
    // The content covers this corner but none of the masks does.
    EXPECT_TRUE(pixelNear(at(2, 2), 0xFFFFFFFF, 0));
  }
}

TEST_F(CompositorTest, InvisibleSubtreesAndMasksAreNotDrawn) {
  auto hidden = std::make_shared<Sprite>();
  hidden->addChild(rectShape({0, 0, 100, 100}, ROSE));
  hidden->setVisible(false);
  root_->addChild(hidden);
  // The mask and the object it masks do not overlap, so neither should leave ink: the mask is
  // never painted and nothing of the object falls within it.
  auto mask = rectShape({120, 0, 50, 50}, SKY);
  auto masked = rectShape({0, 120, 10, 10}, SKY);
  root_->addChild(mask);
  root_->addChild(masked);
  masked->setMask(mask);
  render();
  EXPECT_TRUE(pixelNear(at(50, 50), 0xFFFFFFFF, 0));
  EXPECT_TRUE(pixelNear(at(140, 20), 0xFFFFFFFF, 0));
}

TEST_F(CompositorTest, BitmapsDrawTheirPixelsScaledBySmoothingChoice) {
  auto pixels = std::make_shared<BitmapData>(2, 1);
  pixels->setPixel(0, 0, 0xFF000000 | ROSE);
  pixels->setPixel(1, 0, 0xFF000000 | SKY);
  auto sharp = std::make_shared<Bitmap>(pixels, false);
  // Each source pixel becomes a 20 x 20 block. Without smoothing the colours meet sharply between
  // x = 19 and x = 20, hence the zero tolerance.
  sharp->setScale(20);
  root_->addChild(sharp);
  render();
  EXPECT_TRUE(pixelNear(at(5, 10), 0xFF000000 | ROSE, 0));
  EXPECT_TRUE(pixelNear(at(19, 10), 0xFF000000 | ROSE, 0));
  EXPECT_TRUE(pixelNear(at(20, 10), 0xFF000000 | SKY, 0));
  EXPECT_TRUE(pixelNear(at(41, 10), 0xFFFFFFFF, 0));
}

TEST_F(CompositorTest, StageToPixelsScalesTheWholePicture) {
  root_->addChild(rectShape({10, 10, 20, 20}, ROSE));
  // Stage x maps to 2x + 5 and y to 2y, so the rect covers 25 to 65 across and 20 to 60 down. Its
  // last pixel is (64, 59).
  render(0xFFFFFFFF, {2, 0, 0, 2, 5, 0});
  EXPECT_TRUE(pixelNear(at(25, 20), 0xFF000000 | ROSE, 0));
  EXPECT_TRUE(pixelNear(at(64, 59), 0xFF000000 | ROSE, 0));
  EXPECT_TRUE(pixelNear(at(66, 20), 0xFFFFFFFF, 0));
}

TEST_F(CompositorTest, QuadsUnderOpaqueArtAreNotDrawnAndOpaqueArtIsCopiedUnblended) {
  struct Case {
    const char* name;
    std::function<void(Sprite&)> build;
    // In the order drawn, unblended, covered. A covered quad is not drawn, so it is missing from
    // the first two.
    Compositor::QuadCounts counts;
    Point probe;
    uint32_t colour;
  };
  // Wraps content in a sprite clipped by one of its own children. The mask contributes no quad to
  // the counts.
  auto masked = [](Rect clip, DisplayObjectPtr content) {
    auto holder = std::make_shared<Sprite>();
    auto mask = rectShape(clip, 0);
    holder->addChild(mask);
    holder->setMask(mask);
    holder->addChild(std::move(content));
    return holder;
  };
  const Case cases[] = {
      {"under an opaque backdrop",
       [](Sprite& root) {
         // The rose lies wholly beneath the opaque sky: it counts as covered, and the sky is the
         // single quad drawn, without blending.
         root.addChild(rectShape({20, 20, 30, 30}, ROSE));
         root.addChild(rectShape({0, 0, 200, 150}, SKY));
       },
       {1, 1, 1}, {30, 30}, 0xFF000000 | SKY},
      {"over an opaque backdrop",
       [](Sprite& root) {
         root.addChild(rectShape({0, 0, 200, 150}, SKY));
         root.addChild(rectShape({20, 20, 30, 30}, ROSE));
       },
       {2, 2, 0}, {30, 30}, 0xFF000000 | ROSE},
      {"under a translucent backdrop",
       [](Sprite& root) {
         // Half-transparent art hides nothing, so both quads are drawn. The opaque rose is still
         // copied and the backdrop alone blends.
         root.addChild(rectShape({20, 20, 30, 30}, ROSE));
         root.addChild(rectShape({0, 0, 200, 150}, SKY, 0.5));
       },
       {2, 1, 0}, {30, 30}, blendOver(SKY, 0.5, ROSE)},
      {"under a faded backdrop",
       [](Sprite& root) {
         root.addChild(rectShape({20, 20, 30, 30}, ROSE));
         // The fill is opaque here but the object's alpha is not, and the result must match the
         // translucent fill above.
         auto faded = rectShape({0, 0, 200, 150}, SKY);
         faded->setAlpha(0.5);
         root.addChild(faded);
       },
       {2, 1, 0}, {30, 30}, blendOver(SKY, 0.5, ROSE)},
      {"reaching past the opaque art above",
       [](Sprite& root) {
         // The rose runs from 90 to 120 and the sky ends at 100, so 20 columns still show and the
         // quad has to stay.
         root.addChild(rectShape({90, 20, 30, 30}, ROSE));
         root.addChild(rectShape({0, 0, 100, 150}, SKY));
       },
       {2, 2, 0}, {110, 30}, 0xFF000000 | ROSE},
      {"under two opaque halves side by side",
       [](Sprite& root) {
         // Neither half covers the span from 90 to 120 alone. Together they do, so opaque areas
         // must be combined before a quad is judged hidden.
         root.addChild(rectShape({90, 20, 30, 30}, ROSE));
         root.addChild(rectShape({0, 0, 100, 150}, SKY));
         root.addChild(rectShape({100, 0, 100, 150}, WHITE));
       },
       {2, 2, 1}, {110, 30}, 0xFF000000 | WHITE},
      {"beside opaque art clipped short of it",
       [&](Sprite& root) {
         // The sky above is 200 wide but clipped at 100, so it never reaches this rect at 150.
         // Judging by its unclipped size would wrongly drop the rose.
         root.addChild(rectShape({150, 20, 30, 30}, ROSE));
         root.addChild(masked({0, 0, 100, 150}, rectShape({0, 0, 200, 150}, SKY)));
       },
       {2, 2, 0}, {160, 30}, 0xFF000000 | ROSE},
      {"under opaque art within its clip",
       [&](Sprite& root) {
         root.addChild(rectShape({20, 20, 30, 30}, ROSE));
         root.addChild(masked({0, 0, 100, 150}, rectShape({0, 0, 200, 150}, SKY)));
       },
       {1, 1, 1}, {30, 30}, 0xFF000000 | SKY},
      {"on half pixels over another colour",
       [](Sprite& root) {
         root.addChild(rectShape({0, 0, 200, 150}, SKY));
         // Column 20 is half covered, so it is an even mix of rose and sky. The quad still counts
         // as unblended, because that tells of its opaque inside and not of its edges.
         root.addChild(rectShape({20.5, 20, 30, 30}, ROSE));
       },
       {2, 2, 0}, {20, 30}, blendOver(ROSE, 0.5, SKY)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    root_ = std::make_shared<Sprite>();
    c.build(*root_);
    render();
    // Holds the counts of the latest draw only, so it is read after this case's render.
    const Compositor::QuadCounts& counts = canvas_.compositor().quadsLastDraw();
    EXPECT_EQ(counts.drawn, c.counts.drawn);
    EXPECT_EQ(counts.unblended, c.counts.unblended);
    EXPECT_EQ(counts.covered, c.counts.covered);
    EXPECT_TRUE(pixelNear(at(int(c.probe.x), int(c.probe.y)), c.colour, COPY_TOLERANCE));
  }
}

// A small tile pulsing as a whole, its parts still, is drawn from one picture of them all once
// its content has held; a group about as large as the screen, scaled alike, stays quad by quad.
TEST_F(CompositorTest, APulsingTileIsDrawnAsOnePictureOfItsParts) {
  struct Case {
    const char* name;
    double side;
    // Two when the tile's three parts come from one picture, four when each of them is drawn over
    // the backdrop.
    int quadsWhilePulsing;  // the backdrop's and the tile's
  };
  for (const Case& c : {Case{"a small tile", 40, 2}, Case{"a group nearly the screen's size", 140, 4}}) {
    SCOPED_TRACE(c.name);
    root_ = std::make_shared<Sprite>();
    root_->addChild(rectShape({0, 0, 200, 150}, SKY));
    auto tile = std::make_shared<Sprite>();
    tile->addChild(rectShape({-c.side / 2, -c.side / 2, c.side, c.side}, WHITE));
    tile->addChild(rectShape({-c.side / 4, -c.side / 4, c.side / 2, c.side / 2}, ROSE));
    tile->addChild(rectShape({-c.side / 8, -c.side / 8, c.side / 4, c.side / 4}, SKY, 0.5));
    tile->setPosition({100, 75});
    root_->addChild(tile);
    // Only the scale changes, from 1 down to 0.89, while the parts hold still. The repeated frames
    // give the compositor time to see that the content is steady.
    for (int tick = 0; tick < 12; ++tick) {
      tile->setScale(1 - 0.01 * tick);
      render();
    }
    EXPECT_EQ(canvas_.compositor().quadsLastDraw().drawn, c.quadsWhilePulsing);
    EXPECT_TRUE(pixelNear(at(100, 75), blendOver(SKY, 0.5, ROSE), COPY_TOLERANCE));
    // At the final scale the squares' edges lie at 1/8 and 1/4 of the side, and 3/16 is midway.
    // For the small tile that is 4.45 and 8.9 from the centre, with the probe at x = 106.
    const int rose = int(100 + c.side * 0.89 * 3 / 16);  // between the middle square and the rose one's edge
    EXPECT_TRUE(pixelNear(at(rose, 75), 0xFF000000 | ROSE, COPY_TOLERANCE));
    // Three pixels below the white square's top edge, above where the rose square begins. For the
    // small tile this is y = 60, with the rose starting near 66.
    EXPECT_TRUE(pixelNear(at(100, int(75 - c.side * 0.89 / 2 + 3)), 0xFF000000 | WHITE, COPY_TOLERANCE));
    EXPECT_TRUE(pixelNear(at(100, 2), 0xFF000000 | SKY, COPY_TOLERANCE));
  }
}

TEST_F(CompositorTest, OpaqueArtWithASoftEdgeBlendsItsEdgeAndCopiesItsInside) {
  // A bitmap opaque but for a half-transparent rim: the rim blends, the inside replaces.
  auto pixels = std::make_shared<BitmapData>(40, 30);
  // The outermost ring of pixels is black with alpha 128, the rest opaque sky.
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) {
      bool rim = x == 0 || y == 0 || x == 39 || y == 29;
      pixels->setPixel(x, y, rim ? 0x80000000 : 0xFF000000 | SKY);
    }
  root_->addChild(rectShape({0, 0, 200, 150}, ROSE));
  auto picture = std::make_shared<Bitmap>(pixels, false);
  picture->setPosition({10, 10});
  root_->addChild(picture);
  render();
  // The backdrop and the bitmap. The bitmap counts although its rim has to blend.
  EXPECT_EQ(canvas_.compositor().quadsLastDraw().unblended, 2);
  // Black at 128/255 darkens the rose to about half. Had the rim been copied like the inside, the
  // backdrop would not show through.
  EXPECT_TRUE(pixelNear(at(10, 10), blendOver(0x000000, 128 / 255.0, ROSE), COPY_TOLERANCE));
  // The opposite corner: 10 + 39 across and 10 + 29 down.
  EXPECT_TRUE(pixelNear(at(49, 39), blendOver(0x000000, 128 / 255.0, ROSE), COPY_TOLERANCE));
  EXPECT_TRUE(pixelNear(at(11, 11), 0xFF000000 | SKY, 0));
  EXPECT_TRUE(pixelNear(at(48, 38), 0xFF000000 | SKY, 0));
  EXPECT_TRUE(pixelNear(at(50, 20), 0xFF000000 | ROSE, 0));
}

}  // namespace
}  // namespace platform
