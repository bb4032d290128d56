/*
 * Binds the type names written in scene data to the C++ component classes that the front ends
 * share. Managers and players are registered one by one here, and five helper functions then add
 * the groups that belong to their own modules. A scene that uses one of these names needs this
 * function to have run on the registry it is built with.
 */
#include "playback/shared_core_types.h"

#include "backend/activity/activity_logger.h"
#include "backend/database/firebase_config.h"
#include "backend/database/firebase_database_orvovr.h"
#include "backend/library/content_library.h"
#include "backend/user/user_controller.h"
#include "engine/data/type_registry.h"
#include "engine/media/player.h"
#include "foundation/behaviours/behaviour_types.h"
#include "foundation/content_downloader.h"
#include "foundation/file_controller.h"
#include "foundation/image_manager.h"
#include "foundation/internet_controller.h"
#include "playback/device/device_types.h"
#include "playback/media_surface.h"
#include "playback/orvo_player_scenes_manager.h"
#include "playback/ui_kit/theme_types.h"
#include "playback/video_controller.h"
#include "playback/video_downloader.h"
#include "playback/video_player_backends.h"
#include "playback/xr_tutorial.h"

void RegisterSharedCoreTypes(engine::TypeRegistry& registry) {
  using namespace KestrionCommons;
  // The string is what scene data refers to, so a class can be renamed freely, but changing its
  // string breaks the scenes that use it.
  registry.RegisterComponent<Utils::InternetController>("InternetController");
  registry.RegisterComponent<Utils::FileController>("FileController");
  registry.RegisterComponent<Utils::ContentDownloader>("ContentDownloader");
  registry.RegisterComponent<Utils::ImageManager>("ImageManager");
  registry.RegisterComponent<OrvoVRFirebaseConfig>("OrvoVRFirebaseConfig");
  registry.RegisterComponent<Firebase::Database::FirebaseDatabaseOrvovr>("FirebaseDatabaseOrvovr");
  // Names drop the namespace, so two classes with the same short name would need different
  // strings.
  registry.RegisterComponent<Firebase::Database::FirebaseActivityLogger>("FirebaseActivityLogger");
  registry.RegisterComponent<OrvoVRPlayer::Library::OrvoPlayerLibrary>("OrvoPlayerLibrary");
  registry.RegisterComponent<Controllers::UserController>("UserController");
  registry.RegisterComponent<engine::MediaPlayer>("MediaPlayer");
  registry.RegisterComponent<VideoController>("VideoController");
  registry.RegisterComponent<VideoDownloader>("VideoDownloader");
  registry.RegisterComponent<MediaSurface>("MediaSurface");
  registry.RegisterComponentOnce<OrvoPlayerScenesManager>("OrvoPlayerScenesManager");
  // Types belonging to these groups are added in their own helpers and need no line here.
  Utils::RegisterBehaviourTypes(registry);
  RegisterVideoBackendTypes(registry);
  RegisterXrTutorialTypes(registry);
  RegisterDeviceTypes(registry);
  RegisterThemeTypes(registry);
}
