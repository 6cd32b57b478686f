#pragma once
// The classes the demo library links to: a small show of the runtime's pieces working together.

namespace odelia::demo {
void registerDemoClasses();
}  // namespace odelia::demo
