#include "care/clip_scripts.h"

namespace odelia {

void HairPartsAnimation::construct() {}

RemovalAnimation::RemovalAnimation(std::string layer, int hideFrame, std::optional<int> stopFrame)
    : layer_(std::move(layer)), hideFrame_(hideFrame), stopFrame_(stopFrame) {}
void RemovalAnimation::construct() {}

void CrashAnimation::construct() {}

void HiddenMarker::construct() {}

}  // namespace odelia
