// Where a web request's reply body goes.
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/services/texture.h"

namespace engine {

namespace detail {
class CurlTransport;
}

// Where a reply body goes. The transfer feeds it on the network thread; read it once the request
// is done.
class DownloadHandler {
 public:
  virtual ~DownloadHandler();

  // The body kept in memory (empty for handlers that keep none).
  virtual std::string_view data() const { return {}; }
  std::string_view text() const { return data(); }

 protected:
  friend class detail::CurlTransport;
  friend class WebRequest;

  // Network thread: a piece of the body; false (with a reason) ends the request.
  virtual bool Receive(const char* bytes, std::size_t size, std::string& error) = 0;
  // Network thread, once: the transfer ended; `complete` when the whole reply arrived.
  virtual bool End(bool complete, std::string& error);
  // Main thread, after a successful reply: last processing (picture decoding).
  virtual bool Complete(std::string& error);
  // Main thread: the request was aborted after the transfer had ended on its own.
  virtual void Discard() {}
  // Larger pieces for bulk bodies.
  virtual bool WantsLargeBuffer() const { return false; }
  // Whether the body is held in memory, and so bounded in size and time (WebRequestSettings).
  virtual bool KeepsInMemory() const { return false; }
};

// The body in memory: text and raw bytes (bundles).
class DownloadHandlerBuffer : public DownloadHandler {
 public:
  std::string_view data() const override { return body_; }

 protected:
  bool Receive(const char* bytes, std::size_t size, std::string& error) override;
  bool KeepsInMemory() const override { return true; }

 private:
  std::string body_;
};

// The body streamed into a file, never held in memory. The file appears with the first byte (an
// empty reply makes an empty file) and is removed again when the transfer fails or is aborted,
// so a cut transfer never looks like a whole one. An error reply's body is kept.
class DownloadHandlerFile : public DownloadHandler {
 public:
  explicit DownloadHandlerFile(std::filesystem::path path);
  ~DownloadHandlerFile() override;

  const std::filesystem::path& path() const { return path_; }

 protected:
  bool Receive(const char* bytes, std::size_t size, std::string& error) override;
  bool End(bool complete, std::string& error) override;
  void Discard() override;
  bool WantsLargeBuffer() const override { return true; }

 private:
  bool Open(std::string& error);

  std::filesystem::path path_;
  int fd_ = -1;
};

// The body decoded into a texture when the reply is a success; undecodable bytes make the request
// a data processing error.
class DownloadHandlerTexture : public DownloadHandlerBuffer {
 public:
  explicit DownloadHandlerTexture(PictureLimits limits = {}) : limits_(limits) {}

  // Empty until a successful request decoded its body.
  const std::shared_ptr<Texture>& texture() const { return texture_; }

 protected:
  bool Complete(std::string& error) override;

 private:
  PictureLimits limits_;
  std::shared_ptr<Texture> texture_;
};

}  // namespace engine
