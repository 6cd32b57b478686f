// SDL's software renderer is never handed geometry its triangle filler breaks on: large, mirrored,
// turned and skewed art draws without crashing, and looks as Cairo draws it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "platform/render/graphics.h"
#include "platform/render/offscreen_canvas.h"
#include "render_test_support.h"

namespace platform {
namespace {

// Pink stripes 20 units wide every 40 units on white, filling width x height units: the artwork
// that broke the renderer.
GraphicPtr stripes(int width, int height) {
  std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " + std::to_string(width) + " " +
                    std::to_string(height) + "\"><rect width=\"" + std::to_string(width) + "\" height=\"" +
                    std::to_string(height) + "\" fill=\"#FFFFFF\"/>";
  for (int x = 0; x < width; x += 40)
    svg += "<rect x=\"" + std::to_string(x) + "\" width=\"" + std::to_string(std::min(20, width - x)) +
           "\" height=\"" + std::to_string(height) + "\" fill=\"#E8739E\"/>";
  return makeSvgGraphic(svg + "</svg>", "stripes");
}

// Scaled, then turned clockwise, then moved.
Matrix placed(double x, double y, double degrees, double scaleX = 1, double scaleY = 1) {
  double radians = degrees * std::numbers::pi / 180, cos = std::cos(radians), sin = std::sin(radians);
  return {scaleX * cos, scaleX * sin, -scaleY * sin, scaleY * cos, x, y};
}

// Art of artWidth x artHeight units placed by `matrix` in a holder placed by `holder` (which
// skews the art when it stretches it unevenly), on a stage drawn at stageScale.
struct Case {
  std::string name;
  int artWidth, artHeight;
  Matrix matrix;
  double stageScale;
  int canvasWidth = 640, canvasHeight = 480;
  Matrix holder{};
};

// The review's cases: a 476 x 650 shape mirrored at twice its size, and a 1200-unit one turned
// a few degrees at one to three times its size.
std::vector<Case> reportedCases() {
  std::vector<Case> cases{{"mirrored, twice the size", 476, 650, placed(500, 0, 0, -1, 1), 2, 952, 1300}};
  for (int scale = 1; scale <= 3; ++scale)
    for (int degrees = 1; degrees <= 6; ++degrees)
      cases.push_back({"turned " + std::to_string(degrees) + " degrees, " + std::to_string(scale) + " times the size",
                       1200, 400, placed(50, 10, degrees), double(scale)});
  return cases;
}

// Small and large art at one and three times its size, mirrored, turned, stretched and skewed.
std::vector<Case> sweepCases() {
  const struct {
    const char* name;
    Matrix matrix;
    Matrix holder{};
  } poses[] = {
      {"mirrored across", placed(150, 40, 0, -1, 1)},
      {"mirrored upside down", placed(20, 200, 0, 1, -1)},
      {"mirrored both ways", placed(150, 200, 0, -1, -1)},
      {"turned 30 degrees", placed(100, 40, 30)},
      {"turned a quarter", placed(100, 100, 90)},
      {"turned a half", placed(150, 150, 180)},
      {"turned -135 degrees", placed(150, 150, -135)},
      {"mirrored and turned 20 degrees", placed(120, 60, 20, -1, 1)},
      {"stretched and turned 12 degrees", placed(60, 20, 12, 0.75, 1.25)},
      {"turned 30 degrees in a stretched holder", placed(60, 30, 30), placed(0, 0, 0, 1, 0.6)},
      {"turned 25 degrees in a mirrored, stretched holder", placed(-150, 40, 25), placed(0, 0, 0, -1, 0.7)},
  };
  std::vector<Case> cases;
  for (auto [width, height] : {std::pair{90, 60}, std::pair{1200, 400}})
    for (int scale : {1, 3})
      for (const auto& pose : poses)
        cases.push_back({std::to_string(width) + "x" + std::to_string(height) + " " + pose.name + ", " +
                             std::to_string(scale) + " times the size",
                         width, height, pose.matrix, double(scale), 640, 480, pose.holder});
  const auto& skewed = poses[9];
  cases.push_back({std::string("1200x400 ") + skewed.name + ", twice the size, on a large screen", 1200, 400,
                   skewed.matrix, 2, 1600, 1200, skewed.holder});
  return cases;
}

class SoftwareQuadsTest : public ::testing::Test {
 protected:
  // At rest, the art is copied from a raster made as it lies on screen: Cairo's picture within
  // a pixel of placement, give or take the little an antialiased edge row changes when the raster
  // lands up to half a pixel off (its texels blended exactly, as the compositor's own copies do). Turning (drawn a tick after it lay 5 degrees
  // further round), it is resampled from its upright raster, nearest-neighbour where skewed:
  // Cairo's picture within two pixels of placement.
  static void expectDrawnAsCairoDrawsIt(const Case& c) {
    SCOPED_TRACE(c.name);
    EXPECT_LE(largestDifference(c, std::nullopt, 1), 6);
    EXPECT_LE(largestDifference(c, placed(0, 0, 5).then(c.matrix), 2), 16);
  }

  // Draws the case, a tick after drawing it through `earlier` when given, and compares the picture
  // with Cairo's within `reach` pixels.
  static int largestDifference(const Case& c, std::optional<Matrix> earlier, int reach) {
    auto root = std::make_shared<Sprite>();
    auto holder = std::make_shared<Sprite>();
    auto shape = std::make_shared<Shape>(stripes(c.artWidth, c.artHeight));
    holder->setMatrix(c.holder);
    holder->addChild(shape);
    root->addChild(holder);
    OffscreenCanvas canvas(c.canvasWidth, c.canvasHeight);
    const Matrix stageToPixels{c.stageScale, 0, 0, c.stageScale, 0, 0};
    if (earlier) {
      shape->setMatrix(*earlier);
      canvas.render(*root, stageToPixels, BACKGROUND);
    }
    shape->setMatrix(c.matrix);
    canvas.render(*root, stageToPixels, BACKGROUND);
    BitmapData cairo = testing::cairoPicture(*root, c.canvasWidth, c.canvasHeight, stageToPixels, BACKGROUND);
    return testing::largestDifferenceBeyondNeighbours(canvas.pixels(), cairo, reach);
  }

  static constexpr uint32_t BACKGROUND = 0xFF3060C0;
};

TEST_F(SoftwareQuadsTest, ReportedArtDrawsAsCairoDrawsIt) {
  for (const Case& c : reportedCases()) expectDrawnAsCairoDrawsIt(c);
}

TEST_F(SoftwareQuadsTest, SizesScalesMirrorsTurnsAndSkewsDrawAsCairoDrawsThem) {
  for (const Case& c : sweepCases()) expectDrawnAsCairoDrawsIt(c);
}

}  // namespace
}  // namespace platform
