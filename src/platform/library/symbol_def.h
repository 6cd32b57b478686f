#pragma once
// The definitions the symbol library holds: what a symbol is made of and how its timeline
// places instances of other symbols.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/display_object.h"
#include "platform/display/graphic.h"
#include "platform/display/shape.h"

namespace platform {

// One instance of a symbol on a keyframe, with its transform.
struct Placement {
  std::string symbol;
  std::string name;  // empty: an unnamed instance
  double x = 0, y = 0, scaleX = 1, scaleY = 1, rotation = 0, alpha = 1;
  bool visible = true;
  std::vector<GlowFilter> filters;
  std::string maskName;  // the name of a sibling instance that masks this one
  std::map<std::string, PropertyValue> properties;  // extra named properties set on the instance
};

// Holds its placements from its frame until the next keyframe of the layer. With an ease, the
// placements' transforms are interpolated towards the next keyframe's (a classic motion tween)
// for instances that persist into it.
struct Keyframe {
  int frame = 1;
  std::vector<Placement> placements;  // none: the layer is empty from here
  std::string tweenEase;              // empty: no tween; otherwise an ease name ("linear", "quadOut", ...)
};

struct Layer {
  std::string name;
  std::vector<Keyframe> keyframes;  // sorted by frame, unique frames
};

struct FrameLabel {
  std::string name;
  int frame = 1;
};

struct TimelineDef {
  int totalFrames = 1;
  std::vector<Layer> layers;  // bottom layer first
  std::vector<FrameLabel> labels;  // sorted by frame
  std::vector<int> stopFrames;     // frames whose built-in action is stop()
};

enum class SymbolKind { Clip, Shape, Text, Bitmap };

struct SymbolDef {
  std::string name;
  SymbolKind kind = SymbolKind::Clip;
  std::string className;  // the linked C++ class; empty: the plain class of its kind
  std::string sourceFile;  // where it was defined, for messages
  TimelineDef timeline;    // clips
  GraphicPtr graphic;      // shapes and bitmaps
  BitmapDataPtr bitmap;    // bitmaps
  // Text fields.
  std::string text;
  TextFormat textFormat;
  double textWidth = 100, textHeight = 30;
  bool wordWrap = true;
};

}  // namespace platform
