// Test support for the sync host: one real sync device per test and stand-ins of the other devices.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/net/network_behaviour.h"
#include "engine/net/network_discovery.h"
#include "engine/net/network_manager.h"
#include "synchost/controllers/sync_host_client_controller.h"
#include "synchost/controllers/sync_host_controller.h"
#include "synchost/facade/video_sync_host_controller.h"
#include "synchost/messages/sync_host_network_instance.h"
#include "synchost/rooms/overridden_network_discovery.h"
#include "synchost/rooms/sync_host_room_manager.h"
#include "testing/engine_harness.h"

namespace sync_test {

using KestrionCommons::SyncHost::OverriddenNetworkDiscovery;
using KestrionCommons::SyncHost::SyncHostNetworkInstance;
using KestrionCommons::SyncHost::Controllers::SyncHostClientController;
using KestrionCommons::SyncHost::Controllers::SyncHostController;
using KestrionCommons::SyncHost::Managers::SyncHostRoomManager;
using KestrionCommons::_360VideoPlayer::Video::UI::VideoSyncHostController;

// Another device's object as that device's own program would hold it: the same calls, sent and
// received as the test says, so a test can also play a dishonest device.
class PeerDevice : public engine::NetworkBehaviour {
 public:
  std::vector<std::string> statuses;  // status texts relayed to this copy
  std::vector<std::string> commands;  // command texts relayed to this copy
  std::vector<std::string> names;     // names set on this copy, on a stand-in host

  PeerDevice();
  void Command(std::uint32_t id, const std::string& text) { SendCommand(id, text); }
  void Rpc(std::uint32_t id, const std::string& text) { SendRpc(id, text); }
};

// A status record text of a device with the given id and position.
std::string StatusText(const std::string& uniqueId, float timeMs = 0, bool playing = false,
                       const std::string& videoId = "");
// A command text as the host writes it.
std::string CommandText(const std::string& command, const std::vector<std::string>& ids,
                        const std::string& videoId, float frame = 0);
// A TCP port that was free a moment ago.
std::uint16_t FreePort();

class SyncTest : public ::testing::Test {
 protected:
  SyncTest();
  ~SyncTest() override;

  // The real sync device: room manager, discovery, device template and the controllers.
  // Discovery on the given UDP port (0: a free one).
  void BuildDevice(bool hostSide, bool clientSide, std::uint16_t broadcastPort = 0);
  // The serial this device reports as its UniqueId.
  static std::string OwnId();

  // A stand-in device that connects to `port` and owns a PeerDevice there.
  engine::NetworkManager& Peer(const std::string& name, std::uint16_t port);
  // A stand-in host on a free port, broadcasting to the device's discovery listener.
  engine::NetworkManager& PeerHost(const std::string& name);
  static PeerDevice* OwnPeer(const engine::NetworkManager& manager);
  static std::vector<PeerDevice*> PeerCopies(const engine::NetworkManager& manager);

  bool RunUntil(std::function<bool()> pred, double limit = 10) { return harness_.RunUntil(std::move(pred), limit); }

  testing_support::EngineHarness harness_;
  SyncHostRoomManager* rooms_ = nullptr;
  OverriddenNetworkDiscovery* discovery_ = nullptr;
  SyncHostController* host_ = nullptr;
  VideoSyncHostController* facade_ = nullptr;
  SyncHostClientController* client_ = nullptr;
  engine::SceneObject* hostControllerObject_ = nullptr;
  engine::SceneObject* peerTemplate_ = nullptr;
  std::uint16_t port_ = 0;
};

}  // namespace sync_test
