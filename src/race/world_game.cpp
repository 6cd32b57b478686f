/*
 * Runs a race as a phase machine that updateWorld advances one tick at a time. A tick either moves
 * the intro drive along or runs a full step: scroll, move the player, add the distance, update
 * traffic and pickups, then spawn or start the autopilot. The distance is measured against the lap
 * length held by the Game singleton and decides when spawning ends and the autopilot begins.
 * Traffic and pickups stand in the dynamic layer and in a list per kind; removal touches both.
 */
#include "race/world_game.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "core/const.h"
#include "core/input.h"
#include "core/library_symbol.h"
#include "platform/os/random.h"
#include "platform/tween/tween.h"
#include "race/background.h"
#include "race/coin.h"
#include "race/enemy_car.h"
#include "race/player.h"
#include "race/qitem.h"
#include "shell/game.h"

namespace odelia {

void WorldGame::construct() {
  Entity::construct();
  dynamicLayer_ = platform::childAs<platform::DisplayObjectContainer>(*this, DYNAMIC_LAYER);
  road1_ = platform::childAs<ScrollingStrip>(*this, ROAD_STRIP);
  bgb1_ = platform::childAs<ScrollingStrip>(*this, FAR_STRIP);
  bgf1_ = platform::childAs<Background>(*this, NEAR_STRIP);
  if (!dynamicLayer_) platform::Trace::write("race world: no '" + std::string(DYNAMIC_LAYER) + "', nothing can drive");
  addFrameScript(1, [this] { roadLimit_ = ROAD_BAND; });
}

void WorldGame::create() {
  Entity::create();
  roadLimit_ = CREATION_BAND;
  enemyCarVector_.clear();
  moneyVector_.clear();
  qItemVector_.clear();
  qItems_.fill(0);
  if (dynamicLayer_) dynamicLayer_->setPosition({x() + LAYER_OFFSET_X, y()});
  distanceTraveled_ = 0;
  phase_ = Phase::Intro;
  auto game = Game::singleton();
  if (!game) {
    platform::Trace::write("race world: no game clip, the race stands still");
    return;
  }
  // The autopilot waits this much beyond the lap: for a lap of 500 it starts at 550.
  bufferDistance_ = game->lapLength() / 10;
  initializeWorld();
}

void WorldGame::initializeWorld() {
  addPlayer();
  addEnemyCar();
  if (mission() == COIN_MISSION) addMoney(COIN_ROW);
}

int WorldGame::mission() const {
  auto game = Game::singleton();
  return game ? game->currentMission() : QUEST_MISSION;
}

template <class T>
std::shared_ptr<T> WorldGame::place(const char* symbol, platform::Point at) {
  if (!dynamicLayer_) return nullptr;
  auto object = buildSymbol<T>(*this, symbol);
  if (!object) return nullptr;
  object->setPosition(at);
  dynamicLayer_->addChild(object);
  return object;
}

// The band's height scales the draw, and the upper edge plus 1 shifts it. In the band from -27 to
// 260 a draw of 0.5 gives 0.5 * 287 - 27 + 1 = 117.5.
double WorldGame::randomLane() const {
  return platform::randomUnit() * std::abs(roadLimit_.x - roadLimit_.y) + roadLimit_.x + 1;
}

void WorldGame::addPlayer() {
  player_ = place<Player>(PLAYER_SYMBOL, PLAYER_START);
  if (player_) playerSpeed_ = player_->playerSpeed;
}

void WorldGame::addEnemyCar() {
  if (auto car = place<EnemyCar>(ENEMY_CAR_SYMBOL, {SPAWN_X, randomLane()})) enemyCarVector_.push_back(car);
}

void WorldGame::addMoney(int count) {
  const double lane = randomLane();
  for (int i = 0; i < count; ++i) {
    auto coin = place<Coin>(COIN_SYMBOL, {SPAWN_X, lane});
    if (!coin) return;
    // The coin's width is known only once it is built, so the row is spaced here. For a width of
    // 40 the step is 55: x 1200, 1255, 1310 and so on.
    coin->setX(SPAWN_X + i * (coin->width() + COIN_GAP));
    moneyVector_.push_back(coin);
  }
}

void WorldGame::addQuestItem() {
  // This test also lets the loop below end: with fewer than 20 spawned over four kinds, at least
  // one kind is still under 5.
  if (std::accumulate(qItems_.begin() + 1, qItems_.end(), 0) >= QUEST_ITEMS_IN_ALL) return;
  const double lane = randomLane();
  int type = 0;
  do {
    type = static_cast<int>(std::floor(platform::randomUnit() * Qitem::TYPES)) + 1;
  } while (qItems_[type] >= QUEST_ITEMS_OF_A_KIND);
  auto item = place<Qitem>(QITEM_SYMBOL, {SPAWN_X, lane});
  if (!item) return;
  item->setType(type);
  item->showMission(mission());
  qItemVector_.push_back(item);
  ++qItems_[type];
}

void WorldGame::updateWorld() {
  auto game = Game::singleton();
  if (!game || !player_) return;
  game->setRoadLimits(roadLimit_.x, roadLimit_.y);
  if (dynamicLayer_) sortChildrenByY(*dynamicLayer_);
  if (beginRace())
    driveIntro();
  else
    drive(*game);
}

void WorldGame::driveIntro() {
  player_->limitBounds = false;
  player_->brainDead = true;
  player_->update();
  // With a speed of 10 this adds 8 a tick, so the 1000 from x -600 to 400 take 125 ticks, apart
  // from any movement the player's own update makes.
  player_->setX(player_->x() + playerSpeed_ * INTRO_SPEED_SHARE);
  if (player_->x() >= INTRO_END_X) {
    phase_ = Phase::Racing;
    player_->brainDead = false;
  }
}

void WorldGame::drive(const Game& game) {
  scrollStrips();
  player_->limitBounds = true;
  player_->update();
  playerSpeed_ = player_->playerSpeed;
  distanceTraveled_ += playerSpeed_ / DISTANCE_UNIT;
  updateTraffic();
  if (distanceTraveled_ >= game.lapLength() && !YOLO()) handleDestinationEnd();
  // Read after the lap test above, so spawning stops in the very tick the lap is driven.
  if (spawnAllow()) {
    spawn(game);
  } else if (distanceTraveled_ - game.lapLength() >= bufferDistance_ && !YOAO()) {
    initiateAutoPilot();
  }
  checkDestination();
}

// By the speed recorded on the previous tick.
void WorldGame::scrollStrips() {
  if (road1_) road1_->update(playerSpeed_);
  if (bgb1_) bgb1_->update(playerSpeed_ * FAR_SCROLL_SHARE);
  if (bgf1_) bgf1_->update(playerSpeed_);
}

// Over copies of the lists: a spent object is taken out of its list while it is updated.
void WorldGame::updateTraffic() {
  for (const auto& car : std::vector(enemyCarVector_)) car->update(*player_, playerSpeed_);
  for (const auto& coin : std::vector(moneyVector_)) coin->update(*player_, playerSpeed_);
  for (const auto& item : std::vector(qItemVector_)) item->update(*player_, playerSpeed_);
}

void WorldGame::spawn(const Game& game) {
  if (++eCF_ >= Const::CAR_FREQUENCY) {
    // Starting below zero varies the gap between one and about two frequencies. With a frequency
    // of 100 and a draw of 0.37 the count restarts at -37, and the next car comes 137 ticks later.
    eCF_ = -std::floor(platform::randomUnit() * Const::CAR_FREQUENCY);
    addEnemyCar();
  }
  if (++mF_ >= Const::COIN_FREQUENCY) {
    mF_ = -std::floor(platform::randomUnit() * Const::COIN_FREQUENCY);
    if (game.currentMission() == COIN_MISSION) addMoney(COIN_ROW);
  }
  qIF_ += playerSpeed_ / DISTANCE_UNIT;
  // Measured in distance, not ticks. A lap of 500 gives 500 * 0.8 / 20 = 20 between items, so the
  // twentieth is due at about 400.
  if (qIF_ >= game.lapLength() * QUEST_SPREAD / QUEST_ITEMS_IN_ALL) {
    qIF_ = 0;
    if (game.currentMission() == QUEST_MISSION) addQuestItem();
  }
}

void WorldGame::handleDestinationEnd() { phase_ = Phase::LapDriven; }

void WorldGame::initiateAutoPilot() {
  phase_ = Phase::ToLane;
  revealDestination();
  Input::clear();
  player_->brainDead = true;
  platform::Tween::to(player_, LANE_SECONDS,
                      {.properties = {{"y", AUTOPILOT_LANE}},
                       .ease = platform::easing::quadOut,
                       .onComplete = [weak = std::weak_ptr<WorldGame>(std::static_pointer_cast<WorldGame>(self()))] {
                         // The weak pointer lets the world go while the tween runs; the phase test
                         // admits only a world still heading for the lane.
                         auto world = weak.lock();
                         if (world && world->phase_ == Phase::ToLane) world->phase_ = Phase::Searching;
                       }});
}

std::shared_ptr<platform::DisplayObject> WorldGame::stopClip() const {
  return bgf1_ ? bgf1_->stopClipOf(mission()) : nullptr;
}

void WorldGame::revealDestination() {
  if (!bgf1_) return;
  if (auto second = bgf1_->secondClipOf(mission())) second->setVisible(true);
  auto stop = bgf1_->stopClipOf(mission());
  if (!stop) return;
  if (mission() == COIN_MISSION)
    platform::Tween::delayedCall(LATE_REVEAL_SECONDS, [weak = std::weak_ptr(stop)] {
      if (auto clip = weak.lock()) clip->setVisible(true);
    });
  else
    stop->setVisible(true);
}

void WorldGame::checkDestination() {
  if (!searchForDestination()) return;
  auto stop = stopClip();
  if (!stop) return;
  // The car and the stop clip have different parents, so their x values compare only in stage
  // coordinates. With the stop at 900 the car halts anywhere from 800 to 1000.
  const double carX = player_->localToGlobal({0, 0}).x;
  const double stopX = stop->localToGlobal({0, 0}).x;
  if (carX >= stopX - STOP_REACH && carX <= stopX + STOP_REACH) {
    player_->applyBreaks();
    phase_ = Phase::Arrived;
  }
}

void WorldGame::sortChildrenByY(platform::DisplayObjectContainer& layer) {
  std::vector<platform::DisplayObjectPtr> sorted = layer.children();
  std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a->y() < b->y(); });
  // Filled from the top down: moving a child up to place i shifts only those below it, so the
  // places above stay settled.
  for (int i = layer.numChildren() - 1; i >= 0; --i)
    if (layer.getChildAt(i) != sorted[static_cast<size_t>(i)])
      layer.setChildIndex(sorted[static_cast<size_t>(i)].get(), i);
}

// The object is matched by address and still read after the lists have dropped it, so something
// else must hold it meanwhile, as the copies in updateTraffic do.
void WorldGame::removeSpent(const platform::DisplayObject& object) {
  const auto isIt = [&](const auto& listed) { return listed.get() == &object; };
  std::erase_if(enemyCarVector_, isIt);
  std::erase_if(moneyVector_, isIt);
  std::erase_if(qItemVector_, isIt);
  if (dynamicLayer_ && object.parent() == dynamicLayer_.get()) dynamicLayer_->removeChild(&object);
}

}  // namespace odelia
