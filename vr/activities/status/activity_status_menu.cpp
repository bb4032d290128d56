/*
 * Shows quest progress on a menu that opens in front of the user and on a panel that follows the
 * view. Start fills the texts, subscribes to the events and finds the camera; from then on Update
 * handles the Escape key and the distance, while progress events from the quests manager set the
 * bars. OnShowMenu is the single place where the menu is switched and positioned. Full progress
 * opens the menu, any lesser progress shows the following panel for showFaceTime seconds.
 */
#include "vr/activities/status/activity_status_menu.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "engine/world/camera.h"
#include "playback/orvo_player_scenes_manager.h"
#include "playback/tdo_activity_scenes.h"
#include "vr/activities/quests/quests_manager.h"
#include "vr/controls/joystick_input_controller.h"
#include "vr/controls/teleport_controller.h"

namespace {

using KestrionCommons::QuestsSystem::QuestsManager;
using KestrionCommons::Vr::Controls::JoystickInputController;
using KestrionCommons::Vr::Controls::TeleportController;
using OrvoVRPlayer::TDOActivityScenes;

constexpr float kRadToDeg = 57.29578f;

// A turn about the vertical axis by the heading of `forward` (no pitch, no roll).
engine::Quaternion Yaw(engine::Vector3 forward) {
  // Forward along z gives 0 degrees and along x gives 90, as x goes first into atan2.
  return engine::Quaternion::Euler(0, std::atan2(forward.x, forward.z) * kRadToDeg, 0);
}

// An empty text leaves the label as the scene set it.
void ShowText(const engine::Ref<engine::TextGraphic>& label, const std::string& text) {
  if (label && !text.empty()) label->SetText(text);
}

}  // namespace

void ActivityStatusMenu::Fields(engine::FieldVisitor& v) {
  v.Field("title", title);
  v.Field("subtitle", subtitle);
  v.Field("description", description);
  v.Field("username", username);
  v.Field("progressText", progressText);
  v.Field("author", author);
  v.Field("thumbnail", thumbnail);
  v.Field("container", container);
  v.Field("progressBar", progressBar);
  v.Field("faceProgressBar", faceProgressBar);
  v.Field("facePorgressText", facePorgressText);
  v.Field("faceUI", faceUI);
  v.Field("showFaceTime", showFaceTime);
  v.Field("resetButton", resetButton);
  v.Field("goMenu", goMenu);
  v.Field("reset", reset);
  v.Field("OnGameCompleted", OnGameCompleted);
  v.Operation("OnReturnToMenu", this, &ActivityStatusMenu::OnReturnToMenu);
  v.Operation("OnResetPressed", this, &ActivityStatusMenu::OnResetPressed);
}

void ActivityStatusMenu::Awake() { OnShowMenu(false); }

void ActivityStatusMenu::Start() {
  if (resetButton) resetButton->onClick.AddListener(*this, [this] { OnResetPressed(); });
  if (goMenu) goMenu->onClick.AddListener(*this, [this] { OnReturnToMenu(); });
  if (auto* quests = QuestsManager::Instance()) {
    quests->QuestsProgressChanged.AddListener(this, &ActivityStatusMenu::OnQuestsProgressChanged);
  }
  ShowText(title, TDOActivityScenes::title);
  ShowText(subtitle, TDOActivityScenes::subtitle);
  ShowText(description, TDOActivityScenes::description);
  if (username) username->SetText(TDOActivityScenes::username.empty() ? "Guest" : TDOActivityScenes::username);
  if (thumbnail && TDOActivityScenes::thumbnail) thumbnail->texture = TDOActivityScenes::thumbnail;
  if (author && TDOActivityScenes::author) author->texture = TDOActivityScenes::author;
  // These events are static and outlive the menu, so OnDestroy has to remove each listener added
  // here; a new one needs its own removal there.
  JoystickInputController::OnBackPressed.AddListener(this, &ActivityStatusMenu::OnBackPressed);
  TeleportController::OnTeleport.AddListener(this, &ActivityStatusMenu::OnTeleport);
  TeleportController::OnStartTeleport.AddListener(this, &ActivityStatusMenu::OnTeleportStarted);
  // Looked up once. Without a main camera the menu still opens, but stays where the scene put it.
  if (engine::Camera* camera = engine::Camera::main()) cameraTransform = engine::Ref<engine::SceneObject>(camera->sceneObject());
}

void ActivityStatusMenu::OnDestroy() {
  JoystickInputController::OnBackPressed.RemoveListener(this, &ActivityStatusMenu::OnBackPressed);
  TeleportController::OnTeleport.RemoveListener(this, &ActivityStatusMenu::OnTeleport);
  TeleportController::OnStartTeleport.RemoveListener(this, &ActivityStatusMenu::OnTeleportStarted);
}

bool ActivityStatusMenu::Shown() const { return container && container->activeSelf(); }

void ActivityStatusMenu::OnShowMenu(bool show) {
  if (!container) return;
  container->SetActive(show);
  engine::Transform* camera = cameraTransform ? &cameraTransform->transform() : nullptr;
  // Hiding needs no camera, which Awake relies on: it runs before Start has found one.
  if (!show || camera == nullptr) return;
  engine::Vector3 position = camera->position() + camera->forward() * kDistance;
  // Fixed height, whatever the pitch. Looking down brings the menu nearer: with forward (0, -0.6,
  // 0.8) it stands 0.8 of kDistance away horizontally.
  position.y = kHeight;
  container->transform().SetPositionAndRotation(position, Yaw(camera->forward()));
}

void ActivityStatusMenu::Update() {
  // Comes ahead of the camera check so that the key works without a camera.
  if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) OnShowMenu(!Shown());
  engine::Transform* camera = cameraTransform ? &cameraTransform->transform() : nullptr;
  if (camera == nullptr) return;
  // The menu stays where it opened, so walking away closes it; the distance includes height.
  if (container && Shown() && (container->transform().position() - camera->position()).magnitude() >= kHideDistance) {
    OnShowMenu(false);
  }
  if (faceUI) {
    // Follows each frame, up and down with the gaze, yet stays upright, since only the heading
    // turns it.
    faceUI->transform().SetPositionAndRotation(camera->position() + camera->forward() * kDistance, Yaw(camera->forward()));
  }
}

void ActivityStatusMenu::OnBackPressed() {
  engine::Log::Info("Back pressed");
  OnShowMenu(!Shown());
}

void ActivityStatusMenu::OnTeleportStarted() { OnShowMenu(false); }

void ActivityStatusMenu::OnTeleport(engine::Vector3) {
  OnShowMenu(false);
  engine::Log::Info("Teleport");
}

void ActivityStatusMenu::OnQuestsProgressChanged(KestrionCommons::QuestsSystem::CompletedQuestsDTO summary) {
  if (progressBar) progressBar->SetFillAmount(summary.progress);
  if (faceProgressBar) faceProgressBar->SetFillAmount(summary.progress);
  // The bars count actions and the text counts quests, so they can differ: one quest with actions
  // at 1 and 0.5 gives a bar at 0.75 beside "Progress 0/1".
  const std::string text =
      "Progress " + std::to_string(summary.completedQuests) + "/" + std::to_string(summary.totalQuests);
  if (progressText) progressText->SetText(text);
  if (facePorgressText) facePorgressText->SetText(text);
  // Also true when AddQuests registers a scenario stored as finished, so OnGameCompleted can fire
  // right on loading.
  if (summary.progress >= 1.0f) {
    engine::Log::Info("GameCompleted");
    OnGameCompleted.Invoke();
    OnShowMenu(true);
    return;
  }
  StartRoutine(ShowFace());
}

engine::Routine ActivityStatusMenu::ShowFace() {
  if (faceUI) faceUI->SetActive(true);
  co_await engine::Seconds(showFaceTime);
  // Tested again, as the panel may be gone after the wait.
  if (faceUI) faceUI->SetActive(false);
}

void ActivityStatusMenu::OnResetPressed() {
  if (reset) reset->ReturnToOriginalPos();
  // Only the objects are put back here; clearing the progress is up to the listeners of this
  // event.
  ResetQuests.Invoke();
}

void ActivityStatusMenu::OnReturnToMenu() {
  if (OrvoPlayerScenesManager* scenes = OrvoPlayerScenesManager::Instance()) {
    scenes->gobacktoorvoplayer();
  } else {
    engine::Log::Error("No scene manager to go back to the main scene");
  }
}
