// The map page's pins, one per located catalogue item, the chosen one drawn larger.
#pragma once

#include <functional>
#include <memory>
#include <unordered_map>

#include "engine/core/component.h"
#include "engine/services/texture.h"
#include "foundation/custom_event.h"
#include "phone/framework/catalogue_types.h"
#include "phone/map/map_view.h"

namespace OrvoMobilePlayer::UI {

class PinControllersUI : public engine::Component {
 public:
  // Ties one item to its marker. An item without a location still gets an entry in _pins, with Pin
  // null, and Toggle then does nothing.
  class ContentPin {
   public:
    static constexpr const char* OnKey = "on";

    ContentPin(PinControllersUI& controller, const std::shared_ptr<AudioVisual>& item, std::function<void()> onTap);

    std::shared_ptr<Maps::MapMarker> Pin;  // none for an item without a location
    std::shared_ptr<engine::Texture> CommonPin;

    void Toggle(bool on);
  };

  static constexpr float PinScale = 1.5f;
  static constexpr float SelectedPinScale = 2.5f;
  // These three are shared by all instances and overwritten in Start with the map's opening view.
  static inline double DefaultLat = 0;
  static inline double DefaultLong = 0;
  static inline int DefaultZoom = 0;

  engine::Ref<Maps::MapView> _map;
  engine::Ref<Maps::LocationService> _locationService;
  // A working value while a pin is built, not the picture of the chosen pin; a late answer from
  // the image cache also lands here.
  std::shared_ptr<engine::Sprite> categorypin;
  std::shared_ptr<engine::Sprite> DefaultAuthorThubmnail;
  bool _scaleSet = false;
  std::shared_ptr<AudioVisual> _selected;
  CustomEvent<std::shared_ptr<AudioVisual>> MapMarkerSelected;
  // Keyed by pointer, so two separate objects describing the same item count as two entries.
  std::unordered_map<std::shared_ptr<AudioVisual>, ContentPin> _pins;

  void Initialize(const List<AudioVisual>& items);
  void ResetView();
  void UnSelectAll();
  // Clears the choice without raising MapMarkerSelected, then returns to the opening view; the
  // pins stay.
  void SetUp() {
    UnSelectAll();
    ResetView();
  }

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void Start() override;
  void LateUpdate() override;

 private:
  void OnPinTapped(const std::shared_ptr<AudioVisual>& item);
};

}  // namespace OrvoMobilePlayer::UI
