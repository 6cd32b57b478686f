// Graphics made by the render module: text, SVG artwork, PNG files and drawing into bitmaps.

#include "platform/render/graphics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numbers>

#include "platform/render/draw_to_bitmap.h"
#include "platform/render/font_families.h"
#include "platform/render/offscreen_canvas.h"
#include "platform/trace.h"
#include "render_test_support.h"
#include "support/temp_folder.h"

namespace platform {
namespace {

using testing::pixelNear;

// The smallest rectangle holding every pixel that is not the background.
Rect inkBounds(const BitmapData& picture, uint32_t background) {
  // The extents start inside out, so the first ink pixel sets all four of them, and a picture
  // without ink leaves right at -1.
  int left = picture.width(), top = picture.height(), right = -1, bottom = -1;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      if (picture.pixel(x, y) != background) {
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
      }
  if (right < 0) return {};
  // The right and bottom found are the last inked pixels themselves, hence the added one: ink in
  // column 7 alone gives a width of 1.
  return {double(left), double(top), double(right - left + 1), double(bottom - top + 1)};
}

// Each call builds a new field and stage but draws on the one shared canvas, so a test can compare
// several layouts only because a render leaves no ink of the one before.
class TextTest : public ::testing::Test {
 protected:
  // Draws a text field at (box.x, box.y) and returns where its ink landed.
  Rect inkOf(const std::string& text, TextAlign align, const Rect& box, bool wrap = true) {
    auto field = std::make_shared<TextField>();
    TextFormat format;
    format.font = "Lobster";
    format.size = 28;
    format.color = 0x7A4A3A;
    format.align = align;
    field->setFormat(format);
    field->setBox(box.width, box.height);
    field->setWordWrap(wrap);
    field->setText(text);
    field->setPosition({box.x, box.y});
    auto root = std::make_shared<Sprite>();
    root->addChild(field);
    canvas_.render(*root, {});
    // No background is passed to the render, so this relies on the canvas being white by default.
    // Any other value counts as ink, faint antialiased edges included.
    return inkBounds(canvas_.pixels(), 0xFFFFFFFF);
  }
  // Larger than the boxes the tests use, so text running past its box would show as ink outside it
  // instead of being cut off by the canvas.
  OffscreenCanvas canvas_{400, 200};
};

TEST_F(TextTest, LobsterResolvesToAnInstalledLobsterFace) {
  // Searching backwards from position 0 is a prefix test: it gives 0 only when the resolved name
  // begins with the word, so a longer family name passes too.
  EXPECT_EQ(render::FontFamilies::instance().resolve("Lobster").rfind("Lobster", 0), 0u);
}

TEST_F(TextTest, InkStaysInTheBoxAndFollowsTheAlignment) {
  const Rect box{50, 40, 300, 60};
  Rect left = inkOf("Hello", TextAlign::Left, box);
  Rect centre = inkOf("Hello", TextAlign::Center, box);
  Rect right = inkOf("Hello", TextAlign::Right, box);
  for (const Rect& ink : {left, centre, right}) {
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_GE(ink.left(), box.left());
    EXPECT_LE(ink.right(), box.right());
    EXPECT_GE(ink.top(), box.top());
    EXPECT_LE(ink.bottom(), box.bottom());
    EXPECT_GT(ink.height, 14);  // a 28-unit font, not a speck
  }
  // Ink is expected from 52, give or take 4; the loop above already forbids anything left of 50.
  EXPECT_NEAR(left.left(), box.left() + 2, 4);
  EXPECT_NEAR(centre.x + centre.width / 2, box.x + box.width / 2, 4);
  EXPECT_NEAR(right.right(), box.right() - 2, 4);
  // The same word must be equally wide under each alignment; one pixel is allowed because its
  // edges may fall differently on the pixel grid.
  EXPECT_NEAR(centre.width, left.width, 1);
}

TEST_F(TextTest, WrapsAtTheBoxWidthOrClipsWithoutWrapping) {
  const Rect box{20, 20, 150, 160};
  const std::string words = "A bouquet of roses for the bride";
  Rect wrapped = inkOf(words, TextAlign::Left, box, true);
  // More than 56 pixels of ink cannot come from a single line of a 28-unit font.
  EXPECT_GT(wrapped.height, 2 * 28);  // several lines
  EXPECT_LE(wrapped.right(), box.right());
  Rect clipped = inkOf(words, TextAlign::Left, box, false);
  EXPECT_LT(clipped.height, 1.5 * 28);  // one line
  EXPECT_LE(clipped.right(), box.right());
  // The box ends at 170, so the ink must reach past 164. This shows that the line was really cut
  // there, not that it was short enough to fit.
  EXPECT_GT(clipped.right(), box.right() - 6);  // cut at the box edge
}

TEST_F(TextTest, CacheKeysFollowTheContent) {
  TextFormat format;
  auto key = [&](const std::string& text, double width) {
    // A new graphic is made for each call, so equal keys show that the key depends on the content
    // and not on the object.
    return makeTextGraphic(text, format, width, 30, true)->cacheKey();
  };
  EXPECT_EQ(key("Hi", 100), key("Hi", 100));
  EXPECT_NE(key("Hi", 100), key("Ho", 100));
  // Width decides where lines break and where text is cut, so a raster made for one width must not
  // be found under another.
  EXPECT_NE(key("Hi", 100), key("Hi", 101));
}

constexpr const char* CIRCLE = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100">
  <circle cx="50" cy="50" r="40" fill="#E8739E"/></svg>)";

TEST(SvgGraphicTest, BoundsComeFromTheViewBoxAndSize) {
  struct Case {
    const char* root;
    Rect bounds;
  };
  // Where both are given, the size scales the view box, its origin included: 200 over 100 is a
  // factor of 2, which takes the origin 10, 10 to 20, 20.
  const Case cases[] = {
      {R"(viewBox="0 0 100 50")", {0, 0, 100, 50}},
      {R"(viewBox="-20 -10 40 20")", {-20, -10, 40, 20}},
      {R"(width="200" height="100" viewBox="0 0 100 50")", {0, 0, 200, 100}},
      {R"(width="200" height="100" viewBox="10 10 100 50")", {20, 20, 200, 100}},
      {R"(width="64" height="32")", {0, 0, 64, 32}},
  };
  for (const Case& c : cases) {
    std::string document = std::string(R"(<svg xmlns="http://www.w3.org/2000/svg" )") + c.root +
                           R"(><rect width="10" height="10"/></svg>)";
    // The 10 by 10 rectangle inside is smaller than every expected box, so bounds measured from
    // the drawn content would fail.
    EXPECT_EQ(makeSvgGraphic(document, "case")->bounds(true), c.bounds) << c.root;
  }
}

TEST(SvgGraphicTest, FaultyDocumentsThrowNamingTheSource) {
  // An unfinished tag, plain text, and well-formed XML that has neither a size, a view box nor any
  // content.
  for (const char* document : {"<svg", "not xml at all", R"(<svg xmlns="http://www.w3.org/2000/svg"/>)"}) {
    try {
      makeSvgGraphic(document, "shapes/broken.svg");
      // Reached only if nothing was thrown. It records the failure without leaving the test, so
      // the remaining documents are still tried.
      ADD_FAILURE() << "accepted " << document;
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find("shapes/broken.svg"), std::string::npos) << e.what();
    }
  }
}

// A document whose box is plain from its attributes is parsed only once drawn or tested: if it
// then turns out broken, it draws nothing and the pointer passes through it.
TEST(SvgGraphicTest, ADocumentFoundBrokenLateDrawsNothingAndIsNeverHit) {
  // An entity librsvg's XML parser does not know.
  GraphicPtr broken = makeSvgGraphic(
      R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100"><text>&nbsp;</text></svg>)", "shapes/late.svg");
  // The point lies inside the declared 100 by 100 box, so a test against the bounds alone would
  // wrongly report a hit.
  EXPECT_FALSE(broken->hitTest({50, 50}));
  BitmapData picture(100, 100);
  drawToBitmap(*std::make_shared<Shape>(broken), picture);
  EXPECT_EQ(picture.pixel(50, 50), 0u);
}

TEST(SvgGraphicTest, HitTestFollowsThePaintedGeometry) {
  GraphicPtr circle = makeSvgGraphic(CIRCLE, "circle");
  // The circle spans y from 10 to 90 at x 50, so 12 is just inside and 8 just outside. The corner
  // point 15, 15 is about 49.5 from the centre, beyond the radius of 40.
  EXPECT_TRUE(circle->hitTest({50, 50}));
  EXPECT_TRUE(circle->hitTest({50, 12}));
  EXPECT_FALSE(circle->hitTest({50, 8}));
  EXPECT_FALSE(circle->hitTest({15, 15}));  // inside the bounds, outside the circle
  EXPECT_FALSE(circle->hitTest({150, 50}));
}

TEST(SvgGraphicTest, InvisibleFillsAreHitAreasButUnfilledShapesAreNot) {
  GraphicPtr invisible = makeSvgGraphic(R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100">
      <circle cx="50" cy="50" r="40" fill="#000" fill-opacity="0"/></svg>)", "hit area");
  GraphicPtr outline = makeSvgGraphic(R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100">
      <circle cx="50" cy="50" r="40" fill="none" stroke="#000" stroke-width="4"/></svg>)", "ring");
  // A fill of zero opacity still counts as painted, whereas a fill of none leaves only the stroke,
  // which covers radii 38 to 42. The last point sits at radius 40, in the middle of it.
  EXPECT_TRUE(invisible->hitTest({50, 50}));
  EXPECT_FALSE(outline->hitTest({50, 50}));
  EXPECT_TRUE(outline->hitTest({50, 10}));
}

TEST(SvgGraphicTest, PaintsWhereItsBoundsSay) {
  GraphicPtr circle = makeSvgGraphic(CIRCLE, "circle");
  auto shape = std::make_shared<Shape>(circle);
  BitmapData picture(100, 100);
  drawToBitmap(*shape, picture);
  // No tolerance is needed well inside an opaque fill, where neither blending nor an antialiased
  // edge alters the colour.
  EXPECT_TRUE(pixelNear(picture.pixel(50, 50), 0xFFE8739E, 0));
  EXPECT_EQ(picture.pixel(5, 5), 0u);
  // The second graphic has another source name, so the name must play no part in the key.
  EXPECT_EQ(makeSvgGraphic(CIRCLE, "again")->cacheKey(), circle->cacheKey());
}

// Shapes by the hundred keep only the parses of the most recently drawn; one drawn again after its
// parse went is parsed again and looks the same.
TEST(SvgGraphicTest, OnlyTheRecentlyDrawnDocumentsStayParsed) {
  auto pictureOf = [](const GraphicPtr& graphic) {
    BitmapData picture(40, 40);
    drawToBitmap(*std::make_shared<Shape>(graphic), picture);
    return picture;
  };
  std::vector<GraphicPtr> shapes;
  // The number in the fill makes every document different, so no two could share a parse through
  // equal text. It always has six decimal digits, which also form a valid hex colour.
  for (int i = 0; i < 300; ++i)
    shapes.push_back(makeSvgGraphic("<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 40 40'><rect width='" +
                                        std::to_string(1 + i % 40) + "' height='40' fill='#" +
                                        std::to_string(100000 + i) + "'/></svg>",
                                    "shape " + std::to_string(i)));
  EXPECT_EQ(parsedSvgDocuments(), 0u) << "made, not yet drawn";
  const BitmapData first = pictureOf(shapes.front());
  // The first shape is drawn again here and then followed by 299 others, far more than the 64
  // parses allowed, so its parse has gone by the time it is drawn once more.
  for (const GraphicPtr& shape : shapes) pictureOf(shape);
  EXPECT_GT(parsedSvgDocuments(), 0u);
  EXPECT_LE(parsedSvgDocuments(), 64u);
  const BitmapData again = pictureOf(shapes.front());
  // Compared exactly, as one run of 1600 pixels with the rows back to back.
  EXPECT_EQ(std::vector<uint32_t>(again.data(), again.data() + 40 * 40),
            std::vector<uint32_t>(first.data(), first.data() + 40 * 40));
}

// Opacity on an element or a group is drawn by librsvg through an intermediate surface, which
// it once lost under turned and mirrored transforms. Turned any way, the art must look like its
// upright picture turned into place.
TEST(SvgGraphicTest, OpacityLayersLookTheSameTurnedAndMirrored) {
  // Opacity is set on an element, on a group beside opaque art, and through a style. The last view
  // box is also off centre and not square, which shows up mistakes in placing or turning.
  const char* documents[] = {
      R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="-20 -20 40 40">
          <path d="M -8 -10 L 10 0 L -8 10 Z" fill="#E8739E" opacity="0.5"/></svg>)",
      R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="-20 -20 40 40">
          <g opacity="0.5"><path d="M -8 -10 L 10 0 L -8 10 Z" fill="#E8739E"/></g><circle r="3" fill="#333"/></svg>)",
      R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 20 60">
          <g style="opacity: 0.6"><rect x="2" y="2" width="16" height="56" rx="4" fill="#3060C0"/></g></svg>)",
  };
  auto turn = [](double degrees) {
    double radians = degrees * std::numbers::pi / 180;
    return Matrix{std::cos(radians), std::sin(radians), -std::sin(radians), std::cos(radians), 0, 0};
  };
  // Quarter and half turns are written out because the cosine of 90 degrees computed in floating
  // point is not quite 0, and these matrices should stay exactly aligned with the axes.
  const struct {
    const char* name;
    Matrix linear;
  } turns[] = {{"upright", {}},
               {"turned 10 degrees", turn(10)},
               {"turned 45 degrees", turn(45)},
               {"turned 90 degrees", {0, 1, -1, 0, 0, 0}},
               {"turned 180 degrees", {-1, 0, 0, -1, 0, 0}},
               {"mirrored", {-1, 0, 0, 1, 0, 0}}};
  constexpr double SCALE_UP = 4;
  for (const char* document : documents) {
    auto shape = std::make_shared<Shape>(makeSvgGraphic(document, "translucent art"));
    Rect bounds = shape->localBounds(true);
    auto upright = std::make_shared<BitmapData>(int(bounds.width * SCALE_UP), int(bounds.height * SCALE_UP));
    // The offset brings the corner of the bounds to pixel 0: with bounds from -20 and a scale of
    // 4, -20 becomes -80 and the added 80 makes it 0.
    drawToBitmap(*shape, *upright, {SCALE_UP, 0, 0, SCALE_UP, -bounds.x * SCALE_UP, -bounds.y * SCALE_UP});
    auto uprightPicture = std::make_shared<Bitmap>(upright, true);
    // An even side, so that quarter turns land the picture on whole pixels.
    const int side = 2 * int(std::ceil(std::hypot(bounds.width, bounds.height) * SCALE_UP / 2)) + 4;
    for (const auto& t : turns) {
      SCOPED_TRACE(std::string(document) + ", " + t.name);
      // Steps apply in the order written: centre on the origin, scale, turn, then move to the
      // middle of the square. Turning before centring would swing the art out of the picture. In
      // the 20 by 60 document, the corner 0, 0 goes to -10, -30, then -40, -120, and a quarter
      // turn makes that 120, -40.
      Matrix toTarget = Matrix{1, 0, 0, 1, -(bounds.x + bounds.width / 2), -(bounds.y + bounds.height / 2)}
                            .then({SCALE_UP, 0, 0, SCALE_UP, 0, 0})
                            .then(t.linear)
                            .then({1, 0, 0, 1, side / 2.0, side / 2.0});
      // The side is longer than the scaled diagonal, so no turn cuts off a corner: bounds of 40 by
      // 40 have a diagonal of about 226.3 pixels and get a side of 232.
      BitmapData turned(side, side), reference(side, side);
      drawToBitmap(*shape, turned, toTarget);
      // Undoes the scale and offset used for the upright picture, taking its pixels back to art
      // units, so that both drawings then go through the same matrix.
      const Matrix scaledDown{1 / SCALE_UP, 0, 0, 1 / SCALE_UP, bounds.x, bounds.y};
      drawToBitmap(*uprightPicture, reference, scaledDown.then(toTarget));
      // The reference is resampled from pixels while the art is drawn from its geometry, so edges
      // may differ slightly in place; hence the comparison with neighbouring pixels.
      EXPECT_LE(testing::largestDifferenceBeyondNeighbours(turned, reference), 8);
    }
  }
}

TEST(DrawToBitmapTest, DrawsOverTheBitmapThroughTheMatrix) {
  auto root = std::make_shared<Sprite>();
  root->addChild(testing::rectShape({0, 0, 10, 10}, 0x3060C0, 0.5));
  BitmapData picture(40, 40, 0xFFFFFFFF);
  uint64_t before = picture.version();
  drawToBitmap(*root, picture, {2, 0, 0, 2, 10, 10});
  // Doubled and moved by 10, the square covers pixels 10 to 29 each way. Pixel 20 is blended half
  // over white, while 9 and 30 lie just outside and must keep the white they had.
  EXPECT_TRUE(pixelNear(picture.pixel(20, 20), testing::blendOver(0x3060C0, 0.5, 0xFFFFFF)));
  EXPECT_EQ(picture.pixel(9, 20), 0xFFFFFFFFu);
  EXPECT_EQ(picture.pixel(30, 30), 0xFFFFFFFFu);
  EXPECT_NE(picture.version(), before);
}

TEST(PngTest, RoundTripKeepsPremultipliedPixels) {
  BitmapData original(3, 2);
  // In premultiplied form no colour channel exceeds the alpha. PNG stores straight alpha, so
  // translucent values are divided and multiplied again on the way, and the comparison below
  // allows for rounding.
  const uint32_t pixels[] = {0xFFE8739E, 0x80402010, 0x00000000, 0xFF000000, 0x40202020, 0xFFFFFFFF};
  for (int i = 0; i < 6; ++i) original.setPixel(i % 3, i / 3, pixels[i]);
  const testing_support::TempFolder folder("odelia-png");
  const std::string path = (folder / "round-trip.png").string();
  ASSERT_TRUE(writePngFile(original, path));
  BitmapDataPtr read = readPngFile(path);
  ASSERT_EQ(read->width(), 3);
  ASSERT_EQ(read->height(), 2);
  for (int i = 0; i < 6; ++i) EXPECT_TRUE(pixelNear(read->pixel(i % 3, i / 3), pixels[i])) << i;
}

TEST(PngTest, FailuresAreReported) {
  EXPECT_THROW(readPngFile("/nonexistent/picture.png"), std::runtime_error);
  std::string traced;
  // The sink is shared by the whole process and writes to a local string, so the previous one must
  // be put back before the test ends. The check in between is an EXPECT, which does not return
  // early and skip that.
  Trace::Sink previous = Trace::setSink([&](const std::string& line) { traced += line; });
  EXPECT_FALSE(writePngFile(BitmapData(2, 2), "/nonexistent/dir/out.png"));
  Trace::setSink(previous);
  EXPECT_NE(traced.find("/nonexistent/dir/out.png"), std::string::npos);
}

}  // namespace
}  // namespace platform
