#pragma once
// What the race's objects report to the race screen: events they send themselves, bubbling up
// through the world to the stage, where the race screen listens.

#include "platform/display/display_object.h"
#include "platform/events/event.h"

namespace odelia {

struct RaceEvents {
  // A pickup was taken, sent once, on the tick it was taken.
  static constexpr const char* COLLECTED = "Collected";
  // The object has left the visible road; it is spent.
  static constexpr const char* KILL_ME = "killMe";

  // Sends the event from the object, bubbling and not cancellable.
  static void send(platform::DisplayObject& sender, const char* type) {
    platform::Event event(type, true, false);
    sender.dispatchEvent(event);
  }
};

}  // namespace odelia
