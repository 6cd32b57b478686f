#pragma once
// The game clip: one labelled frame per screen, and the progress state the screens share for the
// whole run. Moving it to a label shows that screen: the screen on the new frame is created, the
// one of the old frame destroyed.

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "core/entity.h"

namespace odelia {

class Game : public Entity {
 public:
  // The screen to start on instead of the title, with no preloader (--screen, for tests and
  // review); empty: the normal start.
  static const std::string& startScreen() { return startScreenSetting(); }
  static void setStartScreen(std::string label) { startScreenSetting() = std::move(label); }

  static constexpr const char* TITLESCREEN_TAG = "Titlescreen";
  static constexpr const char* CREDITS_TAG = "Credits";
  static constexpr const char* RACEGAME_TAG = "RaceGame";
  static constexpr const char* HIDDENOBJECTS_TAG = "HiddenObjects";
  static constexpr const char* FACIAL_TAG = "Facial";
  static constexpr const char* HIDDENOBJECTS2_TAG = "HiddenObjects2";
  static constexpr const char* HAIRCIAL_TAG = "Haircial";
  static constexpr const char* MAKEOVER_TAG = "Makeover";
  static constexpr const char* FLOWERSHOP_TAG = "FlowerShop";
  static constexpr const char* FINALENDSCREEN_TAG = "FinalEndScreen";
  // The screenless frame through which the race restarts itself.
  static constexpr const char* EMPTY_TAG = "Empty";
  static constexpr int MAKEOVER_DEFAULT_FRAME = 20;

  // The game clip, while it exists.
  static std::shared_ptr<Game> singleton();

  // Stops the root and itself on the title, registers the game's sounds and starts the music.
  void construct() override;

  int currentMission = 1;
  double TotalMoney = 0;
  double lapLength = 150;
  std::optional<double> roadLimitUp;
  std::optional<double> roadLimitDown;
  // Indexed by quest item type, 1 to 4; place 0 is never read.
  std::array<int, 5> qItemsCollected{0, 0, 0, 0, 0};
  std::array<int, 5> requiredQItems{0, 3, 3, 3, 3};
  // The look: the frame chosen for each wardrobe category.
  std::array<int, 24> makeoverCats = filledLook();

 private:
  static std::array<int, 24> filledLook();
  static std::string& startScreenSetting();
};

}  // namespace odelia
