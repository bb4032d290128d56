/*
 * Runs a device's sync client against peer hosts over the loopback address, from hearing a
 * broadcast to obeying commands and losing the connection. The fixture writes the controller's
 * static events into one list, so the tests can check their order as well as their presence.
 * RunUntil drives the exchange until a condition holds, because connecting and delivering take
 * time.
 */
#include <gtest/gtest.h>

#include "synchost/testing/sync_fixture.h"

namespace sync_test {
namespace {

class SyncClientTest : public SyncTest {
 protected:
  void SetUp() override {
    BuildDevice(false, true);
    SyncHostClientController::OnEnteredRoom.AddListener([this] { events_.push_back("entered"); });
    SyncHostClientController::OnPlayerDisconnected.AddListener([this] { events_.push_back("disconnected"); });
    // The frame is cut to a whole number, so play events compare as plain text such as "play v1
    // 1000".
    SyncHostClientController::OnPlayRecieved.AddListener(
        [this](const std::string& id, float frame) { events_.push_back("play " + id + " " + std::to_string(int(frame))); });
    SyncHostClientController::OnPauseRecieved.AddListener([this] { events_.push_back("pause"); });
    SyncHostClientController::OnStopRecieved.AddListener([this] { events_.push_back("stop"); });
  }
  bool Saw(const std::string& event) const { return std::find(events_.begin(), events_.end(), event) != events_.end(); }
  // Starts a peer host and waits for the device to join it. EXPECT is used because GoogleTest's
  // ASSERT macros cannot stand in a function that returns a value, so the host is returned even
  // when the wait fails.
  engine::NetworkManager& JoinedHost(const std::string& name = "PeerHost") {
    auto& host = PeerHost(name);
    // Joined once the device holds the host's own object, which carries the commands.
    EXPECT_TRUE(RunUntil([&] {
      // The order matters: OwnPeer(host) is followed only after it is known to be non-null.
      return client_->IsConnected() && OwnPeer(host) && rooms_->FindObject(OwnPeer(host)->identity()->netId());
    }));
    return host;
  }

  std::vector<std::string> events_;
};

TEST_F(SyncClientTest, JoinsTheHostItHearsAndReportsUnderItsOwnName) {
  auto& host = JoinedHost();
  EXPECT_EQ(events_, std::vector<std::string>{"entered"});
  EXPECT_TRUE(harness_.Log().Contains("Joined room NetworkManager:127.0.0.1:" + std::to_string(port_)));
  std::shared_ptr<KestrionCommons::SyncHost::Model::SyncHostDeviceData> heard;
  SyncHostNetworkInstance::OnRecievedDeviceEvent.AddListener([&](auto data) { heard = data; });
  // The connection already stands here, so this waits for the device's own report to reach the
  // host.
  ASSERT_TRUE(RunUntil([&] { return heard != nullptr; }));
  EXPECT_EQ(heard->UniqueId, OwnId());
  // The device's copy on the host was named by the device itself, once.
  bool named = false;
  for (PeerDevice* copy : PeerCopies(host)) named = named || copy->names == std::vector<std::string>{OwnId()};
  EXPECT_TRUE(named);
}

// Sends a run of commands and compares the complete event list, so a command that should have been
// ignored shows up as an extra entry. "play v1 1000" sets the current video, resuming v1 then
// raises no event, while resuming v2 counts as a new start and gives "play v2 0". Seeking follows
// the same rule for v2 and v3.
TEST_F(SyncClientTest, ObeysExactlyTheCommandsThatNameItAndDropsMalformedOnes) {
  auto& host = JoinedHost();
  const std::string me = OwnId();
  const std::vector<std::string> sent{
      CommandText("command_play", {"someone else"}, "v0", 10),
      CommandText("command_play", {"x", me}, "v1", 1000),
      CommandText("command_resume", {me}, "v1", 77),        // the current video plays on
      CommandText("command_resume", {me}, "v2", 0),         // another video starts
      CommandText("command_set_frame", {me}, "v2", 3000),   // the current video seeks
      CommandText("command_set_frame", {me}, "v3", 500),    // another video starts there
      CommandText("command_pause", {me}, "v3"),
      CommandText("command_stop", {me}, "v3"),
      CommandText("command_set_reset", {me}, "v4"),
      "garbage{",
      R"({"command":"command_play","selectedIds":[")" + me + R"("],"video":{"id":"v5"},"frame":"NaN"})",
      R"({"command":"command_play","selectedIds":[")" + me + R"("],"video":{"id":"v5"},"frame":1e300})",
      R"({"command":"command_play","selectedIds":[")" + me + R"("],"video":)" + std::string(50, '[') +
          std::string(50, ']') + "}",
      R"({"command":"command_play","selectedIds":[""],"video":{"id":"v6"}})",
      CommandText("command_play", {me}, "last", 1),
  };
  // The list ends with a valid play command as a marker: once "play last 1" arrives, the malformed
  // texts before it have had their turn. Among them, 1e300 is valid JSON but far beyond the
  // largest float, about 3.4e38, and the empty selected id must match no device.
  for (const auto& text : sent) OwnPeer(host)->Rpc(SyncHostNetworkInstance::kRpcMethod, text);
  ASSERT_TRUE(RunUntil([&] { return Saw("play last 1"); }));
  EXPECT_EQ(events_, (std::vector<std::string>{"entered", "play v1 1000", "play v2 0", "play v3 500", "pause", "stop",
                                               "play last 1"}));
  EXPECT_TRUE(harness_.Log().Contains("UNKNOWN COMMAND :command_set_reset"));
  EXPECT_TRUE(harness_.Log().Contains("Dropped a command: the text is not JSON"));
  EXPECT_TRUE(harness_.Log().Contains("Dropped a command: the frame is not a finite number"));
  EXPECT_TRUE(harness_.Log().Contains("Dropped a command: the text nests deeper"));
  // The current video follows the last accepted command, so none of the dropped ones may have left
  // v5 or v6 here.
  ASSERT_TRUE(SyncHostClientController::CurrentPlaying());
  EXPECT_EQ(SyncHostClientController::CurrentPlaying()->id, "last");
}

TEST_F(SyncClientTest, AnEndedConnectionListensAgainAndJoinsTheNextHost) {
  auto& first = JoinedHost("First");
  // The broadcast ends before the host does. Otherwise the device, listening again, could hear the
  // old host and try to join it once more.
  first.sceneObject().GetComponent<engine::NetworkDiscovery>()->StopBroadcast();
  first.StopHost();
  ASSERT_TRUE(RunUntil([&] { return Saw("disconnected"); }));
  EXPECT_FALSE(client_->IsConnected());
  EXPECT_TRUE(discovery_->running());
  EXPECT_TRUE(SyncHostRoomManager::roomList.empty());

  JoinedHost("Second");
  // The second "entered" shows that the same client went through the whole cycle again without
  // being rebuilt.
  EXPECT_EQ(events_, (std::vector<std::string>{"entered", "disconnected", "entered"}));
}

// The ghost announces port_ although no host was started there. The device hears it and tries to
// connect, and the failed attempt must end like a lost connection, with discovery running again.
TEST_F(SyncClientTest, ABroadcastOfAHostThatIsNotThereEndsAsADisconnect) {
  auto& ghost = harness_.scene().CreateObject("Ghost").AddComponent<engine::NetworkDiscovery>();
  ghost.broadcastAddress = "127.0.0.1";
  ghost.broadcastPort = discovery_->ListeningPort();
  ghost.connectionPort = port_;
  ASSERT_TRUE(ghost.StartAsServer());
  ASSERT_TRUE(RunUntil([&] { return Saw("disconnected"); }));
  EXPECT_FALSE(client_->IsConnected());
  EXPECT_TRUE(discovery_->running());
}

TEST_F(SyncClientTest, WithAutoJoinOffAHeardHostIsReportedButNotJoined) {
  rooms_->autoJoin = false;
  std::shared_ptr<KestrionCommons::SyncHost::Model::SyncHostNetworkRoom> found;
  SyncHostRoomManager::OnNewRoom.AddListener([&](auto room) {
    found = room;
    // Checked inside the listener, at the moment the room is reported, when no client may have
    // been started yet.
    EXPECT_FALSE(rooms_->IsClientActive());
  });
  PeerHost("PeerHost");
  ASSERT_TRUE(RunUntil([&] { return found != nullptr; }));
  // "entered" is raised on hearing a room, not on joining it, so it appears even with automatic
  // joining off.
  EXPECT_EQ(events_, std::vector<std::string>{"entered"});
  // Joining by hand with the reported room must lead to the same connected state as the automatic
  // way.
  SyncHostRoomManager::JoinRoom(found);
  ASSERT_TRUE(RunUntil([&] { return client_->IsConnected(); }));
}

}  // namespace
}  // namespace sync_test
