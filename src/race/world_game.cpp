#include "race/world_game.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "core/input.h"
#include "platform/os/random.h"
#include "platform/tween/tween.h"
#include "race/background.h"
#include "race/coin.h"
#include "race/enemy_car.h"
#include "core/library_symbol.h"
#include "race/player.h"
#include "race/qitem.h"
#include "core/const.h"
#include "shell/game.h"

namespace odelia {

void WorldGame::construct() {
  Entity::construct();
  dynamicLayer_ = platform::childAs<platform::DisplayObjectContainer>(*this, DYNAMIC_LAYER);
  road1_ = platform::childAs<ScrollingStrip>(*this, ROAD_STRIP);
  bgb1_ = platform::childAs<ScrollingStrip>(*this, FAR_STRIP);
  bgf1_ = platform::childAs<Background>(*this, NEAR_STRIP);
  if (!dynamicLayer_) platform::Trace::write("race world: no '" + std::string(DYNAMIC_LAYER) + "', nothing can drive");
  addFrameScript(1, [this] { roadLimit = ROAD_BAND; });
}

void WorldGame::create() {
  Entity::create();
  roadLimit = CREATION_BAND;
  enemyCarVector.clear();
  moneyVector.clear();
  qItemVector.clear();
  qItems.fill(0);
  if (dynamicLayer_) dynamicLayer_->setPosition({x() + LAYER_OFFSET_X, y()});
  distanceTraveled = 0;
  searchForDestination = autoPilot = endRace = YOAO = YOLO = false;
  spawnAllow = beginRace = true;
  auto game = Game::singleton();
  if (!game) {
    platform::Trace::write("race world: no game clip, the race stands still");
    return;
  }
  bufferDistance = game->lapLength / 10;
  initializeWorld();
}

void WorldGame::initializeWorld() {
  addPlayer();
  addEnemyCar();
  if (mission() == COIN_MISSION) addMoney(COIN_ROW);
}

int WorldGame::mission() const {
  auto game = Game::singleton();
  return game ? game->currentMission : QUEST_MISSION;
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

double WorldGame::randomLane() const {
  return platform::randomUnit() * std::abs(roadLimit.x - roadLimit.y) + roadLimit.x + 1;
}

void WorldGame::addPlayer() {
  player = place<Player>(PLAYER_SYMBOL, PLAYER_START);
  if (player) playerSpeed = player->playerSpeed;
}

void WorldGame::addEnemyCar() {
  if (auto car = place<EnemyCar>(ENEMY_CAR_SYMBOL, {SPAWN_X, randomLane()})) enemyCarVector.push_back(car);
}

void WorldGame::addMoney(int count) {
  const double lane = randomLane();
  for (int i = 0; i < count; ++i) {
    auto coin = place<Coin>(COIN_SYMBOL, {SPAWN_X, lane});
    if (!coin) return;
    coin->setX(SPAWN_X + i * (coin->width() + COIN_GAP));
    moneyVector.push_back(coin);
  }
}

void WorldGame::addQuestItem() {
  if (std::accumulate(qItems.begin() + 1, qItems.end(), 0) >= QUEST_ITEMS_IN_ALL) return;
  const double lane = randomLane();
  int type = 0;
  do {
    type = static_cast<int>(std::floor(platform::randomUnit() * Qitem::TYPES)) + 1;
  } while (qItems[type] >= QUEST_ITEMS_OF_A_KIND);
  auto item = place<Qitem>(QITEM_SYMBOL, {SPAWN_X, lane});
  if (!item) return;
  item->setType(type);
  item->showMission(mission());
  qItemVector.push_back(item);
  ++qItems[type];
}

void WorldGame::updateWorld() {
  auto game = Game::singleton();
  if (!game || !player) return;
  game->roadLimitUp = roadLimit.y;
  game->roadLimitDown = roadLimit.x;
  if (dynamicLayer_) sortChildrenByY(*dynamicLayer_);
  if (beginRace)
    driveIntro();
  else
    drive(*game);
}

void WorldGame::driveIntro() {
  player->limitBounds = false;
  player->brainDead = true;
  player->update();
  player->setX(player->x() + playerSpeed * INTRO_SPEED_SHARE);
  if (player->x() >= INTRO_END_X) {
    beginRace = false;
    player->brainDead = false;
  }
}

void WorldGame::drive(const Game& game) {
  scrollStrips();
  player->limitBounds = true;
  player->update();
  playerSpeed = player->playerSpeed;
  distanceTraveled += playerSpeed / DISTANCE_UNIT;
  updateTraffic();
  if (distanceTraveled >= game.lapLength && !YOLO) {
    YOLO = true;
    handleDestinationEnd();
  }
  if (spawnAllow) {
    spawn(game);
  } else if (distanceTraveled - game.lapLength >= bufferDistance && !YOAO) {
    YOAO = true;
    initiateAutoPilot();
  }
  checkDestination();
}

// By the speed recorded on the previous tick.
void WorldGame::scrollStrips() {
  if (road1_) road1_->update(playerSpeed);
  if (bgb1_) bgb1_->update(playerSpeed * FAR_SCROLL_SHARE);
  if (bgf1_) bgf1_->update(playerSpeed);
}

// Over copies of the lists: a spent object is taken out of its list while it is updated.
void WorldGame::updateTraffic() {
  for (const auto& car : std::vector(enemyCarVector)) car->update(*player, playerSpeed);
  for (const auto& coin : std::vector(moneyVector)) coin->update(*player, playerSpeed);
  for (const auto& item : std::vector(qItemVector)) item->update(*player, playerSpeed);
}

void WorldGame::spawn(const Game& game) {
  if (++eCF >= Const::CAR_FREQUENCY) {
    eCF = -std::floor(platform::randomUnit() * Const::CAR_FREQUENCY);
    addEnemyCar();
  }
  if (++mF >= Const::COIN_FREQUENCY) {
    mF = -std::floor(platform::randomUnit() * Const::COIN_FREQUENCY);
    if (game.currentMission == COIN_MISSION) addMoney(COIN_ROW);
  }
  qIF += playerSpeed / DISTANCE_UNIT;
  if (qIF >= game.lapLength * QUEST_SPREAD / QUEST_ITEMS_IN_ALL) {
    qIF = 0;
    if (game.currentMission == QUEST_MISSION) addQuestItem();
  }
}

void WorldGame::handleDestinationEnd() { spawnAllow = false; }

void WorldGame::initiateAutoPilot() {
  revealDestination();
  Input::clear();
  autoPilot = true;
  player->brainDead = true;
  platform::Tween::to(player, LANE_SECONDS,
                      {.properties = {{"y", AUTOPILOT_LANE}},
                       .ease = platform::easing::quadOut,
                       .onComplete = [weak = std::weak_ptr<WorldGame>(std::static_pointer_cast<WorldGame>(self()))] {
                         if (auto world = weak.lock()) world->searchForDestination = true;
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
  if (!autoPilot || !searchForDestination) return;
  auto stop = stopClip();
  if (!stop) return;
  const double carX = player->localToGlobal({0, 0}).x;
  const double stopX = stop->localToGlobal({0, 0}).x;
  if (carX >= stopX - STOP_REACH && carX <= stopX + STOP_REACH) {
    player->applyBreaks();
    endRace = true;
  }
}

void WorldGame::sortChildrenByY(platform::DisplayObjectContainer& layer) {
  std::vector<platform::DisplayObjectPtr> sorted = layer.children();
  std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a->y() < b->y(); });
  for (int i = layer.numChildren() - 1; i >= 0; --i)
    if (layer.getChildAt(i) != sorted[static_cast<size_t>(i)])
      layer.setChildIndex(sorted[static_cast<size_t>(i)].get(), i);
}

void WorldGame::removeSpent(const platform::DisplayObject& object) {
  const auto isIt = [&](const auto& listed) { return listed.get() == &object; };
  std::erase_if(enemyCarVector, isIt);
  std::erase_if(moneyVector, isIt);
  std::erase_if(qItemVector, isIt);
  if (dynamicLayer_ && object.parent() == dynamicLayer_.get()) dynamicLayer_->removeChild(&object);
}

}  // namespace odelia
