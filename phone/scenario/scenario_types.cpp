#include "phone/scenario/scenario_types.h"

#include "engine/data/type_registry.h"
#include "phone/scenario/scenario_detail_page.h"
#include "playback/asset_bundle_manager.h"
#include "playback/experience_loader.h"

namespace OrvoMobilePlayer::UI {

void RegisterScenarioTypes(engine::TypeRegistry& registry) {
  registry.RegisterComponent<HorizontalScrollSnap>("HorizontalScrollSnap");
  registry.RegisterComponent<ScenarioDetailUI>("ScenarioDetailUI");
  registry.RegisterComponent<ScenarioDetailPage>("ScenarioDetailPage");
  // The bundle services belong to the shared core; another front end's registration may have named them.
  registry.RegisterComponentOnce<AssetBundleManager>("AssetBundleManager");
  registry.RegisterComponentOnce<ExperienceLoader>("ExperienceLoader");
  registry.RegisterComponentOnce<UILeaveAppRequest>("UILeaveAppRequest");
}

}  // namespace OrvoMobilePlayer::UI
