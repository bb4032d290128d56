// The sync page in the phone scene: hosting, the devices that join over loopback, the video rows and
// client mode, with stand-in devices of the sync host's own test support.
#include <gtest/gtest.h>

#include "backend/user/user_controller.h"
#include "engine/data/type_registry.h"
#include "phone/hub/video_player_ui_manager.h"
#include "phone/sync/sync_host_ui.h"
#include "phone/testing/phone_paths.h"
#include "phone/testing/phone_world.h"
#include "synchost/messages/sync_record_reader.h"
#include "synchost/testing/sync_fixture.h"

namespace {

using namespace phone_testing;
using OrvoMobilePlayer::UI::SyncHostDeviceBatteryUI;
using OrvoMobilePlayer::UI::SyncHostDeviceData;
using OrvoMobilePlayer::UI::SyncHostUI;
using OrvoMobilePlayer::UI::SyncVideo;
using sync_test::FreePort;
using sync_test::PeerDevice;
using sync_test::StatusText;
using KestrionCommons::SyncHost::OverriddenNetworkDiscovery;
using KestrionCommons::SyncHost::SyncHostNetworkInstance;
using KestrionCommons::SyncHost::Controllers::SyncHostClientController;
using KestrionCommons::SyncHost::Managers::SyncHostRoomManager;

const std::string kSync = kPages + "/SyncHost";
const std::string kServer = kSync + "/Server";
const std::string kVideoRows = kServer + "/Videos/List/Scroll/Viewport/Content";
const std::string kDeviceRows = kServer + "/Devices/Content";

void ResetSyncStatics() {
  SyncHostRoomManager::ResetStatics();
  OverriddenNetworkDiscovery::ResetStatics();
  SyncHostNetworkInstance::ResetStatics();
  SyncHostClientController::ResetStatics();
  SyncHostUI::ResetStatics();
}

class SyncScreen : public PhoneWorld {
 protected:
  void SetUp() override {
    ResetSyncStatics();
    PhoneWorld::SetUp();
  }
  void TearDown() override {
    PhoneWorld::TearDown();
    ResetSyncStatics();
  }
  // The phone as a guest with two videos marked for sync, on the sync page, its network on loopback.
  void OpenSyncPage() {
    StartAsGuest();
    auto* users = KestrionCommons::Controllers::UserController::Instance();
    users->AddSyncedVideo("v-reef");
    users->AddSyncedVideo("v-kelp");
    auto* discovery = OverriddenNetworkDiscovery::Instance();
    discovery->broadcastAddress = "127.255.255.255";
    discovery->broadcastPort = FreePort();
    rooms()->networkPort = FreePort();
    TapAndSettle(kBottomBar + "/Sync", 3);
    screen_ = driver_->Find<SyncHostUI>("Sync/Screen");
    ASSERT_NE(screen_, nullptr);
  }
  void Host() {
    TapAndSettle(kServer + "/Offline/Start", 1);
    EXPECT_TRUE(Shows("Listening for another host on this network...")) << driver_->ScreenText();
    harness_->AdvanceTime(3.1);
    driver_->Frame(2);
    ASSERT_TRUE(SyncHostRoomManager::IsServer());
  }
  static SyncHostRoomManager* rooms() { return SyncHostRoomManager::Instance(); }
  // A device that joins this phone and names itself; its status follows every `Report`.
  engine::NetworkManager& Join(const std::string& id) {
    auto& registry = engine::TypeRegistry::Current();
    if (!registry.FindComponent(std::type_index(typeid(PeerDevice)))) registry.RegisterComponent<PeerDevice>();
    if (peerTemplate_ == nullptr) {
      peerTemplate_ = &harness_->scene().CreateObject("PeerTemplate");
      peerTemplate_->AddComponent<engine::NetworkIdentity>();
      peerTemplate_->AddComponent<PeerDevice>();
      peerTemplate_->SetActive(false);
    }
    auto& peer = harness_->scene().CreateObject(id).AddComponent<engine::NetworkManager>();
    peer.playerPrefab = engine::Ref<engine::SceneObject>(*peerTemplate_);
    peer.networkPort = rooms()->ListeningPort();
    peer.StartClient();
    EXPECT_TRUE(harness_->RunUntil([&] { return Own(peer) != nullptr; }));
    Own(peer)->Command(SyncHostNetworkInstance::kCmdSetNameIdentifier, id);
    return peer;
  }
  void Report(engine::NetworkManager& peer, const std::string& status) {
    Own(peer)->Command(SyncHostNetworkInstance::kCmdSendDeviceInfo, status);
  }
  static PeerDevice* Own(const engine::NetworkManager& manager) {
    for (PeerDevice* device : Copies(manager)) {
      if (device->isLocalPlayer()) return device;
    }
    return nullptr;
  }
  static std::vector<PeerDevice*> Copies(const engine::NetworkManager& manager) {
    std::vector<PeerDevice*> found;
    for (std::uint32_t id = 1; id < 100; ++id) {
      engine::NetworkIdentity* identity = manager.FindObject(id);
      if (identity == nullptr || engine::IsMarkedForDestroy(identity->sceneObject())) continue;
      if (auto* device = identity->GetComponent<PeerDevice>()) found.push_back(device);
    }
    return found;
  }
  // The command names the device received, in order.
  static std::vector<std::string> Commands(const engine::NetworkManager& peer) {
    std::vector<std::string> names;
    std::string error;
    for (PeerDevice* copy : Copies(peer)) {
      for (const auto& text : copy->commands) {
        if (auto read = KestrionCommons::SyncHost::ReadMethodData(text, error)) names.push_back(read->command.value_or(""));
      }
    }
    return names;
  }
  bool Active(const std::string& path) {
    auto* o = driver_->Find(path);
    return o != nullptr && o->activeInHierarchy();
  }
  int Rows(const std::string& content) {
    int n = 0;
    auto* o = driver_->Find(content);
    for (int i = 0; o && i < o->transform().childCount(); ++i) {
      n += !engine::IsMarkedForDestroy(o->transform().GetChild(i).sceneObject());
    }
    return n;
  }
  std::string VideoRow(const std::string& title) { return TileWithTitle(kVideoRows, title); }

  SyncHostUI* screen_ = nullptr;
  engine::SceneObject* peerTemplate_ = nullptr;
};

TEST_F(SyncScreen, HostingListsTheJoinedDevicesAndPlaysTheChosenVideoOnThem) {
  OpenSyncPage();
  EXPECT_TRUE(Shows("Not hosting. Start a sync group so headsets on this network can join.")) << driver_->ScreenText();
  EXPECT_EQ(Rows(kVideoRows), 2);
  EXPECT_FALSE(Active(kServer + "/Videos")) << "the videos show once hosting is asked for";
  Host();
  const std::string reef = VideoRow("Coral reef dive");
  ASSERT_FALSE(reef.empty()) << driver_->ScreenText();
  EXPECT_FALSE(Active(reef + "/Off")) << "the rows are usable while hosting";
  // The phone's own status makes the first row; the panel shows with the next status.
  ASSERT_TRUE(harness_->RunUntil([&] { return Rows(kDeviceRows) == 1; }));
  EXPECT_FALSE(Shows("Hosting. Waiting for headsets to join..."));

  auto& headset = Join("headset-1");
  Report(headset, StatusText("headset-1"));
  ASSERT_TRUE(harness_->RunUntil([&] { return Rows(kDeviceRows) == 2 && Active(kServer + "/Devices"); }));
  EXPECT_TRUE(Active(kDeviceRows + "/headset-1"));
  EXPECT_TRUE(Shows("Peer")) << driver_->ScreenText();

  TapAndSettle(reef + "/Play", 1);
  ASSERT_TRUE(harness_->RunUntil([&] { return !Commands(headset).empty(); }));
  EXPECT_EQ(Commands(headset).front(), "command_play");
  EXPECT_TRUE(Active(reef + "/Pause"));
  EXPECT_TRUE(Active(kDeviceRows + "/headset-1/Pause"));

  TapAndSettle(kServer + "/StopAll", 1);
  ASSERT_TRUE(harness_->RunUntil([&] { return Commands(headset).back() == "command_stop"; }));
  EXPECT_TRUE(Active(reef + "/Play"));
  EXPECT_TRUE(Active(kDeviceRows + "/headset-1/Play"));

  // The device leaves: its row goes.
  headset.StopClient();
  ASSERT_TRUE(harness_->RunUntil([&] { return Rows(kDeviceRows) == 1; }));
  EXPECT_FALSE(Active(kDeviceRows + "/headset-1"));
}

TEST_F(SyncScreen, TheVideoRowsFollowTheMarkedListWithoutRemakingKeptRows) {
  OpenSyncPage();
  auto* hub = OrvoMobilePlayer::UI::VideoPlayerUIManager::Instance();
  const auto reef = hub->GetVideoById("v-reef"), kelp = hub->GetVideoById("v-kelp"), city = hub->GetVideoById("v-city");
  auto* kept = driver_->Find(VideoRow("Coral reef dive"));
  screen_->InitializeVideos({reef, kelp});
  driver_->Frame();
  EXPECT_EQ(Rows(kVideoRows), 2);
  screen_->InitializeVideos({city, reef});
  driver_->Frame();
  EXPECT_EQ(Rows(kVideoRows), 2);
  EXPECT_EQ(driver_->Find(VideoRow("Coral reef dive")), kept);
  EXPECT_TRUE(VideoRow("Kelp forest").empty());
  // Dropping every video from a screen that had rows leaves the no-video hint hidden.
  screen_->InitializeVideos({});
  driver_->Frame();
  EXPECT_EQ(Rows(kVideoRows), 0);
  EXPECT_FALSE(Active(kServer + "/Videos/NoVideo"));
}

TEST_F(SyncScreen, TheBatteryShowsLevelWarningAndCharging) {
  OpenSyncPage();
  auto* battery = driver_->Find<SyncHostDeviceBatteryUI>("Templates/SyncDeviceRow/Battery");
  ASSERT_NE(battery, nullptr);
  struct Case {
    int level;
    const char* state;
    float fill;
    bool low, charging;
  };
  for (const Case& c : {Case{80, "Discharging", 0.8f, false, false}, Case{25, "Charging", 0.25f, true, true},
                        Case{-100, "NotCharging", 0, true, true}, Case{100, "Full", 1, false, false}}) {
    SyncHostDeviceData data;
    data.BatteryLevel = c.level;
    data.BatteryStatus = c.state;
    battery->UpdateVisuals(data);
    EXPECT_FLOAT_EQ(battery->batteryStatus->fillAmount(), c.fill) << c.level;
    EXPECT_EQ(battery->lowBattWarning->sceneObject().activeSelf(), c.low) << c.level;
    EXPECT_EQ(battery->chargingIcon->sceneObject().activeSelf(), c.charging) << c.state;
    EXPECT_EQ(battery->batteryStatus->color == battery->lowBattColor, c.low) << c.level;
  }
}

TEST_F(SyncScreen, AnotherHostOnTheNetworkIsReportedWithARetry) {
  OpenSyncPage();
  auto& rival = harness_->scene().CreateObject("Rival").AddComponent<engine::NetworkDiscovery>();
  rival.broadcastAddress = "127.0.0.1";
  rival.broadcastPort = OverriddenNetworkDiscovery::Instance()->broadcastPort;
  ASSERT_TRUE(rival.StartAsServer());
  TapAndSettle(kServer + "/Offline/Start", 1);
  ASSERT_TRUE(harness_->RunUntil([&] { return Active(kSync + "/CantHost"); })) << harness_->Log().Joined();
  EXPECT_FALSE(SyncHostRoomManager::IsServer());
  EXPECT_TRUE(Shows("Another phone already hosts a sync group on this network.")) << driver_->ScreenText();
  EXPECT_FALSE(SyncHostUI::syncing);
  TapAndSettle(kSync + "/CantHost/Card/Ok", 1);
  EXPECT_FALSE(Active(kSync + "/CantHost"));
  EXPECT_TRUE(Active(kServer + "/Offline"));
}

TEST_F(SyncScreen, ClientModeListensForAHostAndLeavesHostingAlone) {
  OpenSyncPage();
  TapAndSettle(kSync + "/Mode/Join", 2);
  EXPECT_TRUE(Active(kSync + "/Client"));
  EXPECT_FALSE(Active(kServer));
  EXPECT_TRUE(Active("Sync/Client"));
  EXPECT_FALSE(Active("Sync/HostController"));
  EXPECT_TRUE(OverriddenNetworkDiscovery::Instance()->running()) << "listening for a host";
  EXPECT_TRUE(Shows("Listening for a host on this network...")) << driver_->ScreenText();
  TapAndSettle(kSync + "/Mode/Host", 2);
  EXPECT_TRUE(Active(kServer));
  EXPECT_FALSE(Active("Sync/Client"));
  EXPECT_TRUE(Shows("Not hosting. Start a sync group so headsets on this network can join."));
}

}  // namespace
