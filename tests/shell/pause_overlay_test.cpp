// The pause overlay on a screen made in code, with and without the social-page button.

#include "shell/pause_overlay.h"

#include "shell/shell_test_support.h"

using namespace odelia;
using namespace shell_test;

namespace {

// Drives the pause overlay on a screen that attaches one to itself while it is constructed. The
// fixture nests the clips by name, the buttons in a panel, the panel in the overlay and the
// overlay in the screen, and every test runs once with the social-page button and once without.
// The tests open the overlay with a click on the pause button and then read positions, scales and
// counters at chosen moments.
class PausingScreen : public MenuPanel {
 public:
  void construct() override {
    MenuPanel::construct();
    overlay = PauseOverlay::attach(*this);
  }
  std::shared_ptr<PauseOverlay> overlay;
};

class PauseOverlayTest : public ShellTest, public testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    // The Screen symbol below names this class, so it has to be registered before show creates the
    // symbol.
    platform::ClassRegistry::instance().define<PausingScreen>("PausingScreen");
    root = makeRoot();
    std::vector<platform::Placement> buttons = {place("MovieButton", "resumeButton", 300, 0),
                                                place("MovieButton", "moreGamesButton", 360, 0),
                                                place("MovieButton", "logoButton", 420, 0)};
    if (withSocial()) buttons.push_back(place("MovieButton", "facebookButton", 480, 0));
    library->add(clipDef("Panel", 1, {{"buttons", {key(1, buttons)}}}));
    library->add(clipDef("Overlay", 1, {{"panel", {key(1, {place("Panel", "popUp")})}}}));
    library->add(
        clipDef("Screen", 1,
                {{"main", {key(1, {place("MovieButton", "pauseButton", 760, 40), place("Overlay", "pausePopUp")})}}},
                {}, "PausingScreen"));
    screen = show<PausingScreen>("Screen", 0, 0);
    // This is the clip on the display list, not the PauseOverlay object that PausingScreen keeps
    // under the same name.
    overlay = platform::childAs<platform::DisplayObjectContainer>(*screen, "pausePopUp");
    panel = platform::childAs<platform::DisplayObjectContainer>(*overlay, "popUp");
  }
  bool withSocial() const { return GetParam(); }
  std::shared_ptr<MovieButton> panelButton(const std::string& name) {
    return platform::childAs<MovieButton>(*panel, name);
  }
  // Leaves out the social-page button where the screen has none. The resume button comes first,
  // and the opening test relies on that when it takes the front one.
  std::vector<std::shared_ptr<MovieButton>> panelButtons() {
    std::vector<std::shared_ptr<MovieButton>> found;
    for (const char* name : {"resumeButton", "moreGamesButton", "logoButton", "facebookButton"})
      if (auto button = panelButton(name)) found.push_back(button);
    return found;
  }
  void open() { click(*screen->getChildByName("pauseButton")); }

  std::shared_ptr<CountingRoot> root;
  std::shared_ptr<PausingScreen> screen;
  std::shared_ptr<platform::DisplayObjectContainer> overlay, panel;
};

TEST_P(PauseOverlayTest, OpensInOnePointSevenSecondsAndClosesInOne) {
  EXPECT_FALSE(overlay->visible());
  EXPECT_EQ(panel->y(), PauseOverlay::RESTING_Y);
  open();
  EXPECT_EQ(screen->gameZone(), "pauseScreen");
  EXPECT_TRUE(overlay->visible());
  EXPECT_LT(overlay->alpha(), 0.2) << "fading in from 0";
  for (const auto& button : panelButtons()) EXPECT_EQ(button->scaleX(), 0);
  // The readings at 1.6 and 1.75 seconds enclose the end of the opening at 1.7. Those at 0.9 and
  // 1.05 do the same for the closing at 1.
  seconds(1.6);
  EXPECT_LT(panelButtons().front()->scaleX(), 1) << "the buttons are still popping in";
  seconds(0.15);
  EXPECT_EQ(overlay->alpha(), 1);
  EXPECT_DOUBLE_EQ(panel->y(), PauseOverlay::SHOWN_Y);
  for (const auto& button : panelButtons()) EXPECT_DOUBLE_EQ(button->scaleY(), 1);

  click(*panelButton("resumeButton"));
  EXPECT_EQ(screen->gameZone(), "");
  seconds(0.9);
  EXPECT_TRUE(overlay->visible());
  seconds(0.15);
  EXPECT_FALSE(overlay->visible());
  EXPECT_DOUBLE_EQ(panel->y(), PauseOverlay::RESTING_Y);
  for (const auto& button : panelButtons()) EXPECT_DOUBLE_EQ(button->scaleY(), 1) << "they keep their size";
}

TEST_P(PauseOverlayTest, ThePanelsLinksWorkWhileItStaysOpen) {
  open();
  seconds(1.75);
  click(*panelButton("moreGamesButton"));
  click(*panelButton("logoButton"));
  if (withSocial()) click(*panelButton("facebookButton"));
  // About as long as the closing takes, so a link that also closed the overlay would show in the
  // panel's position.
  seconds(1);
  EXPECT_EQ(root->games, 1);
  EXPECT_EQ(root->logos, 1);
  EXPECT_EQ(root->social, withSocial() ? 1 : 0);
  EXPECT_TRUE(overlay->visible());
  EXPECT_DOUBLE_EQ(panel->y(), PauseOverlay::SHOWN_Y);
}

// Bool supplies false and true, which withSocial reads.
INSTANTIATE_TEST_SUITE_P(SocialButton, PauseOverlayTest, testing::Bool());

}  // namespace
