/*
 * Holds an object's place, scale, rotation and alpha, and derives matrices, bounds and hit tests
 * from them by walking up the raw parent pointers. Changes raise version counters: a new
 * transform, alpha or visibility counts only for the ancestors, while changed content, filters or
 * mask count for the object as well. Properties can also be read and set by name, with the
 * built-in ones ahead of the stored ones. For events, the object supplies its chain of parents and
 * local mouse coordinates.
 */
#include "platform/display/display_object.h"

#include <cmath>
#include <numbers>

#include "platform/display/container.h"
#include "platform/display/stage.h"

namespace platform {

namespace {
constexpr double DEG_TO_RAD = std::numbers::pi / 180.0;
const PropertyValue NO_PROPERTY;

// Brings degrees into (-180, 180], as the platform reports rotation.
double normaliseRotation(double degrees) {
  if (!std::isfinite(degrees)) return 0;
  // The remainder keeps the sign of the input, so one turn either way is enough: 270 becomes -90,
  // and -180 becomes 180.
  double r = std::fmod(degrees, 360.0);
  if (r > 180) r -= 360;
  if (r <= -180) r += 360;
  return r;
}
}  // namespace

DisplayObject::DisplayObject() = default;

DisplayObject::~DisplayObject() {
  // Gives back the count taken in setMask.
  if (mask_) --mask_->maskedCount_;
}

std::shared_ptr<DisplayObjectContainer> DisplayObject::parentShared() const {
  if (!parent_) return nullptr;
  // The parent must itself be owned by a shared pointer, otherwise shared_from_this throws.
  return std::static_pointer_cast<DisplayObjectContainer>(parent_->shared_from_this());
}

DisplayObject* DisplayObject::root() {
  DisplayObject* top = this;
  while (top->parent_) top = top->parent_;
  return top;
}

Stage* DisplayObject::stage() const {
  const DisplayObject* top = this;
  while (top->parent_) top = top->parent_;
  // Null when the topmost object is not a Stage, which is how a detached tree is told apart.
  return dynamic_cast<Stage*>(const_cast<DisplayObject*>(top));
}

void DisplayObject::touchContent() {
  ++contentVersion_;
  touchAncestors();
}

// Leaves the object's own version alone: its content is the same in its own space and only looks
// different from its parents. Setters call this only when the value really changes.
void DisplayObject::touchAncestors() {
  for (DisplayObject* p = parent_; p; p = p->parent_) ++p->contentVersion_;
}

void DisplayObject::setX(double v) { if (v != x_) { x_ = v; touchAncestors(); } }
void DisplayObject::setY(double v) { if (v != y_) { y_ = v; touchAncestors(); } }
void DisplayObject::setScaleX(double v) { if (v != scaleX_) { scaleX_ = v; touchAncestors(); } }
void DisplayObject::setScaleY(double v) { if (v != scaleY_) { scaleY_ = v; touchAncestors(); } }
void DisplayObject::setRotation(double degrees) {
  double r = normaliseRotation(degrees);
  if (r != rotation_) { rotation_ = r; touchAncestors(); }
}
void DisplayObject::setAlpha(double v) { if (v != alpha_) { alpha_ = v; touchAncestors(); } }
void DisplayObject::setVisible(bool v) { if (v != visible_) { visible_ = v; touchAncestors(); } }

double DisplayObject::width() const { return matrix().mapRect(localBounds()).width; }
double DisplayObject::height() const { return matrix().mapRect(localBounds()).height; }

void DisplayObject::setWidth(double v) {
  double w = localBounds().width;
  // Measured before scaling and rotation: a content width of 50 set to 100 gives a scale of 2,
  // whatever the scale was. Content without width keeps its scale, which also avoids dividing by
  // zero.
  if (w > 0) setScaleX(v / w);
}

void DisplayObject::setHeight(double v) {
  double h = localBounds().height;
  if (h > 0) setScaleY(v / h);
}

Matrix DisplayObject::matrix() const {
  double r = rotation_ * DEG_TO_RAD;
  double cs = std::cos(r), sn = std::sin(r);
  return {cs * scaleX_, sn * scaleX_, -sn * scaleY_, cs * scaleY_, x_, y_};
}

void DisplayObject::setMatrix(const Matrix& m) {
  double sx = std::hypot(m.a, m.b);
  // The determinant carries the sign, so a mirrored matrix ends up with a negative vertical scale.
  // With a = -1 and d = 1 the result is scales 1 and -1 and a rotation of 180, which matrix()
  // turns back into the same values. Skew has no field and is dropped.
  double sy = sx > 0 ? m.determinant() / sx : std::hypot(m.c, m.d);
  x_ = m.tx;
  y_ = m.ty;
  scaleX_ = sx;
  scaleY_ = sy;
  rotation_ = normaliseRotation(std::atan2(m.b, m.a) / DEG_TO_RAD);
  touchAncestors();
}

Matrix DisplayObject::concatenatedMatrix() const {
  Matrix m = matrix();
  // From the inside out: the object's own matrix applies first, then that of each parent up to the
  // top.
  for (const DisplayObject* p = parent_; p; p = p->parent_) m = m.then(p->matrix());
  return m;
}

double DisplayObject::concatenatedAlpha() const {
  double a = alpha_;
  for (const DisplayObject* p = parent_; p; p = p->parent_) a *= p->alpha_;
  return a;
}

Point DisplayObject::localToGlobal(Point p) const { return concatenatedMatrix().apply(p); }
Point DisplayObject::globalToLocal(Point p) const { return concatenatedMatrix().inverted().apply(p); }

Rect DisplayObject::getBounds(const DisplayObject* space) const {
  Matrix m = concatenatedMatrix();
  // Goes up to the top of the tree and back down into the other object's space. With null the box
  // stays in the topmost coordinates.
  if (space) m = m.then(space->concatenatedMatrix().inverted());
  Rect local = localBounds();
  // Empty content still has a position, returned as a box of no size at the mapped point.
  if (local.isEmpty()) {
    Point at = m.apply({local.x, local.y});
    return {at.x, at.y, 0, 0};
  }
  return m.mapRect(local);
}

bool DisplayObject::hitTestObject(const DisplayObject& other) const {
  return getBounds(nullptr).intersects(other.getBounds(nullptr));
}

bool DisplayObject::hitTestPoint(double stageX, double stageY, bool shapeFlag) const {
  if (!shapeFlag) return getBounds(nullptr).contains({stageX, stageY});
  return hitTestLocal(globalToLocal({stageX, stageY}));
}

void DisplayObject::setFilters(std::vector<GlowFilter> filters) {
  if (filters == filters_) return;
  filters_ = std::move(filters);
  touchContent();
}

void DisplayObject::setMask(std::shared_ptr<DisplayObject> mask) {
  if (mask.get() == this) return;
  // The old mask is released before the new one is counted, so setting the same mask again leaves
  // its count unchanged.
  if (mask_) --mask_->maskedCount_;
  mask_ = std::move(mask);
  if (mask_) ++mask_->maskedCount_;
  touchContent();
}

const PropertyValue& DisplayObject::property(const std::string& name) const {
  auto it = properties_.find(name);
  // Returns a reference, so a missing name needs a shared constant that outlives the call.
  return it == properties_.end() ? NO_PROPERTY : it->second;
}

void DisplayObject::setProperty(const std::string& name, PropertyValue value) {
  properties_[name] = std::move(value);
}

std::optional<std::string> DisplayObject::stringProperty(const std::string& name) const {
  if (auto* s = std::get_if<std::string>(&property(name))) return *s;
  return std::nullopt;
}

std::optional<double> DisplayObject::numberProperty(const std::string& name) const {
  if (auto* d = std::get_if<double>(&property(name))) return *d;
  return std::nullopt;
}

// Built-in names win over stored properties of the same name. A stored value that is not a number
// gives none.
std::optional<double> DisplayObject::numericProperty(const std::string& name) const {
  if (name == "x") return x_;
  if (name == "y") return y_;
  if (name == "scaleX") return scaleX_;
  if (name == "scaleY") return scaleY_;
  if (name == "rotation") return rotation_;
  if (name == "alpha") return alpha_;
  if (name == "width") return width();
  if (name == "height") return height();
  return numberProperty(name);
}

bool DisplayObject::setNumericProperty(const std::string& name, double value) {
  if (name == "x") setX(value);
  else if (name == "y") setY(value);
  else if (name == "scaleX") setScaleX(value);
  else if (name == "scaleY") setScaleY(value);
  else if (name == "rotation") setRotation(value);
  else if (name == "alpha") setAlpha(value);
  else if (name == "width") setWidth(value);
  else if (name == "height") setHeight(value);
  else if (numberProperty(name)) setProperty(name, value);
  else return false;
  return true;
}

std::vector<std::shared_ptr<EventDispatcher>> DisplayObject::propagationParents() const {
  std::vector<std::shared_ptr<EventDispatcher>> chain;
  // Nearest parent first. The shared pointers keep the chain alive even if a listener takes the
  // tree apart meanwhile.
  for (DisplayObject* p = parent_; p; p = p->parent_) chain.push_back(p->shared_from_this());
  return chain;
}

void DisplayObject::prepareForListeners(Event& event) const {
  if (auto* mouse = dynamic_cast<MouseEvent*>(&event)) {
    // Local coordinates depend on the object asked, so they are worked out anew from the stage
    // position and overwrite those of an earlier object.
    Point local = globalToLocal({mouse->stageX, mouse->stageY});
    mouse->localX = local.x;
    mouse->localY = local.y;
  }
}

}  // namespace platform
