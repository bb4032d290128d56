/*
 * Ties component classes to the names that scene files use for them. The strings are part of those
 * files' format, so a class can be renamed but its string must stay for existing scenes to load.
 */
#include "playback/bundle_types.h"

#include "engine/data/type_registry.h"
#include "playback/asset_bundle_manager.h"
#include "playback/experience_loader.h"
#include "playback/orvo_player_scenes_manager.h"
#include "playback/video_downloader.h"

void RegisterContentTypes(engine::TypeRegistry& registry) {
  registry.RegisterComponent<VideoDownloader>("VideoDownloader");
  registry.RegisterComponentOnce<OrvoPlayerScenesManager>("OrvoPlayerScenesManager");
  registry.RegisterComponent<AssetBundleManager>("AssetBundleManager");
  registry.RegisterComponent<ExperienceLoader>("ExperienceLoader");
  registry.RegisterComponent<UILeaveAppRequest>("UILeaveAppRequest");
}
