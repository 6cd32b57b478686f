#pragma once
// The real game on its own artwork, driven tick by tick through the real input path: the root
// built as the program builds it, and what the tests of whole runs ask of it.

#include <memory>
#include <string>

#include "core/asset_loading.h"
#include "platform/app/object_path.h"
#include "shell/game.h"
#include "shell/game_library.h"
#include "shell/shell_test_support.h"
#include "shell/transition.h"

namespace shell_test {

class GameRun : public ShellTest {
 protected:
  static constexpr int MOST_TICKS = 1200;

  void SetUp() override {
    ShellTest::SetUp();
    if (!gameLibrary()) GTEST_SKIP() << "assets/game.xml is not there yet";
    odelia::AssetLoading::instance().report(0, 0);
  }
  void TearDown() override {
    odelia::Game::setStartScreen("");
    ShellTest::TearDown();
  }

  // The root on the stage, as the program starts it: on the preloader, or straight on the game
  // clip's label as --screen does.
  void start(const std::string& screenLabel = "") {
    odelia::Game::setStartScreen(screenLabel);
    root = gameLibrary()->createAs<platform::MovieClip>("Main");
    ASSERT_TRUE(root);
    runtime.stage().addChild(root);
  }

  // Ticks until the condition holds; fails after a generous while.
  template <class Condition>
  void until(Condition condition, const std::string& what, int most = MOST_TICKS) {
    for (int i = 0; i < most && !condition(); ++i) ticks();
    ASSERT_TRUE(condition()) << "waited in vain for " << what;
  }

  std::shared_ptr<odelia::Game> game() const { return odelia::Game::singleton(); }
  std::shared_ptr<odelia::FlashTransition> transition() const {
    return std::dynamic_pointer_cast<odelia::FlashTransition>(odelia::Transition::singleton());
  }
  std::string label() const { return game()->currentLabel(); }
  // The screen the game clip shows.
  template <class T = odelia::MenuPanel>
  std::shared_ptr<T> screen() const {
    for (const auto& child : game()->children())
      if (auto found = std::dynamic_pointer_cast<T>(child)) return found;
    return nullptr;
  }
  // The object at a path of child names, as input scripts find it.
  std::shared_ptr<platform::DisplayObject> find(const std::string& path) {
    return platform::findObjectByPath(runtime.stage(), path);
  }
  // A child of the screen the game clip shows, by name.
  void clickOnScreen(const std::string& name) {
    auto target = screen() ? screen()->getChildByName(name) : nullptr;
    ASSERT_TRUE(target) << "no '" << name << "' on " << label();
    click(*target);
  }
  void clickOn(const std::string& path) {
    auto target = find(path);
    ASSERT_TRUE(target) << "nothing at '" << path << "' on " << label();
    click(*target);
  }

  // After a click that starts a transition: its frame, the screen swapped at the middle, the next
  // button, and the transition out of the way again.
  void throughTransition(int frame, const std::string& to) {
    ASSERT_TRUE(transition()->visible()) << "to " << to;
    EXPECT_EQ(transition()->currentFrame(), frame) << "to " << to;
    until([&] { return label() == to; }, "the screen " + to);
    seconds(0.6);
    auto next = platform::childAs<odelia::MovieButton>(*transition(), odelia::FlashTransition::NEXT_BUTTON);
    if (next && transition()->visible()) {
      click(*next);
      seconds(0.5);
    }
    until([&] { return !transition()->visible() || !transition()->animation()->isPlaying(); },
          "the transition to " + to + " to play out");
  }

  std::shared_ptr<platform::MovieClip> root;
};

}  // namespace shell_test
