#pragma once
// A fault found while reading library text, before it is known which file and symbol it belongs
// to; the loader turns it into an AssetError. Platform-internal.

#include <stdexcept>
#include <string>
#include <utility>

namespace platform {

class LibraryFault : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Runs `read`, prefixing the message of any fault it throws with `context` ("layer 'art'").
template <class Read>
auto withContext(const std::string& context, Read&& read) -> decltype(read()) {
  try {
    return std::forward<Read>(read)();
  } catch (const LibraryFault& fault) {
    throw LibraryFault(context + ": " + fault.what());
  }
}

}  // namespace platform
