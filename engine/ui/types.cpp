/*
 * Fills a type registry with the engine's component classes, one RegisterComponent call per class.
 * The physics and world rendering registrations are handed the same registry, before and after the
 * list. Scene text such as that of the widget tests names components by type ("Toggle",
 * "ScrollRect"), and those tests register their own Log class separately before they load a scene.
 */
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/data/type_registry.h"
#include "engine/physics/types.h"
#include "engine/ui/canvas.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"
#include "engine/ui/layout.h"
#include "engine/ui/scroll.h"
#include "engine/ui/slider.h"
#include "engine/ui/ray_pointer_input_module.h"
#include "engine/ui/standalone_input_module.h"
#include "engine/ui/toggle.h"
#include "engine/world/world_types.h"

namespace engine {

// A derived class has its own line even where its base is listed: Toggle stands here as well as
// Selectable. RegisterComponent takes the class as a template argument, so a class added to the
// list also needs its header included above.
void RegisterEngineComponents(TypeRegistry& r) {
  RegisterPhysicsComponents(r);
  r.RegisterComponent<RectTransform>();
  r.RegisterComponent<Canvas>();
  r.RegisterComponent<CanvasScaler>();
  r.RegisterComponent<CanvasGroup>();
  r.RegisterComponent<GraphicRaycaster>();
  r.RegisterComponent<Graphic>();
  r.RegisterComponent<TextGraphic>();
  r.RegisterComponent<Text>();
  r.RegisterComponent<StyledText>();
  r.RegisterComponent<Image>();
  r.RegisterComponent<RawImage>();
  r.RegisterComponent<Outline>();
  r.RegisterComponent<Mask>();
  r.RegisterComponent<RectMask2D>();
  r.RegisterComponent<Selectable>();
  r.RegisterComponent<Button>();
  r.RegisterComponent<Toggle>();
  r.RegisterComponent<ToggleGroup>();
  r.RegisterComponent<Slider>();
  r.RegisterComponent<Scrollbar>();
  r.RegisterComponent<InputField>();
  r.RegisterComponent<ScrollRect>();
  r.RegisterComponent<Dropdown>();
  r.RegisterComponent<LayoutElement>();
  r.RegisterComponent<LayoutGroup>();
  r.RegisterComponent<HorizontalLayoutGroup>();
  r.RegisterComponent<VerticalLayoutGroup>();
  r.RegisterComponent<GridLayoutGroup>();
  r.RegisterComponent<ContentSizeFitter>();
  r.RegisterComponent<AspectRatioFitter>();
  r.RegisterComponent<EventSystem>();
  r.RegisterComponent<EventTrigger>();
  r.RegisterComponent<StandaloneInputModule>();
  r.RegisterComponent<RayPointerInputModule>();
  RegisterWorldRenderingTypes(r);
}

}  // namespace engine
