/*
 * Checks the two panels against a real connection probe and video player, with events raised
 * through the probe's own call or directly on the player. The fixture starts offline; one test
 * brings up a local server to go online.
 */
#include "playback/ui_kit/popup_on_top_ui.h"

#include <gtest/gtest.h>

#include "foundation/internet_controller.h"
#include "playback/video_controller.h"
#include "testing/engine_harness.h"
#include "testing/test_http_server.h"

namespace {

class OnTopPanels : public ::testing::Test {
 protected:
  OnTopPanels() {
    auto& services = harness_.scene().CreateObject("Services");
    // Kept inactive while components are added, so the probe has its address before it comes
    // alive.
    services.SetActive(false);
    probe_ = &services.AddComponent<KestrionCommons::Utils::InternetController>();
    probe_->ProbeUrl = "http://127.0.0.1:9/";  // nothing listens: the device reads as offline
    player_ = &services.AddComponent<VideoController>();
    services.SetActive(true);

    auto& ui = harness_.scene().CreateObject("OnTop");
    internet_ = &ui.CreateChild("Internet");
    error_ = &ui.CreateChild("Error");
    auto& panels = ui.AddComponent<OnTopPopupsUI>();
    panels.internetNeededPopup = engine::Ref<engine::SceneObject>(internet_);
    panels.loadingErrorPopup = engine::Ref<engine::SceneObject>(error_);
    // Runs the panels' Start, which needs the probe and player created above to find their
    // instances.
    harness_.Step();
  }

  testing_support::EngineHarness harness_;
  KestrionCommons::Utils::InternetController* probe_ = nullptr;
  VideoController* player_ = nullptr;
  engine::SceneObject* internet_ = nullptr;
  engine::SceneObject* error_ = nullptr;
};

TEST_F(OnTopPanels, StartHidesOnlyTheConnectionPanel) {
  EXPECT_FALSE(internet_->activeSelf());
  EXPECT_TRUE(error_->activeSelf()) << "the error panel keeps its scene state";
}

TEST_F(OnTopPanels, AnActivityNeedingTheNetworkWhileOfflineShowsTheConnectionPanel) {
  ASSERT_FALSE(probe_->IsOnline());
  // Asking has two effects: it answers false and raises the event that shows the panel.
  EXPECT_FALSE(probe_->ActivityNeedAndHasInternet(true));
  EXPECT_TRUE(internet_->activeSelf());
}

TEST_F(OnTopPanels, TheConnectionPanelGoesOnceTheDeviceIsOnline) {
  testing_support::TestHttpServer server;
  server.Script("/probe", testing_support::ScriptedReply::Text(200, "ok"));
  EXPECT_FALSE(probe_->ActivityNeedAndHasInternet(true));
  ASSERT_TRUE(internet_->activeSelf());
  // The address changes only after the panel is up, so its disappearance is due to the probe's
  // later success. Each round of the loop moves time on by 1 until a check gets through.
  probe_->ProbeUrl = server.Url("/probe");
  ASSERT_TRUE(harness_.RunUntil([this] {
    harness_.AdvanceTime(1);
    return probe_->IsOnline();
  }));
  EXPECT_FALSE(internet_->activeSelf());
  EXPECT_TRUE(error_->activeSelf()) << "the error panel is not the connection's";
}

TEST_F(OnTopPanels, EveryLoadFailureShowsTheErrorPanel) {
  // The panel starts out shown, so it is hidden first to make the event's effect visible.
  error_->SetActive(false);
  player_->ErrorEvent.Invoke("decoder gave up");
  EXPECT_TRUE(error_->activeSelf());
  player_->ErrorEvent.Invoke("");
  EXPECT_TRUE(error_->activeSelf()) << "a second failure leaves it shown";
}

}  // namespace
