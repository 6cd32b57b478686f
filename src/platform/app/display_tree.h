#pragma once
// The display list as text, for tests and review: one object a line, indented two spaces a level,
// from the given object down:
//   name symbol=S class=C [frame=F/T label=L] visible=V alpha=A x=X y=Y scale=SX,SY bounds=L,T,W,H
// An unnamed object shows as "-", a symbol of an object made in code as "-", a frame without a
// label as label="". Bounds are on the stage (or the top-most ancestor).

#include <string>

#include "platform/display/display_object.h"

namespace platform {

std::string describeDisplayTree(const DisplayObject& root);

}  // namespace platform
