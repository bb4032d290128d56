#pragma once

#include <memory>
#include <string>
#include <vector>

#include "backend/model/mesh3d.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/ui/graphic.h"
#include "foundation/custom_event.h"
#include "playback/asset_bundle.h"
#include "playback/bundle_cache.h"
#include "playback/orvo_player_scenes_manager.h"

// Downloads the content bundle of a 3D-scene record on its first request (with progress reports),
// opens its scene behind the loader scene on a later one, and removes it from the cache on request.
// Kept across scene loads.
class AssetBundleManager : public engine::Component {
 public:
  using Mesh3D = KestrionCommons::Firebase::Model::Mesh3D;
  using BundleRequest = OrvoVRPlayer::Bundles::BundleRequest;
  using AssetBundle = OrvoVRPlayer::Bundles::AssetBundle;

  static inline engine::Ref<AssetBundleManager> instance;
  static AssetBundleManager* Instance() { return instance.Get(); }

  // (bundle URL, progress): below 1 while downloading, 1 at the end, 2 when it failed.
  CustomEvent<std::string, float> progressCallback;
  std::vector<std::string> DownloadQueue;                  // bundle URLs whose request runs
  std::vector<std::shared_ptr<BundleRequest>> AllProgress;  // running first-time downloads
  std::shared_ptr<AssetBundle> bundle;
  std::vector<std::string> filepath;  // scene paths of the last bundle opened
  std::string sceneName;
  engine::Ref<engine::Image> ProgressBar_;
  engine::Ref<OrvoPlayerScenesManager> scenemanager;

  engine::Routine GetAssetBundle(std::shared_ptr<Mesh3D> animal);
  engine::Routine deleteassetbundle(std::shared_ptr<Mesh3D> animal);
  engine::Routine loadscene();

  void Fields(engine::FieldVisitor& visitor) override;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Routine ProgressDownload(std::shared_ptr<BundleRequest> request, std::string url);
  engine::Routine OverallProgress();
};
