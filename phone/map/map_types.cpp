/*
 * Binds the type names used in scene data to the map page's component classes.
 */
#include "phone/map/map_types.h"

#include "engine/data/type_registry.h"
#include "phone/map/map_gallery_ui.h"
#include "phone/map/mobile_map_gallery_page.h"

namespace OrvoMobilePlayer::UI {

void RegisterMapTypes(engine::TypeRegistry& registry) {
  // The strings are the names scene data refers to, so renaming a class must leave its string
  // unchanged.
  registry.RegisterComponent<Maps::MapView>("MapView");
  registry.RegisterComponent<Maps::LocationService>("LocationService");
  registry.RegisterComponent<PinControllersUI>("PinControllersUI");
  registry.RegisterComponent<MapMarkerInfoUI>("MapMarkerInfoUI");
  registry.RegisterComponent<MapGalleryUI>("MapGalleryUI");
  registry.RegisterComponent<MobileMapGalleryPage>("MobileMapGalleryPage");
}

}  // namespace OrvoMobilePlayer::UI
