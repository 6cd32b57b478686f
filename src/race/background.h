#pragma once
// A scenery strip of the race world. It holds the ten destination clips the race can drive to,
// all hidden until the world reveals the one of its mission. The far and near strips take their
// own wrap lengths when they show their first frame.

#include <array>
#include <memory>

#include "race/scrolling_strip.h"

namespace odelia {

class Background : public ScrollingStrip {
 public:
  static constexpr double PLAIN_LENGTH = 2677.5;
  static constexpr int DESTINATIONS = 10;
  // Mission m drives to entry m - 1, the stop clip, and also shows the entry SECOND_OFFSET on.
  static constexpr int SECOND_OFFSET = 5;
  static constexpr std::array<const char*, DESTINATIONS> DESTINATION_NAMES = {
      "destinationNails",  "destinationBronze",  "destinationHair",  "destinationMakeover",  "destinationHollywood",
      "destinationNails2", "destinationBronze2", "destinationHair2", "destinationMakeover2", "destinationHollywood2"};

  // Finds the destination clips and hides them.
  void construct() override;
  double wrapLength() const override { return bgLenght; }
  // The clip the car of the mission stops against, and the one shown with it; null when the
  // artwork has none or the mission has no destination.
  std::shared_ptr<platform::DisplayObject> stopClipOf(int mission) const { return entry(mission - 1); }
  std::shared_ptr<platform::DisplayObject> secondClipOf(int mission) const {
    return entry(mission - 1 + SECOND_OFFSET);
  }

  double bgLenght = PLAIN_LENGTH;
  // By the order of DESTINATION_NAMES; null where the artwork has none.
  std::array<std::shared_ptr<platform::DisplayObject>, DESTINATIONS> destination;

 protected:
  // The strip takes the length when it shows its first frame.
  void takeLengthOnFirstFrame(double length);

 private:
  std::shared_ptr<platform::DisplayObject> entry(int index) const {
    return index >= 0 && index < DESTINATIONS ? destination[static_cast<size_t>(index)] : nullptr;
  }
};

// The far scenery.
class BackgroundBack : public Background {
 public:
  static constexpr double LENGTH = 2645.425;
  void construct() override {
    Background::construct();
    takeLengthOnFirstFrame(LENGTH);
  }
};

// The near scenery, with the destinations the world uses.
class BackgroundFront : public Background {
 public:
  static constexpr double LENGTH = 2639.25;
  void construct() override {
    Background::construct();
    takeLengthOnFirstFrame(LENGTH);
  }
};

}  // namespace odelia
