/*
 * Moves, finds and hit-tests objects on the display tree, converts points, matrices and angles
 * between coordinate spaces, and formats times. The functions keep no state of their own except
 * one shared enter-frame listener. The four helpers that add above or below a reference all end in
 * insertBeside, which does the index work, while relocate relies on localizeMatrix to keep an
 * object where it shows. Order matters wherever the tree changes, because removing an object
 * alters both its stage transform and its siblings' indexes.
 */
#include "core/util.h"

#include <cstdint>

#include "core/grown_ups_gate.h"
#include "platform/os/clock.h"

namespace odelia {

namespace {

// Held for the whole run so that weak frame-tick registrations of it never expire.
const platform::Listener& invisibleEnterFrameGuard() {
  // Both subscribing and unsubscribing use this one instance, so the removal names the same
  // listener that was added.
  static const platform::Listener guard = platform::makeListener(&Util::checkInvisibleEnterFrame);
  return guard;
}

bool isExcluded(const std::vector<platform::DisplayObjectPtr>& excluded, const platform::DisplayObject* object) {
  return std::any_of(excluded.begin(), excluded.end(), [&](const auto& e) { return e.get() == object; });
}

// One time field: whole decimal digits, at least two of them.
std::string timeField(double value) {
  // NaN is replaced first because converting it to an integer is undefined; other values lose
  // their fraction.
  const long long whole = std::isnan(value) ? 0 : static_cast<long long>(value);
  std::string text = std::to_string(whole);
  return text.size() < 2 ? "0" + text : text;
}

// Wraps at 100 to stay within two digits: 6,000,000 ms is 100 minutes and gives 0.
double minutesOf(double ms) { return std::fmod(std::floor(ms / 60000), 100); }
double secondsOf(double ms) { return std::fmod(std::floor(ms / 1000), 60); }
// Scales the part below one second: 1,500 ms leaves 500, and 500 * 60 / 1000 gives 30.
double sixtiethsOf(double ms) { return std::floor(std::fmod(ms, 1000) * 60 / 1000); }

}  // namespace

void Util::remove(platform::DisplayObject* object) {
  if (object && object->parent()) object->parent()->removeChild(object);
}

void Util::relocate(const platform::DisplayObjectPtr& object, const platform::ContainerPtr& newParent, int index,
                    const std::function<void()>& beforeAdd) {
  if (!object || !newParent) return;
  // Must come before the removal: the matrix is built from the object's ancestors, which it loses
  // once it is taken out.
  object->setMatrix(localizeMatrix(*newParent, *object));
  remove(object.get());
  if (beforeAdd) beforeAdd();
  if (index == -1)
    newParent->addChild(object);
  else
    newParent->addChildAt(object, index);
}

void Util::setRot(platform::DisplayObject& object, double degrees) { object.setRotation(normalizeDegrees(degrees)); }

void Util::addChildAtPos(platform::DisplayObjectContainer& container, const platform::DisplayObjectPtr& child,
                         platform::Point point, int index) {
  if (!child) return;
  // Set before the add, so code that runs because of the add already finds the child in place.
  child->setPosition(point);
  if (index == -1)
    container.addChild(child);
  else
    container.addChildAt(child, index);
}

void Util::addChildAtPosOf(platform::DisplayObjectContainer& container, const platform::DisplayObjectPtr& child,
                           const platform::DisplayObject& other, int index, platform::Point point) {
  // A child's position is relative to its parent, so the point is first converted into the
  // container's coordinates.
  addChildAtPos(container, child, localizePoint(container, other, point), index);
}

void Util::insertBeside(const platform::DisplayObjectPtr& object, const platform::DisplayObject* reference,
                        int offset, bool copyPosition) {
  if (!object || !reference || object.get() == reference) return;
  // The shared pointer keeps the parent alive while listeners of the removal or the add run.
  const platform::ContainerPtr parent = reference->parentShared();
  if (!parent) return;
  // An object already in this parent is taken out first so that it isn't counted in the
  // reference's index. With children [object, reference], the reference moves from 1 to 0, and
  // offset 1 then inserts at 1, directly above it.
  if (object->parent() == parent.get()) parent->removeChild(object.get());
  const int index = parent->getChildIndex(reference);
  if (index < 0) return;  // a listener of the removal moved the reference away
  // Offset 0 takes the reference's own index and pushes the reference up by one, so the object
  // lies beneath it; offset 1 lands just above.
  parent->addChildAt(object, index + offset);
  if (copyPosition) object->setPosition({reference->x(), reference->y()});
}

void Util::addChildUnder(const platform::DisplayObjectPtr& object, const platform::DisplayObject* reference,
                         bool copyPosition) {
  insertBeside(object, reference, 0, copyPosition);
}

void Util::addChildAbove(const platform::DisplayObjectPtr& object, const platform::DisplayObject* reference,
                         bool copyPosition) {
  insertBeside(object, reference, 1, copyPosition);
}

void Util::addChildUnderNested(const platform::DisplayObject* ancestor, const platform::DisplayObjectPtr& object,
                               platform::DisplayObject* deep, bool copyPosition) {
  // When `deep` is not inside `ancestor` the lookup gives null, and insertBeside then leaves the
  // tree alone.
  addChildUnder(object, findChildContaining(ancestor, deep).get(), copyPosition);
}

void Util::addChildAboveNested(const platform::DisplayObject* ancestor, const platform::DisplayObjectPtr& object,
                               platform::DisplayObject* deep, bool copyPosition) {
  addChildAbove(object, findChildContaining(ancestor, deep).get(), copyPosition);
}

void Util::removeChildren(platform::DisplayObjectContainer& container) {
  while (container.numChildren() > 0) container.removeChildAt(0);
}

void Util::replace(platform::DisplayObject* oldObject, const platform::DisplayObjectPtr& newObject) {
  if (!oldObject || !newObject || oldObject == newObject.get()) return;
  const platform::ContainerPtr parent = oldObject->parentShared();
  if (!parent) return;
  // The new object takes the old one's index and pushes it up by one; removing the old one then
  // closes the gap, so the other children keep their order. Position and transform are not carried
  // over.
  parent->addChildAt(newObject, parent->getChildIndex(oldObject));
  parent->removeChild(oldObject);
}

platform::DisplayObjectPtr Util::findChildContaining(const platform::DisplayObject* ancestor,
                                                     platform::DisplayObject* object) {
  if (!ancestor) return nullptr;
  // Passing the ancestor itself as the object yields null, since the walk starts there and only
  // goes upwards.
  for (platform::DisplayObject* o = object; o; o = o->parent())
    if (o->parent() == ancestor) return o->self();
  return nullptr;
}

platform::DisplayObjectPtr Util::getDisplayObjectByPath(platform::DisplayObject* start, std::string_view path,
                                                        platform::DisplayObject* root) {
  if (!start) return nullptr;
  platform::DisplayObject* current = start;
  if (path.starts_with('/')) {
    current = root ? root : start->root();
    path.remove_prefix(1);
  }
  // For "/a/../b" this goes from the root to a, back to the root, then to b. Stepping above the
  // top with ".." makes current null and ends the walk.
  while (current) {
    // The text after the last slash counts as a segment even when empty, so "", "/" and "a/" all
    // give null.
    const std::size_t slash = path.find('/');
    const std::string_view segment = path.substr(0, slash);
    if (segment == "..") {
      current = current->parent();
    } else if (segment != ".") {
      // An empty segment names nothing (unnamed children have empty names).
      auto* container = dynamic_cast<platform::DisplayObjectContainer*>(current);
      current = container && !segment.empty() ? container->getChildByName(std::string(segment)).get() : nullptr;
    }
    // Needed to end the loop: npos + 1 wraps to 0, so nothing would be cut off and the same
    // segment would be looked up again.
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return current ? current->self() : nullptr;
}

std::vector<platform::DisplayObjectPtr> Util::objectsUnderPoint(
    const platform::DisplayObject& container, platform::Point stagePoint,
    const std::function<bool(const platform::DisplayObject&)>& wanted, int limit,
    std::vector<platform::DisplayObjectPtr>* exclude, bool stopAtFirst) {
  std::vector<platform::DisplayObjectPtr> found;
  platform::Stage* stage = container.stage();
  // An object that is off the stage has no stage to query, so the result is empty.
  if (!stage) return found;
  std::vector<platform::DisplayObjectPtr> ownExclude;
  std::vector<platform::DisplayObjectPtr>& excluded = exclude ? *exclude : ownExclude;
  const std::vector<platform::DisplayObjectPtr> hits = stage->getObjectsUnderPoint(stagePoint);
  // Walked backwards because the stage lists the hits from the bottom up and the result is
  // top-most first.
  for (auto hit = hits.rbegin(); hit != hits.rend(); ++hit) {
    for (platform::DisplayObject* o = hit->get(); o; o = o->parent()) {
      // Skipping an object still moves on to its parent, so an excluded object doesn't hide a
      // wanted ancestor above it.
      if (!wanted(*o) || isExcluded(excluded, o)) continue;
      found.push_back(o->self());
      // Keeps an ancestor shared by several hits from being reported twice. With the caller's own
      // list, the finds also stay excluded in later calls that pass it again.
      excluded.push_back(found.back());
      if (limit > 0 && found.size() >= static_cast<std::size_t>(limit)) return found;
      // Leaves only this ancestor walk; the next object under the point is still examined.
      if (stopAtFirst) break;
    }
  }
  return found;
}

void Util::stopInvisibleEnterFrame(platform::DisplayObject& object) {
  // The high priority runs the guard ahead of listeners with lower priority, which is what lets it
  // stop them. The registration is weak, so it relies on the static guard staying alive.
  object.addEventListener(platform::Event::ENTER_FRAME, invisibleEnterFrameGuard(), false, 9999999, true);
}

void Util::resumeInvisibleEnterFrame(platform::DisplayObject& object) {
  object.removeEventListener(platform::Event::ENTER_FRAME, invisibleEnterFrameGuard());
}

void Util::checkInvisibleEnterFrame(platform::Event& event) {
  const auto* object = dynamic_cast<const platform::DisplayObject*>(event.target());
  // Stops the remaining listeners on the same object for this tick only. The guard stays
  // subscribed, so ticks get through again once the object is on a stage.
  if (object && !object->stage()) event.stopImmediatePropagation();
}

platform::Matrix Util::localizeMatrix(const platform::DisplayObject& target, const platform::DisplayObject& object) {
  // Goes from the object's space out to the stage, then back into the target's. With no rotation
  // or scale, an object at stage x 130 and a target at 100 give tx 30.
  platform::Matrix m = object.concatenatedMatrix().then(target.concatenatedMatrix().inverted());
  // A cached raster is placed at whole pixels; take the translation from the point mapping.
  if (target.cacheAsBitmap() || object.cacheAsBitmap()) {
    // Only the translation is replaced; rotation and scale stay as the matrix product gave them.
    const platform::Point origin = localizePoint(target, object);
    m.tx = origin.x;
    m.ty = origin.y;
  }
  return m;
}

platform::Point Util::localizePoint(const platform::DisplayObject& target, const platform::DisplayObject& object,
                                    platform::Point point) {
  return target.globalToLocal(object.localToGlobal(point));
}

double Util::localizeRotation(const platform::DisplayObject& target, const platform::DisplayObject& object,
                              double rotation) {
  // With summed rotations of 50 for the object and 20 for the target, a rotation of 0 becomes 30.
  // The result is not brought into [0, 360).
  return rotation + globalRotation(object) - globalRotation(target);
}

double Util::globalRotation(const platform::DisplayObject& object) {
  double total = 0;
  for (const platform::DisplayObject* o = &object; o; o = o->parent()) total += o->rotation();
  return total;
}

void Util::rotateXY(platform::Point& vector, double angle) {
  const double cs = std::cos(angle), sn = std::sin(angle);
  // Both coordinates are computed from the old vector before the assignment. Turning (1, 0) by pi
  // / 2 gives (0, 1), which is clockwise on screen, where y points down.
  vector = {cs * vector.x - sn * vector.y, sn * vector.x + cs * vector.y};
}

double Util::sign(double number) {
  if (number > 0) return 1;
  if (number < 0) return -1;
  return 0;
}

double Util::findBetterAngleTarget(double current, double target) {
  // Puts the target into the same whole turn as the current angle, then shifts it by one turn if
  // the other way round is shorter. From 350 to 10, t starts as 10, lies 340 behind, and becomes
  // 370.
  double t = std::fmod(target, 360) + current - std::fmod(current, 360);
  if (t - current > 180)
    t -= 360;
  else if (current - t > 180)
    t += 360;
  return t;
}

double Util::incrementAngleToTarget(double current, double target, double step) {
  target = findBetterAngleTarget(current, target);
  // The min stops the last step at the target instead of overshooting. Results can pass 360: from
  // 350 towards 10 in steps of 15 gives 365, then 370.
  if (target > current) return std::min(current + step, target);
  if (target < current) return std::max(current - step, target);
  return current;
}

// Whole minutes are dropped: 61,500 ms gives "01:30", one second and thirty sixtieths.
std::string Util::timeToString(double ms) { return timeField(secondsOf(ms)) + ":" + timeField(sixtiethsOf(ms)); }

std::string Util::timeToString2(double ms) { return timeField(minutesOf(ms)) + ":" + timeField(secondsOf(ms)); }

std::string Util::timeToString3(double ms) {
  return timeField(minutesOf(ms)) + ":" + timeField(secondsOf(ms)) + ":" + timeField(sixtiethsOf(ms));
}

void Util::gotoURL(const std::string& address) {
  if (!address.empty()) GrownUpsGate::openLink(address);
}

void Util::mergeObjects(platform::DisplayObject& destination, const platform::DisplayObject& source) {
  for (const auto& [name, value] : source.properties()) destination.setProperty(name, value);
}

void Util::sleep(double milliseconds) {
  const std::uint64_t start = platform::millisecondsSinceStart();
  while (static_cast<double>(platform::millisecondsSinceStart() - start) < milliseconds) {
  }
}

std::size_t Util::randomIndex(double r, std::size_t size) {
  // Written as a negation so that NaN also ends up at index 0.
  if (!(r > 0)) return 0;
  const double scaled = std::floor(std::min(r, 1.0) * static_cast<double>(size));
  // An r of 1 scales to size itself, so it is capped at the last index; r 0.5 with size 5 gives 2.
  // The size must be at least 1, because size - 1 wraps around for 0.
  return std::min(static_cast<std::size_t>(scaled), size - 1);
}

}  // namespace odelia
