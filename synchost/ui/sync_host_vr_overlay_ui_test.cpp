/*
 * Drives the overlay by raising the static client events and the player's FinishEvent, then reads
 * whether the sign object is active. The fixture builds player, sign and overlay in the harness
 * scene, and no network is involved.
 */
#include "synchost/ui/sync_host_vr_overlay_ui.h"

#include <gtest/gtest.h>

#include "playback/video_controller.h"
#include "synchost/controllers/sync_host_client_controller.h"
#include "testing/engine_harness.h"

namespace KestrionCommons::SyncHost::UI {
namespace {

using Controllers::SyncHostClientController;

class OverlayTest : public ::testing::Test {
 protected:
  OverlayTest() {
    SyncHostClientController::ResetStatics();
    player_ = &harness_.scene().CreateObject("Player").AddComponent<VideoController>();
    sign_ = &harness_.scene().CreateObject("Waiting");
    auto& object = harness_.scene().CreateObject("Overlay");
    // Kept inactive until waitingObject is set, so that Awake has a sign to hide.
    object.SetActive(false);
    overlay_ = &object.AddComponent<SyncHostVROverlayUI>();
    overlay_->waitingObject = engine::Ref<engine::SceneObject>(*sign_);
    object.SetActive(true);
    // Subscribe waits for the end of a frame before adding listeners; an event raised before these
    // steps would go unheard.
    harness_.Step(2);
  }
  // This body runs before harness_ is destroyed, so the statics are reset while the overlay still
  // exists.
  ~OverlayTest() override { SyncHostClientController::ResetStatics(); }
  bool Shown() const { return sign_->activeSelf(); }

  testing_support::EngineHarness harness_;
  VideoController* player_ = nullptr;
  engine::SceneObject* sign_ = nullptr;
  SyncHostVROverlayUI* overlay_ = nullptr;
};

TEST_F(OverlayTest, TheSignFollowsTheRoomAndTheCommands) {
  EXPECT_FALSE(Shown());
  struct Step {
    std::function<void()> happen;
    bool shown;
  };
  // The steps build on each other: FinishEvent shows the sign while synced, yet leaves it hidden
  // after the disconnect.
  const std::vector<Step> steps{
      {[] { SyncHostClientController::OnEnteredRoom.Invoke(); }, true},
      {[] { SyncHostClientController::OnPlayRecieved.Invoke("v1", 0); }, false},
      {[] { SyncHostClientController::OnPauseRecieved.Invoke(); }, false},
      {[&] { player_->FinishEvent.Invoke(); }, true},
      {[] { SyncHostClientController::OnPlayerDisconnected.Invoke(); }, false},
      {[&] { player_->FinishEvent.Invoke(); }, false},  // no longer synced
      {[] { SyncHostClientController::OnStopRecieved.Invoke(); }, true},  // even when not synced
  };
  for (std::size_t i = 0; i < steps.size(); ++i) {
    steps[i].happen();
    EXPECT_EQ(Shown(), steps[i].shown) << "step " << i;
  }
}

TEST_F(OverlayTest, EnteringARoomWhilePlayingWaitsForTheEndOfThatVideo) {
  player_->IsPlaying = true;
  SyncHostClientController::OnEnteredRoom.Invoke();
  EXPECT_FALSE(Shown());
  EXPECT_TRUE(overlay_->isSynced);
  player_->FinishEvent.Invoke();
  EXPECT_TRUE(Shown());
}

}  // namespace
}  // namespace KestrionCommons::SyncHost::UI
