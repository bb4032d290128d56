/*
 * Raises the sync client's static events by hand and checks the play flow's room flag and current
 * video after each one. A single component lives through all the steps, so an expected value
 * depends on what the earlier steps left behind; moving or removing a step changes the later ones.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "headset/main/orvo_player_vr_abstract.h"
#include "headset/testing/headset_world.h"
#include "synchost/controllers/sync_host_client_controller.h"

namespace {

using KestrionCommons::SyncHost::Controllers::SyncHostClientController;
using OrvoVRPlayer::Main::OrvoPlayerVRAbstract;

class SyncFollowTest : public headset_testing::HeadsetWorld {
 protected:
  void SetUp() override {
    HeadsetWorld::SetUp();
    // Static state outlives a test, so it is reset on both sides: here against leftovers from
    // earlier tests, in TearDown for the tests that follow.
    SyncHostClientController::ResetStatics();
  }
  void TearDown() override {
    SyncHostClientController::ResetStatics();
    HeadsetWorld::TearDown();
  }
};

// The sync client's room and command events reach the play flow once its scene started.
TEST_F(SyncFollowTest, ThePlayFlowFollowsTheRoomAndTheHostsCommands) {
  auto& headset = harness.scene().CreateObject("Headset").AddComponent<OrvoPlayerVRAbstract>();
  // Lets the component's Start run and register its listeners; an event raised before this would
  // go unheard.
  harness.Step();
  struct Step {
    std::function<void()> happen;
    bool synced;
    std::string playing;  // id of the current video, empty for none
  };
  // The unknown id leaves "v1" in place, because the handler returns before Play when no video
  // matches. The last step expects no video, which holds only if no player reports that it is
  // playing.
  const std::vector<Step> steps{
      {[] { SyncHostClientController::OnEnteredRoom.Invoke(); }, true, ""},
      {[] { SyncHostClientController::OnPlayRecieved.Invoke("v1", 500); }, true, "v1"},
      {[] { SyncHostClientController::OnPlayRecieved.Invoke("no such video", 0); }, true, "v1"},
      {[] { SyncHostClientController::OnStopRecieved.Invoke(); }, true, ""},
      {[] { SyncHostClientController::OnPlayRecieved.Invoke("v2", 0); }, true, "v2"},
      {[] { SyncHostClientController::OnPlayerDisconnected.Invoke(); }, false, ""},
  };
  for (std::size_t i = 0; i < steps.size(); ++i) {
    steps[i].happen();
    EXPECT_EQ(headset.isSynced, steps[i].synced) << "step " << i;
    const auto& current = headset.CurrentPlaying();
    EXPECT_EQ(current ? current->id.value_or("") : "", steps[i].playing) << "step " << i;
  }
}

}  // namespace
