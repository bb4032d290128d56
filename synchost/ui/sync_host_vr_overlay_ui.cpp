/*
 * Shows or hides a single waiting object in answer to room, playback and player events. Awake
 * hides it, Start launches a routine that adds the listeners at the end of the frame, and from
 * then on the handlers call ShowWaiting. They share isSynced, which holds from entering a room
 * until the disconnect.
 */
#include "synchost/ui/sync_host_vr_overlay_ui.h"

#include "playback/video_controller.h"
#include "synchost/controllers/sync_host_client_controller.h"

namespace KestrionCommons::SyncHost::UI {

using Controllers::SyncHostClientController;

void SyncHostVROverlayUI::Fields(engine::FieldVisitor& visitor) { visitor.Field("waitingObject", waitingObject); }

void SyncHostVROverlayUI::Awake() { ShowWaiting(false); }

void SyncHostVROverlayUI::Start() { StartRoutine(Subscribe()); }

engine::Routine SyncHostVROverlayUI::Subscribe() {
  co_await engine::EndOfFrame();
  SyncHostClientController::OnEnteredRoom.AddListener(this, &SyncHostVROverlayUI::OnEnteredRoom);
  SyncHostClientController::OnPlayerDisconnected.AddListener(this, &SyncHostVROverlayUI::OnPlayerDisconnected);
  SyncHostClientController::OnPlayRecieved.AddListener(this, &SyncHostVROverlayUI::OnPlayReceived);
  SyncHostClientController::OnStopRecieved.AddListener(this, &SyncHostVROverlayUI::OnStopRecevied);
  // The player is looked up once, at this moment; without one here, OnVideoFinished is not
  // connected.
  if (auto* player = VideoController::Instance()) {
    player->FinishEvent.AddListener(this, &SyncHostVROverlayUI::OnVideoFinished);
  }
}

void SyncHostVROverlayUI::ShowWaiting(bool show) {
  if (waitingObject) waitingObject->SetActive(show);
}

void SyncHostVROverlayUI::OnEnteredRoom() {
  const auto* player = VideoController::Instance();
  // A video already running keeps the sign hidden, but isSynced is set regardless, so
  // OnVideoFinished can show it later.
  if (!player || !player->IsPlaying) ShowWaiting(true);
  isSynced = true;
}

void SyncHostVROverlayUI::OnPlayerDisconnected() {
  ShowWaiting(false);
  isSynced = false;
}

void SyncHostVROverlayUI::OnPlayReceived(std::string, float) { ShowWaiting(false); }

void SyncHostVROverlayUI::OnStopRecevied() { ShowWaiting(true); }

void SyncHostVROverlayUI::OnVideoFinished() {
  if (isSynced) ShowWaiting(true);
}

}  // namespace KestrionCommons::SyncHost::UI
