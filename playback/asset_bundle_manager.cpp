/*
 * Downloads scene bundles, opens downloaded ones and moves the player into the scene inside.
 * GetAssetBundle does one of two things per call: without a mark in Preferences it downloads and
 * sets the mark, and with the mark it loads the bundle and starts loadscene. DownloadQueue keeps a
 * url from being handled twice at once, and progressCallback reports the download's fraction, then
 * 1 when done or 2 on failure. The routines share bundle and sceneName, which other calls may
 * change during any wait, so they keep local copies or check for null.
 */
#include "playback/asset_bundle_manager.h"

#include <algorithm>
#include <filesystem>

#include "engine/services/app_paths.h"
#include "engine/data/fields.h"
#include "engine/core/log.h"
#include "engine/services/preferences.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/world/camera.h"
#include "playback/scene_manager_base_scenes.h"

namespace {

using OrvoVRPlayer::Bundles::BundleCache;
// Download, opening and deletion all pass this same number, so they ask for the same version.
constexpr std::uint32_t kBundleVersion = 1;

// Returns references instead of pointers, because loadscene waits for seconds before it uses them
// and a root may be destroyed by then.
std::vector<engine::Ref<engine::SceneObject>> RootsOf(engine::Scene& scene) {
  std::vector<engine::Ref<engine::SceneObject>> roots;
  for (engine::SceneObject* root : scene.GetRootObjects()) {
    engine::Log::Info(root->name());
    roots.emplace_back(*root);
  }
  return roots;
}

void SwitchOff(const std::vector<engine::Ref<engine::SceneObject>>& roots) {
  for (const auto& root : roots) {
    if (!root) continue;
    engine::Log::Info(root->name());
    root->SetActive(false);
  }
}

}  // namespace

void AssetBundleManager::Awake() {
  instance = engine::Ref<AssetBundleManager>(*this);
  // The routines started on this object run across scene changes, so it has to outlive the scene
  // it was made in.
  engine::DontDestroyOnLoad(sceneObject());
}

void AssetBundleManager::OnDestroy() {
  if (bundle) bundle->Unload();
  if (instance.Get() == this) instance.Reset();
}

void AssetBundleManager::Fields(engine::FieldVisitor& visitor) {
  visitor.Field("ProgressBar_", ProgressBar_);
  visitor.Field("scenemanager", scenemanager);
}

engine::Routine AssetBundleManager::GetAssetBundle(std::shared_ptr<Mesh3D> animal) {
  const std::string url = animal ? animal->Url().value_or("") : std::string();
  if (url.empty()) {
    engine::Log::Error("The 3D scene has no bundle file");
    co_return;
  }
  // From here on each way out must take the url off the queue again, or later calls for it would
  // return at once.
  if (std::find(DownloadQueue.begin(), DownloadQueue.end(), url) != DownloadQueue.end()) co_return;
  DownloadQueue.push_back(url);
  // Lets go of the bundle from an earlier call; if nobody else holds it, its scenes can no longer
  // be loaded.
  bundle.reset();
  const auto request = BundleRequest::GetAssetBundle(url, kBundleVersion);
  // The mark is 1 after a finished download and 0 when it was never set.
  if (engine::Preferences::GetInt(url, 0) != 1) {
    const auto progress = StartRoutine(ProgressDownload(request, url));
    request->SendWebRequest();
    co_await request;
    if (request->result() != BundleRequest::Result::Success) {
      // ProgressDownload ends by itself just when the progress reaches 1, so after a failure it
      // has to be stopped.
      StopRoutine(progress);
      // A failed download never completes, so it must not hold the overall bar back.
      std::erase(AllProgress, request);
      // 2 lies outside the range of real progress, so a listener can tell a failure from a
      // finished download.
      progressCallback.Invoke(url, 2);
      engine::Log::Error(request->error());
    } else {
      engine::Preferences::SetInt(url, 1);
      engine::Preferences::Save();
      // This call was for the download alone; unloading keeps its scenes from staying loadable
      // until the user opens them.
      request->assetBundle()->Unload();
    }
    std::erase(DownloadQueue, url);
    co_return;
  }

  request->SendWebRequest();
  co_await request;
  // A delete may take `bundle` away while this waits; the opening goes on with its own.
  const std::shared_ptr<AssetBundle> loaded = request->assetBundle();
  bundle = loaded;
  if (!loaded) {
    // Nothing to open: the cached copy is gone and cannot be fetched again now.
    engine::Log::Error(request->error());
    progressCallback.Invoke(url, 2);
    std::erase(DownloadQueue, url);
    co_return;
  }
  engine::Log::Info("Asset loaded");
  co_await engine::NextFrame();
  filepath = loaded->GetAllScenePaths();
  for (const auto& path : filepath) {
    // Overwritten on each turn, so the last path decides: for Farm and then Barn, Barn is opened.
    sceneName = KestrionCommons::Utils::BuildScenes::SceneNameOf(path);
    engine::Log::Info(path);
  }
  // A scene that does not wire its manager still has the app's single one.
  if (OrvoPlayerScenesManager* scenes = scenemanager ? scenemanager.Get() : OrvoPlayerScenesManager::Instance()) {
    StartRoutine(scenes->openloadscene());
  } else {
    engine::Log::Error("No scene manager to show the loader scene");
  }
  // Started without waiting for it, so the url leaves the queue while the scene is still being
  // opened.
  StartRoutine(loadscene());
  std::erase(DownloadQueue, url);
}

engine::Routine AssetBundleManager::ProgressDownload(std::shared_ptr<BundleRequest> request, std::string url) {
  const std::shared_ptr<BundleRequest> held = request;
  const std::string bundleUrl = url;
  AllProgress.push_back(held);
  // The first download starts the overall bar; later ones join the routine that is already
  // running.
  if (AllProgress.size() == 1) StartRoutine(OverallProgress());
  while (true) {
    co_await engine::Seconds(0.1f);
    const float progress = held->downloadProgress();
    if (progress < 1) {
      progressCallback.Invoke(bundleUrl, progress);
      continue;
    }
    // The request stays in AllProgress at its full value, so the overall bar does not fall back
    // while others are still loading.
    progressCallback.Invoke(bundleUrl, 1);
    co_return;
  }
}

engine::Routine AssetBundleManager::OverallProgress() {
  while (true) {
    co_await engine::Seconds(0.1f);
    float sum = 0;
    for (const auto& request : AllProgress) sum += request->downloadProgress();
    const auto count = static_cast<float>(AllProgress.size());
    // Requests at 0.5 and 1 give 1.5 of 2, so the bar shows 0.75. With an empty list 0 is not less
    // than 0, which counts as finished and avoids dividing by zero.
    const bool finishing = !(sum < count);
    if (ProgressBar_) ProgressBar_->SetFillAmount(finishing ? 0 : sum / count);
    co_await engine::Seconds(0.1f);
    if (finishing) {
      AllProgress.clear();
      co_return;
    }
  }
}

engine::Routine AssetBundleManager::deleteassetbundle(std::shared_ptr<Mesh3D> animal) {
  const std::shared_ptr<Mesh3D> record = animal;
  if (!record) co_return;
  const std::string url = record->Url().value_or("");
  bundle.reset();
  engine::Log::Info("On delete assets");
  // The bundle is loaded once more just to learn its scene names, since the cache is also cleared
  // by those.
  const auto request = BundleRequest::GetAssetBundle(url, kBundleVersion);
  request->SendWebRequest();
  co_await request;
  bundle = request->assetBundle();
  // If the bundle cannot be loaded there are no paths, and the MediaFile folder alone is cleared.
  const std::vector<std::string> paths = bundle ? bundle->GetAllScenePaths() : std::vector<std::string>{};
  engine::Log::Info(engine::AppPaths::persistentDataPath().string());
  engine::Log::Info(engine::AppPaths::temporaryCachePath().string());

  BundleCache& cache = BundleCache::Current();
  const std::string folder = record->MediaFile().value_or("");
  engine::Log::Info(cache.FolderOf(folder).string());
  cache.ClearAllCachedVersions(folder);
  for (const auto& path : paths) {
    const std::string name = KestrionCommons::Utils::BuildScenes::SceneNameOf(path);
    engine::Log::Info(path + " " + cache.FolderOf(name).string());
    cache.ClearAllCachedVersions(name);
  }
  if (bundle) bundle->Unload();
}

engine::Routine AssetBundleManager::loadscene() {
  engine::Scene& main = engine::SceneManager::GetActiveScene();
  engine::Log::Info(main.name());
  // Collected before the first wait, while the scene the player is leaving is still the active
  // one.
  const auto mainRoots = RootsOf(main);
  // Gives the loader scene, started just before this routine, time to appear. If it has not, the
  // next step is skipped.
  co_await engine::Seconds(2);

  std::vector<engine::Ref<engine::SceneObject>> loaderRoots;
  if (engine::Scene* loader = engine::SceneManager::GetSceneByName(OrvoPlayerScenesManager::kLoaderScene)) {
    engine::SceneManager::SetActiveScene(*loader);
    loaderRoots = RootsOf(*loader);
  }
  // The scenario's rig brings its own main camera.
  if (engine::Camera* camera = engine::Camera::main()) camera->sceneObject().tag = "Untagged";
  co_await engine::Seconds(3);

  // A copy, because another GetAssetBundle may change sceneName while this scene is loading.
  const std::string scenario = sceneName;
  // Additive, so the current scenes stay up until the new one is ready.
  const auto load = KestrionCommons::Utils::BuildScenes::Current().LoadSceneAsync(scenario, engine::LoadSceneMode::Additive);
  while (!load->IsDone()) co_await engine::Seconds(2);
  // Must come after the load: the scene's builder needs the bundle and fails once it is unloaded.
  // A delete may have emptied the pointer, hence the test.
  if (bundle) bundle->Unload();
  // The old scene is switched off and stays in memory, while the loader scene is unloaded below.
  SwitchOff(mainRoots);
  SwitchOff(loaderRoots);
  if (engine::SceneManager::GetSceneByName(OrvoPlayerScenesManager::kLoaderScene)) {
    engine::SceneManager::UnloadScene(OrvoPlayerScenesManager::kLoaderScene);
  }
  // Skipped when the load produced no scene of that name.
  if (engine::Scene* opened = engine::SceneManager::GetSceneByName(scenario)) engine::SceneManager::SetActiveScene(*opened);
}
