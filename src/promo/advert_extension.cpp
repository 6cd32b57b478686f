/*
 * Each call ends as one trace line quoting its arguments and leaves no state behind, so calls may
 * repeat or come in either order on the instance the current context provides.
 */
#include "promo/advert_extension.h"

#include "platform/context.h"
#include "platform/trace.h"

namespace odelia {

AdvertExtension& AdvertExtension::singleton() { return platform::Context::current().service<AdvertExtension>(); }

void AdvertExtension::initialize(const std::string& unitId) {
  platform::Trace::write("AdvertExtension: initialise with unit \"" + unitId + "\"");
}

void AdvertExtension::loadInterstitial(const std::string& first, const std::string& second) {
  platform::Trace::write("AdvertExtension: load an interstitial (\"" + first + "\", \"" + second + "\")");
}

}  // namespace odelia
