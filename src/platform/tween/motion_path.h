#pragma once
// A straight-line motion path: followers ride a line from `start` to `end`, each at its own progress
// (0 at the start, 1 at the end). Changing the path's progress moves every follower by the same amount;
// moving the path (its x, y offset) carries them along. Progress wraps: past either end a follower
// continues from the other one (2.0 lies at the end, -0.25 at 0.75). As a Tweenable the path offers
// "progress", "x" and "y", so tweens can drive it.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/geometry.h"
#include "platform/tween/tweenable.h"

namespace platform {

class LinePath final : public Tweenable {
 public:
  LinePath(Point start, Point end);

  // Places the target on the path at `progress` and sets its "x" and "y" from then on; a target already
  // following is moved to the new progress. A target without numeric "x" and "y" is refused.
  void addFollower(std::shared_ptr<Tweenable> target, double progress);
  // Follows with every target, spread evenly from progress `first` (the first target) to `last` (the last
  // target), both included; a single target sits at `first`.
  template <class Target>
  void distribute(const std::vector<std::shared_ptr<Target>>& targets, double first = 0, double last = 1) {
    for (size_t i = 0; i < targets.size(); ++i) addFollower(targets[i], spreadAt(i, targets.size(), first, last));
  }

  double progress() const { return progress_; }
  void setProgress(double progress);
  Point position() const { return offset_; }
  void setPosition(Point offset);
  // The point at `progress` (wrapped), offset included.
  Point pointAt(double progress) const;

  std::optional<double> numericProperty(const std::string& name) const override;
  bool setNumericProperty(const std::string& name, double value) override;

 private:
  struct Follower {
    std::shared_ptr<Tweenable> target;
    double lead;  // its progress minus the path's
  };

  static double spreadAt(size_t index, size_t count, double first, double last);
  void placeFollowers() const;
  void place(const Follower& follower) const;

  Point start_;
  Point end_;
  Point offset_;
  double progress_ = 0;
  std::vector<Follower> followers_;
};

}  // namespace platform
