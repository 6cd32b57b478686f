// The hidden-object scenes on the game's own artwork, played through the real input path: clicks on
// the moving objects, the doors and the skip button, and the letters of the cheat word.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "care/stea.h"
#include "core/util.h"
#include "race/race_game.h"
#include "race/world_game.h"
#include "search/hidden_objects.h"
#include "shell/game.h"
#include "shell/game_run.h"
#include "support/race_drivers.h"
#include "support/search_players.h"

using namespace odelia;
using namespace shell_test;
using namespace search_test;

namespace {

// 5400 ticks, three minutes at 30 ticks a second.
constexpr int MOST_SEARCH_TICKS = 30 * 180;

// Plays the hidden-object scenes by clicks and letters. A test enters a scene, lets a keen or
// childlike player search it tick by tick, and reads the progress from the scene itself. The last
// find replaces the screen at once, so tests that need the scene afterwards hold their own pointer
// to it: search() is null by then.
class SearchRun : public GameRun {
 protected:
  void SetUp() override {
    GameRun::SetUp();
    // The flag is static and outlives a single test, so each one sets it back and does not depend
    // on which ran before.
    RaceGo::set(false);
  }

  void startOn(const std::string& screenLabel) {
    platform::seedRandom(1);
    start(screenLabel);
    ticks(2);
    ASSERT_TRUE(game());
    ASSERT_EQ(label(), screenLabel);
    ASSERT_TRUE(search()) << screenLabel << " should stand on a hidden-object scene";
  }
  // The scene of the label again, the game started on it the first time.
  void enter(const std::string& screenLabel) {
    if (!game()) return startOn(screenLabel);
    // The empty label in between takes the old scene away, so that asking for the same label again
    // gives a fresh one.
    game()->gotoAndStop(Game::EMPTY_TAG);
    game()->gotoAndStop(screenLabel);
    ticks(2);
    ASSERT_TRUE(search()) << screenLabel;
  }
  std::shared_ptr<HiddenObjects> search() const { return screen<HiddenObjects>(); }
  // Gives null when the name is not among the moving objects or is not a button.
  std::shared_ptr<MovieButton> object(const std::string& name) const {
    return std::dynamic_pointer_cast<MovieButton>(
        Util::getDisplayObjectByPath(search().get(), std::string(HiddenObjects::MOVING_OBJECTS_TAG) + "/" + name));
  }
  // One disabled object is enough to count as resting.
  bool resting() const {
    for (const auto& o : search()->obj())
      if (!o->enabled()) return true;
    return false;
  }
  // Ticks until the object is in view, then clicks it where the pointer reaches it.
  void clickWhenInView(const std::string& name) {
    auto target = object(name);
    ASSERT_TRUE(target) << name;
    // The objects move, so the click has to wait until this one comes by. The long limit leaves
    // time for that.
    until([&] { return inView(*target); }, name + " in view", MOST_SEARCH_TICKS);
    click(*target);
  }
  // Finds items with the keen player until `count` are found; stops at once on the last.
  void findUpTo(int count) {
    KeenSearcher keen(runtime);
    const auto scene = search();
    for (int i = 0; i < MOST_SEARCH_TICKS && scene->correctCount() < count; ++i) {
      keen.play(*scene);
      ticks();
    }
    ASSERT_EQ(scene->correctCount(), count);
  }
  void typeKey(const std::string& name) {
    for (auto kind : {platform::InputEvent::Kind::KeyDown, platform::InputEvent::Kind::KeyUp}) {
      runtime.input().queue(platform::InputEvent::key(kind, *Input::keyCode(name)));
      ticks();
    }
  }
  int burstsOnScreen() const {
    int count = 0;
    for (const auto& c : search()->children()) count += dynamic_cast<Stea*>(c.get()) ? 1 : 0;
    // A burst is recognised by its type among the scene's direct children.
    return count;
  }
};

TEST_F(SearchRun, AfterThePassedRaceTheSalonIsSearchedToTheEndAndGoesStraightOnToTheFacial) {
  start("RaceGame");
  ticks(2);
  until([&] { return screen<RaceGame>() && screen<RaceGame>()->isPaused2(); }, "the race's hint");
  seconds(0.3);
  clickOn(RaceGame::HINT_BUTTON);
  race_test::KeenDriver driver(runtime);
  const auto race = screen<RaceGame>();
  for (int i = 0; i < MOST_TICKS && !race->worldGame()->endRace(); ++i) {
    driver.steer(*race->worldGame(), race->worldGame()->qItemVector());
    ticks();
  }
  seconds(2.1);
  throughTransition(2, "HiddenObjects");
  ASSERT_TRUE(search());
  // Compares addresses: the scene must use the very FIRST object, not one that looks like it.
  EXPECT_EQ(&search()->scene(), &HiddenObjects::FIRST);

  // Stopping one short shows that the transition waits for the last item.
  findUpTo(HiddenObjects::FIRST.items - 1);
  EXPECT_FALSE(transition()->visible());
  const auto scene = search();
  findUpTo(HiddenObjects::FIRST.items);
  // -1 means that the list has run out and nothing is sought any more.
  EXPECT_EQ(scene->soughtNumber(), -1);
  EXPECT_TRUE(transition()->visible()) << "the last find starts the transition";
  EXPECT_EQ(transition()->currentFrame(), 6);
  EXPECT_EQ(label(), "Facial") << "and the list ran out: the facial is built under it at once";
  EXPECT_FALSE(search());
  // Kept so that the pointer can be compared after the transition: building the facial a second
  // time would give another one.
  const auto facial = screen();
  throughTransition(6, "Facial");
  EXPECT_EQ(screen(), facial) << "the transition's middle keeps the facial it finds there";
}

TEST_F(SearchRun, MissesCostNothingTheObjectsRestAndAFoundObjectIsNoLongerThere) {
  startOn("HiddenObjects");
  const auto scene = search();
  // An item further down the list, right in itself but not yet its turn.
  const int later = HiddenObjects::numberIn(scene->auxItem()[1]->name());
  std::string decoy, wrong;
  for (const auto& o : scene->obj()) {
    const int number = HiddenObjects::numberIn(o->name());
    const bool isDecoy = o->name().starts_with(HiddenObjects::DUMMY_TAG);
    if (isDecoy && decoy.empty()) decoy = o->name();
    // Takes the first object that is no decoy and is neither the sought one nor the later one
    // chosen above.
    if (!isDecoy && wrong.empty() && number != scene->soughtNumber() && number != later) wrong = o->name();
  }
  ASSERT_FALSE(decoy.empty());
  ASSERT_FALSE(wrong.empty());
  const int sought = scene->soughtNumber();
  // Three kinds of miss: another object, a decoy, and a listed one clicked too early. Each must
  // start the rest and leave both the count and the sought item as they were.
  for (const std::string& name : {wrong, decoy, std::string(HiddenObjects::BUTTON_TAG) + "_" + std::to_string(later)}) {
    clickWhenInView(name);
    EXPECT_TRUE(resting()) << name;
    EXPECT_EQ(scene->correctCount(), 0) << name;
    EXPECT_EQ(scene->soughtNumber(), sought) << name;
    auto target = soughtObject(*scene);
    // At 30 ticks a second, 22 ticks are about 0.73 seconds, just inside the 0.8 of the rest. The
    // 0.1 seconds after the loop lead past its end.
    for (int tick = 0; tick < 22; ++tick) {  // clicks on the sought object while the objects rest
      if (inView(*target)) clickAt(runtime, stageCentre(*target));
      ticks();
    }
    EXPECT_EQ(scene->correctCount(), 0) << "clicks during the feedback are ignored";
    seconds(0.1);
    EXPECT_FALSE(resting()) << name << ": the objects come back 0.8 seconds after the click";
  }
  EXPECT_EQ(burstsOnScreen(), 0);

  // Noted before the find, because afterwards the scene seeks a different object.
  const std::string foundName = soughtObject(*scene)->name();
  findUpTo(1);
  EXPECT_EQ(burstsOnScreen(), 1) << "a star burst for the find";
  seconds(1);
  auto found = object(foundName);
  EXPECT_EQ(found->scaleX(), 0);
  // The found object has shrunk to nothing but its place still moves with the others, so the test
  // waits until that place is well inside the picture.
  until([&] { return stageCentre(*found).x > 100 && stageCentre(*found).x < 700; }, "the found object's place in view",
        MOST_SEARCH_TICKS);
  // Clicks the bare point, as an object scaled to zero has no surface left to aim at.
  clickAt(runtime, stageCentre(*found));
  ticks();
  EXPECT_FALSE(resting()) << "nothing there to click";
  EXPECT_EQ(scene->correctCount(), 1);
}

TEST_F(SearchRun, DoorsOpenWhenClickedAndCloseEachOther) {
  startOn("HiddenObjects");
  std::vector<std::shared_ptr<platform::MovieClip>> doors;
  for (const auto& c : search()->children())
    if (c->name().find(HiddenObjects::DOOR_TAG) != std::string::npos)
      doors.push_back(std::dynamic_pointer_cast<platform::MovieClip>(c));
  ASSERT_GE(doors.size(), 2u);
  for (const auto& door : doors) EXPECT_EQ(door->currentFrame(), 1) << door->name();
  click(*doors[0]);
  // A door plays its opening, so its frame means something only when it has stopped.
  until([&] { return !doors[0]->isPlaying(); }, "the first door to open");
  const int open = doors[0]->currentFrame();
  EXPECT_GT(open, 1);
  click(*doors[1]);
  // Waits for both, since the click on the second door also sets the first one moving.
  until([&] { return !doors[0]->isPlaying() && !doors[1]->isPlaying(); }, "both doors to stop");
  EXPECT_EQ(doors[0]->currentFrame(), 1) << "opening one door closes the other";
  EXPECT_GT(doors[1]->currentFrame(), 1);
  click(*doors[1]);
  until([&] { return !doors[1]->isPlaying(); }, "the second door to close");
  EXPECT_EQ(doors[1]->currentFrame(), 1);
}

// Both ways of leaving early, from both scenes: the transition starts once, with frame 6.
TEST_F(SearchRun, TheSkipButtonAndTheCheatWordLeaveEachSceneOnce) {
  struct Case {
    const char* scene;
    const char* next;
    bool cheat;
  };
  // Both cases run in one game: enter() starts it for the first and moves it on for the second.
  for (const Case& c : {Case{"HiddenObjects", "Facial", true}, Case{"HiddenObjects2", "Haircial", false}}) {
    enter(c.scene);
    if (c.cheat) {
      // The q, the arrow and the second w fit nowhere and are passed over without losing what was
      // typed: w, i and s count, and the p below completes the word.
      for (const char* letter : {"w", "q", "i", "LEFT", "s", "w"}) typeKey(letter);
      EXPECT_FALSE(transition()->visible()) << "three letters of four";
      typeKey("p");
    } else {
      clickOnScreen(HiddenObjects::SKIP_BUTTON);
    }
    ASSERT_TRUE(transition()->visible()) << c.scene;
    EXPECT_EQ(transition()->currentFrame(), 6);
    const auto leaving = search();
    if (c.cheat) {
      // The animation's frame is noted before the word is typed again. A restart would throw it
      // back to the beginning, so a higher frame shows that it simply ran on.
      const int frame = transition()->animation()->currentFrame();
      for (const char* letter : {"w", "i", "s", "p"}) typeKey(letter);
      EXPECT_GT(transition()->animation()->currentFrame(), frame) << "the word does not start it again";
    }
    throughTransition(6, c.next);
    EXPECT_FALSE(search());
  }
}

TEST_F(SearchRun, TheBoutiquesSixItemsLeadToTheHaircare) {
  startOn("HiddenObjects2");
  EXPECT_EQ(&search()->scene(), &HiddenObjects::SECOND);
  // One item short of the end the label must still be the boutique's; the last one changes it at
  // once.
  findUpTo(HiddenObjects::SECOND.items - 1);
  EXPECT_EQ(label(), "HiddenObjects2");
  findUpTo(HiddenObjects::SECOND.items);
  EXPECT_TRUE(transition()->visible());
  EXPECT_EQ(label(), "Haircial");
  throughTransition(6, "Haircial");
}

// A child who tries: see ChildSearcher. ODELIA_SEARCH_SEEDS=N plays more rounds for a closer figure.
TEST_F(SearchRun, AChildFindsEverythingInBothScenes) {
  const char* more = std::getenv("ODELIA_SEARCH_SEEDS");
  const int rounds = more ? std::atoi(more) : 4;
  for (const char* label : {"HiddenObjects", "HiddenObjects2"}) {
    int finished = 0, clicks = 0, resting = 0;
    double longest = 0, total = 0;
    for (int seed = 1; seed <= rounds; ++seed) {
      enter(label);
      const auto scene = search();
      ChildSearcher child(runtime, static_cast<unsigned>(seed));
      int tick = 0;
      // Ends when the list has run out or the time is up. A round given up still has an item
      // sought, which is how the two are told apart below.
      for (; tick < MOST_SEARCH_TICKS && scene->soughtNumber() >= 0; ++tick) {
        child.play(*scene);
        ticks();
      }
      const double secondsTaken = tick / double(platform::Stage::FRAME_RATE);
      const bool done = scene->soughtNumber() < 0;
      finished += done ? 1 : 0;
      clicks += child.clicks();
      resting += child.restingClicks();
      // Only finished rounds go into the times, so the average is divided by their number and a
      // round that was given up cannot distort it.
      if (done) {
        longest = std::max(longest, secondsTaken);
        total += secondsTaken;
      }
      std::printf("%s seed %d: %s in %.1f s, %d clicks, %d while resting\n", label, seed,
                  done ? "found all" : "gave up", secondsTaken, child.clicks(), child.restingClicks());
      // The transition has to be over before the next round enters a scene. Where it leads depends
      // on which scene was played.
      if (done) throughTransition(6, &scene->scene() == &HiddenObjects::FIRST ? "Facial" : "Haircial");
    }
    std::printf("%s: a child finished %d of %d, %.1f s on average, %.1f s at most, %.1f clicks a round, %.1f of "
                "them while the objects rested\n",
                label, finished, rounds, finished ? total / finished : 0.0, longest, double(clicks) / rounds,
                double(resting) / rounds);
    EXPECT_EQ(finished, rounds) << label;
    // The search may run to 180 seconds, so a round of 150 is finished and measured, and then
    // fails here.
    EXPECT_LT(longest, 120) << label << ": no child should search for over two minutes";
  }
}

}  // namespace
