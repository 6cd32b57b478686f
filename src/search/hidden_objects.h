#pragma once
// A hidden-object scene: a strip of objects glides endlessly from right to left, a picture shows
// one item at a time, and the player clicks the moving object that matches it.
//
// Names looked up in the scene's artwork:
//   "movingObjects"     clip holding the objects "button_0".."button_49" (MovieButton) and the
//                       decoys "dummy_0".."dummy_49" (MovieButton); button_k matches item_k
//   "container"         clip holding the item pictures, children whose names contain "item",
//                       named "item_k"; they are sought in child order
//   "currentItemShown"  frame n pictures the n-th item sought; the frame after the last, all found
//   "itemPlace1".."itemPlace5" (first scene) or .."itemPlace6" (second): frame 2 marks a find
//   "timeAnimation"     restarts from frame 1 on every find
//   "normalEyebrows"    played from frame 2 on every wrong click (the frown)
//   "right", "wrong"    the feedback clips
//   "skip_button"       MovieButton that leaves the scene at once
//   any child whose name contains "door": frame 1 closed; its timeline stops when open and runs
//                       back to frame 1 when played again
//   symbol "Stea"       the star burst added on a find
// Class names: "HiddenObjects" (beauty salon, five items, then "Facial") and "HiddenObjects2"
// (bridal boutique, six items, then "Haircial").

#include "shell/menu_panel.h"

namespace odelia {

class HiddenObjects : public MenuPanel {
 public:
  // What tells the two scenes apart.
  struct Scene {
    const char* className;
    int items;
    const char* nextScreen;
    bool fadesMusic;
  };
  static const Scene FIRST;
  static const Scene SECOND;

  explicit HiddenObjects(const Scene& scene) : scene_(scene) {}

  const Scene& scene() const { return scene_; }

 private:
  const Scene& scene_;
};

}  // namespace odelia
