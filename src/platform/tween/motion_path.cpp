/*
 * Keeps targets on a straight line by storing for each its lead over the path's progress. A change
 * of progress or offset recomputes every follower's point and writes it to the target's "x" and
 * "y". The named properties go through the same setters, so a tween moves followers just as a
 * direct call does.
 */
#include "platform/tween/motion_path.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/trace.h"

namespace platform {

namespace {

// Into 0..1: whole numbers other than 0 land on the end, so a full lap forward ends where it should.
double wrapped(double progress) {
  // Rounding down also brings negatives into range: -0.25 - (-1) = 0.75. Both 2 and -1 give 1,
  // while 0 stays 0.
  double fraction = progress - std::floor(progress);
  return fraction == 0 && progress != 0 ? 1 : fraction;
}

}  // namespace

LinePath::LinePath(Point start, Point end) : start_(start), end_(end) {}

void LinePath::addFollower(std::shared_ptr<Tweenable> target, double progress) {
  if (!target || !target->numericProperty("x") || !target->numericProperty("y")) {
    Trace::write("motion path: a follower needs numeric \"x\" and \"y\" properties; ignored");
    return;
  }
  auto existing = std::find_if(followers_.begin(), followers_.end(),
                               [&target](const Follower& follower) { return follower.target == target; });
  Follower& follower =
      existing != followers_.end() ? *existing : followers_.emplace_back(Follower{std::move(target), 0});
  // Relative to the path's stored progress: added at 0.75 with the path at 0.25, the lead is 0.5,
  // and moving the path to 0.75 puts the follower at 1.25, wrapped to 0.25.
  follower.lead = progress - progress_;
  place(follower);
}

double LinePath::spreadAt(size_t index, size_t count, double first, double last) {
  // Also keeps the division below from dividing by zero.
  if (count < 2) return first;
  // The last follower lies exactly at the end: a sum that rounds past 1 would wrap it to the start.
  if (index + 1 == count) return last;
  return first + (last - first) * static_cast<double>(index) / static_cast<double>(count - 1);
}

void LinePath::setProgress(double progress) {
  // The wrapped value is what is kept, so progress() reads 1 after setting 2.
  progress_ = wrapped(progress);
  placeFollowers();
}

void LinePath::setPosition(Point offset) {
  offset_ = offset;
  placeFollowers();
}

Point LinePath::pointAt(double progress) const {
  double t = wrapped(progress);
  return {start_.x + (end_.x - start_.x) * t + offset_.x, start_.y + (end_.y - start_.y) * t + offset_.y};
}

std::optional<double> LinePath::numericProperty(const std::string& name) const {
  if (name == "progress") return progress_;
  if (name == "x") return offset_.x;
  if (name == "y") return offset_.y;
  return std::nullopt;
}

bool LinePath::setNumericProperty(const std::string& name, double value) {
  if (name == "progress") {
    setProgress(value);
  } else if (name == "x") {
    setPosition({value, offset_.y});
  } else if (name == "y") {
    setPosition({offset_.x, value});
  } else {
    return false;
  }
  return true;
}

void LinePath::placeFollowers() const {
  for (const Follower& follower : followers_) place(follower);
}

void LinePath::place(const Follower& follower) const {
  Point at = pointAt(progress_ + follower.lead);
  // The results can be ignored because addFollower() admits only targets that have both
  // properties.
  follower.target->setNumericProperty("x", at.x);
  follower.target->setNumericProperty("y", at.y);
}

}  // namespace platform
