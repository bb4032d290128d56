/*
 * Turns located catalogue items into map markers and keeps at most one of them enlarged as the
 * chosen one. Initialize rebuilds the pins, and each located item adds its marker to the map. A
 * tap comes back through the marker's callback to OnPinTapped, which swaps the sizes and then
 * raises MapMarkerSelected. Start records the map's opening view for ResetView to restore, so it
 * has to run first.
 */
#include "phone/map/pin_controllers_ui.h"

#include "engine/core/log.h"
#include "engine/data/fields.h"
#include "foundation/image_manager.h"
#include "phone/map/pin_picture.h"

namespace OrvoMobilePlayer::UI {

using KestrionCommons::Utils::ImageManager;

PinControllersUI::ContentPin::ContentPin(PinControllersUI& controller, const std::shared_ptr<AudioVisual>& item,
                                         std::function<void()> onTap) {
  // Only both coordinates at zero count as no location: an item at latitude 0, longitude 10 still
  // gets a pin.
  if (!item || (item->Latitude() == 0 && item->Longitude() == 0)) return;
  Maps::MapView* map = controller._map.Get();
  if (map == nullptr) return;
  if (As<Video>(item) || As<Image360>(item)) {
    // The field is shared by all pins, so it is reset first; otherwise an item whose picture is
    // not stored yet would take the previous item's.
    controller.categorypin = controller.DefaultAuthorThubmnail;
    // The cache answers at once for a stored picture, so a pin shows its category's picture from the
    // second opening of the map on; the first opening stores it.
    if (auto* images = ImageManager::Instance()) {
      const std::string address = item->PinCategory();
      engine::Ref<PinControllersUI> owner(controller);
      images->GetImageFromUrl(
          address,
          [owner, address](std::shared_ptr<engine::Sprite> picture) {
            if (PinControllersUI* c = owner.Get()) c->categorypin = address.empty() ? c->DefaultAuthorThubmnail : picture;
          },
          [](const std::string&) {});
    }
    if (controller.categorypin) CommonPin = controller.categorypin->texture();
  }
  Pin = map->CreateMarker(CommonPin, {item->Longitude(), item->Latitude()}, PinScale, std::move(onTap));
  Pin->anchor = {0.5f, 0};
  Pin->values[OnKey] = false;
  map->AddMarker(Pin);
}

void PinControllersUI::ContentPin::Toggle(bool on) {
  if (!Pin) return;
  if (Pin->GetValue(OnKey) == on) return;
  Pin->values[OnKey] = on;
  Pin->scale = on ? SelectedPinScale : PinScale;
}

void PinControllersUI::Awake() {
  if (!DefaultAuthorThubmnail) DefaultAuthorThubmnail = engine::Sprite::Create(Maps::DrawPin({0.949f, 0.388f, 0.298f, 1}), {0.5f, 0});
}

void PinControllersUI::Start() {
  if (Maps::MapView* map = _map.Get()) {
    DefaultZoom = map->Zoom();
    DefaultLat = map->Centre().latitude;
    DefaultLong = map->Centre().longitude;
  }
}

void PinControllersUI::LateUpdate() {
  if (_scaleSet) return;
  Maps::MapView* map = _map.Get();
  Maps::LocationService* service = _locationService.Get();
  if (map == nullptr || service == nullptr) return;
  // The device marker is absent until a position is known, so the search repeats each frame; the
  // marker is recognised by sharing the service's texture object.
  auto marker = map->FindMarker([service](const Maps::MapMarker& m) { return m.picture == service->markerTexture; });
  if (!marker) return;
  marker->scale = service->markerScale;
  _scaleSet = true;
}

void PinControllersUI::ResetView() {
  if (Maps::MapView* map = _map.Get()) map->SetCenterAndZoom({DefaultLong, DefaultLat}, DefaultZoom);
}

void PinControllersUI::Initialize(const List<AudioVisual>& items) {
  // The map keeps its own pointers to the markers, so clearing _pins alone would leave the old
  // ones on it.
  if (Maps::MapView* map = _map.Get()) map->RemoveAllMarkers();
  _pins.clear();
  for (const auto& item : items) {
    // Duplicates are caught before construction because building a ContentPin already adds a
    // marker, which a rejected emplace would leave on the map.
    if (!item || _pins.contains(item)) continue;
    engine::Ref<PinControllersUI> self(*this);
    _pins.emplace(item, ContentPin(*this, item, [self, item] {
                    if (PinControllersUI* c = self.Get()) c->OnPinTapped(item);
                  }));
  }
}

void PinControllersUI::OnPinTapped(const std::shared_ptr<AudioVisual>& item) {
  engine::Log::Info("Pin Selected: " + item->Title().value_or(""));
  // Tapping the chosen pin again shrinks and regrows it, so it ends at SelectedPinScale and the
  // event is raised again.
  if (_selected) {
    if (auto found = _pins.find(_selected); found != _pins.end()) found->second.Toggle(false);
  }
  _selected = item;
  if (auto found = _pins.find(item); found != _pins.end()) found->second.Toggle(true);
  MapMarkerSelected.Invoke(item);
}

void PinControllersUI::UnSelectAll() {
  for (auto& [item, pin] : _pins) pin.Toggle(false);
  _selected.reset();
  if (Maps::MapView* map = _map.Get()) map->Redraw();
}

void PinControllersUI::Fields(engine::FieldVisitor& v) {
  v.Field("_map", _map);
  v.Field("_locationService", _locationService);
  v.Field("DefaultAuthorThubmnail", DefaultAuthorThubmnail);
}

}  // namespace OrvoMobilePlayer::UI
