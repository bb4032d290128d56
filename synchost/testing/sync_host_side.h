// Test support for the host side: a phone that hosts, and stand-ins that join it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "synchost/messages/sync_record_reader.h"
#include "synchost/testing/sync_fixture.h"

namespace sync_test {

using KestrionCommons::SyncHost::ReadMethodData;

class SyncHostTest : public SyncTest {
 protected:
  void SetUp() override {
    BuildDevice(true, false);
    SyncHostNetworkInstance::OnRecievedDeviceEvent.AddListener([this](auto data) { heard_.push_back(data); });
    host_->OnStartSyncPressed();
    harness_.AdvanceTime(3.1);
    ASSERT_TRUE(SyncHostRoomManager::IsServer());
  }

  // A stand-in device that joined and named itself; its first status follows.
  engine::NetworkManager& Join(const std::string& id, float timeMs = 0) {
    auto& peer = Peer(id, port_);
    EXPECT_TRUE(RunUntil([&] { return OwnPeer(peer) != nullptr; }));
    OwnPeer(peer)->Command(SyncHostNetworkInstance::kCmdSetNameIdentifier, id);
    OwnPeer(peer)->Command(SyncHostNetworkInstance::kCmdSendDeviceInfo, StatusText(id, timeMs));
    EXPECT_TRUE(RunUntil([&] { return host_->GetDeviceById(id) != nullptr; }));
    return peer;
  }
  // The commands this stand-in device received, read back.
  static std::vector<std::shared_ptr<SyncMethodData>> Commands(const engine::NetworkManager& peer) {
    std::vector<std::shared_ptr<SyncMethodData>> read;
    std::string error;
    // Commands travel as client calls of the host's own object.
    for (PeerDevice* copy : PeerCopies(peer)) {
      for (const auto& text : copy->commands) read.push_back(ReadMethodData(text, error));
    }
    return read;
  }
  std::vector<std::string> Listed() const { return host_->networkUsers; }

  std::vector<std::shared_ptr<KestrionCommons::SyncHost::Model::SyncHostDeviceData>> heard_;
};

}  // namespace sync_test
