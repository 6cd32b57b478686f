#pragma once
// Static helpers on the display tree, angles and points, easing, time values and lists.

#include <algorithm>
#include <cmath>
#include <concepts>
#include <functional>
#include <map>
#include <memory>
#include <numbers>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/container.h"
#include "platform/display/stage.h"
#include "platform/os/random.h"

namespace odelia {

class Util {
 public:
  static constexpr double D2R = std::numbers::pi / 180;
  static constexpr double R2D = 180 / std::numbers::pi;
  static constexpr double PI2 = 2 * std::numbers::pi;

  // Uniform in [0, 1).
  using RandomSource = std::function<double()>;

  // ---- Display tree ----

  // Takes the object out of its parent, if both exist.
  static void remove(platform::DisplayObject* object);
  // Moves the object into the new parent (on top when index is -1) without changing where it
  // shows on the stage; beforeAdd runs between taking it out and putting it in.
  static void relocate(const platform::DisplayObjectPtr& object, const platform::ContainerPtr& newParent,
                       int index = -1, const std::function<void()>& beforeAdd = {});
  // Copies x and y from anything that has them, as fields (a Point) or as getters (an object).
  template <class P>
  static void setPos(platform::DisplayObject& object, const P& point) {
    object.setPosition(pointOf(point));
  }
  static void setRot(platform::DisplayObject& object, double degrees);
  // Degrees brought into [0, 360).
  static double normalizeDegrees(double degrees) { return degrees - 360 * std::floor(degrees / 360); }
  static void addChildAtPos(platform::DisplayObjectContainer& container, const platform::DisplayObjectPtr& child,
                            platform::Point point, int index = -1);
  // addChildAtPos at the point of `other` (given in other's coordinates) seen from the container.
  static void addChildAtPosOf(platform::DisplayObjectContainer& container, const platform::DisplayObjectPtr& child,
                              const platform::DisplayObject& other, int index = -1, platform::Point point = {});
  // Puts the object into the reference's parent just below (or above) the reference, copying the
  // reference's position when asked. Does nothing when the reference has no parent.
  static void addChildUnder(const platform::DisplayObjectPtr& object, const platform::DisplayObject* reference,
                            bool copyPosition = true);
  static void addChildAbove(const platform::DisplayObjectPtr& object, const platform::DisplayObject* reference,
                            bool copyPosition = true);
  // The same, beside the child of `ancestor` that holds `deep`.
  static void addChildUnderNested(const platform::DisplayObject* ancestor, const platform::DisplayObjectPtr& object,
                                  platform::DisplayObject* deep, bool copyPosition = true);
  static void addChildAboveNested(const platform::DisplayObject* ancestor, const platform::DisplayObjectPtr& object,
                                  platform::DisplayObject* deep, bool copyPosition = true);
  static void removeChildren(platform::DisplayObjectContainer& container);
  // Puts the new object where the old one is, then takes the old one out.
  static void replace(platform::DisplayObject* oldObject, const platform::DisplayObjectPtr& newObject);
  // The object itself or its ancestor whose parent is `ancestor`; null when the walk runs out.
  static platform::DisplayObjectPtr findChildContaining(const platform::DisplayObject* ancestor,
                                                        platform::DisplayObject* object);
  template <class T>
  static std::shared_ptr<T> findAncestorOfClass(platform::DisplayObject* object, bool includeSelf = false) {
    platform::DisplayObject* from = object && !includeSelf ? object->parent() : object;
    for (platform::DisplayObject* o = from; o; o = o->parent())
      if (dynamic_cast<T*>(o)) return std::dynamic_pointer_cast<T>(o->self());
    return nullptr;
  }
  static platform::DisplayObjectPtr getRoot(platform::DisplayObject& object) { return object.root()->self(); }
  // Follows a path of child names from `start`: "a/b" the child b of the child a, ".." the parent,
  // "." the object itself; a leading "/" starts from `root`, or from the top-most ancestor of
  // `start` when no root is given. Null as soon as a step finds nothing.
  static platform::DisplayObjectPtr getDisplayObjectByPath(platform::DisplayObject* start, std::string_view path,
                                                           platform::DisplayObject* root = nullptr);
  // The objects of class T under a stage point, top-most first: each object under the point and
  // its ancestors are tested, skipping those in `exclude` (to which every hit is appended). Stops
  // once `limit` objects are found (0: no limit); with stopAtFirst, one hit per object under the
  // point.
  template <class T>
  static std::vector<std::shared_ptr<T>> getObjectsUnderPointByClass(
      const platform::DisplayObject& container, platform::Point stagePoint, int limit = 0,
      std::vector<platform::DisplayObjectPtr>* exclude = nullptr, bool stopAtFirst = true) {
    std::vector<std::shared_ptr<T>> typed;
    const auto isT = [](const platform::DisplayObject& o) { return dynamic_cast<const T*>(&o) != nullptr; };
    for (const auto& hit : objectsUnderPoint(container, stagePoint, isT, limit, exclude, stopAtFirst))
      typed.push_back(std::dynamic_pointer_cast<T>(hit));
    return typed;
  }
  static platform::Rect bounds(const platform::DisplayObject& object, bool withStrokes = false) {
    return object.localBounds(withStrokes);
  }
  // While subscribed, no other frame-tick listener of the object runs when it is off the stage.
  static void stopInvisibleEnterFrame(platform::DisplayObject& object);
  static void resumeInvisibleEnterFrame(platform::DisplayObject& object);
  static void checkInvisibleEnterFrame(platform::Event& event);
  static void killEvent(platform::Event& event) { event.stopImmediatePropagation(); }

  // ---- Geometry ----

  // The object's transform expressed in the target's coordinates.
  static platform::Matrix localizeMatrix(const platform::DisplayObject& target, const platform::DisplayObject& object);
  // A point in the object's coordinates, seen from the target's.
  static platform::Point localizePoint(const platform::DisplayObject& target, const platform::DisplayObject& object,
                                       platform::Point point = {});
  static double localizeRotation(const platform::DisplayObject& target, const platform::DisplayObject& object,
                                 double rotation = 0);
  // The rotation of the object and all its ancestors, summed, in degrees.
  static double globalRotation(const platform::DisplayObject& object);
  // Rotates the vector in place by the angle in radians.
  static void rotateXY(platform::Point& vector, double angle);
  // 1, -1 or 0; 0 for NaN.
  static double sign(double number);
  // The target angle moved by whole turns to within half a turn of the current one (degrees).
  static double findBetterAngleTarget(double current, double target);
  // The current angle turned by at most `step` towards the target, the short way round.
  static double incrementAngleToTarget(double current, double target, double step);

  // ---- Easing: t elapsed, b start, c change, d duration ----

  static double linearEase(double t, double b, double c, double d) { return b + c * t / d; }
  static double sinEaseIn(double t, double b, double c, double d) {
    return -c * std::cos(t / d * (std::numbers::pi / 2)) + c + b;
  }
  static double sinEaseOut(double t, double b, double c, double d) {
    return c * std::sin(t / d * (std::numbers::pi / 2)) + b;
  }
  static double sinEaseInOut(double t, double b, double c, double d) {
    return -c / 2 * (std::cos(std::numbers::pi * t / d) - 1) + b;
  }

  // ---- Time, text, lists and links ----

  static std::string timeToString(double milliseconds);   // "ss:ff", sixtieths of a second
  static std::string timeToString2(double milliseconds);  // "mm:ss"
  static std::string timeToString3(double milliseconds);  // "mm:ss:ff"
  // Opens the address in the browser; an empty address does nothing. Failures go to the trace.
  static void gotoURL(const std::string& address);
  // False when the lengths differ; otherwise sorts both lists in place (callers keep them sorted)
  // and compares them element by element.
  template <class T>
    requires std::is_arithmetic_v<T>
  static bool compareArrays(std::vector<T>& first, std::vector<T>& second) {
    if (first.size() != second.size()) return false;
    const auto before = [](T a, T b) { return !std::isnan(a) && (std::isnan(b) || a < b); };
    std::sort(first.begin(), first.end(), before);
    std::sort(second.begin(), second.end(), before);
    return first == second;
  }
  // A new list holding the elements in random order; the given list is left empty.
  template <class T>
  static std::vector<T> randomizeArray(std::vector<T>& list, const RandomSource& random = platform::randomUnit) {
    std::vector<T> result;
    result.reserve(list.size());
    while (!list.empty()) {
      const auto index = randomIndex(random(), list.size());
      result.push_back(std::move(list[index]));
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
    }
    return result;
  }
  template <class Map>
  static bool dictionaryIsEmpty(const Map& map) {
    return map.empty();
  }
  // Copies every named property of the source onto the destination's extra properties, overwriting.
  static void mergeObjects(platform::DisplayObject& destination, const platform::DisplayObject& source);
  // Busy-waits on the platform's millisecond clock; nothing else runs meanwhile.
  static void sleep(double milliseconds);

 private:
  template <class P>
  static platform::Point pointOf(const P& point) {
    if constexpr (requires { point.x(); point.y(); })
      return {point.x(), point.y()};
    else
      return {point.x, point.y};
  }
  static std::size_t randomIndex(double r, std::size_t size);
  static void insertBeside(const platform::DisplayObjectPtr& object, const platform::DisplayObject* reference,
                           int offset, bool copyPosition);
  static std::vector<platform::DisplayObjectPtr> objectsUnderPoint(
      const platform::DisplayObject& container, platform::Point stagePoint,
      const std::function<bool(const platform::DisplayObject&)>& wanted, int limit,
      std::vector<platform::DisplayObjectPtr>* exclude, bool stopAtFirst);
};

}  // namespace odelia
