#pragma once
// The race world: the scrolling scenery and road strips, and the dynamic layer holding the
// player's car, the traffic and the pickups, kept in depth order by y. One update per tick: the
// intro drive, then scrolling, distance, traffic and pickups, spawning, the end of the lap, the
// autopilot to the destination and the stop in front of it. The race screen builds one world per
// race, updates it while the race is not held, and watches endRace.

#include <array>
#include <memory>
#include <vector>

#include "core/entity.h"
#include "platform/display/geometry.h"

namespace odelia {

class Background;
class Coin;
class EnemyCar;
class Game;
class Player;
class Qitem;
class ScrollingStrip;

class WorldGame : public Entity {
 public:
  static constexpr const char* FAR_STRIP = "bgb1";
  static constexpr const char* SKY_STRIP = "bgb2";
  static constexpr const char* NEAR_STRIP = "bgf1";
  static constexpr const char* ROAD_STRIP = "road1";
  static constexpr const char* ROAD_BASE = "road2";
  static constexpr const char* DYNAMIC_LAYER = "DynamicLayer";
  static constexpr const char* PLAYER_SYMBOL = "Player";
  static constexpr const char* ENEMY_CAR_SYMBOL = "EnemyCar";
  static constexpr const char* COIN_SYMBOL = "Coin";
  static constexpr const char* QITEM_SYMBOL = "Qitem";

  // Quest items are collected in the first mission, coins in the last.
  static constexpr int QUEST_MISSION = 1;
  static constexpr int COIN_MISSION = 5;

  // Drivable bands in the dynamic layer's y: x the upper edge, y the lower. The wide one holds
  // for the spawns of the world's creation, the narrow one from its first frame on.
  static constexpr platform::Point CREATION_BAND{-27, 402.8};
  static constexpr platform::Point ROAD_BAND{-27, 260};
  // The dynamic layer stands this far right of the world's own x.
  static constexpr double LAYER_OFFSET_X = 520;
  static constexpr platform::Point PLAYER_START{-600, 100};
  // The intro drive moves the car at this share of its speed until it reaches INTRO_END_X.
  static constexpr double INTRO_SPEED_SHARE = 0.8;
  static constexpr double INTRO_END_X = 400;
  // The far scenery scrolls at this share of the car's speed.
  static constexpr double FAR_SCROLL_SHARE = 0.8;
  // The distance counts the car's speed in these units.
  static constexpr double DISTANCE_UNIT = 100;
  static constexpr double SPAWN_X = 1200;
  static constexpr double COIN_GAP = 15;
  static constexpr int COIN_ROW = 5;
  static constexpr int QUEST_ITEMS_IN_ALL = 20;
  static constexpr int QUEST_ITEMS_OF_A_KIND = 5;
  // Quest items spread over this share of the lap.
  static constexpr double QUEST_SPREAD = 0.8;
  // The autopilot takes the car to this lane in LANE_SECONDS, then looks for the stop clip.
  static constexpr double AUTOPILOT_LANE = 0;
  static constexpr double LANE_SECONDS = 1;
  // In the last mission the stop clip appears this long after the rest of the destination.
  static constexpr double LATE_REVEAL_SECONDS = 2;
  // The car stops when its stage x is this close to the stop clip's.
  static constexpr double STOP_REACH = 100;

  // Finds the strips and the dynamic layer; from the first frame on, the band is ROAD_BAND.
  void construct() override;

  // One tick of the simulation.
  void updateWorld();

  void addPlayer();
  void addEnemyCar();
  // A row of coins in one random lane.
  void addMoney(int count = 1);
  // A quest item of a random kind, while fewer than 20 in all and 5 of the kind have spawned.
  void addQuestItem();
  // Ends spawning.
  void handleDestinationEnd();
  // Reveals the destination and hands the car to the autopilot.
  void initiateAutoPilot();
  // Orders the layer's children by y, ascending: lower on the road draws over higher.
  static void sortChildrenByY(platform::DisplayObjectContainer& layer);
  // A spent object: taken out of its list and off the road.
  void removeSpent(const platform::DisplayObject& object);

  const std::shared_ptr<platform::DisplayObjectContainer>& dynamicLayer() const { return dynamicLayer_; }
  // The stop clip of the mission, on the near strip; null when there is none.
  std::shared_ptr<platform::DisplayObject> stopClip() const;

  // Where the race stands, in order: the intro drive; racing with spawns; the lap driven, spawns
  // over; the autopilot taking the car to its lane; looking for the stop clip; stopped there.
  enum class Phase { Intro, Racing, LapDriven, ToLane, Searching, Arrived };
  Phase phase() const { return phase_; }
  bool beginRace() const { return phase_ == Phase::Intro; }
  bool spawnAllow() const { return phase_ <= Phase::Racing; }
  bool YOLO() const { return phase_ >= Phase::LapDriven; }   // the lap's end was seen
  bool YOAO() const { return phase_ >= Phase::ToLane; }      // the autopilot was started
  bool autoPilot() const { return phase_ >= Phase::ToLane; }
  bool searchForDestination() const { return phase_ >= Phase::Searching; }
  bool endRace() const { return phase_ == Phase::Arrived; }

  platform::Point roadLimit() const { return roadLimit_; }
  const std::shared_ptr<Player>& player() const { return player_; }
  double playerSpeed() const { return playerSpeed_; }
  double distanceTraveled() const { return distanceTraveled_; }
  double bufferDistance() const { return bufferDistance_; }
  // Ticks counted towards the next traffic car.
  double eCF() const { return eCF_; }
  // Quest items spawned, by kind 1 to 4; place 0 is never used.
  const std::array<int, 5>& qItems() const { return qItems_; }
  const std::vector<std::shared_ptr<EnemyCar>>& enemyCarVector() const { return enemyCarVector_; }
  const std::vector<std::shared_ptr<Coin>>& moneyVector() const { return moneyVector_; }
  const std::vector<std::shared_ptr<Qitem>>& qItemVector() const { return qItemVector_; }

 protected:
  void create() override;

 private:
  // Tests set up the rare situations (a nearly spent supply of quest items, a phase) through it.
  friend struct WorldGameTestAccess;

  void initializeWorld();
  void driveIntro();
  void drive(const Game& game);
  void scrollStrips();
  void updateTraffic();
  void spawn(const Game& game);
  void checkDestination();
  void revealDestination();
  double randomLane() const;
  int mission() const;
  // A new object of the symbol at the point, on top of the dynamic layer; null if it cannot be built.
  template <class T>
  std::shared_ptr<T> place(const char* symbol, platform::Point at);

  Phase phase_ = Phase::Intro;
  platform::Point roadLimit_ = CREATION_BAND;
  std::shared_ptr<Player> player_;
  double playerSpeed_ = 0;
  double distanceTraveled_ = 0;
  double bufferDistance_ = 0;
  double eCF_ = 0;
  double mF_ = 0;
  double qIF_ = 0;
  std::array<int, 5> qItems_{};
  std::vector<std::shared_ptr<EnemyCar>> enemyCarVector_;
  std::vector<std::shared_ptr<Coin>> moneyVector_;
  std::vector<std::shared_ptr<Qitem>> qItemVector_;
  std::shared_ptr<platform::DisplayObjectContainer> dynamicLayer_;
  std::shared_ptr<ScrollingStrip> road1_;
  std::shared_ptr<ScrollingStrip> bgb1_;
  std::shared_ptr<Background> bgf1_;
};

}  // namespace odelia
