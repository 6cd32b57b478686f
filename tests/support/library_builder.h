/*
 * Small builders that return plain platform structs by value, meant to be nested from the inside
 * out: results of place() go into key(), and the caller gathers layers for clipDef(). Nothing is
 * checked or registered here.
 */
#pragma once
// Builds symbol libraries in code for tests of timelines and construction.

#include <memory>
#include <string>
#include <vector>

#include "platform/library/symbol_library.h"
#include "support/test_graphics.h"

namespace testing_support {

inline platform::Placement place(const std::string& symbol, const std::string& name, double x = 0, double y = 0) {
  platform::Placement p;
  p.symbol = symbol;
  p.name = name;
  p.x = x;
  p.y = y;
  return p;
}

// Keyframe is filled by position, so the order of its members matters here.
inline platform::Keyframe key(int frame, std::vector<platform::Placement> placements, std::string ease = "") {
  return {frame, std::move(placements), std::move(ease)};
}

// totalFrames is stored as given, not worked out from the layers, so the caller must keep the two
// in agreement.
inline platform::SymbolDef clipDef(const std::string& name, int totalFrames, std::vector<platform::Layer> layers,
                                   std::vector<platform::FrameLabel> labels = {}, const std::string& className = "") {
  platform::SymbolDef def;
  def.name = name;
  def.kind = platform::SymbolKind::Clip;
  def.className = className;
  def.timeline.totalFrames = totalFrames;
  def.timeline.layers = std::move(layers);
  def.timeline.labels = std::move(labels);
  return def;
}

// Copies of the returned definition share one BoxGraphic.
inline platform::SymbolDef boxDef(const std::string& name, platform::Rect r = {0, 0, 10, 10}) {
  platform::SymbolDef def;
  def.name = name;
  def.kind = platform::SymbolKind::Shape;
  def.graphic = std::make_shared<BoxGraphic>(r);
  return def;
}

}  // namespace testing_support
