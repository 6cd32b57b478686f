// Feeds arbitrary bytes to the symbol library as a library file. Every input must either load,
// validate and build an instance of each of its first symbols, or fail with an AssetError; anything
// else (a crash, a sanitizer report, another exception, a hang) is a fault of the loader.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <algorithm>
#include <string>
#include <vector>

#include "platform/context.h"
#include "platform/display/container.h"
#include "platform/library/symbol_library.h"

// Enough to reach the deepest chains the limits allow, few enough to keep each input quick.
constexpr size_t SYMBOLS_BUILT = 8;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // A class name that validation accepts, so that inputs can get past the class check.
  platform::ClassRegistry::instance().define<platform::Sprite>("Linked");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::Context context;  // each input is a run of its own
  auto library = std::make_shared<platform::SymbolLibrary>();  // clips keep the library they come from
  try {
    library->loadText(std::string(reinterpret_cast<const char*>(data), size), "fuzz/input.xml");
    library->validate();
    std::vector<std::string> names = library->symbolNames();
    names.resize(std::min(names.size(), SYMBOLS_BUILT));
    for (const std::string& name : names) library->create(name);
  } catch (const platform::AssetError&) {
  }
  return 0;
}
