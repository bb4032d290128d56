// The phone's bottom tab bar: one toggle per main page, slid out of view while a map marker is chosen.
#pragma once

#include "engine/core/component.h"
#include "engine/math/vector3.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/toggle.h"
#include "foundation/custom_event.h"
#include "phone/framework/panel_type.h"
#include "playback/ui_kit/ipage.h"

namespace OrvoMobilePlayer::UI {

// A further tab needs a toggle, a panel type, a pair in Start that joins them, and an entry for
// both in Fields.
class BottomBarUI : public engine::Component {
 public:
  static inline engine::Ref<BottomBarUI> instance;
  // Belongs to the class and not to one bar, so listeners can register without having a bar at
  // hand.
  static constinit inline CustomEvent<PanelType> OnBottomPressed;

  engine::Ref<engine::RectTransform> BottomPanel;
  engine::Ref<engine::Toggle> videoGalleryButton, environmentsGalleryButton, savedVideosButton, syncHostButton,
      mapButton, contactButton, scenarioButton;
  // Defaults for the page each toggle opens; the names listed in Fields let the scene's data
  // replace them.
  PanelType videoGalleryType = PanelType::CategoryVideoGallery;
  PanelType environmentsGalleryType = PanelType::CategoryEnvironmentGallery;
  PanelType savedVideosType = PanelType::SavedVideos;
  PanelType syncHostType = PanelType::SyncHost;
  PanelType mapType = PanelType::MapGallery;
  PanelType contactType = PanelType::Contact;
  PanelType scenarioGalleryType = PanelType::ScenarioGallery;
  // Worked out in Start and not part of Fields. They share the same x and differ in y.
  engine::Vector3 openedPos, closedPos;
  float timeOfTravel = 0.2f;

  void Show(bool show);
  void InvokeBottomPressed(PanelType type) { OnBottomPressed.Invoke(type); }
  static void ShowBottomBar(bool show) { (void)show; }
  void OnPageChanged(Ipage* page);

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void Start() override;

 private:
  engine::Routine Slide(engine::Vector3 start, engine::Vector3 end);
  // The slide now running, kept so that Show can stop it before starting another.
  engine::RoutineHandle slide_;
};

}  // namespace OrvoMobilePlayer::UI
