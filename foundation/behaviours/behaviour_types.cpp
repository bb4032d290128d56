/*
 * Ties the type names that scene data uses to the C++ classes of the small behaviours, so a scene
 * can create them by name. The call has to come before a scene naming these types is loaded.
 */
#include "foundation/behaviours/behaviour_types.h"

#include "foundation/asset_referencer.h"
#include "foundation/behaviours/gaze_pointer.h"
#include "foundation/behaviours/joystick_control.h"
#include "foundation/behaviours/raycast_target.h"
#include "foundation/behaviours/rotations.h"
#include "foundation/behaviours/scene_helpers.h"
#include "foundation/behaviours/scroll_rect_script.h"

namespace KestrionCommons::Utils {

void RegisterBehaviourTypes(engine::TypeRegistry& registry) {
  // The string is what scene data refers to, so it must stay the same when a class is renamed or
  // moved. It carries no namespace: the KRCommonLib classes share one flat set of names with the
  // others.
  registry.RegisterComponent<AutoRotation>("AutoRotation");
  registry.RegisterComponent<TouchRotation>("TouchRotation");
  registry.RegisterComponent<ScrollRectScript>("ScrollRectScript");
  registry.RegisterComponent<ScrollButton>("ScrollButton");
  registry.RegisterComponent<KRCommonLib::RaycastTarget>("RaycastTarget");
  registry.RegisterComponent<JoystickControl>("JoystickControl");
  registry.RegisterComponent<NeverSleep>("NeverSleep");
  registry.RegisterComponent<GazePointer>("GazePointer");
  registry.RegisterComponent<LookAtCameraY>("LookAtCameraY");
  registry.RegisterComponent<ScrollbarAnim>("ScrollbarAnim");
  registry.RegisterComponent<VrCanvasEnabler>("VrCanvasEnabler");
  registry.RegisterComponentOnce<KRCommonLib::AssetReferencer>("AssetReferencer");
}

}  // namespace KestrionCommons::Utils
