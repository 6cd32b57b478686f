/*
 * Turns tables of frame, child name and visibility into frame scripts. The constructors and
 * factories only fill in the tables; construct registers the scripts, and apply looks up the owner
 * and child when a frame is entered. The last two clips need no table and script a single frame
 * each.
 */
#include "care/clip_scripts.h"

namespace odelia {

VisibilityScriptClip::VisibilityScriptClip(Whose whose, std::vector<Change> changes, std::optional<int> stopFrame)
    : whose_(whose), changes_(std::move(changes)), stopFrame_(stopFrame) {}

void VisibilityScriptClip::construct() {
  // Grouping gives each frame one script that applies its changes in table order: the five changes
  // of hairPartsAnimation become three scripts, on frames 9, 60 and 71.
  std::map<int, std::vector<Change>> byFrame;
  for (const Change& change : changes_) byFrame[change.frame].push_back(change);
  // The script takes its own copy of the list because byFrame is gone once construct returns.
  for (auto& [frame, changes] : byFrame)
    addFrameScript(frame, [this, changes = changes] {
      for (const Change& change : changes) apply(change);
    });
  if (stopFrame_) addFrameScript(*stopFrame_, [this] { stop(); });
}

void VisibilityScriptClip::apply(const Change& change) {
  // The parent is read at each run, not at construction; while the clip has none, a PARENTS change
  // does nothing.
  const platform::DisplayObjectContainer* owner = whose_ == Whose::OWN ? this : parent();
  if (!owner) return;
  if (auto child = owner->getChildByName(change.child)) child->setVisible(change.visible);
}

std::shared_ptr<VisibilityScriptClip> VisibilityScriptClip::hairPartsAnimation() {
  return std::make_shared<VisibilityScriptClip>(
      Whose::PARENTS,
      std::vector<Change>{
          {9, "parB", true}, {9, "parN1", false}, {9, "parN2", false}, {60, "parB", false}, {71, "parL", true}},
      72);
}

std::shared_ptr<VisibilityScriptClip> VisibilityScriptClip::removalAnimation(const std::string& layer, int frame,
                                                                             std::optional<int> stopFrame) {
  // With "remove3", 15 and 83 the sibling is hidden on frame 15 and the clip stops on 83; without
  // a stop frame no stop script is registered.
  return std::make_shared<VisibilityScriptClip>(Whose::PARENTS, std::vector<Change>{{frame, layer, false}}, stopFrame);
}

FacialBody2::FacialBody2()
    : VisibilityScriptClip(Whose::OWN, {{4, "parB", false},
                                        {4, "parL", false},
                                        {5, "par1", false},
                                        {5, "hairLeft", false},
                                        {5, "hairLeft1", false},
                                        {5, "hairRight", false},
                                        {5, "hairRight1", false}}) {}

void CrashAnimation::construct() {
  addFrameScript(END_FRAME, [this] {
    const auto keepAlive = self();  // the parent's new frame may drop this clip
    if (auto* clip = dynamic_cast<platform::MovieClip*>(parent())) clip->gotoAndStop(1);
  });
}

void HiddenMarker::construct() {
  addFrameScript(1, [this] { setVisible(false); });
}

}  // namespace odelia
