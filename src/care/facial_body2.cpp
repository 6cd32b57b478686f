#include "care/facial_body2.h"

namespace odelia {

void FacialBody2::construct() {}

}  // namespace odelia
