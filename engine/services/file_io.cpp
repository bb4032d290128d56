/*
 * Reads whole files and replaces files in two steps. Prepare writes and flushes a temporary with a
 * random name beside the target; CommitReplacement renames it over the target and then flushes the
 * folder. WriteFileAtomically runs both, while PrepareReplacement stops after the first. Errors
 * come back as text built from errno, and a failed step tries to remove its temporary.
 */
#include "engine/services/file_io.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sodium.h>

namespace engine::file_io {
namespace {

// Reads errno, so it has to be called right after the failing call, before a close or unlink can
// change it.
std::string Reason(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

// write may take fewer bytes than it is given, so the loop drops what was taken and goes on: if
// 4096 of 10000 bytes are accepted, the next call offers the other 5904. A call interrupted by a
// signal is simply repeated.
bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

std::optional<std::filesystem::path> Prepare(const std::filesystem::path& target, std::string_view bytes,
                                             std::string& error, mode_t mode) {
  // A random name, created exclusively: another writer's temporary is never truncated.
  if (sodium_init() < 0) {
    error = "the random source cannot start";
    return std::nullopt;
  }
  unsigned char random[8];
  randombytes_buf(random, sizeof random);
  char hex[sizeof random * 2 + 1];
  sodium_bin2hex(hex, sizeof hex, random, sizeof random);
  std::filesystem::path temporary = target;
  // Eight random bytes become 16 hex digits, so "user" turns into "user.partial-" plus those
  // digits. Staying in the target's folder keeps both names on one file system, which rename
  // needs.
  temporary += std::string(kTemporaryMarker) + hex;
  // O_EXCL makes the open fail if the name is already taken, even by a symbolic link.
  int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
  if (fd < 0) {
    error = Reason("cannot create the temporary file");
    return std::nullopt;
  }
  // The file is new, so it has these rights as the process's umask narrows them (an app that keeps its
  // files to its user sets 077), whatever rights the file it replaces had.
  bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
  // The message is built before close, which could overwrite errno.
  if (!ok) error = Reason("cannot write the temporary file");
  // close runs even after a failed write, so the descriptor is released, but its own error is
  // reported only if nothing failed earlier.
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = Reason("cannot close the temporary file");
  }
  if (!ok) {
    ::unlink(temporary.c_str());
    return std::nullopt;
  }
  return temporary;
}

}  // namespace

std::optional<std::filesystem::path> PrepareReplacement(const std::filesystem::path& target, std::string_view bytes,
                                                        std::string& error) {
  return Prepare(target, bytes, error, 0644);
}

bool CommitReplacement(const std::filesystem::path& temporary, const std::filesystem::path& target,
                       std::string& error) {
  // rename swaps the name in one step: someone opening the target gets the old file or the new
  // one, and a reader that already has the old one open keeps reading it.
  if (::rename(temporary.c_str(), target.c_str()) != 0) {
    error = Reason("cannot move the new file into place");
    ::unlink(temporary.c_str());
    return false;
  }
  // Make the rename itself durable.
  std::filesystem::path folder = target.parent_path();
  // A bare file name has no parent path, so "." stands for the working directory. The new content
  // is already in place here, so the outcome of this flush does not change the result.
  int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

bool WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes, std::string& error,
                         bool ownerOnly) {
  // 0600 gives access to the owner alone; 0644 also lets others read, unless the umask forbids it.
  auto temporary = Prepare(target, bytes, error, ownerOnly ? 0600 : 0644);
  return temporary && CommitReplacement(*temporary, target, error);
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& file, std::string& error) {
  int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = Reason("cannot open the file");
    return std::nullopt;
  }
  std::string bytes;
  char buffer[65536];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = Reason("cannot read the file");
      ::close(fd);
      return std::nullopt;
    }
    // Zero bytes mean the end of the file, so an empty file gives an empty string and not an empty
    // optional.
    if (n == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return bytes;
}

}  // namespace engine::file_io
