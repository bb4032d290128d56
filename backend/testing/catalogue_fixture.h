#pragma once

// Test and benchmark support: catalogues to seed the local backend with, and the backend client's
// scene objects wired to given endpoints.

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "backend/database/firebase_config.h"
#include "backend/database/firebase_database_orvovr.h"
#include "engine/core/scene.h"
#include "foundation/internet_controller.h"
#include "server.h"

namespace backend_testing {

inline constexpr const char* kContentRoot = "flamelink/environments/production/content/";
inline constexpr const char* kMediaFiles = "flamelink/media/files";

// Database paths (without ".json") and the value stored there.
using Catalogue = std::vector<std::pair<std::string, nlohmann::json>>;

// A few records of every collection, with the cases the queries tell apart (an unapproved image,
// an experience that is not app-compatible, a "Featured" category, one spelled "featured"...).
Catalogue SmallCatalogue();
// `videos` videos and `images` 360 images spread over `categories` categories, with a media
// record for every file they name.
Catalogue GeneratedCatalogue(int videos, int images, int categories);

// The value at a path, as the database's REST read gives it.
const nlohmann::json& ValueAt(const Catalogue& catalogue, const std::string& path);

// Storage object names and their bytes.
using StorageFiles = std::vector<std::pair<std::string, std::string>>;
inline constexpr const char* kBucket = "orvovr-test.appspot.com";

// The local backend on a free port over its own temp folder, seeded with a catalogue and with
// storage objects in kBucket. Declare it before the engine harness so the engine (and its open
// connections) goes first. `requestLog` is how many requests the server's log keeps (a benchmark
// that measures the client's memory in the same process keeps none).
class LocalBackend {
 public:
  explicit LocalBackend(const Catalogue& catalogue, const StorageFiles& files = {},
                        std::size_t requestLog = localbackend::Options{}.request_log_limit);
  ~LocalBackend();
  LocalBackend(const LocalBackend&) = delete;
  LocalBackend& operator=(const LocalBackend&) = delete;

  localbackend::Server& server() { return *server_; }
  const localbackend::Server& server() const { return *server_; }
  bool started() const { return started_; }
  std::string StorageRoot() const { return server_->StorageRoot(kBucket); }

 private:
  std::filesystem::path folder_;
  std::unique_ptr<localbackend::Server> server_;
  bool started_ = false;
};

struct BackendScene {
  engine::SceneObject* object = nullptr;
  KestrionCommons::Utils::InternetController* probe = nullptr;
  OrvoVRFirebaseConfig* config = nullptr;
  KestrionCommons::Firebase::Database::FirebaseDatabaseOrvovr* client = nullptr;
};

struct Endpoints {
  std::string database;  // ends in "/"
  std::string storage;   // the storage object root: ... "v0/b/<bucket>/o/"
  std::string probe;     // a page that answers when "online"
  std::string key = "AIzaSyOrvoVRTestKey000000000000000000000";
};

// One object with the connectivity probe, the configuration and the client, created active.
BackendScene CreateBackendScene(engine::Scene& scene, const Endpoints& endpoints);

}  // namespace backend_testing
