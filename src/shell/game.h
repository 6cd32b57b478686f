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
  // Puts the keyboard's focus layer on the stage.
  void create() override;

  // ---- The progress state the screens share ----

  // The mission of the race: 1 on the first drive, 5 on the last.
  int currentMission() const { return currentMission_; }
  void setCurrentMission(int mission) { currentMission_ = mission; }
  // Money of the races before this one.
  double TotalMoney() const { return totalMoney_; }
  void setTotalMoney(double money) { totalMoney_ = money; }
  // A race's length in distance units.
  double lapLength() const { return lapLength_; }
  // The band the car may drive in, set by the race world each tick: none before the first race.
  std::optional<double> roadLimitUp() const { return roadLimitUp_; }
  std::optional<double> roadLimitDown() const { return roadLimitDown_; }
  void setRoadLimits(double down, double up);
  // Quest items collected in this race and required to pass it, by type 1 to 4; place 0 is never read.
  const std::array<int, 5>& qItemsCollected() const { return qItemsCollected_; }
  const std::array<int, 5>& requiredQItems() const { return requiredQItems_; }
  void collectQuestItem(int type);
  void clearQuestItems() { qItemsCollected_.fill(0); }
  // The look: the frame chosen for each wardrobe category.
  const std::array<int, 24>& makeoverCats() const { return makeoverCats_; }
  void setMakeoverCat(int category, int frame);

 private:
  static std::array<int, 24> filledLook();
  static std::string& startScreenSetting();

  int currentMission_ = 1;
  double totalMoney_ = 0;
  double lapLength_ = 150;
  std::optional<double> roadLimitUp_;
  std::optional<double> roadLimitDown_;
  std::array<int, 5> qItemsCollected_{0, 0, 0, 0, 0};
  std::array<int, 5> requiredQItems_{0, 3, 3, 3, 3};
  std::array<int, 24> makeoverCats_ = filledLook();
};

}  // namespace odelia
