/*
 * Scales the clip up and back with two chained tweens, the second started when the first
 * completes.
 */
#include "race/piggie.h"

#include "platform/tween/tween.h"

namespace odelia {

void Piggie::bounce() {
  platform::Tween::to(self(), SWELL_SECONDS,
                      {.properties = {{"scaleX", BOUNCE_SCALE}, {"scaleY", BOUNCE_SCALE}},
                       .ease = platform::easing::cubicOut,
                       .onComplete = [weak = std::weak_ptr<platform::DisplayObject>(self())] {
                         // The callback holds the clip weakly, so it does not keep it alive and
                         // skips the settling if it is gone.
                         if (auto piggie = weak.lock())
                           platform::Tween::to(
                               piggie, SETTLE_SECONDS,
                               {.properties = {{"scaleX", 1}, {"scaleY", 1}}, .ease = platform::easing::cubicIn});
                       }});
}

}  // namespace odelia
