#include "platform/os/file_save.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/trace.h"

namespace platform {

namespace {

// A descriptor closed on scope exit; the temporary file is removed unless it was committed.
class TemporaryFile {
 public:
  // A new hidden name beside the target; created with the usual permissions (the umask applies).
  explicit TemporaryFile(const std::filesystem::path& target) {
    std::string stem = (target.parent_path() / ("." + target.filename().string() + "." + std::to_string(::getpid())))
                           .string();
    for (int attempt = 0; attempt < ATTEMPTS && fd_ < 0; ++attempt) {
      std::string name = stem + "." + std::to_string(attempt);
      fd_ = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (fd_ >= 0) path_ = name;
      else if (errno != EEXIST) return;
    }
  }
  ~TemporaryFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!committed_ && !path_.empty()) ::unlink(path_.c_str());
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  bool isOpen() const { return fd_ >= 0; }

  bool writeAll(std::span<const uint8_t> bytes) {
    while (!bytes.empty()) {
      ssize_t written = ::write(fd_, bytes.data(), bytes.size());
      if (written < 0 && errno == EINTR) continue;
      if (written <= 0) return false;
      bytes = bytes.subspan(static_cast<size_t>(written));
    }
    return true;
  }

  // Flushes to disk, closes and renames over the target.
  bool commitAs(const std::filesystem::path& target) {
    if (::fsync(fd_) != 0) return false;
    int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) return false;
    if (::rename(path_.c_str(), target.c_str()) != 0) return false;
    committed_ = true;
    return true;
  }

 private:
  static constexpr int ATTEMPTS = 100;
  int fd_ = -1;
  std::string path_;
  bool committed_ = false;
};

}  // namespace

bool writeFileAtomically(const std::string& path, std::span<const uint8_t> bytes) {
  std::filesystem::path target(path);
  TemporaryFile file(target);
  if (file.isOpen() && file.writeAll(bytes) && file.commitAs(target)) return true;
  Trace::write("save: could not write '" + path + "': " + std::strerror(errno));
  return false;
}

}  // namespace platform
