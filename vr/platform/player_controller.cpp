/*
 * Switches on the one camera rig that suits the headset and points the canvases at its camera. The
 * choice runs at Start and again when the active scene changes, so canvases that come with a new
 * scene are connected too. It relies on the order of _configurations: index 0 for an unhandled
 * device, 1 for the Oculus family, 2 for Vive.
 */
#include "vr/platform/player_controller.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic_raycaster.h"
#include "vr/platform/vr_platforms.h"

namespace KestrionCommons::Vr {

void PlayerController::Configuration::Fields(engine::FieldVisitor& v) {
  v.Field("MainObject", MainObject);
  v.Field("Camera", Camera);
}

void PlayerController::Fields(engine::FieldVisitor& v) { v.Field("_configurations", _configurations); }

void PlayerController::Awake() {
  subscription_ = engine::SceneManager::activeSceneChanged().AddListener(
      *this, [this](engine::Scene* previous, engine::Scene& next) { OnInitialize(previous, next); });
}

void PlayerController::Start() { InitializePlayer(); }

// The listener captures this, so it is removed along with the component.
void PlayerController::OnDestroy() { engine::SceneManager::activeSceneChanged().RemoveListener(subscription_); }

void PlayerController::OnInitialize(engine::Scene*, engine::Scene&) { InitializePlayer(); }

void PlayerController::InitializePlayer() {
  std::size_t chosen = 0;
  switch (VrPlatforms::GetDevice()) {
    case VrPlatforms::VRDevice::HtcVive: chosen = 2; break;
    case VrPlatforms::VRDevice::OculusRiftS:
    case VrPlatforms::VRDevice::OculusRift:
    case VrPlatforms::VRDevice::OculusQuest:
    case VrPlatforms::VRDevice::OculusGo: chosen = 1; break;
    case VrPlatforms::VRDevice::Unhandled: chosen = 0; break;
  }
  if (chosen >= _configurations.size()) {
    // Scene data without the rig for this headset: keep what is switched on rather than index past the list.
    engine::Log::Error("PlayerController has no rig " + std::to_string(chosen) + " among its " +
                       std::to_string(_configurations.size()) + " configurations");
    return;
  }
  // For a Vive with three rigs this turns off 0 and 1; an empty reference is passed over.
  for (std::size_t i = 0; i < _configurations.size(); ++i) {
    if (i == chosen) continue;
    if (engine::SceneObject* rig = _configurations[i].MainObject.Get()) rig->SetActive(false);
  }
  // Switched on last, so that a rig listed twice stays on.
  if (engine::SceneObject* rig = _configurations[chosen].MainObject.Get()) rig->SetActive(true);
  engine::Camera* camera = _configurations[chosen].Camera.Get();
  // The argument takes in inactive canvases, so a hidden menu has its camera before it is opened.
  // An empty Camera reference sets worldCamera to null.
  for (engine::Canvas* canvas : engine::FindObjectsOfType<engine::Canvas>(true)) {
    canvas->worldCamera = camera;
    // Added just where it is absent, as this runs again on later scene changes and would otherwise
    // add another.
    if (canvas->GetComponent<engine::GraphicRaycaster>() == nullptr) {
      canvas->sceneObject().AddComponent<engine::GraphicRaycaster>();
    }
  }
}

}  // namespace KestrionCommons::Vr
