#pragma once
// Writes a whole file or nothing: the bytes go to a temporary name in the same folder, which is
// renamed over the target only once everything is on disk. A failed write leaves no partial file
// behind (and an existing target untouched).

#include <cstdint>
#include <span>
#include <string>

namespace platform {

// False, with a trace line naming the file and the fault, when the file could not be written.
bool writeFileAtomically(const std::string& path, std::span<const uint8_t> bytes);

}  // namespace platform
