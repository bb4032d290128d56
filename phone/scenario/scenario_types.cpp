#include "phone/scenario/scenario_types.h"

#include "engine/data/type_registry.h"
#include "phone/scenario/scenario_detail_page.h"
#include "playback/asset_bundle_manager.h"
#include "playback/experience_loader.h"

namespace OrvoMobilePlayer::UI {

namespace {

// The bundle services belong to the shared core; another front end's registration may have named them.
template <class T>
void RegisterOnce(engine::TypeRegistry& registry, const char* name) {
  if (registry.FindComponent(name) == nullptr) registry.RegisterComponent<T>(name);
}

}  // namespace

void RegisterScenarioTypes(engine::TypeRegistry& registry) {
  registry.RegisterComponent<HorizontalScrollSnap>("HorizontalScrollSnap");
  registry.RegisterComponent<ScenarioDetailUI>("ScenarioDetailUI");
  registry.RegisterComponent<ScenarioDetailPage>("ScenarioDetailPage");
  RegisterOnce<AssetBundleManager>(registry, "AssetBundleManager");
  RegisterOnce<ExperienceLoader>(registry, "ExperienceLoader");
  RegisterOnce<UILeaveAppRequest>(registry, "UILeaveAppRequest");
}

}  // namespace OrvoMobilePlayer::UI
