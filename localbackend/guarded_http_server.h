#pragma once

// The HTTP server with bounds on what one client can hold: a deadline for a request's header,
// another for its body, and a cap on the connections open at once from one address.

#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>

#include <httplib.h>

#include "server.h"

namespace localbackend {

class GuardedHttpServer : public httplib::Server {
 public:
  explicit GuardedHttpServer(ConnectionLimits limits) : limits_(limits) {}

  // Called by a handler on the connection's thread once the header is in: the body deadline
  // replaces the header deadline. length: the announced body length (0 when none or unknown).
  static void BodyStarts(const ConnectionLimits& limits, std::uint64_t length);

 private:
  bool process_and_close_socket(socket_t sock) override;
  bool Admit(const std::string& address);
  void Release(const std::string& address);

  ConnectionLimits limits_;
  std::mutex mutex_;
  std::map<std::string, std::size_t> open_per_client_;
};

}  // namespace localbackend
