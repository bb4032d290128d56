// The map page's logic: a tapped pin opens the info card over a dimmed layer, which closes it again.
#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/ui/selectable.h"
#include "foundation/custom_event.h"
#include "phone/framework/catalogue_types.h"
#include "phone/map/map_marker_info_ui.h"
#include "phone/map/pin_controllers_ui.h"

namespace OrvoMobilePlayer::UI {

class MapGalleryUI : public engine::Component {
 public:
  // Static, so listeners need no pointer to the page. A repeated tap on the chosen marker raises
  // true again.
  static constinit inline CustomEvent<bool> MarkerSelected;
  static constinit inline CustomEvent<std::shared_ptr<Video>> GoMarkerVideoSelected;
  static constinit inline CustomEvent<std::shared_ptr<Image360>> GoMarkerEnvironmentSelected;

  engine::Ref<PinControllersUI> pinControllers;
  // Stays set after HideAll: it is the last chosen item, not a sign that the card is open.
  std::shared_ptr<AudioVisual> selected;
  engine::Ref<engine::Button> deselectButton;
  engine::Ref<MapMarkerInfoUI> mapMarkerInfo;
  // A duration despite its name: a larger value makes the fade slower.
  float TweenSpeed = 0.5f;
  // Starts true so that the first HideAll runs in full even if nothing was chosen, which puts the
  // layer and card into their closed state.
  bool isVisible = true;

  void InitializePins(const List<AudioVisual>& items);
  void ResetView();
  void OnMarkerSelected(const std::shared_ptr<AudioVisual>& item);
  void LoadInfo();
  void ShowInfo(bool show);
  void OnShowMorePressed();
  void OnDeselect() { HideAll(); }
  void HideAll();

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;

 private:
  engine::Routine ShowMapDeselectButton(bool show);
  // Each new fade first stops the one held here, so two never work on the layer's alpha together.
  engine::RoutineHandle fade_;
};

}  // namespace OrvoMobilePlayer::UI
