/*
 * Builds a fresh backend, engine and UI driver for each test and gives tests the steps a user
 * would take. SetUp leaves the engine without a scene; StartPhone loads it and waits for the
 * catalogue, and the tapping and reading helpers need that scene.
 */
#include "phone/testing/phone_world.h"

#include <fstream>

#include "backend/database/firebase_database_orvovr.h"
#include "backend/user/user_controller.h"
#include "engine/core/scene_object.h"
#include "engine/ui/graphic.h"
#include "foundation/remote_task_status.h"
#include "localbackend/testing/test_backend.h"
#include "phone/app/phone_app.h"
#include "phone/testing/phone_scene_setup.h"

namespace phone_testing {

using KestrionCommons::Firebase::Database::FirebaseDatabaseOrvovr;

void PhoneWorld::SetUp() {
  // A request the previous world left in flight would keep this one's busy indicator on.
  KestrionCommons::Utils::RemoteTaskStatus::remoteTasks.clear();
  server_ = localbackend::testing::StartTestBackend(
      localbackend::testing::TestOptions(root_ / "backend", {ORVOVR_DEMO_SEED_DIR, ORVOVR_DEMO_MEDIA_DIR}));
  // UseWindow has to be called before SetUp to count. Either branch leaves one owner set, window_
  // or headless_, and harness_ points into it without owning it.
  if (windowSize_.first > 0) {
    window_ = std::make_unique<testing_support::WindowHarness>(windowSize_.first, windowSize_.second);
    harness_ = &window_->harness();
    driver_ = std::make_unique<testing_support::UiDriver>(
        *harness_, engine::Vector2{static_cast<float>(windowSize_.first), static_cast<float>(windowSize_.second)});
  } else {
    headless_ = std::make_unique<testing_support::EngineHarness>();
    harness_ = headless_.get();
    driver_ = std::make_unique<testing_support::UiDriver>(*harness_);
  }
  shared_ = &engine::Share::Current().Use(std::make_unique<engine::ScriptedShareSheet>());
}

// Takes things down in reverse: the driver refers to the harness, and the backend goes last so
// that it outlives the engine whose requests it serves.
void PhoneWorld::TearDown() {
  driver_.reset();
  harness_ = nullptr;
  headless_.reset();
  window_.reset();
  server_.reset();
}

void PhoneWorld::StartPhone() {
  RegisterSceneTypes();
  std::string error;
  ASSERT_TRUE(LoadPhoneScene(*driver_, *server_, "orvovr-demo.appspot.com",
                             OrvoMobilePlayer::UI::PhoneMainSceneFile(PHONE_SCENES_DIR), root_ / "backend.json", error))
      << error;
  // The client can exist before it is initialised, and be initialised before any video is in, so
  // all three are checked.
  ASSERT_TRUE(harness_->RunUntil([] {
    auto* client = FirebaseDatabaseOrvovr::Instance();
    return client != nullptr && client->isInitialized && !client->Videos().empty();
  }, 60)) << harness_->Log().Joined();
  harness_->Step(3);
}

void PhoneWorld::StartAsGuest() {
  StartPhone();
  TapAndSettle("Canvas/MainUI/Pages/Login/Main/Home/Skip", 3);
}

// The field is tapped first so that the typed text goes to it.
void PhoneWorld::Search(const std::string& text) {
  TapAndSettle("Canvas/MainUI/SearchBar/Field", 1);
  driver_->Type(text);
  TapAndSettle("Canvas/MainUI/SearchBar/Go", 2);
}

// For an item "Content_0", the label is read at container/Content_0/Title and container/Content_0
// is returned. Items marked for destroy or inactive are passed over, so a rebuilt list does not
// yield its old ones.
std::string PhoneWorld::TileWithTitle(const std::string& container, const std::string& title, const char* label) {
  engine::SceneObject* parent = driver_->Find(container);
  if (parent == nullptr) return {};
  for (engine::SceneObject* child : parent->transform().children()) {
    if (engine::IsMarkedForDestroy(*child) || !child->activeInHierarchy()) continue;
    const std::string path = container + "/" + child->name();
    auto* text = driver_->Find<engine::TextGraphic>(path + "/" + label);
    if (text != nullptr && text->text() == title) return path;
  }
  return {};
}

// Follows the screen's order, not that of the argument; a title shown twice is listed twice.
std::vector<std::string> PhoneWorld::ShownInOrder(const std::vector<std::string>& titles) {
  std::vector<std::string> shown;
  for (const std::string& text : driver_->VisibleTexts()) {
    if (std::find(titles.begin(), titles.end(), text) != titles.end()) shown.push_back(text);
  }
  return shown;
}

// A failed assertion leaves only this helper, and the calling test runs on unless it checks for
// the failure.
void PhoneWorld::TapAndSettle(const std::string& path, int frames) {
  ASSERT_NE(driver_->Find(path), nullptr) << path;
  driver_->Tap(path);
  driver_->Frame(frames);
}

// Reads the server's database directly, so it shows what was really stored and not what the client
// holds.
nlohmann::json PhoneWorld::UserRecord(const std::string& localId) const {
  return server_->ReadDatabase(FirebaseDatabaseOrvovr::ORVOVR_CONTENT_DB + FirebaseDatabaseOrvovr::USER_SECTOR + localId);
}

}  // namespace phone_testing
