/*
 * Binds the responsive-layout component classes to the string names the engine's type registry
 * knows them by, in one function that works on the registry it is handed and keeps no state.
 */
#include "playback/ui_kit/responsive_types.h"

#include "engine/data/type_registry.h"
#include "playback/ui_kit/responsive_canvas_scaler.h"
#include "playback/ui_kit/responsive_device_controller.h"
#include "playback/ui_kit/responsive_layout_helpers.h"
#include "playback/ui_kit/responsive_scripts.h"

void RegisterResponsiveTypes(engine::TypeRegistry& registry) {
  using namespace KestrionCommons::Utils;
  registry.RegisterComponent<KRResponsiveLib::ResponsiveCanvasScaler>("ResponsiveCanvasScaler");
  registry.RegisterComponent<deviceInfoController>("deviceInfoController");
  registry.RegisterComponent<adjustByAspectRatio>("adjustByAspectRatio");
  registry.RegisterComponent<UpdateRenderLayout>("UpdateRenderLayout");
  // This name and the first one differ only in letter case and an underscore but belong to
  // separate classes, so neither can stand in for the other.
  registry.RegisterComponent<Responsive::responsive_canvasScaler>("responsive_canvasScaler");
  registry.RegisterComponent<Responsive::responsive_rectTransform>("responsive_rectTransform");
  registry.RegisterComponent<Responsive::responsive_text>("responsive_text");
  registry.RegisterComponent<Responsive::responsive_styledText>("responsive_styledText");
}
