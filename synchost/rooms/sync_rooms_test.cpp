/*
 * Drives the device's host role through its controller and checks how an attempt ends: refused
 * because another host was heard, hosting after a quiet wait, or given up later to a rival. SetUp
 * builds a host-side device and records the manager's started, stopped and already events in
 * events_, so a test can check both which events came and which came last.
 */
#include <gtest/gtest.h>

#include "synchost/testing/sync_fixture.h"

namespace sync_test {
namespace {

class SyncRoomsTest : public SyncTest {
 protected:
  void SetUp() override {
    BuildDevice(true, false);
    rooms_->UserStartedHost.AddListener([this] { events_.push_back("started"); });
    rooms_->UserStoppedHost.AddListener([this] { events_.push_back("stopped"); });
    rooms_->AlreadyCreatedHost.AddListener([this] { events_.push_back("already"); });
  }
  std::vector<std::string> events_;
};

TEST_F(SyncRoomsTest, AProbeThatHearsAHostGivesUpAfterItsWait) {
  host_->OnStartSyncPressed();
  PeerHost("Other");
  ASSERT_TRUE(RunUntil([&] { return OverriddenNetworkDiscovery::alreadyServerOnLan; }));
  // 3.1 seconds outlasts the 3-second wait, after which HostAttempt sees the flag and returns
  // without reaching CreateHost, hence no started event.
  harness_.AdvanceTime(3.1);
  EXPECT_FALSE(SyncHostRoomManager::IsServer());
  EXPECT_EQ(events_.back(), "stopped");
  EXPECT_TRUE(std::find(events_.begin(), events_.end(), "already") != events_.end());
  EXPECT_TRUE(std::find(events_.begin(), events_.end(), "started") == events_.end());
  EXPECT_FALSE(harness_.Log().Contains("Host has started"));
}

TEST_F(SyncRoomsTest, AQuietProbeHostsAndResetsStopEvenWithoutHosting) {
  rooms_->ResetNetwork();
  // Nothing was hosting, yet the reset still reports a stop, so listeners must cope with a stop
  // that has no start before it.
  EXPECT_EQ(events_, std::vector<std::string>{"stopped"});
  host_->OnStartSyncPressed();
  // 2.9 and then 0.2 more make 3.1 seconds, so the two checks lie on either side of the 3-second
  // wait.
  harness_.AdvanceTime(2.9);
  EXPECT_FALSE(SyncHostRoomManager::IsServer());
  harness_.AdvanceTime(0.2);
  EXPECT_TRUE(SyncHostRoomManager::IsServer());
  EXPECT_EQ(events_.back(), "started");
  EXPECT_TRUE(discovery_->running());
  host_->OnStopSyncPressed();
  EXPECT_FALSE(SyncHostRoomManager::IsServer());
  EXPECT_EQ(events_.back(), "stopped");
}

}  // namespace
}  // namespace sync_test

namespace sync_test {
namespace {

TEST_F(SyncRoomsTest, AHostThatHearsAHostWithPrecedenceGivesWay) {
  host_->OnStartSyncPressed();
  harness_.AdvanceTime(3.1);
  ASSERT_TRUE(SyncHostRoomManager::IsServer());
  auto& rival = harness_.scene().CreateObject("Rival").AddComponent<engine::NetworkDiscovery>();
  rival.broadcastAddress = "127.255.255.255";
  // CreateHost gave its rival listener this same port, so the broadcast reaches it.
  rival.broadcastPort = discovery_->broadcastPort;
  rival.broadcastData = "LanHost:0";  // orders before every serial
  ASSERT_TRUE(rival.StartAsServer());
  ASSERT_TRUE(RunUntil([&] { return !SyncHostRoomManager::IsServer(); }));
  EXPECT_TRUE(harness_.Log().Contains("Another host was heard on the network; this device stops hosting"));
  EXPECT_EQ(events_.back(), "stopped");
  EXPECT_TRUE(std::find(events_.begin(), events_.end(), "already") != events_.end());
}

}  // namespace
}  // namespace sync_test
