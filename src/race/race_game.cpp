/*
 * Runs one race, driven by the frame event. create() wires the controls and leaves checkGo()
 * waiting; once the go flag is up, startRace() builds the world and update() takes over the ticks.
 * Each tick steps the world unless a pause or tutorial holds it, refreshes the display, opens a
 * requested pause menu and handles the end once. Pickups and spent objects report by events that
 * bubble up to the stage. Tween callbacks hold the screen weakly, so they do nothing for one that
 * is gone.
 */
#include "race/race_game.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <sstream>
#include <utility>

#include "core/base_main.h"
#include "core/input.h"
#include "core/keyboard_focus.h"
#include "core/library_symbol.h"
#include "platform/display/shape.h"
#include "platform/tween/tween.h"
#include "race/coin.h"
#include "race/pause_game_message.h"
#include "race/piggie.h"
#include "race/qitem.h"
#include "race/race_events.h"
#include "race/world_game.h"
#include "shell/game.h"
#include "shell/transition.h"
#include "sound/sound_list.h"
#include "sound/sound_track.h"

namespace odelia {

namespace {

// A taken quest item's icon glows white for a moment.
const platform::GlowFilter ICON_GLOW{
    .color = 0xFFFFFF, .alpha = 1, .blurX = 15, .blurY = 15, .strength = 2, .quality = 1};

// The race hears P before the pause menu's listener, so that the P that resumes does not pause again.
constexpr int PAUSE_KEY_PRIORITY = 1;

// The race's music: each track's volume at the end of the cross-fade.
constexpr std::pair<const char*, double> RACE_MUSIC[] = {
    {"Music3", RaceGame::RACE_MUSIC_VOLUME}, {"Music2", 0}, {"Music", 0}};

// Whole numbers without decimals ("40"), others as short as they go ("40.5").
std::string numberText(double value) {
  // The 1e15 bound keeps the cast within long long. Fractions, larger values, NaN and infinities
  // go to the stream, which writes up to 15 significant digits.
  if (std::isfinite(value) && value == std::floor(value) && std::abs(value) < 1e15)
    return std::to_string(static_cast<long long>(value));
  std::ostringstream text;
  text << std::setprecision(15) << value;
  return text.str();
}

void setText(const platform::DisplayObjectContainer& screen, const std::string& name, const std::string& text) {
  if (auto field = platform::childAs<platform::TextField>(screen, name)) field->setText(text);
}

void playSound(const char* name) { SoundList::singleton().getSound(name)->play(); }

}  // namespace

void RaceGame::restart() {
  auto game = Game::singleton();
  if (!game) return;
  // The detour through the empty frame matters when the race is already showing: going to the
  // frame the clip stands on would not build a new screen.
  game->gotoAndStop(Game::EMPTY_TAG);
  game->gotoAndStop(Game::RACEGAME_TAG);
}

std::weak_ptr<RaceGame> RaceGame::weakSelf() { return std::static_pointer_cast<RaceGame>(self()); }

int RaceGame::mission() const {
  auto game = Game::singleton();
  // Without a game clip the race counts as the quest mission, so callers need no null check.
  return game ? game->currentMission() : WorldGame::QUEST_MISSION;
}

void RaceGame::focusStage() {
  if (auto* stage = this->stage()) stage->setFocus(stage->self());
}

void RaceGame::setShown(const std::string& name, bool shown) {
  if (auto child = getChildByName(name)) child->setVisible(shown);
}

void RaceGame::create() {
  MenuPanel::create();
  setGameZone(ZONE);
  focusStage();
  if (auto* stage = this->stage()) Input::initialize(std::static_pointer_cast<platform::Stage>(stage->self()), false);
  Input::clear();
  const auto marker = getChildByName(MSG_INDEX);
  // Without the marker the menu goes on top, since numChildren() is one past the last index.
  // openPauseMenu() clamps the value again, because the number of children can change until then.
  msgIdx_ = marker ? getChildIndex(marker.get()) : numChildren();
  if (auto game = Game::singleton()) game->clearQuestItems();
  // Kept in a field because checkGo() needs the same listener to take it off again.
  goCheck_ = listener(&RaceGame::checkGo);
  listenWhileVisible(this, platform::Event::ENTER_FRAME, goCheck_);
  listenWhileVisible(stage(), platform::KeyboardEvent::KEY_DOWN, listener(&RaceGame::handlePauseKey), false,
                     PAUSE_KEY_PRIORITY);
  // The condition is asked later, through a weak pointer: a screen that is gone, off the stage,
  // without a world or paused answers false. A tutorial hold does not count here.
  KeyboardFocus::lendArrowKeys([weak = weakSelf()] {
    auto race = weak.lock();
    return race && race->stage() && race->worldGame_ && !race->isPaused();
  });
  for (const auto& [track, volume] : RACE_MUSIC)
    platform::Tween::to(SoundList::singleton().getSound(track), MUSIC_FADE_SECONDS,
                        {.properties = {{"volume", volume}}, .ease = nullptr});
  wireControls();
}

void RaceGame::wireControls() {
  auto self = std::static_pointer_cast<RaceGame>(this->self());
  setShown(FAIL_POP_UP, false);
  MovieButton::setButtonNameClick(this, FAIL_GAMES_BUTTON, BaseMain::callback(&BaseMain::handleGamesClick));
  MovieButton::setButtonNameClick(this, RESET_BUTTON, MovieButton::bind(self, &RaceGame::handleResetClick));
  setShown(TUTORIAL, false);
  MovieButton::setButtonNameClick(this, TUTORIAL_BUTTON, MovieButton::bind(self, &RaceGame::handleTutorialClick));
  MovieButton::setButtonNameClick(this, PAUSE_BUTTON, MovieButton::bind(self, &RaceGame::handlePauseClick));
  MovieButton::setButtonNameClick(this, SKIP_BUTTON, MovieButton::bind(self, &RaceGame::handleSkipClick));
  if (mission() == WorldGame::QUEST_MISSION) setShown(SKIP_BUTTON, false);
}

void RaceGame::checkGo(platform::Event&) {
  if (!gogo()) return;
  // Taken off before the race starts, so that startRace() runs once; a second run would build
  // another world and double the listeners.
  stopListening(this, platform::Event::ENTER_FRAME, goCheck_);
  startRace();
}

void RaceGame::startRace() {
  listenWhileVisible(stage(), RaceEvents::COLLECTED, listener(&RaceGame::handleCollected));
  listenWhileVisible(stage(), RaceEvents::KILL_ME, listener(&RaceGame::handleKillMe));
  worldGame_ = buildSymbol<WorldGame>(*this, WORLD_SYMBOL);
  if (worldGame_) {
    // Added before it is placed: its create() runs as it is added, at x = 0, and puts its dynamic
    // layer at its own x + 520, that is 520 in the world; placed at (-520, -15) the world then
    // shows the layer at (0, -15) on the stage, where the race's coordinates expect it.
    addChildAt(worldGame_, 0);
    worldGame_->setPosition(WORLD_POSITION);
  }
  setUpDisplay();
  // Added last, so that the first update() finds the world and the display set up.
  listenWhileVisible(this, platform::Event::ENTER_FRAME, listener(&RaceGame::update));
}

void RaceGame::setUpDisplay() {
  setShown(HINT, false);
  MovieButton::setButtonNameClick(
      this, HINT_BUTTON, MovieButton::bind(std::static_pointer_cast<RaceGame>(self()), &RaceGame::handleHintClick));
  // The coin mission hides the quest icons, their counters and the holder together.
  const bool questShown = mission() != WorldGame::COIN_MISSION;
  for (int type = 1; type <= Qitem::TYPES; ++type) {
    const std::string icon = QUEST_ICON_TAG + std::to_string(type);
    if (auto clip = platform::childAs<platform::MovieClip>(*this, icon)) clip->gotoAndStop(mission());
    setShown(icon, questShown);
    setShown(ITEM_TEXT_TAG + std::to_string(type) + ITEM_TEXT_END, questShown);
  }
  setShown(HOLDER, questShown);
}

void RaceGame::update(platform::Event&) {
  // Repeated each tick, since a click on a child can move the keyboard focus off the stage.
  focusStage();
  // The world steps before the display is refreshed, so a pickup taken in this tick already shows
  // in the counters. Both holds skip this step alone.
  if (worldGame_ && !isPaused() && !heldByTutorial_) worldGame_->updateWorld();
  updateDisplay();
  showTutorialOnce();
  // Asked already counts as paused, so the world stands still from the request on. Moving to
  // MenuOpen keeps the next tick from opening a second menu.
  if (pause_ == Pause::Asked) {
    pause_ = Pause::MenuOpen;
    openPauseMenu();
  }
  // Without ended_, a world that goes on reporting its end would have the race's money added again
  // each tick.
  if (worldGame_ && worldGame_->endRace() && !ended_) {
    ended_ = true;
    endTheRace();
  }
}

// The first mission shows its hint, the last its coin tutorial; either holds the race until closed.
void RaceGame::showTutorialOnce() {
  if (tutorialShown_) return;
  const char* tutorial = mission() == WorldGame::QUEST_MISSION  ? HINT
                         : mission() == WorldGame::COIN_MISSION ? TUTORIAL
                                                                : nullptr;
  if (!tutorial) return;
  // This comes after the world's step, so the world moves once before the hold begins. The flag
  // belongs to this screen, so a restarted race shows its tutorial again.
  tutorialShown_ = heldByTutorial_ = true;
  setShown(tutorial, true);
}

void RaceGame::updateDisplay() {
  auto game = Game::singleton();
  if (!game) return;
  // Only the sum is shown here: a total of 40 with one coin taken reads "50$". The total itself
  // changes in endTheRace().
  setText(*this, MONEY_TEXT, numberText(game->TotalMoney() + currentMoney_) + "$");
  for (int type = 1; type <= Qitem::TYPES; ++type)
    setText(*this, ITEM_TEXT_TAG + std::to_string(type) + ITEM_TEXT_END,
            std::to_string(game->qItemsCollected()[type]) + "/" + std::to_string(game->requiredQItems()[type]));
  const auto bar = platform::childAs<platform::DisplayObjectContainer>(*this, PROGRESS_BAR);
  const auto distanceBar = bar ? bar->getChildByName(DISTANCE_BAR) : nullptr;
  const auto marker = bar ? bar->getChildByName(MARKER) : nullptr;
  if (worldGame_ && distanceBar && marker) {
    const double width = distanceBar->width();
    // The full distance is the lap, the world's buffer and a tenth of a lap more: a lap of 1000
    // with a buffer of 200 gives 1300.
    const double fullDistance = game->lapLength() + worldGame_->bufferDistance() + game->lapLength() / 10;
    // The marker runs from minus half the bar's width to plus half: on a bar 200 wide, halfway is
    // 0.5 * 200 - 100 = 0.
    marker->setX(worldGame_->distanceTraveled() / fullDistance * width - width / 2);
  }
  if (mission() == WorldGame::QUEST_MISSION) {
    setShown(MONEY_TEXT, false);
    setShown(PIGGIE, false);
  }
}

void RaceGame::openPauseMenu() {
  auto menu = buildSymbol<PauseGameMessage>(*this, PAUSE_MENU_SYMBOL);
  if (!menu) return;
  menu->setPosition({0, 0});
  addChildAt(menu, std::clamp(msgIdx_, 0, numChildren()));
  // Held weakly, so this field does not keep a removed menu alive.
  pauseMenu_ = menu;
}

void RaceGame::resumeGame() { pause_ = Pause::Running; }

void RaceGame::endTheRace() {
  auto game = Game::singleton();
  if (!game) return;
  bool passed = true;
  // One kind below its requirement fails the race, however many of the others were taken. The coin
  // mission goes on whatever these counts say.
  for (int type = 1; type <= Qitem::TYPES; ++type)
    passed = passed && game->qItemsCollected()[type] >= game->requiredQItems()[type];
  if (passed || mission() == WorldGame::COIN_MISSION) {
    // The race's money joins the total on this path only; a failed race leaves the total as it
    // was.
    game->setTotalMoney(game->TotalMoney() + currentMoney_);
    const bool last = mission() == WorldGame::COIN_MISSION;
    // A race restarted meanwhile is another screen: this one's way on is void.
    platform::Tween::delayedCall(LEAVE_DELAY, [weak = weakSelf(), last] {
      auto race = weak.lock();
      // created() is asked as well as the pointer, since a screen object can outlive its time on
      // display.
      if (!race || !race->created()) return;
      if (last)
        Transition::start(Game::FINALENDSCREEN_TAG, TO_FINAL_VARIANT);
      else
        Transition::start(Game::HIDDENOBJECTS_TAG, TO_SEARCH_VARIANT);
    });
    return;
  }
  if (auto popUp = getChildByName(FAIL_POP_UP)) {
    popUp->setVisible(true);
    // Starts at alpha 0, so the pop-up fades in instead of appearing at full strength.
    popUp->setAlpha(0);
    platform::Tween::to(popUp, FAIL_FADE_SECONDS, {.properties = {{"alpha", 1}}});
  }
}

void RaceGame::handleCollected(platform::Event& event) {
  event.stopPropagation();
  // The listener sits on the stage, so the target tells which pickup was taken. A pickup that is
  // neither a coin nor a quest item is ignored.
  if (auto* coin = dynamic_cast<Coin*>(event.target()))
    takeCoin(*coin);
  else if (auto* item = dynamic_cast<Qitem*>(event.target()))
    takeQuestItem(*item);
}

void RaceGame::takeCoin(Coin& coin) {
  playSound("CollectCoin");
  // Counted now and not when the coin lands, so a race that ends during the 0.3 second flight
  // still includes it.
  currentMoney_ += COIN_VALUE;
  platform::Tween::to(coin.self(), DROP_SECONDS,
                      {.properties = {{"x", COIN_DROP.x}, {"y", COIN_DROP.y}},
                       .onComplete = [piggie = std::weak_ptr(platform::childAs<Piggie>(*this, PIGGIE))] {
                         if (auto bank = piggie.lock()) bank->bounce();
                       }});
}

void RaceGame::takeQuestItem(Qitem& item) {
  playSound("Cling");
  // The item counted itself before it reported, so only the show is left. Its type is copied into
  // the callback, which then does not need the item when the flight ends.
  platform::Tween::to(
      item.self(), DROP_SECONDS,
      {.properties = {{"x", ITEM_DROP.x}, {"y", ITEM_DROP.y}}, .onComplete = [weak = weakSelf(), type = item.type()] {
         if (auto race = weak.lock()) race->glowIcon(type);
       }});
}

void RaceGame::glowIcon(int type) {
  auto icon = getChildByName(QUEST_ICON_TAG + std::to_string(type));
  if (!icon) return;
  icon->setFilters({ICON_GLOW});
  platform::Tween::delayedCall(GLOW_SECONDS, [weak = std::weak_ptr(icon)] {
    // The empty list removes whatever filters the icon has, not the glow alone.
    if (auto glowing = weak.lock()) glowing->setFilters({});
  });
}

void RaceGame::handleKillMe(platform::Event& event) {
  event.stopPropagation();
  auto* spent = dynamic_cast<platform::DisplayObject*>(event.target());
  // This runs inside the sender's dispatchEvent(), so the object can be off the road when send()
  // returns; Car::update() checks its parent for that reason.
  if (worldGame_ && spent) worldGame_->removeSpent(*spent);
}

void RaceGame::handlePauseClick(platform::MouseEvent&) {
  // Only a running race takes the request, so a click while the menu is open changes nothing.
  if (pause_ == Pause::Running) pause_ = Pause::Asked;
}

void RaceGame::handlePauseKey(platform::KeyboardEvent& event) {
  // Unlike the button, the key does nothing until the world is built.
  if (event.keyCode == PauseGameMessage::RESUME_KEY && worldGame_ && pause_ == Pause::Running) pause_ = Pause::Asked;
}

// Leaves without endTheRace(), so the money taken in this race is not added to the total.
void RaceGame::handleSkipClick(platform::MouseEvent&) { Transition::start(Game::FINALENDSCREEN_TAG, TO_FINAL_VARIANT); }

void RaceGame::handleResetClick(platform::MouseEvent&) { restart(); }

// The hint's panel slides down, then the hint fades out and lets the race go. Its button serves once.
void RaceGame::handleHintClick(platform::MouseEvent&) {
  // Removed before the slide starts, because another click during it would start a second slide
  // from wherever the panel then stood.
  MovieButton::removeButtonNameClick(this, HINT_BUTTON);
  auto hint = platform::childAs<platform::DisplayObjectContainer>(*this, HINT);
  auto panel = hint ? hint->getChildByName(HINT_PANEL) : nullptr;
  if (!panel) {
    fadeHintOut();
    return;
  }
  platform::Tween::to(panel, HINT_SLIDE_SECONDS,
                      {.properties = {{"y", panel->y() + HINT_SLIDE}}, .onComplete = [weak = weakSelf()] {
                         if (auto race = weak.lock()) race->fadeHintOut();
                       }});
}

void RaceGame::fadeHintOut() {
  auto hint = getChildByName(HINT);
  // With no hint to fade, no callback would come to end the hold, so it ends here.
  if (!hint) {
    heldByTutorial_ = false;
    return;
  }
  // The hold lasts until the fade is complete: with a panel, 0.5 + 0.25 seconds after the click.
  platform::Tween::to(hint, HINT_FADE_SECONDS, {.properties = {{"alpha", 0}}, .onComplete = [weak = weakSelf()] {
                                                  auto race = weak.lock();
                                                  if (!race) return;
                                                  race->setShown(HINT, false);
                                                  race->heldByTutorial_ = false;
                                                }});
}

void RaceGame::handleTutorialClick(platform::MouseEvent&) {
  // There is no fade here, so the next update() steps the world again unless the race is paused.
  heldByTutorial_ = false;
  setShown(TUTORIAL, false);
}

}  // namespace odelia
