// A private X server for tests that look at what a window shows.
#pragma once

#include <sys/types.h>

#include <string>

namespace testing_support {

// Starts Xvfb on a display it picks itself (free at that moment) and points DISPLAY at it; the
// server is stopped and DISPLAY restored when this goes. `ok()` is false, with the reason in
// `error()`, when no server could be started.
class XvfbServer {
 public:
  explicit XvfbServer(int width = 1280, int height = 1024);
  ~XvfbServer();
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;

  bool ok() const { return pid_ > 0; }
  const std::string& error() const { return error_; }
  const std::string& display() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
  std::string error_;
  std::string previousDisplay_;
  bool hadDisplay_ = false;
};

}  // namespace testing_support

// Skips the current test when no X server can be started for it.
#define ORVO_REQUIRE_XVFB(server)                                          \
  do {                                                                     \
    if (!(server).ok()) GTEST_SKIP() << "no X server: " << (server).error(); \
  } while (0)
