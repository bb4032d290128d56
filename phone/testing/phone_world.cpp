#include "phone/testing/phone_world.h"

#include <unistd.h>

#include <fstream>

#include "backend/activity/activity_logger.h"
#include "backend/analytics/analytics_client.h"
#include "backend/database/firebase_config.h"
#include "backend/database/firebase_database_orvovr.h"
#include "backend/library/content_library.h"
#include "backend/user/user_controller.h"
#include "engine/core/scene_object.h"
#include "engine/data/type_registry.h"
#include "engine/ui/graphic.h"
#include "foundation/content_downloader.h"
#include "foundation/file_controller.h"
#include "foundation/image_manager.h"
#include "foundation/internet_controller.h"
#include "phone/app/phone_app.h"

namespace phone_testing {

namespace fs = std::filesystem;
using KestrionCommons::Firebase::Database::FirebaseDatabaseOrvovr;

void PhoneWorld::SetUp() {
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  root_ = fs::temp_directory_path() / ("orvovr-phone-" + std::to_string(getpid()) + "-" + test->name());
  fs::remove_all(root_);
  fs::create_directories(root_);
  localbackend::Options options;
  options.data_dir = root_ / "backend";
  options.seed_dirs = {ORVOVR_DEMO_SEED_DIR, ORVOVR_DEMO_MEDIA_DIR};
  options.password_hashing = localbackend::PasswordHashing::Minimal;
  server_ = std::make_unique<localbackend::Server>(options);
  ASSERT_TRUE(server_->Start()) << server_->LastError();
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

void PhoneWorld::TearDown() {
  driver_.reset();
  harness_ = nullptr;
  headless_.reset();
  window_.reset();
  server_.reset();
  fs::remove_all(root_);
}

void PhoneWorld::StartPhone() {
  using namespace KestrionCommons;
  auto& registry = engine::TypeRegistry::Current();
  registry.RegisterComponent<Utils::InternetController>("InternetController");
  registry.RegisterComponent<Utils::FileController>("FileController");
  registry.RegisterComponent<Utils::ContentDownloader>("ContentDownloader");
  registry.RegisterComponent<Utils::ImageManager>("ImageManager");
  registry.RegisterComponent<OrvoVRFirebaseConfig>("OrvoVRFirebaseConfig");
  registry.RegisterComponent<Firebase::Database::FirebaseDatabaseOrvovr>("FirebaseDatabaseOrvovr");
  registry.RegisterComponent<Firebase::Database::FirebaseActivityLogger>("FirebaseActivityLogger");
  registry.RegisterComponent<OrvoVRPlayer::Library::OrvoPlayerLibrary>("OrvoPlayerLibrary");
  registry.RegisterComponent<Controllers::UserController>("UserController");
  OrvoMobilePlayer::UI::RegisterPhoneTypes(registry);

  const std::string base = server_->BaseUrl();
  const fs::path config = root_ / "backend.json";
  std::ofstream(config) << nlohmann::json{{"database", server_->DatabaseRoot()}, {"storage", base},
                                          {"bucket", "orvovr-demo.appspot.com"}, {"identity", base},
                                          {"account", base}, {"token", base}, {"apiKey", server_->ApiKey()}}
                               .dump();
  engine::Engine::Current().Extension<Analytics::AnalyticsClient>().SetAddress(base + "analytics/events");
  {
    // Everything is configured before any component of the scene wakes.
    engine::CreationBatch batch;
    ASSERT_TRUE(driver_->LoadScene(OrvoMobilePlayer::UI::PhoneMainSceneFile(PHONE_SCENES_DIR)));
    auto* settings = driver_->Find<OrvoVRFirebaseConfig>("Backend");
    ASSERT_NE(settings, nullptr);
    std::string error;
    ASSERT_TRUE(settings->LoadConfiguration(config, error)) << error;
    auto* probe = driver_->Find<Utils::InternetController>("Connectivity");
    ASSERT_NE(probe, nullptr);
    probe->ProbeUrl = base + "probe";
  }
  ASSERT_TRUE(harness_->RunUntil([] {
    auto* client = FirebaseDatabaseOrvovr::Instance();
    return client != nullptr && client->isInitialized && !client->Videos().empty();
  }, 20)) << harness_->Log().Joined();
  harness_->Step(3);
}

void PhoneWorld::StartAsGuest() {
  StartPhone();
  TapAndSettle("Canvas/MainUI/Pages/Login/Skip", 3);
}

void PhoneWorld::Search(const std::string& text) {
  TapAndSettle("Canvas/MainUI/SearchBar/Field", 1);
  driver_->Type(text);
  TapAndSettle("Canvas/MainUI/SearchBar/Go", 2);
}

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

std::vector<std::string> PhoneWorld::ShownInOrder(const std::vector<std::string>& titles) {
  std::vector<std::string> shown;
  for (const std::string& text : driver_->VisibleTexts()) {
    if (std::find(titles.begin(), titles.end(), text) != titles.end()) shown.push_back(text);
  }
  return shown;
}

void PhoneWorld::TapAndSettle(const std::string& path, int frames) {
  ASSERT_NE(driver_->Find(path), nullptr) << path;
  driver_->Tap(path);
  driver_->Frame(frames);
}

bool PhoneWorld::WaitForText(const std::string& text, double seconds) {
  return harness_->RunUntil([&] { return Shows(text); }, seconds);
}

nlohmann::json PhoneWorld::UserRecord(const std::string& localId) const {
  return server_->ReadDatabase(FirebaseDatabaseOrvovr::ORVOVR_CONTENT_DB + FirebaseDatabaseOrvovr::USER_SECTOR + localId);
}

}  // namespace phone_testing
