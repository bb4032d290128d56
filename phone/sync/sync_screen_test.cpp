// The sync page in the phone scene: hosting, the devices that join over loopback, the video rows and
// client mode.
#include <gtest/gtest.h>

#include "engine/net/network_discovery.h"
#include "engine/ui/toggle.h"
#include "phone/hub/video_player_ui_manager.h"
#include "phone/sync/sync_screen_world.h"
#include "synchost/rooms/overridden_network_discovery.h"
#include "synchost/testing/sync_fixture.h"

namespace sync_screen_testing {
namespace {

using namespace phone_testing;
using KestrionCommons::SyncHost::OverriddenNetworkDiscovery;
using KestrionCommons::SyncHost::Managers::SyncHostRoomManager;
using OrvoMobilePlayer::UI::SyncHostDeviceBatteryUI;
using OrvoMobilePlayer::UI::SyncHostDeviceData;
using OrvoMobilePlayer::UI::SyncHostUI;
using sync_test::StatusText;

// Follows one session from start to end: offline, hosting, a headset joining, play, stop and the
// headset leaving. Each network step is awaited with RunUntil, since the answer comes some frames
// later.
TEST_F(SyncScreen, HostingListsTheJoinedDevicesAndPlaysTheChosenVideoOnThem) {
  OpenSyncPage();
  EXPECT_TRUE(Shows("Not hosting. Start a sync group so headsets on this network can join.")) << driver_->ScreenText();
  // The rows already exist while their panel is hidden; hosting only makes them visible and
  // usable.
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
  // Two rows: the phone's own and the headset's.
  ASSERT_TRUE(harness_->RunUntil([&] { return Rows(kDeviceRows) == 2 && Active(kServer + "/Devices"); }));
  EXPECT_TRUE(Active(kDeviceRows + "/headset-1"));
  EXPECT_TRUE(Shows("Peer")) << driver_->ScreenText();

  TapAndSettle(reef + "/Play", 1);
  // Waiting for a first command also makes the call to back() further down valid, because the list
  // is no longer empty.
  ASSERT_TRUE(harness_->RunUntil([&] { return !Commands(headset).empty(); }));
  EXPECT_EQ(Commands(headset).front(), "command_play");
  // One press changes both kinds of row: the video's and, through ForEachDeviceRow, each device's.
  EXPECT_TRUE(Active(reef + "/Pause"));
  EXPECT_TRUE(Active(kDeviceRows + "/headset-1/Pause"));

  TapAndSettle(kServer + "/StopAll", 1);
  ASSERT_TRUE(harness_->RunUntil([&] { return Commands(headset).back() == "command_stop"; }));
  // OnFinishedVideo has reset the video row and given the device rows their play button back.
  EXPECT_TRUE(Active(reef + "/Play"));
  EXPECT_TRUE(Active(kDeviceRows + "/headset-1/Play"));

  // The device leaves: its row goes.
  headset.StopClient();
  ASSERT_TRUE(harness_->RunUntil([&] { return Rows(kDeviceRows) == 1; }));
  EXPECT_FALSE(Active(kDeviceRows + "/headset-1"));
}

// Compares what two headsets receive when the buttons of one row are pressed. In Commands, a
// device id as second argument narrows the result to the commands that name that device.
TEST_F(SyncScreen, ADeviceRowsButtonsReachOnlyThatDevice) {
  OpenSyncPage();
  Host();
  auto& first = Join("headset-1");
  auto& second = Join("headset-2");
  Report(first, StatusText("headset-1"));
  Report(second, StatusText("headset-2"));
  // The phone's own row and one for each headset.
  ASSERT_TRUE(harness_->RunUntil([&] { return Rows(kDeviceRows) == 3; }));
  // The device panel shows again with the next status after the last device was added.
  Report(first, StatusText("headset-1"));
  ASSERT_TRUE(harness_->RunUntil([&] { return Active(kServer + "/Devices"); }));
  TapAndSettle(VideoRow("Coral reef dive") + "/Play", 1);
  // Waits until the play command for all has reached the second headset, so that it cannot be
  // mistaken for a result of the row's buttons.
  ASSERT_TRUE(harness_->RunUntil([&] { return Commands(second, "headset-2").size() == 1; }));
  ASSERT_TRUE(Active(kDeviceRows + "/headset-1/Pause"));
  TapAndSettle(kDeviceRows + "/headset-1/Pause", 1);
  // The second tap needs the play button, so this also confirms that the row has changed.
  EXPECT_TRUE(Active(kDeviceRows + "/headset-1/Play"));
  TapAndSettle(kDeviceRows + "/headset-1/Play", 1);
  // Every device hears each command on the host's own object: wait for the other device's copies too.
  ASSERT_TRUE(harness_->RunUntil(
      [&] { return Commands(first, "headset-1").size() == 3 && Commands(second).size() == 3; }));
  // Play on a paused row sends a resume and not a second play command.
  EXPECT_EQ(Commands(first, "headset-1"), (std::vector<std::string>{"command_play", "command_pause", "command_resume"}));
  EXPECT_TRUE(Active(kDeviceRows + "/headset-1/Pause"));
  // The row's commands named only its device.
  EXPECT_EQ(Commands(second, "headset-2"), std::vector<std::string>{"command_play"});
}

// Calls InitializeVideos directly with changing lists and checks which rows stay, go or appear.
TEST_F(SyncScreen, TheVideoRowsFollowTheMarkedListWithoutRemakingKeptRows) {
  OpenSyncPage();
  auto* hub = OrvoMobilePlayer::UI::VideoPlayerUIManager::Instance();
  const auto reef = hub->GetVideoById("v-reef"), kelp = hub->GetVideoById("v-kelp"), city = hub->GetVideoById("v-city");
  // The address is kept to show later that the row is the same object and not a new one with the
  // same title.
  auto* kept = driver_->Find(VideoRow("Coral reef dive"));
  screen_->InitializeVideos({reef, kelp});
  // A frame passes before counting, so that rows marked for destruction are gone.
  driver_->Frame();
  EXPECT_EQ(Rows(kVideoRows), 2);
  // Kelp leaves, city arrives and reef stays, so the count alone would not reveal the exchange;
  // the two checks after it do.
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

// Feeds made-up data to the battery of the row template, so neither hosting nor a device is
// needed.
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
  // The level is shown as a fraction of 100, and -100 ends at an empty bar instead of a negative
  // fill. A level of 25 already counts as low and 80 does not. The icon follows the state text
  // alone: it shows for "Charging" and also for "NotCharging", but not for "Full".
  for (const Case& c : {Case{80, "Discharging", 0.8f, false, false}, Case{25, "Charging", 0.25f, true, true},
                        Case{-100, "NotCharging", 0, true, true}, Case{100, "Full", 1, false, false}}) {
    SyncHostDeviceData data;
    data.BatteryLevel = c.level;
    data.BatteryStatus = c.state;
    battery->UpdateVisuals(data);
    EXPECT_FLOAT_EQ(battery->batteryStatus->fillAmount(), c.fill) << c.level;
    EXPECT_EQ(battery->lowBattWarning->sceneObject().activeSelf(), c.low) << c.level;
    EXPECT_EQ(battery->chargingIcon->sceneObject().activeSelf(), c.charging) << c.state;
    // Colour and warning must agree, so both are checked against the same flag.
    EXPECT_EQ(battery->batteryStatus->color == battery->lowBattColor, c.low) << c.level;
  }
}

// A second discovery server plays the other phone. The screen must then refuse to host, show the
// popup and be ready for another attempt.
TEST_F(SyncScreen, AnotherHostOnTheNetworkIsReportedWithARetry) {
  OpenSyncPage();
  auto& rival = harness_->scene().CreateObject("Rival").AddComponent<engine::NetworkDiscovery>();
  // Loopback keeps the announcement on this machine, and the port has to be the one the screen's
  // own discovery uses, or the rival would go unnoticed.
  rival.broadcastAddress = "127.0.0.1";
  rival.broadcastPort = OverriddenNetworkDiscovery::Instance()->broadcastPort;
  ASSERT_TRUE(rival.StartAsServer());
  TapAndSettle(kServer + "/Offline/Start", 1);
  // On a timeout the collected log is printed, which shows how far the attempt got.
  ASSERT_TRUE(harness_->RunUntil([&] { return Active(kSync + "/CantHost"); })) << harness_->Log().Joined();
  EXPECT_FALSE(SyncHostRoomManager::IsServer());
  EXPECT_TRUE(Shows("Another phone already hosts a sync group on this network.")) << driver_->ScreenText();
  // If this stayed true, the retry button would have no effect.
  EXPECT_FALSE(SyncHostUI::syncing);
  // The top bar's switch went back to off.
  EXPECT_TRUE(driver_->Find<engine::Toggle>(kTopBar + "/Sync/Off")->isOn());
  TapAndSettle(kSync + "/CantHost/Card/Ok", 1);
  // Accepting only closes the popup; the offline message was already back beneath it.
  EXPECT_FALSE(Active(kSync + "/CantHost"));
  EXPECT_TRUE(Active(kServer + "/Offline"));
}

// Runs hosting on and off from the top bar, which raises TopBarUI's static events instead of
// pressing a button on the page.
TEST_F(SyncScreen, TheTopBarSwitchStartsAndStopsHosting) {
  OpenSyncPage();
  ASSERT_TRUE(Active(kTopBar + "/Sync")) << "the switch shows on the sync page";
  TapAndSettle(kTopBar + "/Sync/On", 1);
  // Hosting is not expected right after the tap, so the harness clock is moved on before the
  // server state is checked.
  harness_->AdvanceTime(3.3);
  driver_->Frame(2);
  ASSERT_TRUE(SyncHostRoomManager::IsServer());
  // The phone's own status lists it as a device.
  EXPECT_TRUE(harness_->RunUntil([&] { return Active(kServer + "/Devices") && Rows(kDeviceRows) == 1; }));
  TapAndSettle(kTopBar + "/Sync/Off", 1);
  harness_->AdvanceTime(0.2);
  driver_->Frame(2);
  EXPECT_FALSE(SyncHostRoomManager::IsServer());
  EXPECT_TRUE(Shows("Not hosting. Start a sync group so headsets on this network can join.")) << driver_->ScreenText();
  EXPECT_FALSE(SyncHostUI::syncing);
}

// Switches to client mode and back. The host controller has to be inactive while the phone listens
// for a host, and the return has to show the page as it was before, not yet hosting.
TEST_F(SyncScreen, ClientModeListensForAHostAndLeavesHostingAlone) {
  OpenSyncPage();
  TapAndSettle(kSync + "/Mode/Join", 2);
  EXPECT_TRUE(Active(kSync + "/Client"));
  EXPECT_FALSE(Active(kServer));
  EXPECT_TRUE(Active("Sync/Client"));
  EXPECT_FALSE(Active("Sync/HostController"));
  EXPECT_TRUE(OverriddenNetworkDiscovery::Instance()->running()) << "listening for a host";
  EXPECT_TRUE(Shows("Listening for a host on this network...")) << driver_->ScreenText();
  // The way back goes through OnServerPressed, which shows the controllers and adds their
  // listeners again but sends no hosting request.
  TapAndSettle(kSync + "/Mode/Host", 2);
  EXPECT_TRUE(Active(kServer));
  EXPECT_FALSE(Active("Sync/Client"));
  EXPECT_TRUE(Shows("Not hosting. Start a sync group so headsets on this network can join."));
}

}  // namespace
}  // namespace sync_screen_testing
