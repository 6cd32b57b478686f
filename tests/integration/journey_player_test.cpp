// The whole game as a child plays it, through the real input path: from the preloader through
// both races, both searches, both care games, the wardrobe, the flower shop and the final screen,
// where the picture is saved, to the title again with replay.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/os/os_settings.h"
#include "shell/game_run.h"
#include "snapshot/flash_camera.h"
#include "support/journey_player.h"
#include "support/temp_folder.h"

namespace {

using namespace odelia;
namespace fs = std::filesystem;

class ChildJourney : public shell_test::GameRun {
 protected:
  void SetUp() override {
    GameRun::SetUp();
    if (IsSkipped()) return;
    platform::OsSettings::get().saveFolder = saves_.string();
    start();
  }

  testing_support::TempFolder saves_{"odelia-journey"};
};

TEST_F(ChildJourney, PlaysEveryScreenToTheFinalPictureAndReplay) {
  journey_test::JourneyPlayer child(runtime, 20261225);
  ASSERT_EQ(child.playJourney(), "");
  std::vector<std::string> labels;
  for (const auto& visit : child.visits()) labels.push_back(visit.label);
  EXPECT_EQ(labels, journey_test::JOURNEY);
  EXPECT_EQ(game()->currentMission(), 1) << "replay starts with the first mission";

  const auto& look = game()->makeoverCats();
  for (int category : {10, 13, 14, 17})
    EXPECT_NE(look[category], Game::MAKEOVER_DEFAULT_FRAME) << "category " << category << " was chosen";

  std::ifstream saved(saves_ / FlashCamera::PICTURE_NAME, std::ios::binary);
  const std::vector<unsigned char> jpeg{std::istreambuf_iterator<char>(saved), {}};
  ASSERT_GT(jpeg.size(), 10000u) << "the saved picture";
  EXPECT_EQ(jpeg[0], 0xFF);
  EXPECT_EQ(jpeg[1], 0xD8);

  // And once more from the title, as a child who presses play again.
  journey_test::JourneyPlayer again(runtime, 7);
  EXPECT_EQ(again.playJourney(), "");
}

}  // namespace
