#pragma once
// The go flag of the race: lowered while a transition covers the race, raised when the transition
// uncovers it, so the race drives only once the player can see the road. The transition writes it
// and the race reads it; it belongs to the run's runtime context.

namespace odelia {

class RaceGo {
 public:
  static bool raised();
  static void set(bool go);
};

}  // namespace odelia
