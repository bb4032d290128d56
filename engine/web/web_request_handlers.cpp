/*
 * Stores reply bodies as they arrive: in memory, in a file, or in memory and then decoded into a
 * texture. Receive and End run on the network thread, End last; Complete and Discard follow on the
 * main thread. The file handler opens its descriptor on first need and keeps it in fd_, which is
 * -1 whenever no file is open.
 */
#include "engine/web/web_request_handlers.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace engine {

DownloadHandler::~DownloadHandler() = default;

bool DownloadHandler::End(bool, std::string&) { return true; }

bool DownloadHandler::Complete(std::string&) { return true; }

bool DownloadHandlerBuffer::Receive(const char* bytes, std::size_t size, std::string&) {
  body_.append(bytes, size);
  return true;
}

DownloadHandlerFile::DownloadHandlerFile(std::filesystem::path path) : path_(std::move(path)) {}

DownloadHandlerFile::~DownloadHandlerFile() {
  if (fd_ >= 0) ::close(fd_);
}

bool DownloadHandlerFile::Open(std::string& error) {
  fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd_ >= 0) return true;
  error = std::string("Cannot create the download file: ") + std::strerror(errno);
  return false;
}

bool DownloadHandlerFile::Receive(const char* bytes, std::size_t size, std::string& error) {
  if (fd_ < 0 && !Open(error)) return false;
  // A write may take only part of the piece: if it accepts 600 of 1000 bytes, the next round
  // offers the remaining 400.
  while (size > 0) {
    ssize_t written = ::write(fd_, bytes, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      error = std::string("Cannot write the download file: ") + std::strerror(errno);
      return false;
    }
    bytes += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

bool DownloadHandlerFile::End(bool complete, std::string& error) {
  if (complete && fd_ < 0 && !Open(error)) return false;
  bool closed = true;
  if (fd_ >= 0) {
    closed = ::close(fd_) == 0;
    // Keeps the destructor from closing the same descriptor again.
    fd_ = -1;
  }
  if (complete && closed) return true;
  if (!closed) error = std::string("Cannot finish the download file: ") + std::strerror(errno);
  std::error_code ignored;
  std::filesystem::remove(path_, ignored);
  // A cut transfer returns true, adding no failure of its own. A complete one gets here only when
  // close failed, and returns false with that error.
  return !complete;
}

void DownloadHandlerFile::Discard() {
  std::error_code ignored;
  std::filesystem::remove(path_, ignored);
}

bool DownloadHandlerTexture::Complete(std::string& error) {
  auto texture = std::make_shared<Texture>(2, 2);
  if (!texture->LoadImage(data(), &error, limits_)) return false;
  // Set only after decoding worked, so texture() stays empty on failure.
  texture_ = std::move(texture);
  return true;
}

}  // namespace engine
