/*
 * Saves bytes through TemporaryFile: open, write, finish, then commit under the final name, in
 * that order. Both free functions chain these steps with &&, so the first failure skips the rest,
 * and the trace line reads errno while the file object still lives, before its destructor can
 * change it. writeFileAtomically replaces the target; writeNewFile tries one name after another
 * with the same finished file.
 */
#include "platform/os/file_save.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/trace.h"

namespace platform {

// O_EXCL refuses a name already present, so process 4711 tries .odelia-4711-0.part, then
// .odelia-4711-1.part, and so on; any other error ends the search. path_ is set only on success,
// which keeps the destructor from removing a file it did not create.
TemporaryFile::TemporaryFile(const std::filesystem::path& target) {
  std::string stem = (target.parent_path() / (".odelia-" + std::to_string(::getpid()))).string();
  for (int attempt = 0; attempt < ATTEMPTS && fd_ < 0; ++attempt) {
    std::string name = stem + "-" + std::to_string(attempt) + ".part";
    fd_ = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd_ >= 0) path_ = name;
    else if (errno != EEXIST) return;
  }
}

TemporaryFile::~TemporaryFile() {
  if (fd_ >= 0) ::close(fd_);
  if (!committed_ && !path_.empty()) ::unlink(path_.c_str());
}

bool TemporaryFile::writeAll(std::span<const uint8_t> bytes) {
  while (!bytes.empty()) {
    // One call may take only part of the bytes: of 10000, 4096 may go first, leaving 5904 for the
    // next round.
    ssize_t written = ::write(fd_, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes = bytes.subspan(static_cast<size_t>(written));
  }
  return true;
}

bool TemporaryFile::writeAt(uint64_t offset, std::span<const uint8_t> bytes) {
  while (!bytes.empty()) {
    // pwrite leaves the file position alone, so a later writeAll still appends at the end.
    ssize_t written = ::pwrite(fd_, bytes.data(), bytes.size(), static_cast<off_t>(offset));
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes = bytes.subspan(static_cast<size_t>(written));
    offset += static_cast<uint64_t>(written);
  }
  return true;
}

bool TemporaryFile::finish() {
  if (::fsync(fd_) != 0) return false;
  int fd = fd_;
  // Cleared before the close, so the destructor cannot close the same descriptor again, even when
  // close reports an error.
  fd_ = -1;
  return ::close(fd) == 0;
}

bool TemporaryFile::commitAs(const std::filesystem::path& target) {
  if (::rename(path_.c_str(), target.c_str()) != 0) return false;
  committed_ = true;
  return true;
}

bool TemporaryFile::commitAsNew(const std::filesystem::path& target) {
  if (::renameat2(AT_FDCWD, path_.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) != 0) {
    // A file system without the no-replace rename: a hard link fails the same way on a taken name.
    if (errno != EINVAL || ::link(path_.c_str(), target.c_str()) != 0) return false;
    ::unlink(path_.c_str());
  }
  committed_ = true;
  return true;
}

namespace {

// "name-N.ext" beside "name.ext".
std::filesystem::path numbered(const std::filesystem::path& path, int number) {
  return path.parent_path() / (path.stem().string() + "-" + std::to_string(number) + path.extension().string());
}

constexpr int NUMBERED_NAMES = 1000;

}  // namespace

bool writeFileAtomically(const std::string& path, std::span<const uint8_t> bytes) {
  std::filesystem::path target(path);
  TemporaryFile file(target);
  if (file.isOpen() && file.writeAll(bytes) && file.finish() && file.commitAs(target)) return true;
  Trace::write("save: could not write '" + path + "': " + std::strerror(errno));
  return false;
}

std::optional<std::string> writeNewFile(const std::string& path, std::span<const uint8_t> bytes) {
  std::filesystem::path target(path);
  TemporaryFile file(target);
  if (file.isOpen() && file.writeAll(bytes) && file.finish()) {
    for (int number = 1; number <= NUMBERED_NAMES; ++number) {
      std::filesystem::path name = number == 1 ? target : numbered(target, number);
      if (file.commitAsNew(name)) return name.string();
      // Only a taken name moves on, from card.png to card-2.png and at last card-1000.png; any
      // other fault ends the loop.
      if (errno != EEXIST) break;
    }
  }
  Trace::write("save: could not write '" + path + "' as a new file: " + std::strerror(errno));
  return std::nullopt;
}

}  // namespace platform
