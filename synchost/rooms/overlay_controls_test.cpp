/*
 * Checks when the player's controls are visible beside a real sync device. A joined device hides
 * them while it is connected and shows them again once the host has gone. A hosting device keeps
 * them, although it is connected to itself as well.
 */
#include <gtest/gtest.h>

#include "playback/video_controller_ui.h"
#include "synchost/testing/sync_fixture.h"

namespace sync_test {
namespace {

// The shared player overlay beside a real sync device: its controls follow the device's connection.
class OverlayControlsTest : public SyncTest {
 protected:
  void AddOverlay() {
    auto& object = harness_.scene().CreateObject("Overlay");
    controls_ = &harness_.scene().CreateObject("Controls");
    overlay_ = &object.AddComponent<VideoControllerUI>();
    overlay_->controlsContainer = engine::Ref<engine::SceneObject>(*controls_);
    harness_.AdvanceTime(1.1);  // the overlay subscribes a second after its start
  }
  // Steps the engine once before reading the state, so that the overlay can react to the latest
  // change.
  bool Shown() {
    harness_.Step();
    return controls_->activeSelf();
  }

  VideoControllerUI* overlay_ = nullptr;
  engine::SceneObject* controls_ = nullptr;
};

TEST_F(OverlayControlsTest, AJoinedDeviceLeavesTheControlsToTheHostUntilTheConnectionEnds) {
  BuildDevice(false, true);
  AddOverlay();
  EXPECT_TRUE(Shown());
  auto& host = PeerHost("PeerHost");
  ASSERT_TRUE(RunUntil([&] { return client_->IsConnected(); }));
  EXPECT_FALSE(Shown());
  // Silences the broadcast before the host stops, so the device hears no more of it once the
  // connection ends.
  host.sceneObject().GetComponent<engine::NetworkDiscovery>()->StopBroadcast();
  host.StopHost();
  ASSERT_TRUE(RunUntil([&] { return !client_->IsConnected(); }));
  EXPECT_TRUE(Shown());
}

TEST_F(OverlayControlsTest, TheHostingPhoneKeepsItsControlsOverItsOwnConnection) {
  BuildDevice(true, false);
  AddOverlay();
  bool ownConnection = false;
  // Records the host's connection to itself; without waiting for it, the last check could pass
  // before that connection exists.
  rooms_->ClientConnected.AddListener([&](auto) { ownConnection = true; });
  host_->OnStartSyncPressed();
  harness_.AdvanceTime(3.1);
  ASSERT_TRUE(SyncHostRoomManager::IsServer());
  ASSERT_TRUE(RunUntil([&] { return ownConnection; }));
  EXPECT_TRUE(Shown());
}

}  // namespace
}  // namespace sync_test
