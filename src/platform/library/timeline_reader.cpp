// Reading a clip's timeline: labels, stops, layers, keyframes and the placements on them.

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "platform/library/library_fault.h"
#include "platform/library/symbol_reader.h"
#include "platform/tween/easing.h"

namespace platform {

namespace {

constexpr int MAX_FRAMES = 100000;
constexpr double MAX_POSITION = 100000;
constexpr double MAX_SCALE = 1000;
constexpr double MAX_ROTATION = 100000;
constexpr double MAX_BLUR = 255;

void expectNoChildren(pugi::xml_node element) {
  if (!childElements(element).empty()) {
    throw LibraryFault("<" + std::string(element.name()) + "> holds no elements");
  }
}

[[noreturn]] void unexpectedElement(pugi::xml_node element, const char* parent) {
  throw LibraryFault("unknown element <" + std::string(element.name()) + "> in <" + parent + ">");
}

GlowFilter readGlow(pugi::xml_node element) {
  ElementReader attributes(element);
  GlowFilter glow;
  glow.color = attributes.colour("color", glow.color);
  glow.alpha = attributes.number("alpha", glow.alpha, 0, 1);
  // blur is the fallback for both axes, and the default blurX is the fallback for blur. A blur of
  // 4 with a blurY of 10 gives blurX 4 and blurY 10.
  double blur = attributes.number("blur", glow.blurX, 0, MAX_BLUR);
  glow.blurX = attributes.number("blurX", blur, 0, MAX_BLUR);
  glow.blurY = attributes.number("blurY", blur, 0, MAX_BLUR);
  glow.strength = attributes.number("strength", glow.strength, 0, 255);
  glow.quality = attributes.integer("quality", glow.quality, 1, 15);
  glow.inner = attributes.flag("inner", glow.inner);
  glow.knockout = attributes.flag("knockout", glow.knockout);
  attributes.finish();
  expectNoChildren(element);
  return glow;
}

std::pair<std::string, PropertyValue> readProperty(pugi::xml_node element) {
  ElementReader attributes(element);
  std::string name = attributes.required("name");
  if (name.empty()) throw LibraryFault("a <prop> with an empty name");
  // Each true counts as 1, so a prop with both string and number gives 2 and one with no value
  // gives 0; both are refused.
  int kinds = attributes.has("string") + attributes.has("number") + attributes.has("bool");
  if (kinds != 1) throw LibraryFault("<prop> '" + name + "' takes exactly one of string, number or bool");
  PropertyValue value;
  if (attributes.has("string")) value = attributes.text("string");
  if (attributes.has("number")) value = attributes.number("number", 0);
  if (attributes.has("bool")) value = attributes.flag("bool", false);
  attributes.finish();
  expectNoChildren(element);
  return {name, value};
}

void readPlacementContent(pugi::xml_node element, ElementReader& attributes, Placement& placement) {
  placement.x = attributes.number("x", 0, -MAX_POSITION, MAX_POSITION);
  placement.y = attributes.number("y", 0, -MAX_POSITION, MAX_POSITION);
  // scale is only the fallback for the two axes: scale 2 with scaleX -1 gives scaleX -1 and scaleY
  // 2, and with none of them both are 1. Negative factors down to -MAX_SCALE are accepted.
  double scale = attributes.number("scale", 1, -MAX_SCALE, MAX_SCALE);
  placement.scaleX = attributes.number("scaleX", scale, -MAX_SCALE, MAX_SCALE);
  placement.scaleY = attributes.number("scaleY", scale, -MAX_SCALE, MAX_SCALE);
  placement.rotation = attributes.number("rotation", 0, -MAX_ROTATION, MAX_ROTATION);
  placement.alpha = attributes.number("alpha", 1, 0, 1);
  placement.visible = attributes.flag("visible", true);
  placement.maskName = attributes.text("mask");
  attributes.finish();
  for (pugi::xml_node child : childElements(element)) {
    std::string_view kind = child.name();
    if (kind == "glow") {
      placement.filters.push_back(readGlow(child));
    } else if (kind == "prop") {
      auto [name, value] = readProperty(child);
      // emplace keeps the first value and reports false for a name already present, so a repeat
      // becomes a fault instead of being dropped silently.
      if (!placement.properties.emplace(name, value).second) {
        throw LibraryFault("property '" + name + "' is set twice");
      }
    } else {
      unexpectedElement(child, "place");
    }
  }
}

Placement readPlacement(pugi::xml_node element) {
  ElementReader attributes(element);
  Placement placement;
  // The symbol and the name are read ahead of withContext because the context text is built from
  // them: an unnamed instance of tree becomes "instance of 'tree'".
  placement.symbol = attributes.required("symbol");
  if (placement.symbol.empty()) throw LibraryFault("<place> attribute 'symbol' is empty");
  placement.name = attributes.text("name");
  std::string context =
      placement.name.empty() ? "instance of '" + placement.symbol + "'" : "instance '" + placement.name + "'";
  withContext(context, [&] { readPlacementContent(element, attributes, placement); });
  return placement;
}

// Two instances of one name on one keyframe could not be told apart by code or by the timeline.
void checkUniqueNames(const std::vector<Placement>& placements) {
  std::set<std::string> names;
  for (const Placement& placement : placements) {
    // The empty name is tested first and so never enters the set; a keyframe may hold several
    // unnamed instances.
    if (!placement.name.empty() && !names.insert(placement.name).second) {
      throw LibraryFault("two instances are named '" + placement.name + "'");
    }
  }
}

// Serves both a key and a layer that holds places directly. Names are compared within one call, so
// the same name may return on another keyframe.
std::vector<Placement> readPlacements(const std::vector<pugi::xml_node>& elements, const char* parent) {
  std::vector<Placement> placements;
  for (pugi::xml_node child : elements) {
    if (std::string_view(child.name()) != "place") unexpectedElement(child, parent);
    placements.push_back(readPlacement(child));
  }
  checkUniqueNames(placements);
  return placements;
}

Keyframe readKeyframe(pugi::xml_node element) {
  ElementReader attributes(element);
  Keyframe key;
  key.frame = attributes.requiredInteger("frame", 1, MAX_FRAMES);
  withContext("key at frame " + std::to_string(key.frame), [&] {
    key.tweenEase = attributes.text("tween");
    // An empty tween skips the lookup. The ease is looked up only to reject unknown names; the
    // keyframe stores the name.
    if (!key.tweenEase.empty() && !easeByName(key.tweenEase)) {
      throw LibraryFault("unknown tween ease '" + key.tweenEase + "'");
    }
    attributes.finish();
    key.placements = readPlacements(childElements(element), "key");
  });
  return key;
}

// Accepts two forms of layer. Places written directly become one keyframe at frame 1 with no
// tween; otherwise each child must be a key. A layer without children yields an empty list, which
// lastFrameUsed() allows for.
std::vector<Keyframe> readKeyframes(const std::vector<pugi::xml_node>& children) {
  auto count = [&](std::string_view kind) {
    return std::count_if(children.begin(), children.end(),
                         [&](pugi::xml_node child) { return child.name() == kind; });
  };
  if (count("place") > 0) {
    if (count("key") > 0) throw LibraryFault("a layer holds either keys or places, not both");
    return {Keyframe{1, readPlacements(children, "layer"), ""}};
  }
  std::vector<Keyframe> keys;
  for (pugi::xml_node child : children) {
    if (std::string_view(child.name()) != "key") unexpectedElement(child, "layer");
    keys.push_back(readKeyframe(child));
  }
  // Sorting puts equal frames side by side, so the loop below need only compare neighbours: keys
  // at 20, 5 and 20 become 5, 20, 20 and fail. lastFrameUsed() also relies on this order.
  std::stable_sort(keys.begin(), keys.end(),
                   [](const Keyframe& a, const Keyframe& b) { return a.frame < b.frame; });
  for (size_t i = 1; i < keys.size(); ++i) {
    if (keys[i].frame == keys[i - 1].frame) {
      throw LibraryFault("two keys at frame " + std::to_string(keys[i].frame));
    }
  }
  return keys;
}

Layer readLayer(pugi::xml_node element, size_t number) {
  ElementReader attributes(element);
  Layer layer;
  // number is the layer's place among the layers, counted from 1, so a third layer with no name
  // attribute is called layer3.
  layer.name = attributes.text("name", "layer" + std::to_string(number));
  withContext("layer '" + layer.name + "'", [&] {
    attributes.finish();
    layer.keyframes = readKeyframes(childElements(element));
  });
  return layer;
}

void readLabel(pugi::xml_node element, TimelineDef& timeline) {
  ElementReader attributes(element);
  FrameLabel label;
  label.name = attributes.required("name");
  if (label.name.empty()) throw LibraryFault("a <label> with an empty name");
  withContext("label '" + label.name + "'", [&] {
    label.frame = attributes.requiredInteger("frame", 1, MAX_FRAMES);
    // The label's own stop goes into the same list as the stop elements; readTimeline() sorts it
    // and removes repeats.
    if (attributes.flag("stop", false)) timeline.stopFrames.push_back(label.frame);
    attributes.finish();
    expectNoChildren(element);
  });
  timeline.labels.push_back(label);
}

void readStop(pugi::xml_node element, TimelineDef& timeline) {
  ElementReader attributes(element);
  timeline.stopFrames.push_back(attributes.requiredInteger("frame", 1, MAX_FRAMES));
  attributes.finish();
  expectNoChildren(element);
}

// Leaves the labels in frame order, with each name and each frame used once. As the sort is
// stable, two labels on one frame are named in the message in the order they were written.
void sortLabels(std::vector<FrameLabel>& labels) {
  std::stable_sort(labels.begin(), labels.end(),
                   [](const FrameLabel& a, const FrameLabel& b) { return a.frame < b.frame; });
  std::set<std::string> names;
  for (size_t i = 0; i < labels.size(); ++i) {
    if (!names.insert(labels[i].name).second) throw LibraryFault("two labels are named '" + labels[i].name + "'");
    if (i > 0 && labels[i].frame == labels[i - 1].frame) {
      throw LibraryFault("frame " + std::to_string(labels[i].frame) + " has two labels, '" + labels[i - 1].name +
                         "' and '" + labels[i].name + "'");
    }
  }
}

// Takes the last entry of each list as its highest frame, so keyframes, labels and stops must be
// sorted beforehand. Starting at 1 gives an empty clip one frame. Keys ending at 12, a label at 20
// and a stop at 15 give 20.
int lastFrameUsed(const TimelineDef& timeline) {
  int last = 1;
  for (const Layer& layer : timeline.layers) {
    if (!layer.keyframes.empty()) last = std::max(last, layer.keyframes.back().frame);
  }
  if (!timeline.labels.empty()) last = std::max(last, timeline.labels.back().frame);
  if (!timeline.stopFrames.empty()) last = std::max(last, timeline.stopFrames.back());
  return last;
}

}  // namespace

TimelineDef readTimeline(pugi::xml_node clip, ElementReader& attributes) {
  TimelineDef timeline;
  // The fallback 0 lies below the permitted minimum of 1, so it can stand for an absent attribute.
  int frames = attributes.integer("frames", 0, 1, MAX_FRAMES);
  for (pugi::xml_node child : childElements(clip)) {
    std::string_view kind = child.name();
    if (kind == "label")
      readLabel(child, timeline);
    else if (kind == "stop")
      readStop(child, timeline);
    else if (kind == "layer")
      timeline.layers.push_back(readLayer(child, timeline.layers.size() + 1));
    else
      unexpectedElement(child, "clip");
  }
  sortLabels(timeline.labels);
  // std::unique drops only adjacent repeats, hence the sort first: stops at 10, 3 and 10 become 3
  // and 10.
  std::sort(timeline.stopFrames.begin(), timeline.stopFrames.end());
  timeline.stopFrames.erase(std::unique(timeline.stopFrames.begin(), timeline.stopFrames.end()),
                            timeline.stopFrames.end());
  int last = lastFrameUsed(timeline);
  // A declared length may exceed the last frame used but not fall short of it: with frames 30, a
  // last frame of 12 gives 30 in total and one of 40 is a fault.
  if (frames != 0 && last > frames) {
    throw LibraryFault("frame " + std::to_string(last) + " lies beyond the clip's " + std::to_string(frames) +
                       " frames");
  }
  timeline.totalFrames = frames != 0 ? frames : last;
  return timeline;
}

}  // namespace platform
