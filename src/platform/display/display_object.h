#pragma once
// The base of everything on the display list: transform, visibility, filters, mask, extra
// named properties, bounds and hit testing.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/display/geometry.h"
#include "platform/events/event_dispatcher.h"
#include "platform/tween/tweenable.h"

namespace platform {

class DisplayObjectContainer;
class Stage;

// Draws a glowing halo under the object: its alpha blurred (quality = passes), times strength,
// clamped, in the colour.
struct GlowFilter {
  uint32_t color = 0xFF0000;  // 0xRRGGBB
  double alpha = 1;
  double blurX = 6;
  double blurY = 6;
  double strength = 2;
  int quality = 1;
  bool inner = false;
  bool knockout = false;
  friend bool operator==(const GlowFilter&, const GlowFilter&) = default;
};

// An extra named property that other code sets on an object (a link, a zone label, a size).
using PropertyValue = std::variant<std::monostate, bool, double, std::string>;

class DisplayObject : public EventDispatcher, public Tweenable {
 public:
  DisplayObject();
  ~DisplayObject() override;

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  // The library symbol this object was built from; empty for objects made in code.
  const std::string& symbolName() const { return symbolName_; }
  void setSymbolName(std::string symbol) { symbolName_ = std::move(symbol); }

  DisplayObjectContainer* parent() const { return parent_; }
  std::shared_ptr<DisplayObjectContainer> parentShared() const;
  // The stage this object is on, or null when it is not on the stage.
  Stage* stage() const;
  // The top-most ancestor; the object itself when it has no parent.
  DisplayObject* root();
  std::shared_ptr<DisplayObject> self() { return std::static_pointer_cast<DisplayObject>(shared_from_this()); }

  double x() const { return x_; }
  double y() const { return y_; }
  double scaleX() const { return scaleX_; }
  double scaleY() const { return scaleY_; }
  double rotation() const { return rotation_; }  // degrees, in (-180, 180]
  double alpha() const { return alpha_; }
  bool visible() const { return visible_; }
  void setX(double v);
  void setY(double v);
  void setPosition(Point p) { setX(p.x); setY(p.y); }
  void setScaleX(double v);
  void setScaleY(double v);
  void setScale(double v) { setScaleX(v); setScaleY(v); }
  void setRotation(double degrees);
  void setAlpha(double v);
  void setVisible(bool v);
  // Width and height of the bounds in the parent's coordinates; setting them scales the object.
  double width() const;
  double height() const;
  void setWidth(double v);
  void setHeight(double v);

  // The transform to the parent's coordinates, built from position, scale and rotation.
  Matrix matrix() const;
  // Sets position, scale and rotation from a transform (skew is dropped).
  void setMatrix(const Matrix& m);
  // The transform from this object's coordinates to the stage's (or the top-most ancestor's).
  Matrix concatenatedMatrix() const;
  // The product of this object's alpha and every ancestor's.
  double concatenatedAlpha() const;
  Point localToGlobal(Point p) const;
  Point globalToLocal(Point p) const;

  // This object as a container, or null for a leaf. Tree walks ask it of every object each tick,
  // where a dynamic_cast would cost a walk of the class hierarchy.
  virtual DisplayObjectContainer* asContainer() { return nullptr; }
  virtual const DisplayObjectContainer* asContainer() const { return nullptr; }

  // Bounds in this object's own coordinates, children included. Strokes count when asked.
  virtual Rect localBounds(bool withStrokes = true) const = 0;
  // Bounds mapped into another object's coordinates (the stage's when `space` is null).
  Rect getBounds(const DisplayObject* space) const;
  // Bounding-box overlap on the stage.
  bool hitTestObject(const DisplayObject& other) const;
  // Does the point (stage coordinates) fall on this object: on its bounds, or on its painted
  // geometry when shapeFlag is set? Visibility is not considered.
  bool hitTestPoint(double stageX, double stageY, bool shapeFlag = false) const;
  // The geometry test in this object's own coordinates; children included for containers.
  virtual bool hitTestLocal(Point local) const = 0;
  // Can this object itself be the target of pointer events? Shapes and bitmaps cannot: the
  // pointer goes to the container they are in.
  virtual bool isInteractive() const { return true; }

  // Pointer targeting: an object with mouseEnabled false is never the target (its children can be).
  bool mouseEnabled() const { return mouseEnabled_; }
  void setMouseEnabled(bool v) { mouseEnabled_ = v; }
  // Shows the hand cursor while the pointer is over this object (or a child of it).
  bool useHandCursor() const { return handCursor_; }
  void setUseHandCursor(bool v) { handCursor_ = v; }

  const std::vector<GlowFilter>& filters() const { return filters_; }
  void setFilters(std::vector<GlowFilter> filters);
  // A mask: only where the mask object paints does this object show. The mask itself is not drawn.
  const std::shared_ptr<DisplayObject>& mask() const { return mask_; }
  void setMask(std::shared_ptr<DisplayObject> mask);
  bool isMask() const { return maskedCount_ > 0; }
  // Drawn from a cached raster of the whole subtree (as the platform's "cache as bitmap").
  bool cacheAsBitmap() const { return cacheAsBitmap_ || !filters_.empty(); }
  void setCacheAsBitmap(bool v) { cacheAsBitmap_ = v; }

  // Extra named properties; a missing one reads as std::monostate.
  const PropertyValue& property(const std::string& name) const;
  void setProperty(const std::string& name, PropertyValue value);
  bool hasProperty(const std::string& name) const { return properties_.count(name) != 0; }
  const std::map<std::string, PropertyValue>& properties() const { return properties_; }
  std::optional<std::string> stringProperty(const std::string& name) const;
  std::optional<double> numberProperty(const std::string& name) const;

  // Tweenable: x, y, scaleX, scaleY, rotation, alpha, width, height, and numeric extra properties.
  std::optional<double> numericProperty(const std::string& name) const override;
  bool setNumericProperty(const std::string& name, double value) override;

  // Bumps whenever something that changes this object's own look changes; the render cache
  // keys on it. Containers fold in their children's.
  uint64_t contentVersion() const { return contentVersion_; }

  // The "class constructor body" of a scripted symbol: runs after the object's frame-1 children
  // are built and, for an instance placed by a timeline, after it is in its parent. Added
  // notifications come after it.
  virtual void construct() {}

 protected:
  // Marks this object's own look as changed (and so its ancestors' pictures).
  void touchContent();
  // Marks the pictures of the ancestors as changed (a move, a new child).
  void touchAncestors();
  std::vector<std::shared_ptr<EventDispatcher>> propagationParents() const override;
  void prepareForListeners(Event& event) const override;

 private:
  friend class DisplayObjectContainer;
  std::string name_;
  std::string symbolName_;
  DisplayObjectContainer* parent_ = nullptr;
  double x_ = 0, y_ = 0, scaleX_ = 1, scaleY_ = 1, rotation_ = 0, alpha_ = 1;
  bool visible_ = true;
  bool mouseEnabled_ = true;
  bool handCursor_ = false;
  bool cacheAsBitmap_ = false;
  std::vector<GlowFilter> filters_;
  std::shared_ptr<DisplayObject> mask_;
  int maskedCount_ = 0;
  std::map<std::string, PropertyValue> properties_;
  uint64_t contentVersion_ = 1;
};

using DisplayObjectPtr = std::shared_ptr<DisplayObject>;

}  // namespace platform
