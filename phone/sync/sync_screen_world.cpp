/*
 * Opens the phone's sync page on loopback, makes it the host, and adds network clients to the same
 * scene to play the devices that join. The order is OpenSyncPage, Host, then Join, because Join
 * connects to the port the room manager is listening on. Each peer is its own network manager, so
 * what reached it is read from that manager's copies of the device objects, while the page is read
 * through scene paths.
 */
#include "phone/sync/sync_screen_world.h"

#include <algorithm>
#include <typeindex>

#include "backend/user/user_controller.h"
#include "engine/data/type_registry.h"
#include "synchost/messages/sync_record_reader.h"
#include "synchost/testing/sync_fixture.h"

namespace sync_screen_testing {

using namespace phone_testing;
using KestrionCommons::SyncHost::OverriddenNetworkDiscovery;
using KestrionCommons::SyncHost::SyncHostNetworkInstance;
using KestrionCommons::SyncHost::Controllers::SyncHostClientController;
using KestrionCommons::SyncHost::Managers::SyncHostRoomManager;
using OrvoMobilePlayer::UI::SyncHostUI;
using sync_test::PeerDevice;

namespace {

// These classes keep static state that outlives one test's engine, so it is cleared on both sides
// of a test.
void ResetSyncStatics() {
  SyncHostRoomManager::ResetStatics();
  OverriddenNetworkDiscovery::ResetStatics();
  SyncHostNetworkInstance::ResetStatics();
  SyncHostClientController::ResetStatics();
  SyncHostUI::ResetStatics();
}

SyncHostRoomManager* Rooms() { return SyncHostRoomManager::Instance(); }

// Probes network ids 1 to 99 in ascending order, so an object with a higher id is not found.
// Objects marked for destroy are skipped, since they can still be registered under their id.
std::vector<PeerDevice*> Copies(const engine::NetworkManager& manager) {
  std::vector<PeerDevice*> found;
  for (std::uint32_t id = 1; id < 100; ++id) {
    engine::NetworkIdentity* identity = manager.FindObject(id);
    if (identity == nullptr || engine::IsMarkedForDestroy(identity->sceneObject())) continue;
    if (auto* device = identity->GetComponent<PeerDevice>()) found.push_back(device);
  }
  return found;
}

// Null until the manager has its own player object, which is what Join waits for.
PeerDevice* Own(const engine::NetworkManager& manager) {
  for (PeerDevice* device : Copies(manager)) {
    if (device->isLocalPlayer()) return device;
  }
  return nullptr;
}

}  // namespace

void SyncScreen::SetUp() {
  ResetSyncStatics();
  PhoneWorld::SetUp();
}

// The world goes first, so the statics are cleared after the scene's components can no longer
// touch them.
void SyncScreen::TearDown() {
  PhoneWorld::TearDown();
  ResetSyncStatics();
}

void SyncScreen::OpenSyncPage() {
  StartAsGuest();
  auto* users = KestrionCommons::Controllers::UserController::Instance();
  users->AddSyncedVideo("v-reef");
  users->AddSyncedVideo("v-kelp");
  auto* discovery = OverriddenNetworkDiscovery::Instance();
  // Loopback's broadcast address keeps discovery on this machine.
  discovery->broadcastAddress = "127.255.255.255";
  discovery->broadcastPort = sync_test::FreePort();
  Rooms()->networkPort = sync_test::FreePort();
  TapAndSettle(kBottomBar + "/Sync", 3);
  screen_ = driver_->Find<SyncHostUI>("Sync/Screen");
  ASSERT_NE(screen_, nullptr);
}

void SyncScreen::Host() {
  TapAndSettle(kServer + "/Offline/Start", 1);
  EXPECT_TRUE(Shows("Listening for another host on this network...")) << driver_->ScreenText();
  // Moves the clock past the listening shown above; only then is the phone expected to be the
  // server.
  harness_->AdvanceTime(3.1);
  driver_->Frame(2);
  ASSERT_TRUE(SyncHostRoomManager::IsServer());
}

engine::NetworkManager& SyncScreen::Join(const std::string& id) {
  auto& registry = engine::TypeRegistry::Current();
  if (!registry.FindComponent(std::type_index(typeid(PeerDevice)))) registry.RegisterComponent<PeerDevice>();
  // Built by the first Join and shared by later ones; inactive, so the template itself does not
  // act as a device.
  if (peerTemplate_ == nullptr) {
    peerTemplate_ = &harness_->scene().CreateObject("PeerTemplate");
    peerTemplate_->AddComponent<engine::NetworkIdentity>();
    peerTemplate_->AddComponent<PeerDevice>();
    peerTemplate_->SetActive(false);
  }
  auto& peer = harness_->scene().CreateObject(id).AddComponent<engine::NetworkManager>();
  peer.playerPrefab = engine::Ref<engine::SceneObject>(*peerTemplate_);
  peer.networkPort = Rooms()->ListeningPort();
  peer.StartClient();
  EXPECT_TRUE(harness_->RunUntil([&] { return Own(peer) != nullptr; }));
  Own(peer)->Command(SyncHostNetworkInstance::kCmdSetNameIdentifier, id);
  return peer;
}

void SyncScreen::Report(engine::NetworkManager& peer, const std::string& status) {
  Own(peer)->Command(SyncHostNetworkInstance::kCmdSendDeviceInfo, status);
}

// Names are grouped by copy, in each copy's stored order. Text that does not parse is skipped, and
// a record without a command adds an empty name. With id "a", a record naming "a" and "b" counts
// and one naming only "b" does not.
std::vector<std::string> SyncScreen::Commands(const engine::NetworkManager& peer, const std::string& id) {
  std::vector<std::string> names;
  std::string error;
  for (PeerDevice* copy : Copies(peer)) {
    for (const auto& text : copy->commands) {
      auto read = KestrionCommons::SyncHost::ReadMethodData(text, error);
      if (!read) continue;
      const auto& named = read->selectedIds;
      if (id.empty() || std::find(named.begin(), named.end(), id) != named.end()) names.push_back(read->command.value_or(""));
    }
  }
  return names;
}

bool SyncScreen::Active(const std::string& path) {
  auto* o = driver_->Find(path);
  return o != nullptr && o->activeInHierarchy();
}

// Children marked for destroy are still in the child list, so three children with one marked give
// 2. Missing content gives 0.
int SyncScreen::Rows(const std::string& content) {
  int n = 0;
  auto* o = driver_->Find(content);
  for (int i = 0; o && i < o->transform().childCount(); ++i) {
    n += !engine::IsMarkedForDestroy(o->transform().GetChild(i).sceneObject());
  }
  return n;
}

}  // namespace sync_screen_testing
