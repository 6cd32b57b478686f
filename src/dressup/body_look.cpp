/*
 * Reads and sets the look of a body by moving its named clips to particular frames, so the frames
 * themselves are the only state. Clips are looked up by name on each call rather than cached.
 * reset and copyTo walk every category with its companions and colour layers, while restore
 * applies a saved record to category clips and a fixed set of companions.
 */
#include "dressup/body_look.h"

#include <algorithm>

#include "platform/trace.h"

namespace odelia {

namespace {

constexpr const char* LAYER_TAGS[] = {BodyLook::CAT_TAG, BodyLook::UNDER_TAG, BodyLook::OVER_TAG};

}  // namespace

std::shared_ptr<platform::MovieClip> BodyLook::clip(const std::string& name) const {
  return platform::childAs<platform::MovieClip>(body_, name);
}

std::shared_ptr<platform::MovieClip> BodyLook::required(const std::string& name) const {
  auto found = clip(name);
  if (!found) platform::Trace::write("body '" + body_.name() + "' has no clip '" + name + "'");
  return found;
}

std::vector<std::shared_ptr<platform::MovieClip>> BodyLook::layers(int category) const {
  std::vector<std::shared_ptr<platform::MovieClip>> found;
  for (const char* tag : LAYER_TAGS)
    if (auto layer = clip(tag, category)) found.push_back(std::move(layer));
  return found;
}

std::shared_ptr<platform::MovieClip> BodyLook::colourLayer(const platform::MovieClip& clip) {
  if (clip.numChildren() == 0) return nullptr;
  return std::dynamic_pointer_cast<platform::MovieClip>(clip.getChildAt(0));
}

void BodyLook::setDefault(const std::shared_ptr<platform::MovieClip>& clip) {
  if (clip) clip->gotoAndStop(clip->totalFrames());
}

void BodyLook::park(const std::shared_ptr<platform::MovieClip>& clip) {
  // One frame before the default: 9 of 10. The max keeps a single-frame clip on frame 1, where
  // isParked also reports it as parked.
  if (clip) clip->gotoAndStop(std::max(1, clip->totalFrames() - 1));
}

bool BodyLook::isParked(const platform::MovieClip& clip) {
  return clip.currentFrame() == std::max(1, clip.totalFrames() - 1);
}

void BodyLook::reset() const {
  for (int category = 0; category < CATEGORY_COUNT; ++category)
    for (const auto& layer : layers(category)) {
      // The clip moves first, since its first child, the colour layer, can differ from frame to
      // frame.
      setDefault(layer);
      setDefault(colourLayer(*layer));
    }
}

void BodyLook::restore(const std::array<int, 24>& record, int first, int last, bool allRequired) const {
  for (int category = first; category <= last; ++category) {
    const std::string name = layerName(CAT_TAG, category);
    if (auto cat = allRequired ? required(name) : clip(name)) cat->gotoAndStop(record.at(category));
  }
  // These are restored whatever range was asked for, and a missing one is traced even when
  // allRequired is false.
  for (int category : RECORDED_UNDERS)
    if (auto under = required(layerName(UNDER_TAG, category))) under->gotoAndStop(record.at(category));
}

void BodyLook::copyTo(const BodyLook& target) const {
  for (int category = 0; category < CATEGORY_COUNT; ++category)
    for (const char* tag : LAYER_TAGS) {
      auto source = clip(tag, category);
      if (!source) continue;
      auto copy = target.required(layerName(tag, category));
      if (!copy) continue;
      // Done before the target's colour layer is looked up, so that the layer found belongs to the
      // frame now showing.
      copy->gotoAndStop(source->currentFrame());
      auto sourceColour = colourLayer(*source);
      if (!sourceColour) continue;
      if (auto copyColour = colourLayer(*copy))
        copyColour->gotoAndStop(sourceColour->currentFrame());
      else
        platform::Trace::write("'" + copy->name() + "' of body '" + target.body_.name() + "' has no colour layer");
    }
}

}  // namespace odelia
