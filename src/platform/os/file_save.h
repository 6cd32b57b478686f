#pragma once
// Writes a whole file or nothing: the bytes go to a temporary name in the same folder, which is
// renamed over the target only once everything is on disk. A failed write leaves no partial file
// behind (and an existing target untouched). The temporary name is short whatever the target's,
// so any name the folder accepts can be written.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace platform {

// False, with a trace line naming the file and the fault, when the file could not be written.
bool writeFileAtomically(const std::string& path, std::span<const uint8_t> bytes);

// Like writeFileAtomically, but never replaces a file: when the name is taken, the first free one
// of "name-2.ext", "name-3.ext", ... is used. The path written, or nothing (with a trace line).
std::optional<std::string> writeNewFile(const std::string& path, std::span<const uint8_t> bytes);

}  // namespace platform
