/*
 * Checks two guards of the facade: synchronizing without a selected video, and a joiner whose
 * video cannot be found. The network fixture is the one the host controller tests use.
 */
#include "synchost/facade/video_sync_host_controller.h"

#include <gtest/gtest.h>

#include "synchost/testing/sync_host_side.h"

namespace sync_test {
namespace {

using FacadeTest = SyncHostTest;

TEST_F(FacadeTest, SynchronizeNeedsASelectedVideoAndThenSendsTheFurthestPosition) {
  auto& device = Join("A", 2500);
  facade_->Synchronize({"A"});
  EXPECT_TRUE(harness_.Log().Contains("Cant sync null video!"));
  auto video = std::make_shared<KestrionCommons::Firebase::Model::Video>();
  video->id = "v1";
  // Set directly, so no play command goes out and the set-frame is the first command the device
  // gets.
  host_->selectedVideo = video;
  facade_->Synchronize({"A"});
  // A count of exactly one also shows that the refused call above sent nothing.
  ASSERT_TRUE(RunUntil([&] { return Commands(device).size() == 1; }));
  EXPECT_EQ(Commands(device)[0]->command, "command_set_frame");
  EXPECT_EQ(Commands(device)[0]->frame, 2500.0f);
}

TEST_F(FacadeTest, AJoinerPlayingAVideoTheCatalogueLacksIsOnlyListed) {
  auto& peer = Peer("Playing", port_);
  ASSERT_TRUE(RunUntil([&] { return OwnPeer(peer) != nullptr; }));
  OwnPeer(peer)->Command(SyncHostNetworkInstance::kCmdSetNameIdentifier, "Playing");
  // Reports itself as playing, so the facade tries to adopt its video; the id has no match, and it
  // returns before changing any state.
  OwnPeer(peer)->Command(SyncHostNetworkInstance::kCmdSendDeviceInfo, StatusText("Playing", 900, true, "unknown"));
  ASSERT_TRUE(RunUntil([&] { return host_->GetDeviceById("Playing") != nullptr; }));
  EXPECT_FALSE(facade_->IsPlaying);
  EXPECT_EQ(host_->selectedVideo, nullptr);
}

}  // namespace
}  // namespace sync_test
