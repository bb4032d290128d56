#pragma once

// Test support for the identity and user-state tests: the local backend on loopback with a UTC clock
// the tests can move, and the app's user-state scene objects wired to it.

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "backend/activity/activity_logger.h"
#include "backend/database/firebase_config.h"
#include "backend/database/firebase_database_orvovr.h"
#include "backend/json/schema.h"
#include "backend/user/user_controller.h"
#include "foundation/file_controller.h"
#include "localbackend/server.h"
#include "testing/engine_harness.h"
#include "testing/scratch_folder.h"

namespace user_testing {

// Wall-clock UTC plus an offset a test moves forward; shared by the local backend (on its own
// threads) and the user state, so a token lifetime can pass without waiting.
class SharedUtc {
 public:
  void Advance(double seconds) { offsetMicros_ += static_cast<std::int64_t>(seconds * 1e6); }
  std::chrono::system_clock::time_point Now() const {
    return std::chrono::system_clock::now() + std::chrono::microseconds(offsetMicros_.load());
  }
  KestrionCommons::Firebase::Json::DateTime NowDateTime() const {
    return KestrionCommons::Firebase::Json::AddSeconds(KestrionCommons::Firebase::Json::UtcNow(),
                                                       static_cast<double>(offsetMicros_.load()) / 1e6);
  }

 private:
  std::atomic<std::int64_t> offsetMicros_{0};
};

class UserStateTest : public ::testing::Test {
 protected:
  using UserController = KestrionCommons::Controllers::UserController;
  using FirebaseDatabaseOrvovr = KestrionCommons::Firebase::Database::FirebaseDatabaseOrvovr;
  using FirebaseActivityLogger = KestrionCommons::Firebase::Database::FirebaseActivityLogger;


  // The local backend, started on a free port over a data folder that lives as long as the test.
  void StartBackend(std::function<void(localbackend::Options&)> adjust = {});
  void StopBackend();
  localbackend::Server& backend() { return *server_; }

  // The user-state objects, created active on one scene object: file store, configuration, backend
  // client, activity logger, user controller. Their scene start runs in the next frame.
  template <class Users = UserController>
  Users& BuildScene() {
    engine::SceneObject& object = BuildBackendObjects();
    auto& made = object.AddComponent<Users>();
    made.utcClock = [this] { return utc_.NowDateTime(); };
    users = &made;
    object.SetActive(true);
    return made;
  }
  // The inactive object holding everything but the user controller.
  engine::SceneObject& BuildBackendObjects();
  // A simulated process restart over the same folders, then BuildScene.
  void Restart();

  void Step(int frames = 1) { harness_.Step(frames); }
  bool RunUntil(std::function<bool()> pred, double realSeconds = 15) { return harness_.RunUntil(std::move(pred), realSeconds); }
  // Runs until the backend client has no request in flight and the frame after it ran.
  void Settle();

  // Signs up through the controller and waits until the follow-up sign-in has announced the user.
  void SignUp(const std::string& email, const std::string& password);
  void SignIn(const std::string& email, const std::string& password);

  std::string UserPath(const std::string& localId) const;
  // The token texts held in the secret store (empty when absent).
  std::string StoredSecret(const std::string& name) const;

  UserStateTest();

  // Declared in this order so the engine (and its open connections) goes first, then the backend,
  // then the folder they write into.
  testing_support::ScratchFolder backendData_{"orvo-backend"};
  SharedUtc utc_;
  std::unique_ptr<localbackend::Server> server_;
  testing_support::EngineHarness harness_;

  UserController* users = nullptr;
  FirebaseDatabaseOrvovr* client = nullptr;
  FirebaseActivityLogger* logger = nullptr;
  KestrionCommons::Utils::FileController* files = nullptr;
};

}  // namespace user_testing
