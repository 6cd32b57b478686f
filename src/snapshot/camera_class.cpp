/*
 * Holds one snapshot service in the current platform context and makes it lazily from a
 * replaceable factory. The factory is read once, so a late setClassType() is traced and ignored.
 */
#include "snapshot/camera_class.h"

#include "platform/context.h"
#include "platform/trace.h"

namespace odelia {

namespace {

struct Service {
  CameraClass::Factory classType = [] { return std::make_unique<CameraClass>(); };
  std::unique_ptr<CameraClass> instance;
};

Service& service() { return platform::Context::current().service<Service>(); }

}  // namespace

void CameraClass::setClassType(Factory factory) {
  if (service().instance) {
    platform::Trace::write("CameraClass: the class type was set after the service was made; it stays as it is");
    return;
  }
  service().classType = std::move(factory);
}

CameraClass& CameraClass::singleton() {
  Service& s = service();
  if (!s.instance) s.instance = s.classType();
  return *s.instance;
}

void CameraClass::print(platform::MovieClip& clip) { remember(clip); }

void CameraClass::save(platform::MovieClip& clip) { remember(clip); }

// For a clip that no shared_ptr owns, weak_from_this().lock() gives null, so clip() then returns
// null; shared_from_this() would throw instead.
void CameraClass::remember(platform::MovieClip& clip) {
  clip_ = std::static_pointer_cast<platform::MovieClip>(clip.weak_from_this().lock());
}

}  // namespace odelia
