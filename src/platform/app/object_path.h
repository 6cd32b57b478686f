#pragma once
// Finding objects of the running display list by child names, for input scripts and reviews.

#include <optional>
#include <string>

#include "platform/app/input_router.h"
#include "platform/display/stage.h"

namespace platform {

// "a/b/c": child names separated by '/'. From the stage when the path starts with '/'; otherwise
// the first object named "a" in depth-first order, then down by names. Null when nothing matches.
DisplayObjectPtr findObjectByPath(Stage& stage, const std::string& path);

// A stage point at which the pointer targets the object or something inside it: the centre of
// its bounds when that works, otherwise the first such point of a grid over its bounds.
std::optional<Point> pointOnObject(const InputRouter& router, const DisplayObject& object);

}  // namespace platform
