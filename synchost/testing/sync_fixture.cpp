#include "synchost/testing/sync_fixture.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "backend/json/schema.h"
#include "engine/data/type_registry.h"
#include "engine/device/system_info.h"
#include "engine/net/network_identity.h"
#include "synchost/messages/sync_host_commands.h"
#include "synchost/messages/sync_host_device_data.h"

namespace sync_test {

using KestrionCommons::SyncHost::SyncHostCommands;
using KestrionCommons::SyncHost::Model::SyncHostDeviceData;

PeerDevice::PeerDevice() {
  const auto relayStatus = [this](const std::string& text) { SendRpc(SyncHostNetworkInstance::kRpcSendDeviceInfo, text); };
  RegisterCommand(SyncHostNetworkInstance::kCmdSetNameIdentifier, "CmdSetNameIdentifier",
                  [this](const std::string& id) { names.push_back(id); });
  RegisterCommand(SyncHostNetworkInstance::kCmdSendDeviceInfo, "CmdSendDeviceInfo", relayStatus);
  RegisterCommand(SyncHostNetworkInstance::kCmdMethod, "CmdMethod",
                  [this](const std::string& text) { SendRpc(SyncHostNetworkInstance::kRpcMethod, text); });
  RegisterRpc(SyncHostNetworkInstance::kRpcSendDeviceInfo, "RpcSendDeviceInfo",
              [this](const std::string& text) { statuses.push_back(text); });
  RegisterRpc(SyncHostNetworkInstance::kRpcMethod, "RpcMethod",
              [this](const std::string& text) { commands.push_back(text); });
}

std::string StatusText(const std::string& uniqueId, float timeMs, bool playing, const std::string& videoId) {
  SyncHostDeviceData data;
  data.NameId = "Peer";
  data.UniqueId = uniqueId;
  data.CurrentTimeInMs = timeMs;
  data.IsPlaying = playing;
  // An empty videoId means no video: the field keeps its default instead of being set to an empty
  // text.
  if (!videoId.empty()) data.CurrentVideoId = videoId;
  return KestrionCommons::Firebase::Json::Serialize(data);
}

std::string CommandText(const std::string& command, const std::vector<std::string>& ids, const std::string& videoId,
                        float frame) {
  auto video = std::make_shared<KestrionCommons::Firebase::Model::Video>();
  video->id = videoId;
  return SyncHostCommands::GetCommand(command, ids, video, frame)->ToJson();
}

std::uint16_t FreePort() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  // The zeroed address leaves sin_port at 0, which asks the system to choose a port; getsockname
  // then reads the choice, and ntohs turns it into host byte order.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
  close(fd);
  return ntohs(address.sin_port);
}

SyncTest::SyncTest() {
  // These statics live as long as the process, so listeners or instances left by an earlier test
  // would otherwise reach this one.
  SyncHostRoomManager::ResetStatics();
  OverriddenNetworkDiscovery::ResetStatics();
  SyncHostNetworkInstance::ResetStatics();
  SyncHostClientController::ResetStatics();
  auto& registry = engine::TypeRegistry::Current();
  registry.RegisterComponent<engine::NetworkIdentity>();
  registry.RegisterComponent<SyncHostNetworkInstance>();
  registry.RegisterComponent<PeerDevice>();
  peerTemplate_ = &harness_.scene().CreateObject("PeerTemplate");
  peerTemplate_->AddComponent<engine::NetworkIdentity>();
  peerTemplate_->AddComponent<PeerDevice>();
  peerTemplate_->SetActive(false);
  port_ = FreePort();
}

SyncTest::~SyncTest() {
  // Members are destroyed after the destructor body, so the statics are cleared while harness_ and
  // its scene still exist.
  SyncHostRoomManager::ResetStatics();
  OverriddenNetworkDiscovery::ResetStatics();
  SyncHostNetworkInstance::ResetStatics();
  SyncHostClientController::ResetStatics();
}

void SyncTest::BuildDevice(bool hostSide, bool clientSide, std::uint16_t broadcastPort) {
  auto& scene = harness_.scene();
  auto& deviceTemplate = scene.CreateObject("SyncDevice");
  deviceTemplate.AddComponent<engine::NetworkIdentity>();
  deviceTemplate.AddComponent<SyncHostNetworkInstance>();
  deviceTemplate.SetActive(false);

  auto& network = scene.CreateObject("Network");
  discovery_ = &network.AddComponent<OverriddenNetworkDiscovery>();
  discovery_->broadcastAddress = "127.255.255.255";
  // A free port keeps tests that run side by side from hearing each other; a fixed one lets
  // devices in separate processes meet.
  discovery_->broadcastPort = broadcastPort ? broadcastPort : FreePort();
  rooms_ = &network.AddComponent<SyncHostRoomManager>();
  rooms_->playerPrefab = engine::Ref<engine::SceneObject>(deviceTemplate);
  // PeerHost serves on the same port_, which matters because JoinRoom sets just the address and
  // not the port.
  rooms_->networkPort = port_;
  if (hostSide) {
    hostControllerObject_ = &scene.CreateObject("HostController");
    host_ = &hostControllerObject_->AddComponent<SyncHostController>();
    host_->HostController = engine::Ref<engine::SceneObject>(*hostControllerObject_);
    facade_ = &scene.CreateObject("VideoHostController").AddComponent<VideoSyncHostController>();
  }
  if (clientSide) client_ = &scene.CreateObject("Client").AddComponent<SyncHostClientController>();
  harness_.Step(2);
}

std::string SyncTest::OwnId() { return engine::SystemInfo::buildSerial(); }

engine::NetworkManager& SyncTest::Peer(const std::string& name, std::uint16_t port) {
  auto& manager = harness_.scene().CreateObject(name).AddComponent<engine::NetworkManager>();
  manager.playerPrefab = engine::Ref<engine::SceneObject>(*peerTemplate_);
  manager.networkPort = port;
  manager.StartClient();
  return manager;
}

engine::NetworkManager& SyncTest::PeerHost(const std::string& name) {
  auto& object = harness_.scene().CreateObject(name);
  auto& manager = object.AddComponent<engine::NetworkManager>();
  manager.playerPrefab = engine::Ref<engine::SceneObject>(*peerTemplate_);
  manager.networkPort = port_;
  EXPECT_TRUE(manager.StartHost());
  auto& broadcaster = object.AddComponent<engine::NetworkDiscovery>();
  // Sent to one loopback address and the port discovery really listens on, not to the broadcast
  // address that BuildDevice sets.
  broadcaster.broadcastAddress = "127.0.0.1";
  broadcaster.broadcastPort = discovery_->ListeningPort();
  broadcaster.connectionPort = port_;
  EXPECT_TRUE(broadcaster.StartAsServer());
  return manager;
}

// Returns null while no copy is the local player, for instance before the manager has been given
// its player.
PeerDevice* SyncTest::OwnPeer(const engine::NetworkManager& manager) {
  for (PeerDevice* device : PeerCopies(manager)) {
    if (device->isLocalPlayer()) return device;
  }
  return nullptr;
}

std::vector<PeerDevice*> SyncTest::PeerCopies(const engine::NetworkManager& manager) {
  std::vector<PeerDevice*> found;
  // Probes ids 1 to 99 in rising order, so the result is ordered by object id; objects already
  // marked for destruction are left out although the manager still finds them.
  for (std::uint32_t id = 1; id < 100; ++id) {
    engine::NetworkIdentity* identity = manager.FindObject(id);
    if (!identity || engine::IsMarkedForDestroy(identity->sceneObject())) continue;
    if (auto* device = identity->GetComponent<PeerDevice>()) found.push_back(device);
  }
  return found;
}

}  // namespace sync_test
