/*
 * Prepares the current engine to run the phone's scene against a local backend. RegisterSceneTypes
 * comes first, since the scene's components are created by type name; LoadPhoneScene then writes
 * the endpoints to a file, loads the scene and hands the settings to its components before they
 * wake.
 */
#include "phone/testing/phone_scene_setup.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "backend/activity/activity_logger.h"
#include "backend/analytics/analytics_client.h"
#include "backend/database/firebase_config.h"
#include "backend/database/firebase_database_orvovr.h"
#include "backend/library/content_library.h"
#include "backend/user/user_controller.h"
#include "engine/core/engine.h"
#include "engine/data/assets.h"
#include "engine/data/scene_file.h"
#include "engine/data/type_registry.h"
#include "foundation/internet_controller.h"
#include "phone/app/phone_app.h"
#include "playback/shared_core_types.h"

namespace phone_testing {

// Fills the registry of the engine that is current now, so a new engine needs its own call.
void RegisterSceneTypes() {
  auto& registry = engine::TypeRegistry::Current();
  RegisterSharedCoreTypes(registry);
  OrvoMobilePlayer::UI::RegisterPhoneTypes(registry);
}

bool LoadPhoneScene(testing_support::UiDriver& driver, const localbackend::Server& server, const std::string& bucket,
                    const std::filesystem::path& sceneFile, const std::filesystem::path& configFile, std::string& error) {
  using namespace KestrionCommons;
  const std::string base = server.BaseUrl();
  // The stream is a temporary that closes at the end of this statement, so the file is complete
  // when LoadConfiguration reads it below.
  std::ofstream(configFile) << nlohmann::json{{"database", server.DatabaseRoot()}, {"storage", base}, {"bucket", bucket},
                                              {"identity", base}, {"account", base}, {"token", base},
                                              {"apiKey", server.ApiKey()}}
                                   .dump();
  engine::Engine::Current().Extension<Analytics::AnalyticsClient>().SetAddress(base + "analytics/events");
  // The app's assets, as shipped beside it: the scene loads its theme and button sounds from there.
  engine::Assets::Current().SetRoot(ORVO_APP_ASSETS_DIR);
  // Everything is configured before any component of the scene wakes.
  engine::CreationBatch batch;
  if (!driver.LoadScene(sceneFile)) {
    error = "the scene does not load";
    return false;
  }
  // The objects exist but have not woken, so their settings can still be changed. Both are found
  // by name at the top of the scene.
  auto* settings = driver.Find<OrvoVRFirebaseConfig>("Backend");
  auto* probe = driver.Find<Utils::InternetController>("Connectivity");
  if (settings == nullptr || probe == nullptr) {
    error = "the scene has no backend configuration or probe";
    return false;
  }
  if (!settings->LoadConfiguration(configFile, error)) return false;
  // The path is appended directly, so the base address has to end in a slash.
  probe->ProbeUrl = base + "probe";
  return true;
}

}  // namespace phone_testing
