/*
 * Runs the host against joined peers and checks the device list, the commands the peers receive
 * and the log. Peers act through their own network object on the host's side of the room, and
 * results arrive over later frames, so the tests wait with RunUntil before they assert. Several
 * tests use the facade too, because starting playback, catching up a late joiner and stopping the
 * group are decided there.
 */
#include <gtest/gtest.h>

#include "synchost/testing/sync_host_side.h"

namespace sync_test {
namespace {

TEST_F(SyncHostTest, TheHostListsItselfAndReportsEveryOneAndAHalfSecondsOnTheEngineClock) {
  EXPECT_TRUE(harness_.Log().Contains("Host has started"));
  EXPECT_EQ(Listed(), std::vector<std::string>{OwnId()});
  // Reports sent during set-up are counted first, so only the new ones matter below.
  const std::size_t before = heard_.size();
  // 1.4 seconds stays short of the 1.5 second period; 0.2 more makes 1.6 and brings one report,
  // and another 1.5 makes 3.1, past the second one due at 3.0.
  harness_.AdvanceTime(1.4);
  EXPECT_EQ(heard_.size(), before);
  harness_.AdvanceTime(0.2);
  EXPECT_EQ(heard_.size(), before + 1);
  harness_.AdvanceTime(1.5);
  EXPECT_EQ(heard_.size(), before + 2);
  EXPECT_EQ(heard_.back()->UniqueId, OwnId());
}

TEST_F(SyncHostTest, StatusIsRelayedToEveryDeviceAndCommandsNameTheChosenDevices) {
  auto& first = Join("A", 100);
  auto& second = Join("B", 200);
  EXPECT_EQ(Listed(), (std::vector<std::string>{OwnId(), "A", "B"}));
  // Every copy on every device hears the status of every device, the host's own included.
  const auto heardFrom = [](const engine::NetworkManager& peer, const std::string& id) {
    for (PeerDevice* copy : PeerCopies(peer)) {
      for (const auto& text : copy->statuses) {
        if (text.find("\"UniqueId\":\"" + id + "\"") != std::string::npos) return true;
      }
    }
    return false;
  };
  // A's next report, now that B is there; the host's own comes with its next pass.
  OwnPeer(first)->Command(SyncHostNetworkInstance::kCmdSendDeviceInfo, StatusText("A", 150));
  // Slightly more than the 1.5 second period, so one host report falls due.
  harness_.AdvanceTime(1.6);
  ASSERT_TRUE(RunUntil([&] {
    return heardFrom(first, "B") && heardFrom(second, "A") && heardFrom(first, OwnId()) && heardFrom(second, OwnId());
  }));

  auto video = std::make_shared<KestrionCommons::Firebase::Model::Video>();
  video->id = "v1";
  struct Case {
    std::function<void()> send;
    std::string command;
    std::vector<std::string> named;
    float frame;
  };
  // The order matters: the first case selects the video, and the later ones expect v1 because they
  // send whatever is selected.
  const std::vector<Case> cases{
      {[&] { host_->SelectTrackWithId(video, 0); }, "command_play", {OwnId(), "A", "B"}, 0},
      {[&] { host_->PauseDevice("A"); }, "command_pause", {"A"}, 0},
      {[&] { host_->ResumeDevice("B"); }, "command_resume", {"B"}, 0},
      {[&] { host_->SetFrame(4200, std::vector<std::string>{"A", "B"}); }, "command_set_frame", {"A", "B"}, 4200},
      {[&] { host_->Pause(); }, "command_pause", {OwnId(), "A", "B"}, 0},
      {[&] { host_->Stop(); }, "command_stop", {OwnId(), "A", "B"}, 0},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    cases[i].send();
    // Both peers receive the command even when it names only one of them, as selectedIds is part
    // of the message. After the third case, i is 2 and each peer must hold exactly three commands.
    ASSERT_TRUE(RunUntil([&] { return Commands(first).size() == i + 1 && Commands(second).size() == i + 1; }));
    for (auto* peer : {&first, &second}) {
      const auto command = Commands(*peer).back();
      ASSERT_TRUE(command);
      EXPECT_EQ(command->command, cases[i].command);
      EXPECT_EQ(command->selectedIds, cases[i].named) << cases[i].command;
      EXPECT_EQ(command->frame, cases[i].frame);
      EXPECT_EQ(command->video->id, "v1");
    }
  }
  EXPECT_TRUE(harness_.Log().Contains("CmdMethod:"));
  // The call may be logged by name, but the field name selectedIds would show that the JSON text
  // had been logged with it.
  EXPECT_FALSE(harness_.Log().Contains("selectedIds")) << "a command record reached the log";
}

TEST_F(SyncHostTest, ALateJoinerStartsFromZeroThenGetsTheFurthestPositionAfterOneSecond) {
  Join("A", 5000);
  auto video = std::make_shared<KestrionCommons::Firebase::Model::Video>();
  video->id = "v1";
  // Nothing is selected yet, so this sends play and marks the facade as playing; without that flag
  // the later joiner would get no command.
  facade_->Play(video);
  auto& late = Join("Late");
  ASSERT_TRUE(RunUntil([&] { return !Commands(late).empty(); }));
  EXPECT_EQ(Commands(late)[0]->command, "command_play");
  // Naming only the newcomer keeps A from being sent back to frame 0.
  EXPECT_EQ(Commands(late)[0]->selectedIds, std::vector<std::string>{"Late"});
  EXPECT_EQ(Commands(late)[0]->frame, 0.0f);
  // Taken when the play command is seen, a little after the one second delay began, hence the
  // looser bound of 0.9 below.
  const double joinedAt = engine::Engine::Current().frameTimes().time;
  ASSERT_TRUE(RunUntil([&] { return Commands(late).size() == 2; }));
  EXPECT_GE(engine::Engine::Current().frameTimes().time - joinedAt, 0.9);
  EXPECT_EQ(Commands(late)[1]->command, "command_set_frame");
  // A's reported 5000 is the largest position in the list when the delay ends.
  EXPECT_EQ(Commands(late)[1]->frame, 5000.0f);

  // Play on the selected video again brings every device to the furthest position.
  facade_->Play(video);
  // The ids match, so the facade sends a set-frame to the group instead of a new play from 0.
  ASSERT_TRUE(RunUntil([&] { return Commands(late).size() == 3; }));
  EXPECT_EQ(Commands(late)[2]->command, "command_set_frame");
  EXPECT_EQ(Commands(late)[2]->selectedIds, (std::vector<std::string>{OwnId(), "A", "Late"}));
}

TEST_F(SyncHostTest, ADisconnectRemovesThatDeviceOnlyAndTheGroupStopsWithTheLastOne) {
  auto& first = Join("A");
  auto video = std::make_shared<KestrionCommons::Firebase::Model::Video>();
  video->id = "v1";
  facade_->Play(video);
  first.StopClient();
  ASSERT_TRUE(RunUntil([&] { return host_->GetDeviceById("A") == nullptr; }));
  EXPECT_EQ(Listed(), std::vector<std::string>{OwnId()});
  // The removal handler ends playback once one record or none is left.
  EXPECT_FALSE(facade_->IsPlaying);
  EXPECT_TRUE(harness_.Log().Contains("removed :A"));
}

TEST_F(SyncHostTest, ADeviceThatLeavesBeforeNamingItselfLeavesNoGhost) {
  // Connects without sending a name or a status, so the host has no id by which to remove it.
  auto& shy = Peer("Shy", port_);
  ASSERT_TRUE(RunUntil([&] { return OwnPeer(shy) != nullptr; }));
  shy.StopClient();
  // Waits for the server to handle the disconnect; checking the list sooner would prove nothing.
  ASSERT_TRUE(RunUntil([&] { return harness_.Log().Contains("A client disconnected from the server"); }));
  // The host's own record is not taken for the leaver's.
  EXPECT_EQ(Listed(), std::vector<std::string>{OwnId()});
  // A normal join afterwards shows that the host still accepts devices.
  Join("After");
  EXPECT_EQ(Listed(), (std::vector<std::string>{OwnId(), "After"}));
}

TEST_F(SyncHostTest, AHostileClientCannotSpeakForOthersOrBreakTheHost) {
  Join("A");
  auto& hostile = Join("Mallory");
  PeerDevice* own = OwnPeer(hostile);
  // None of these messages may change the list or a position. They cover borrowed, invented and
  // empty ids, a second name, broken, oversized and deeply nested text, a number too large for a
  // float, and a command sent by a client.
  const std::vector<std::pair<std::uint32_t, std::string>> attacks{
      {SyncHostNetworkInstance::kCmdSendDeviceInfo, StatusText("A", 99999)},        // another's record
      {SyncHostNetworkInstance::kCmdSendDeviceInfo, StatusText(OwnId(), 99999)},    // the host's record
      {SyncHostNetworkInstance::kCmdSendDeviceInfo, StatusText("Ghost", 99999)},    // a made-up device
      {SyncHostNetworkInstance::kCmdSendDeviceInfo, StatusText("", 99999)},         // no identity
      {SyncHostNetworkInstance::kCmdSetNameIdentifier, "A"},                        // a second name
      {SyncHostNetworkInstance::kCmdSendDeviceInfo, "garbage{"},
      {SyncHostNetworkInstance::kCmdSendDeviceInfo, std::string(12000, '{')},
      {SyncHostNetworkInstance::kCmdSendDeviceInfo, "{\"UniqueId\":\"Mallory\",\"x\":" + std::string(200, '[') +
                                                         std::string(200, ']') + "}"},
      {SyncHostNetworkInstance::kCmdSendDeviceInfo, R"({"UniqueId":"Mallory","CurrentTimeInMs":1e300})"},
      {SyncHostNetworkInstance::kCmdMethod, CommandText("command_stop", {"A"}, "v1")},  // only the host commands
  };
  for (const auto& [call, text] : attacks) own->Command(call, text);
  // An honest record sent last arrives after every attack.
  own->Command(SyncHostNetworkInstance::kCmdSendDeviceInfo, StatusText("Mallory", 7));
  // The value 7 can only come from the last record, so reaching it means the messages before it
  // were handled.
  ASSERT_TRUE(RunUntil([&] { return host_->GetDeviceById("Mallory")->CurrentTimeInMs == 7; })) << harness_.Log().Joined();

  EXPECT_EQ(Listed(), (std::vector<std::string>{OwnId(), "A", "Mallory"}));
  EXPECT_EQ(host_->GetDeviceById("A")->CurrentTimeInMs, 0.0f);
  // Had one 99999 been accepted, the maximum would show it here.
  EXPECT_EQ(host_->GetFurtherProgress(), 7.0f);
  EXPECT_TRUE(Commands(hostile).empty());
  EXPECT_TRUE(harness_.Log().Contains("Dropped a status record that does not carry its sender's identity"));
  EXPECT_TRUE(harness_.Log().Contains("Refused a second device name for one connection"));
  EXPECT_TRUE(harness_.Log().Contains("Dropped a status record from Mallory: the text is not JSON"));
  EXPECT_TRUE(harness_.Log().Contains("nests deeper"));
  EXPECT_TRUE(harness_.Log().Contains("not a finite number"));

  // A newcomer cannot take a name another connection holds.
  auto& thief = Peer("Thief", port_);
  ASSERT_TRUE(RunUntil([&] { return OwnPeer(thief) != nullptr; }));
  // Counts matching lines because the same message was already logged above, so a plain Contains
  // would pass at once.
  const auto dropped = [&] {
    int count = 0;
    for (const auto& line : harness_.Log().Lines()) {
      count += line.text.find("does not carry its sender's identity") != std::string::npos ? 1 : 0;
    }
    return count;
  };
  const int droppedBefore = dropped();
  // The refused name leaves this connection without an identity, so the status after it is dropped
  // and the count rises by exactly one.
  OwnPeer(thief)->Command(SyncHostNetworkInstance::kCmdSetNameIdentifier, "A");
  OwnPeer(thief)->Command(SyncHostNetworkInstance::kCmdSendDeviceInfo, StatusText("A", 123));
  ASSERT_TRUE(RunUntil([&] { return dropped() == droppedBefore + 1; }));
  EXPECT_TRUE(harness_.Log().Contains("Refused a device name that another connection holds"));
  // Still A's own value, not the 123 sent in its name.
  EXPECT_EQ(host_->GetDeviceById("A")->CurrentTimeInMs, 0.0f);
}

}  // namespace
}  // namespace sync_test
