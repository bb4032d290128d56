/*
 * Sets up the backend client when its component is created. Awake registers the instance and
 * copies the configuration's endpoints into static members, which the request methods of the base
 * class then read. The rest looks up an entity tag in a reply and exposes the events to field
 * visitors.
 */
#include "backend/database/firebase_database_orvovr.h"

#include "engine/data/fields.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "foundation/scene_component_extensions.h"

namespace KestrionCommons::Firebase::Database {

FirebaseDatabaseOrvovr::~FirebaseDatabaseOrvovr() = default;

void FirebaseDatabaseOrvovr::Awake() {
  // A duplicate still copies its configuration before it goes at the end of the frame.
  Utils::RegisterOrDestroyNewcomer(*this, instance_, "Error: Attempt to create another instance of ");
  // Without a configuration the static endpoints keep what they held, which is empty at program
  // start.
  if (Config::FirebaseConfig* config = firebaseConfig.Get()) {
    DATABASE = config->GetDBEndPoint();
    DB_STORAGE_BASE = config->GetDBStorageEndPoint();
    LOGIN_ENDPOINT = config->GetDBLoginEndPoint();
    REGISTER_ENDPOINT = config->GetDBRegisterEndPoint();
    DELETE_ACCOUNT_ENDPOINT = config->GetDeleteAccountEndPoint();
    RESETPASSWORD_ENDPOINT = config->GetDBResetPasswordEndpoint();
    REFRESH_TOKEN_ENDPOINT = config->GetDBRefreshTokenEndpoint();
  }
}

// Returns the first header named "ETag"; an empty string means that there was none.
std::string FirebaseDatabaseOrvovr::GetEtag(const FirebaseResponse& reply) {
  for (const auto& [name, value] : reply.headers) {
    if (name == "ETag") return value;
  }
  return {};
}

// Only the configuration reference and the events are visited; the collections and the copied
// endpoints stay out.
void FirebaseDatabaseOrvovr::Fields(engine::FieldVisitor& visitor) {
  visitor.Field("firebaseConfig", firebaseConfig);
  visitor.Field("CategoriesReceived", CategoriesReceived);
  visitor.Field("VideosReceived", VideosReceived);
  visitor.Field("Images360Received", Images360Received);
  visitor.Field("Mesh3DReceived", Mesh3DReceived);
  visitor.Field("TrackerImageReceived", TrackerImageReceived);
  visitor.Field("ExperiencesReceived", ExperiencesReceived);
  visitor.Field("MediaFilesReceived", MediaFilesReceived);
  visitor.Field("UserReceived", UserReceived);
  visitor.Field("SignUpErrorReceived", SignUpErrorReceived);
  visitor.Field("ActivityReceived", ActivityReceived);
}

}  // namespace KestrionCommons::Firebase::Database
