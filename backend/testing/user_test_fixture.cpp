/*
 * Brings up a local backend and the app's user-state objects in one process, and drives them frame
 * by frame until network work has finished. StartBackend has to run before BuildScene, because the
 * endpoints are read from the running server. The server and the components take their time from
 * the same shared clock, so moving it ages tokens on both sides at once. The sign-up and sign-in
 * helpers return after the follow-up requests have settled, which lets a test look at the database
 * straight away.
 */
#include "backend/testing/user_test_fixture.h"

#include "backend/analytics/analytics_client.h"
#include "engine/services/app_paths.h"
#include "engine/services/secret_store.h"
#include "foundation/remote_task_status.h"
#include "localbackend/testing/test_backend.h"

namespace user_testing {

UserStateTest::UserStateTest() {
  // The busy register is static: a request cut short by an earlier test in this process stays listed.
  KestrionCommons::Utils::RemoteTaskStatus::remoteTasks.clear();
}

void UserStateTest::StartBackend(std::function<void(localbackend::Options&)> adjust) {
  auto options = localbackend::testing::TestOptions(backendData_.path());
  // The server calls this from its own threads; utc_ is declared before server_, so it is
  // destroyed after it.
  options.clock = [this] { return utc_.Now(); };
  // Runs last, so a test can override the options set above, the clock included.
  if (adjust) adjust(options);
  // The server before lets go of the folder before the next one loads it.
  server_.reset();
  server_ = localbackend::testing::StartTestBackend(std::move(options));
}

void UserStateTest::StopBackend() { server_->Stop(); }

engine::SceneObject& UserStateTest::BuildBackendObjects() {
  engine::SceneObject& object = harness_.scene().CreateObject("App");
  // Kept inactive while the endpoints and references are filled in; BuildScene activates it once
  // the user controller is added.
  object.SetActive(false);
  files = &object.AddComponent<KestrionCommons::Utils::FileController>();
  auto& config = object.AddComponent<OrvoVRFirebaseConfig>();
  config.DATABASE_ENDPOINT = server_->DatabaseRoot();
  config.DB_STORAGE_BASE = server_->StorageRoot("orvovr-test.appspot.com");
  config.KEY = server_->ApiKey();
  config.identityServiceRoot = server_->BaseUrl();
  config.accountServiceRoot = server_->BaseUrl();
  config.tokenServiceRoot = server_->BaseUrl();
  client = &object.AddComponent<FirebaseDatabaseOrvovr>();
  client->firebaseConfig = engine::Ref<KestrionCommons::Firebase::Config::FirebaseConfig>(&config);
  logger = &object.AddComponent<FirebaseActivityLogger>();
  logger->utcClock = [this] { return utc_.NowDateTime(); };
  if (auto* analytics = KestrionCommons::Analytics::AnalyticsClient::Current()) {
    analytics->SetAddress(server_->BaseUrl() + "analytics/events");
  }
  return object;
}

// The component pointers are replaced by those of the new scene, so listeners a test added to the
// old controller have to be added again.
void UserStateTest::Restart() {
  harness_.Restart();
  BuildScene();
}

// Waits twice because the callback of a finished request may start another one. The two frames
// between let such a follow-up enter the register, and the second wait then covers it.
void UserStateTest::Settle() {
  ASSERT_TRUE(RunUntil([] { return KestrionCommons::Utils::RemoteTaskStatus::remoteTasks.empty(); }));
  Step(2);
  ASSERT_TRUE(RunUntil([] { return KestrionCommons::Utils::RemoteTaskStatus::remoteTasks.empty(); }));
}

void UserStateTest::SignUp(const std::string& email, const std::string& password) {
  bool announced = false;
  auto token = users->OnUserSignIn.AddListener([&](std::shared_ptr<KestrionCommons::Firebase::Model::User>) { announced = true; });
  std::string failure;
  users->FirebaseRegister(email, password, "Ada", "Lovelace", "Analytical School", "Mathematics", true, {},
                          [&](const std::string& text) { failure = text; });
  // Either the sign-in announcement or an error text ends the wait, so a refused sign-up fails at
  // once with its reason instead of running into the timeout.
  ASSERT_TRUE(RunUntil([&] { return announced || !failure.empty(); })) << "sign-up never finished";
  ASSERT_TRUE(failure.empty()) << failure;
  users->OnUserSignIn.RemoveListener(token);
  Settle();
}

void UserStateTest::SignIn(const std::string& email, const std::string& password) {
  std::string outcome;
  // The prefix tells the callbacks apart and keeps the outcome non-empty even for an empty text,
  // which is what ends the wait below.
  users->FirebaseLogin(email, password, [&](const std::string& text) { outcome = "ok " + text; },
                       [&](const std::string& text) { outcome = "error " + text; });
  ASSERT_TRUE(RunUntil([&] { return !outcome.empty(); })) << "sign-in never finished";
  ASSERT_EQ(outcome, "ok Success");
  Settle();
}

std::string UserStateTest::UserPath(const std::string& localId) const {
  return FirebaseDatabaseOrvovr::ORVOVR_CONTENT_DB + FirebaseDatabaseOrvovr::USER_SECTOR + localId;
}

std::string UserStateTest::StoredSecret(const std::string& name) const {
  // A second store over the same folder reads what was persisted, not what the controller holds in
  // memory.
  engine::SecretStore store(harness_.configFolder());
  auto text = store.Get(name);
  if (!text) return {};
  auto token = KestrionCommons::Firebase::Json::Deserialize<KestrionCommons::Firebase::Response::Token>(*text);
  // Text that gives no token record and a record without a token text both come back as an empty
  // string, like an absent secret.
  return token.value && token.value->token ? *token.value->token : std::string();
}

}  // namespace user_testing
