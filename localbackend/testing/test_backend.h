// The local backend as a test starts it: over a folder of the test's own, seeded from the folders the
// test binary names, and started or the test stops with the reason.
#pragma once

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include "localbackend/server.h"

namespace localbackend::testing {

// Passwords are hashed with the cheap setting: no test measures the hash, and thousands run.
inline Options TestOptions(std::filesystem::path dataDir, std::vector<std::filesystem::path> seedDirs = {}) {
  Options options;
  options.data_dir = std::move(dataDir);
  options.seed_dirs = std::move(seedDirs);
  options.password_hashing = PasswordHashing::Minimal;
  return options;
}

// Throws with the server's reason when it cannot start, so a fixture's SetUp fails there and says why.
inline std::unique_ptr<Server> StartTestBackend(Options options) {
  auto server = std::make_unique<Server>(std::move(options));
  if (!server->Start()) throw std::runtime_error("the local backend did not start: " + server->LastError());
  return server;
}

}  // namespace localbackend::testing
