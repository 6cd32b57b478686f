// Feeds arbitrary bytes to the symbol library as a library file. Every input must either load
// and validate, or fail with an AssetError; anything else (a crash, a sanitizer report, another
// exception, a hang) is a fault of the loader.

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/context.h"
#include "platform/display/container.h"
#include "platform/library/symbol_library.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // A class name that validation accepts, so that inputs can get past the class check.
  platform::ClassRegistry::instance().define<platform::Sprite>("Linked");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::Context context;  // each input is a run of its own
  platform::SymbolLibrary library;
  try {
    library.loadText(std::string(reinterpret_cast<const char*>(data), size), "fuzz/input.xml");
    library.validate();
  } catch (const platform::AssetError&) {
  }
  return 0;
}
