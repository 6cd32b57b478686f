/*
 * Fills the shared class registry with the names that tie the care games' symbols to C++ classes:
 * the two screens, the body, the progress bar, the bubble, the star and the scripted clips.
 */
#include "care/care_classes.h"

#include "care/bubble.h"
#include "care/care_screen.h"
#include "care/clip_scripts.h"
#include "care/progress_bar.h"
#include "care/stea.h"
#include "platform/library/symbol_library.h"

namespace odelia {

void registerCareClasses() {
  auto& registry = platform::ClassRegistry::instance();
  registry.define<Stea>("Stea");
  registry.define<Facial>("Facial");
  registry.define<Haircial>("Haircial");
  registry.define<FacialBody2>("FacialBody2");
  registry.define<ProgressBar>("ProgressBar");
  registry.define<Bubble>("Bubble");
  // These three names share one class, so each is registered with a factory that picks the variant
  // instead of a bare type.
  registry.define("HairPartsAnimation", [] { return VisibilityScriptClip::hairPartsAnimation(); });
  registry.define("RemoveLayer3Animation", [] { return VisibilityScriptClip::removalAnimation("remove3", 15, 83); });
  registry.define("RemoveLayer1Animation",
                  [] { return VisibilityScriptClip::removalAnimation("remove1", 22, std::nullopt); });
  registry.define<CrashAnimation>("CrashAnimation");
  registry.define<HiddenMarker>("HiddenMarker");
}

}  // namespace odelia
