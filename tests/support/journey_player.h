#pragma once
// A child playing the whole game through the real input path, from the preloader (or the title) to
// the final picture and back to the title with replay. It knows only what a child sees: the screen
// shown, its buttons, the item a search asks for, the tool a care screen offers; on each screen it
// plays like the screens' own child-like players and gives up after a time limit.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "care/care_screen.h"
#include "core/util.h"
#include "dressup/end_screen_final.h"
#include "dressup/flower_shop.h"
#include "dressup/makeover.h"
#include "platform/app/input_event.h"
#include "platform/app/object_path.h"
#include "platform/app/runtime.h"
#include "race/race_game.h"
#include "race/world_game.h"
#include "search/hidden_objects.h"
#include "shell/game.h"
#include "shell/preloader_splash.h"
#include "shell/titlescreen.h"
#include "shell/transition.h"
#include "support/care_players.h"
#include "support/dressup_players.h"
#include "support/race_drivers.h"
#include "support/search_players.h"

namespace journey_test {

// Every stop of the journey, in order, from the title back to it.
inline const std::vector<std::string> JOURNEY = {"Titlescreen", "RaceGame",  "HiddenObjects", "Facial",
                                                "HiddenObjects2", "Haircial", "Makeover",      "FlowerShop",
                                                "RaceGame",       "FinalEndScreen", "Titlescreen"};

class JourneyPlayer {
 public:
  // The longest a child stays on one screen before the player gives up: three minutes.
  static constexpr uint64_t MOST_TICKS_PER_SCREEN = 3 * 60 * 30;

  struct Visit {
    std::string label;
    uint64_t ticks;
  };

  // How one tick of the game is run: the runtime's tick, unless a caller also draws or measures it.
  using Ticker = std::function<void()>;

  JourneyPlayer(platform::Runtime& runtime, uint32_t seed, Ticker ticker = {})
      : runtime_(runtime), ticker_(ticker ? std::move(ticker) : Ticker([&runtime] { runtime.tick(); })),
        chance_(seed), seed_(seed) {}

  // Plays from wherever the game stands (the preloader or the title) through the whole journey to
  // the title again. Empty when it got there; else what stopped it.
  std::string playJourney() {
    visits_.clear();
    failure_.clear();
    const bool played = leavePreloader() && playTitle() && playRace() && playSearch() && playCare() &&
                        playSearch() && playCare() && playWardrobe() && playFlowerShop() && playRace() &&
                        playFinalScreen();
    return played ? "" : failure_;
  }

  const std::vector<Visit>& visits() const { return visits_; }
  uint64_t ticks() const { return ticks_; }

 private:
  std::shared_ptr<odelia::Game> game() const { return odelia::Game::singleton(); }
  std::shared_ptr<odelia::FlashTransition> transition() const {
    return std::dynamic_pointer_cast<odelia::FlashTransition>(odelia::Transition::singleton());
  }
  std::string label() const { return game() ? game()->currentLabel() : ""; }
  template <class T>
  std::shared_ptr<T> screen() const {
    if (!game()) return nullptr;
    for (const auto& child : game()->children())
      if (auto found = std::dynamic_pointer_cast<T>(child)) return found;
    return nullptr;
  }

  void tick() {
    ticker_();
    ++ticks_;
  }
  void wait(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 30); ++i) tick();
  }
  bool fail(const std::string& why) {
    failure_ = why + " (on '" + label() + "', seed " + std::to_string(seed_) + ")";
    return false;
  }
  // Ticks, doing `each` before every tick, until the condition holds or the screen's time is up.
  bool until(const std::function<bool()>& done, const std::string& what, const std::function<void()>& each = {}) {
    for (uint64_t i = 0; i < MOST_TICKS_PER_SCREEN && !done(); ++i) {
      if (each) each();
      tick();
    }
    return done() || fail("waited in vain for " + what);
  }
  bool click(const platform::DisplayObject& target) {
    auto at = platform::pointOnObject(runtime_.input(), target);
    if (!at) {
      const platform::Rect box = target.getBounds(nullptr);
      auto over = runtime_.input().targetAt({box.x + box.width / 2, box.y + box.height / 2});
      std::string path;
      for (auto o = over; o; o = o->parentShared()) path = o->name() + "/" + path;
      return fail("cannot reach '" + target.name() + "' (under '" + path + "', visible " + std::to_string(target.visible()) + ")");
    }
    for (auto kind : {platform::InputEvent::Kind::PointerMove, platform::InputEvent::Kind::PointerDown,
                      platform::InputEvent::Kind::PointerUp})
      runtime_.input().queue(platform::InputEvent::at(kind, *at));
    tick();
    return true;
  }
  bool clickPath(platform::DisplayObject* from, const std::string& path) {
    auto target = odelia::Util::getDisplayObjectByPath(from, path);
    return target ? click(*target) : fail("no '" + path + "'");
  }
  // The transition that came up: the next screen behind it, a moment to look, its next button.
  bool throughTransition(const std::string& to) {
    if (!until([&] { return label() == to; }, "the screen " + to)) return false;
    wait(0.6);
    auto next = platform::childAs<odelia::MovieButton>(*transition(), odelia::FlashTransition::NEXT_BUTTON);
    if (next && transition()->visible()) {
      if (!click(*next)) return false;
      wait(0.5);  // the buttons shrink before the animation plays on
    }
    return until([&] { return !transition()->visible() || !transition()->animation()->isPlaying(); },
                 "the transition to " + to + " to play out") &&
           arrived(to);
  }
  bool step(bool done, const std::string& what) { return done || fail("no answer to " + what); }
  bool arrived(const std::string& to) {
    if (label() != to) return fail("expected '" + to + "'");
    visits_.push_back({to, ticks_});
    return true;
  }

  bool leavePreloader() {
    if (game()) return arrived("Titlescreen");
    std::shared_ptr<platform::DisplayObject> play;
    if (!until(
            [&] {
              play = platform::findObjectByPath(runtime_.stage(), odelia::PreloaderSplash::PLAY_BUTTON);
              return play != nullptr;
            },
            "the preloader's play button"))
      return false;
    wait(0.5);
    return click(*play) && until([&] { return game() != nullptr; }, "the game") && arrived("Titlescreen");
  }

  bool playTitle() {
    wait(2.3);  // the title's buttons pop in
    auto title = screen<odelia::Titlescreen>();
    return title && clickPath(title.get(), odelia::Titlescreen::PLAY_BUTTON) && throughTransition("RaceGame");
  }

  // The popup first, then a child's steering; a failed first race is started again from its popup.
  bool playRace() {
    const bool first = game()->currentMission() == odelia::WorldGame::QUEST_MISSION;
    auto race = screen<odelia::RaceGame>();
    if (!race || !until([&] { return race->isPaused2(); }, "the race's popup")) return false;
    wait(0.3);
    if (!clickPath(race.get(), first ? odelia::RaceGame::HINT_BUTTON : odelia::RaceGame::TUTORIAL_BUTTON))
      return false;
    race_test::ChildDriver driver(runtime_, chance_());
    const auto atTheEnd = [&] { return race->worldGame() && race->worldGame()->endRace(); };
    if (!until(atTheEnd, "the end of the race", [&] { driver.steer(*race->worldGame()); })) return false;
    driver.letGo();
    wait(2.1);
    if (auto failed = race->getChildByName(odelia::RaceGame::FAIL_POP_UP); failed && failed->visible()) {
      if (!clickPath(race.get(), odelia::RaceGame::RESET_BUTTON)) return false;
      wait(0.2);
      return playRace();
    }
    return throughTransition(first ? "HiddenObjects" : "FinalEndScreen");
  }

  bool playSearch() {
    auto search = screen<odelia::HiddenObjects>();
    if (!search) return fail("no search scene");
    search_test::ChildSearcher child(runtime_, chance_());
    const std::string next = search->scene().nextScreen;
    return until([&] { return search->soughtNumber() < 0; }, "every item found", [&] { child.play(*search); }) &&
           throughTransition(next);
  }

  bool playCare() {
    auto care = screen<odelia::CareScreen>();
    if (!care) return fail("no care screen");
    const std::string next = label() == "Facial" ? "HiddenObjects2" : "Makeover";
    care_test::ChildRubber child(runtime_, chance_());
    return until([&] { return transition()->visible(); }, "the last tool", [&] { child.play(*care); }) &&
           throughTransition(next);
  }

  // Her look: lipstick painted, a gown, a veil, something tried on and off, then done.
  bool playWardrobe() {
    dressup_test::ChildDresser child(runtime_, [this] { return screen<odelia::Makeover>(); }, chance_());
    wait(0.5);
    const auto pick = [&](int most) { return std::uniform_int_distribution(1, most)(chance_); };
    return step(child.openPage(1), "the makeup page") && step(child.paint(13, pick(5), 5), "the lipstick") &&
           step(child.openPage(2), "the gowns") && step(child.toggle(10, pick(6)), "a gown") &&
           step(child.openPage(5), "the veils") && step(child.toggle(14, pick(4)), "a veil") &&
           step(child.openPage(13), "the jewellery") && step(child.tryEverythingOnThePage() > 0, "the jewels") &&
           step(child.press(odelia::Makeover::DONE_TAG), "done") && throughTransition("FlowerShop");
  }

  bool playFlowerShop() {
    dressup_test::ChildDresser child(runtime_, [this] { return screen<odelia::Makeover>(); }, chance_());
    wait(0.5);
    if (!step(child.openPage(1), "the first bouquets")) return false;
    // One of the bouquets the page shows.
    std::vector<std::string> bouquets;
    for (const auto& shown : screen<odelia::Makeover>()->children())
      if (shown->name().starts_with(odelia::Makeover::BUTTON_SUB_TAG)) bouquets.push_back(shown->name());
    if (bouquets.empty()) return fail("no bouquet on the page");
    const std::string bouquet = bouquets[std::uniform_int_distribution<size_t>(0, bouquets.size() - 1)(chance_)];
    return step(child.turnPage(bouquet), bouquet) &&
           step(child.press("color2"), "a colour") && step(child.turnPage(odelia::Makeover::CLOSE_TAG), "close") &&
           step(child.press(odelia::Makeover::DONE_TAG), "done") && throughTransition("RaceGame");
  }

  // The picture saved, then replay.
  bool playFinalScreen() {
    auto final = screen<odelia::EndScreenFinal>();
    if (!final) return fail("no final screen");
    wait(1);
    if (!clickPath(final.get(), odelia::EndScreenFinal::SAVE_BUTTON)) return false;
    wait(1);
    return clickPath(final.get(), odelia::EndScreenFinal::REPLAY_BUTTON) && throughTransition("Titlescreen");
  }

  platform::Runtime& runtime_;
  Ticker ticker_;
  std::mt19937 chance_;
  uint32_t seed_;
  std::vector<Visit> visits_;
  std::string failure_;
  uint64_t ticks_ = 0;
};

}  // namespace journey_test
