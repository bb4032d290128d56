#include "foundation/behaviours/behaviour_types.h"

#include "foundation/asset_referencer.h"
#include "foundation/behaviours/raycast_target.h"
#include "foundation/behaviours/rotations.h"
#include "foundation/behaviours/scroll_rect_script.h"

namespace KestrionCommons::Utils {

void RegisterBehaviourTypes(engine::TypeRegistry& registry) {
  registry.RegisterComponent<AutoRotation>("AutoRotation");
  registry.RegisterComponent<TouchRotation>("TouchRotation");
  registry.RegisterComponent<ScrollRectScript>("ScrollRectScript");
  registry.RegisterComponent<ScrollButton>("ScrollButton");
  registry.RegisterComponent<KRCommonLib::RaycastTarget>("RaycastTarget");
  if (registry.FindComponent("AssetReferencer") == nullptr) {
    registry.RegisterComponent<KRCommonLib::AssetReferencer>("AssetReferencer");
  }
}

}  // namespace KestrionCommons::Utils
