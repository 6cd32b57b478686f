#pragma once
// Writes a whole file or nothing: the bytes go to a temporary name in the same folder, which is
// renamed over the target only once everything is on disk. A failed write leaves no partial file
// behind (and an existing target untouched). The temporary name is short whatever the target's,
// so any name the folder accepts can be written.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace platform {

// A file being written under a temporary hidden name beside its target, of a length that does not
// depend on the target's (created with the usual permissions; the umask applies). Removed when
// destroyed unless it was committed under the target's name.
class TemporaryFile {
 public:
  explicit TemporaryFile(const std::filesystem::path& target);
  ~TemporaryFile();
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  bool isOpen() const { return fd_ >= 0; }
  // Appends; false (errno says why) when not every byte reached the file.
  bool writeAll(std::span<const uint8_t> bytes);
  // Overwrites bytes already written (a header completed at the end).
  bool writeAt(uint64_t offset, std::span<const uint8_t> bytes);
  // Flushes to disk and closes.
  bool finish();
  // Renames over the target, once finished.
  bool commitAs(const std::filesystem::path& target);
  // Renames to the target only while no file has that name; errno is EEXIST when one has.
  bool commitAsNew(const std::filesystem::path& target);

 private:
  static constexpr int ATTEMPTS = 100;
  int fd_ = -1;
  std::string path_;
  bool committed_ = false;
};

// False, with a trace line naming the file and the fault, when the file could not be written.
bool writeFileAtomically(const std::string& path, std::span<const uint8_t> bytes);

// Like writeFileAtomically, but never replaces a file: when the name is taken, the first free one
// of "name-2.ext", "name-3.ext", ... is used. The path written, or nothing (with a trace line).
std::optional<std::string> writeNewFile(const std::string& path, std::span<const uint8_t> bytes);

}  // namespace platform
