#include "care/care_rules.h"

namespace odelia {

CareRules CareRules::facial() { return {.nextScreen = "HiddenObjects2"}; }

CareRules CareRules::hairCare() { return {.nextScreen = "Makeover"}; }

}  // namespace odelia
