#pragma once
// Objects that the game builds at run time come from the library of the clip that builds them,
// by symbol name, so the artwork decides their look and the registry their class.

#include <exception>
#include <memory>
#include <string>

#include "platform/display/movie_clip.h"
#include "platform/library/symbol_library.h"
#include "platform/trace.h"

namespace odelia {

// A new instance of the symbol from the library `source` was built from, as class T; null, with
// a trace line, when there is no library, no such symbol, or the symbol is of another class.
template <class T>
std::shared_ptr<T> buildSymbol(const platform::MovieClip& source, const std::string& symbol) {
  const auto& library = source.library();
  if (!library) {
    platform::Trace::write("'" + source.name() + "' has no library to build '" + symbol + "' from");
    return nullptr;
  }
  try {
    if (auto built = library->createAs<T>(symbol)) return built;
    platform::Trace::write("symbol '" + symbol + "' is not of the class the game expects");
  } catch (const std::exception& e) {
    platform::Trace::write("building '" + symbol + "' for '" + source.name() + "' failed: " + e.what());
  }
  return nullptr;
}

}  // namespace odelia
