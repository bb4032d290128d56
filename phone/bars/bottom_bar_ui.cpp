/*
 * Turns the tab toggles into page requests and slides the bar in and out of view. Start takes the
 * panel's place in the scene as the open position, derives the closed one from it and ties each
 * toggle to its panel type; a toggle coming on then raises the shared OnBottomPressed event. Show
 * moves between the two positions, so it relies on Start having run.
 */
#include "phone/bars/bottom_bar_ui.h"

#include <algorithm>
#include <sstream>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/data/fields.h"

namespace OrvoMobilePlayer::UI {

// The first bar to wake stays the instance; a later one destroys its whole scene object and leaves
// the reference alone.
void BottomBarUI::Awake() {
  if (instance && instance.Get() != this) {
    engine::Destroy(sceneObject());
    return;
  }
  instance = engine::Ref<BottomBarUI>(this);
}

void BottomBarUI::Start() {
  if (auto* panel = BottomPanel.Get()) {
    const engine::Vector2 at = panel->anchoredPosition();
    openedPos = {at.x, at.y, 0};
  }
  closedPos = {openedPos.x, -200, 0};
  const std::pair<engine::Ref<engine::Toggle>*, PanelType*> tabs[] = {
      {&videoGalleryButton, &videoGalleryType}, {&environmentsGalleryButton, &environmentsGalleryType},
      {&savedVideosButton, &savedVideosType},   {&syncHostButton, &syncHostType},
      {&mapButton, &mapType},                   {&contactButton, &contactType},
      {&scenarioButton, &scenarioGalleryType}};
  for (const auto& [toggle, type] : tabs) {
    if (auto* t = toggle->Get()) {
      // Points at the member, so a panel type changed after Start counts from the next press on.
      PanelType* raised = type;
      t->onValueChanged.AddListener(*this, [raised](bool on) {
        // Changing tabs switches one toggle off and another on; ignoring the first gives one event
        // per change.
        if (on) OnBottomPressed.Invoke(*raised);
      });
    }
  }
}

void BottomBarUI::Show(bool show) {
  const engine::Vector3 start = show ? closedPos : openedPos;
  const engine::Vector3 end = show ? openedPos : closedPos;
  if (show) {
    std::ostringstream line;
    line << end.x << ", " << end.y << ", " << end.z;
    engine::Log::Info(line.str());
  }
  // Ends a slide still under way, or two routines would set the panel's position in the same
  // frames.
  StopRoutine(slide_);
  slide_ = StartRoutine(Slide(start, end));
}

engine::Routine BottomBarUI::Slide(engine::Vector3 start, engine::Vector3 end) {
  float elapsed = 0;
  // With 0.2 s of travel and frames of 0.15 s, the first pass reaches t = 0.75 and the second, at
  // 0.30 s, is capped at 1, so the panel lands exactly on the end. A travel time of zero puts it
  // there in the first pass.
  while (elapsed <= timeOfTravel) {
    elapsed += engine::Time::deltaTime();
    const float t = timeOfTravel > 0 ? std::min(elapsed / timeOfTravel, 1.0f) : 1.0f;
    if (auto* panel = BottomPanel.Get()) {
      panel->SetAnchoredPosition({start.x + (end.x - start.x) * t, start.y + (end.y - start.y) * t});
    }
    co_await engine::NextFrame();
  }
}

void BottomBarUI::OnPageChanged(Ipage* page) {
  std::ostringstream line;
  line << "page changed " << page;
  engine::Log::Info(line.str());
}

void BottomBarUI::Fields(engine::FieldVisitor& v) {
  v.Field("BottomPanel", BottomPanel);
  v.Field("videoGalleryButton", videoGalleryButton);
  v.Field("environmentsGalleryButton", environmentsGalleryButton);
  v.Field("savedVideosButton", savedVideosButton);
  v.Field("syncHostButton", syncHostButton);
  v.Field("mapButton", mapButton);
  v.Field("contactButton", contactButton);
  v.Field("scenarioButton", scenarioButton);
  v.Field("videoGalleryType", videoGalleryType);
  v.Field("environmentsGalleryType", environmentsGalleryType);
  v.Field("savedVideosType", savedVideosType);
  v.Field("syncHostType", syncHostType);
  v.Field("mapType", mapType);
  v.Field("contactType", contactType);
  v.Field("scenarioGalleryType", scenarioGalleryType);
  v.Field("timeOfTravel", timeOfTravel);
}

}  // namespace OrvoMobilePlayer::UI
