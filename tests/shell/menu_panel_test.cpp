// The screen panel's standard buttons and thumbnails, and the thumbnail buttons' links.

#include "shell/menu_panel.h"

#include "core/const.h"
#include "platform/display/shape.h"
#include "shell/shell_test_support.h"
#include "shell/thumb_button.h"

using namespace odelia;
using namespace shell_test;

namespace {

// Runs MenuPanel on three small panels built in code, which differ in their music button and in
// the number of thumbnails. A test shows a panel, clicks its children through the input path, and
// reads the result from the counters of the CountingRoot, from the thumbnails themselves or from
// SoundList. SoundList is a singleton, so the music state outlives a panel, and several tests
// depend on a later panel picking it up.
class MenuPanelTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    root = makeRoot();
    addPanel("Panel", true, 6);
    addPanel("PanelWithoutMusic", false, 6);
    addPanel("PanelWithFiveThumbs", true, 5);
  }

  // Adds a one-frame panel symbol to the library. The thumbnails stand in a row 100 apart, from x
  // = -250 for thumb1 to x = 250 for thumb6, measured from the panel's own origin.
  void addPanel(const std::string& name, bool music, int thumbCount) {
    std::vector<platform::Placement> children = {place("MovieButton", "logo_button", -300, -250),
                                                 place("MovieButton", "games_button", -200, -250)};
    // Without music the child is left out altogether, so the panel has to cope with finding
    // nothing under that name.
    if (music) children.push_back(place("MovieButtonCheck", "music_button", -100, -250));
    for (int i = 1; i <= thumbCount; ++i)
      children.push_back(place("MovieButton", "thumb" + std::to_string(i), -350 + 100.0 * i, 200));
    library->add(clipDef(name, 1, {{"main", {key(1, children)}}}, {}, "MenuPanel"));
  }

  std::shared_ptr<MovieButton> button(const MenuPanel& panel, const std::string& name) {
    return platform::childAs<MovieButton>(panel, name);
  }

  std::shared_ptr<CountingRoot> root;
};

TEST_F(MenuPanelTest, TheStandardButtonsAreWiredAndAMissingMusicButtonIsPassedOver) {
  for (const char* symbol : {"Panel", "PanelWithoutMusic"}) {
    auto panel = show<MenuPanel>(symbol);
    click(*button(*panel, "logo_button"));
    click(*button(*panel, "games_button"));
    // Both panels are shown at the same place, so the first has to go before the second is
    // clicked.
    runtime.stage().removeChild(panel.get());
  }
  // Two panels with one click each make 2; a panel whose wiring broke off at the missing music
  // button would leave a count short.
  EXPECT_EQ(root->logos, 2);
  EXPECT_EQ(root->games, 2);
}

TEST_F(MenuPanelTest, WithMusicOffEveryNewScreenShowsItsMusicButtonOff) {
  auto first = show<MenuPanel>("Panel");
  auto music = button(*first, "music_button");
  click(*music);
  ASSERT_FALSE(SoundList::singleton().isMusicPlaying);
  EXPECT_EQ(music->currentFrame(), 2);
  runtime.stage().removeChild(first.get());
  auto next = show<MenuPanel>("Panel");
  // This button has not been clicked yet, so frame 2 can come only from the state the panel found
  // when it was built.
  EXPECT_EQ(button(*next, "music_button")->currentFrame(), 2);
  click(*button(*next, "music_button"));
  EXPECT_TRUE(SoundList::singleton().isMusicPlaying);
}

TEST_F(MenuPanelTest, EverySwitchOnTheStageShowsTheMusicsState) {
  // A screen built behind another (as behind the transition) while music is on or off.
  for (const bool onWhenBuilt : {true, false}) {
    SCOPED_TRACE(onWhenBuilt ? "built with music on" : "built with music off");
    // handleGlobalChange flips the state, so it is called only when the state differs. The first
    // pass ends with music on again, and the second therefore flips it to off here.
    if (SoundList::singleton().isMusicPlaying != onWhenBuilt) SoundList::singleton().handleGlobalChange();
    auto front = show<MenuPanel>("Panel", 400, 300);
    // Standing 100 lower, this panel has its music button at (300, 150) while the front one has
    // its own at (300, 50), so both can be reached.
    auto behind = show<MenuPanel>("Panel", 400, 400);
    const auto frontSwitch = std::dynamic_pointer_cast<MovieButtonCheck>(button(*front, "music_button"));
    const auto behindSwitch = std::dynamic_pointer_cast<MovieButtonCheck>(button(*behind, "music_button"));
    ASSERT_EQ(behindSwitch->checked(), onWhenBuilt);
    click(*frontSwitch);
    EXPECT_EQ(SoundList::singleton().isMusicPlaying, !onWhenBuilt);
    EXPECT_EQ(frontSwitch->checked(), !onWhenBuilt);
    EXPECT_EQ(behindSwitch->checked(), !onWhenBuilt) << "the screen behind shows it too";
    runtime.stage().removeChild(front.get());
    // In the first pass the music goes from on to off with the front switch and back to on with
    // this one. A switch that had kept its old state would ask for off a second time.
    click(*behindSwitch);
    EXPECT_EQ(SoundList::singleton().isMusicPlaying, onWhenBuilt) << "its first click is not wasted";
    runtime.stage().removeChild(behind.get());
  }
}

TEST_F(MenuPanelTest, FiveThumbnailsAreLeftAsTheArtworkShowsThem) {
  auto panel = show<MenuPanel>("PanelWithFiveThumbs");
  seconds(1);
  for (int i = 1; i <= 5; ++i) {
    auto thumb = button(*panel, "thumb" + std::to_string(i));
    EXPECT_TRUE(thumb->visible());
    EXPECT_EQ(thumb->scaleX(), 1);
    // A scale of 1 after a second could also be the end of a pop-in, so the missing click function
    // is what shows that the thumbnails were passed over.
    EXPECT_FALSE(thumb->clickFunction);
  }
}

TEST_F(MenuPanelTest, WithoutAFeedTheSixThumbnailsPopInAndPulseWithTheirOwnLinks) {
  auto panel = show<MenuPanel>("Panel");
  auto thumbs = panel->thumbs();
  // Read before the test lets time pass, while the thumbnails are still at the start of their
  // pop-in.
  for (const auto& thumb : thumbs) {
    EXPECT_TRUE(thumb->visible());
    EXPECT_EQ(thumb->scaleX(), 0);
    EXPECT_FALSE(thumb->mouseChildren());
  }
  seconds(0.5);
  EXPECT_DOUBLE_EQ(thumbs[0]->scaleX(), 1);
  seconds(1);
  // The two readings of the sixth thumbnail are a second apart and catch the pulse at its small
  // end, 0.9, and back at full size.
  EXPECT_DOUBLE_EQ(thumbs[5]->scaleY(), 0.9);
  seconds(1);
  EXPECT_DOUBLE_EQ(thumbs[5]->scaleY(), 1);
  click(*thumbs[2]);
  EXPECT_EQ(root->thumbs, 1);
}

TEST_F(MenuPanelTest, ASecondSetUpHidesThumbnailsTheFirstHadShown) {
  auto panel = show<MenuPanel>("Panel");
  // Showing the panel has already set it up once, so this is the second run.
  panel->initializePanel();
  for (const auto& thumb : panel->thumbs()) EXPECT_FALSE(thumb->visible());
}

TEST_F(MenuPanelTest, TheThumbnailsPulseEndsWithTheScreen) {
  auto panel = show<MenuPanel>("Panel");
  seconds(0.8);
  runtime.stage().removeChild(panel.get());
  // The panel pointer keeps the thumbnails alive after the removal. The scale is read in the
  // middle of the pulse, so a pulse that went on would have changed it half a second later.
  const double scale = panel->thumbs()[0]->scaleX();
  seconds(0.5);
  EXPECT_EQ(panel->thumbs()[0]->scaleX(), scale);
}

TEST_F(MenuPanelTest, FeedItemsReplaceTheThumbnailsPicturesAndLinks) {
  auto panel = show<MenuPanel>("Panel");
  auto thumbs = panel->thumbs();
  for (const auto& thumb : thumbs) {
    thumb->setVisible(false);
    // The set-up gave the thumbnails click functions, and makeThumbs passes over a thumbnail that
    // has one. Clearing all but the first leaves one such case beside five that can be filled.
    if (thumb != thumbs[0]) thumb->clickFunction = nullptr;
  }
  thumbs[1]->addChild(std::make_shared<platform::Sprite>());
  thumbs[1]->setProperty(ThumbButton::PICTURE_WIDTH, 100.0);
  thumbs[1]->setProperty(ThumbButton::PICTURE_HEIGHT, 80.0);
  FeedItems feed;
  feed.hasAddress = true;
  for (int i = 0; i < 6; ++i) {
    auto picture = std::make_shared<platform::Shape>();
    picture->fillRect({0, 0, 50, 40}, 0xFF0000);
    // Items go to thumbnails by index, and the number in the link shows which item arrived where.
    // Item 2 goes without a link.
    feed.thumbs.push_back({picture, i == 2 ? "" : "https://feed.example/" + std::to_string(i)});
  }
  panel->makeThumbs(feed);
  EXPECT_FALSE(thumbs[0]->visible()) << "a thumbnail with a callback is left alone";
  EXPECT_FALSE(thumbs[2]->visible()) << "an item without a link leaves its thumbnail hidden";
  EXPECT_TRUE(thumbs[1]->visible());
  EXPECT_EQ(thumbs[1]->stringProperty(ThumbButton::THUMB_LINK), "https://feed.example/1");
  ASSERT_EQ(thumbs[1]->numChildren(), 2) << "its frame artwork and the picture";
  const auto& picture = thumbs[1]->getChildAt(1);
  EXPECT_EQ(picture, feed.thumbs[1].picture);
  // The 50 by 40 picture is stretched to the 100 by 80 set above and centred on the thumbnail's
  // origin, which puts its corner at (-50, -40).
  EXPECT_DOUBLE_EQ(picture->width(), 100);
  EXPECT_DOUBLE_EQ(picture->x(), -50);
  EXPECT_DOUBLE_EQ(picture->y(), -40);
}

TEST_F(MenuPanelTest, ThumbnailKindsSetTheirLinksOnTheirOwnFrame) {
  library->add(boxClip("ThumbA", "ThumbTitle3"));
  library->add(boxClip("ThumbB", "ThumbPortal2"));
  auto store = show<ThumbButton>("ThumbA", 200, 300);
  auto portal = show<ThumbButton>("ThumbB", 600, 300);
  // Planted before the first tick to tell the two kinds apart: the portal kind sets its link as
  // its frame runs, while the store kind leaves this one in place until it is pressed.
  store->setProperty(ThumbButton::THUMB_LINK, std::string("https://feed.example/earlier"));
  ticks();
  // The kinds count from 1 and the lists from 0, so ThumbPortal2 takes entry 1 and ThumbTitle3
  // entry 2.
  EXPECT_EQ(portal->stringProperty(ThumbButton::THUMB_LINK), Const::values().PORTAL_PAGES[1]);
  EXPECT_EQ(portal->stringProperty(ThumbButton::THUMB_NAME), "thumb2");
  EXPECT_EQ(store->stringProperty(ThumbButton::THUMB_LINK), "https://feed.example/earlier");
  // Stays empty if the click function never runs, which a plain string could not tell from an
  // empty link.
  std::optional<std::string> linkOnRelease;
  store->clickFunction = [&](platform::MouseEvent&) { linkOnRelease = store->stringProperty(ThumbButton::THUMB_LINK); };
  click(*store);
  EXPECT_EQ(linkOnRelease, Const::values().TITLE_STORE_PAGES[2]) << "the press sets the link before the release";
  EXPECT_EQ(store->stringProperty(ThumbButton::THUMB_NAME), "");
  EXPECT_EQ(ThumbButton::kinds().size(), 10u);
}

}  // namespace
