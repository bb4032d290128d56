#pragma once

// A running server on a free port with its own temporary data folder, and a client for it.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "localbackend/testing/test_backend.h"
#include "server.h"
#include "testing/scratch_folder.h"

namespace localbackend::testing {

using Json = nlohmann::json;

// A clock the test moves by hand.
struct ManualClock {
  std::shared_ptr<std::atomic<std::int64_t>> ms =
      std::make_shared<std::atomic<std::int64_t>>(1'800'000'000'000);
  Clock AsClock() const {
    auto shared = ms;
    return [shared] { return std::chrono::system_clock::time_point(std::chrono::milliseconds(shared->load())); };
  }
  void Advance(std::chrono::seconds s) { *ms += s.count() * 1000; }
};

class ServerTest : public ::testing::Test {
 protected:
  Options DefaultOptions() {
    Options options = TestOptions(folder_ / "data");
    options.clock = clock_.AsClock();
    return options;
  }

  void StartServer(Options options) {
    server_.reset();
    server_ = std::make_unique<Server>(std::move(options));
    ASSERT_TRUE(server_->Start()) << server_->LastError();
    client_ = std::make_unique<httplib::Client>("127.0.0.1", server_->Port());
    client_->set_url_encode(false);  // paths go out exactly as written, like the app's
  }
  void StartServer() { StartServer(DefaultOptions()); }

  httplib::Client& Client() { return *client_; }
  // "?auth=" with the token of an administrator, made on first use.
  std::string AdminAuth() {
    if (admin_.id_token.empty()) admin_ = server_->CreateAdministrator("admin@example.com", "admin-secret");
    return "?auth=" + admin_.id_token;
  }
  std::string Key() const { return "?key=" + server_->ApiKey(); }

  // First, so it goes last, after the server that writes into it.
  testing_support::ScratchFolder scratch_{"localbackend-test"};
  const std::filesystem::path folder_ = scratch_.path();
  ManualClock clock_;
  std::unique_ptr<Server> server_;
  std::unique_ptr<httplib::Client> client_;
  TestAccount admin_;
};

inline Json Body(const httplib::Result& result) {
  if (!result) return Json("no reply");
  return Json::parse(result->body, nullptr, false);
}

}  // namespace localbackend::testing
