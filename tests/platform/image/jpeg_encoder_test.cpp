/*
 * Encodes a small test picture with known colour areas and reads the result back through the
 * helpers in jpeg_markers.h. One test inspects the file's structure, the other decodes the pixels
 * and samples one point in each area.
 */
#include "platform/image/jpeg_encoder.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/image/jpeg_markers.h"

using namespace testing_support;

namespace {

constexpr uint32_t LEFT_RED = 0xFFE02020, LOWER_BLUE = 0xFF2040C0, WHITE = 0xFFFFFFFF;

// A white bitmap with a red left half and a blue bottom-right quarter.
platform::BitmapData quarters(int width, int height) {
  // The left half is tested first, so its lower part stays red. For 101 by 37 the borders are x =
  // 50 and y = 18.
  platform::BitmapData bitmap(width, height, WHITE);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (x < width / 2) bitmap.setPixel(x, y, LEFT_RED);
      else if (y >= height / 2) bitmap.setPixel(x, y, LOWER_BLUE);
  return bitmap;
}

// JPEG is lossy, so each channel may differ by up to 12; alpha is not compared.
void expectNear(std::array<int, 3> actual, uint32_t argb) {
  int expected[3] = {int(argb >> 16 & 0xFF), int(argb >> 8 & 0xFF), int(argb & 0xFF)};
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(actual[c], expected[c], 12) << "channel " << c;
}

}  // namespace

TEST(JpegEncoder, WritesABaselineFrameOfTheBitmapsSizeWithTheQualitysTables) {
  std::optional<std::vector<uint8_t>> jpeg = platform::encodeJpeg(quarters(800, 600), 85);
  ASSERT_TRUE(jpeg);
  std::optional<JpegLayout> layout = readJpegLayout(*jpeg);
  ASSERT_TRUE(layout);
  EXPECT_EQ(layout->frameMarker, 0xC0);
  EXPECT_EQ(layout->width, 800);
  EXPECT_EQ(layout->height, 600);
  EXPECT_EQ(layout->quantTables.at(0), standardLuminanceTable(85));
}

TEST(JpegEncoder, KeepsColoursInPlaceForOddSizes) {
  // Neither side is a multiple of the 8 pixel block, so the encoder has to fill partial blocks
  // without changing the reported size.
  std::optional<std::vector<uint8_t>> jpeg = platform::encodeJpeg(quarters(101, 37), 85);
  ASSERT_TRUE(jpeg);
  std::optional<DecodedJpeg> image = decodeJpeg(*jpeg);
  ASSERT_TRUE(image);
  ASSERT_EQ(image->width, 101);
  ASSERT_EQ(image->height, 37);
  // The samples lie well away from the colour borders, where compression would mix neighbouring
  // areas.
  expectNear(image->at(10, 10), LEFT_RED);
  expectNear(image->at(90, 5), WHITE);
  expectNear(image->at(90, 30), LOWER_BLUE);
}
