#pragma once
// The look on a body clip: for each category N (0..19) the category clip "catN", one item per
// frame with the last frame meaning nothing chosen, and the optional companions "underN" and
// "overN" drawn beneath and above the rest of the body, which always show the same frame. The
// first child of each, when it is a clip, is its colour layer (the last frame the default colour).

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/movie_clip.h"

namespace odelia {

class BodyLook {
 public:
  static constexpr const char* CAT_TAG = "cat";
  static constexpr const char* UNDER_TAG = "under";
  static constexpr const char* OVER_TAG = "over";
  static constexpr int CATEGORY_COUNT = 20;
  // Companions restored from the look record along with the categories, which records no
  // companion of its own: each shows the frame recorded for its category.
  static constexpr std::array<int, 3> RECORDED_UNDERS{10, 14, 7};

  explicit BodyLook(platform::DisplayObjectContainer& body) : body_(body) {}

  static std::string layerName(const std::string& tag, int category) { return tag + std::to_string(category); }

  // The named clip of the body; null when it is missing or not a clip.
  std::shared_ptr<platform::MovieClip> clip(const std::string& name) const;
  std::shared_ptr<platform::MovieClip> clip(const std::string& tag, int category) const {
    return clip(layerName(tag, category));
  }
  // The same, with a trace line when it is missing: the artwork must provide it.
  std::shared_ptr<platform::MovieClip> required(const std::string& name) const;
  // "catN" and the companions of the category present on the body, in that order.
  std::vector<std::shared_ptr<platform::MovieClip>> layers(int category) const;

  // The clip's colour layer: its first child when that is a clip.
  static std::shared_ptr<platform::MovieClip> colourLayer(const platform::MovieClip& clip);
  // To the last frame; null is passed over.
  static void setDefault(const std::shared_ptr<platform::MovieClip>& clip);
  // To the second-to-last frame (the parked item of a category that another one covers).
  static void park(const std::shared_ptr<platform::MovieClip>& clip);
  static bool isParked(const platform::MovieClip& clip);

  // Every category, companion and colour layer to its default.
  void reset() const;
  // "catN" for N in [first, last] to the recorded frames, then the recorded companions; with
  // `allRequired` a missing category clip is traced, otherwise passed over.
  void restore(const std::array<int, 24>& record, int first, int last, bool allRequired) const;
  // The frame of every category, companion and colour layer the body has, onto the target's
  // same-named clips; names the body lacks leave the target as it is. Opacity is not copied.
  void copyTo(const BodyLook& target) const;

 private:
  platform::DisplayObjectContainer& body_;
};

}  // namespace odelia
