#pragma once
// Where the 4:3 stage sits in a window of any size: as large as fits, centred, bars around.

#include <algorithm>

#include "platform/display/geometry.h"
#include "platform/display/stage.h"

namespace platform {

struct Letterbox {
  double scale = 1;    // drawable pixels per stage unit
  double offsetX = 0;  // drawable pixels left of the stage
  double offsetY = 0;

  static Letterbox fit(int drawableWidth, int drawableHeight) {
    Letterbox box;
    box.scale = std::max(0.01, std::min(drawableWidth / double(Stage::WIDTH), drawableHeight / double(Stage::HEIGHT)));
    box.offsetX = (drawableWidth - Stage::WIDTH * box.scale) / 2;
    box.offsetY = (drawableHeight - Stage::HEIGHT * box.scale) / 2;
    return box;
  }
  Matrix stageToPixels() const { return {scale, 0, 0, scale, offsetX, offsetY}; }
  // A drawable pixel position to stage units.
  Point toStage(Point pixels) const { return {(pixels.x - offsetX) / scale, (pixels.y - offsetY) / scale}; }
  Point toPixels(Point stage) const { return {stage.x * scale + offsetX, stage.y * scale + offsetY}; }
};

}  // namespace platform
