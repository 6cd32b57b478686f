#pragma once
// Pauses the leak checker of a sanitizer build on this thread while it is in scope: for system
// libraries that are loaded at run time and unloaded at exit, whose allocations can no longer be
// attributed (a GL driver, SDL's X11 back end).

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace testing_support {

class LeakCheckPause {
 public:
#if defined(__SANITIZE_ADDRESS__)
  LeakCheckPause() { __lsan_disable(); }
  ~LeakCheckPause() { __lsan_enable(); }
#else
  LeakCheckPause() = default;
#endif
  LeakCheckPause(const LeakCheckPause&) = delete;
  LeakCheckPause& operator=(const LeakCheckPause&) = delete;
};

}  // namespace testing_support
