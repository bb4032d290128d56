/*
 * Checks the speed arithmetic on its own, then runs the probe loop inside an engine harness
 * against a local HTTP server. The fixture records the three events in plain members, and a test
 * steers the loop by changing the status the server answers with. Since probing runs over frames,
 * tests wait on a condition before they compare.
 */
#include "foundation/internet_controller.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "testing/engine_harness.h"
#include "testing/test_http_server.h"

namespace {

using KestrionCommons::Utils::InternetController;
using testing_support::ScriptedReply;

TEST(InternetControllerSpeed, WholeKilobytesPerSecondRoundedHalfToEven) {
  struct Case {
    std::uint64_t bytes;
    double seconds;
    double speed;
  };
  const Case cases[] = {
      {1023, 1.0, 0.0},   // below one KB counts as none
      {2048, 0.25, 8.0},
      {1024, 4.0, 0.2},   // 0.25 -> 0.2
      {7 * 1024, 20.0, 0.4},  // 0.35 -> 0.4
      {3 * 1024, 2.0, 1.5},
  };
  for (const auto& c : cases) {
    const auto speed = InternetController::ProbeSpeed(c.bytes, c.seconds);
    ASSERT_TRUE(speed) << c.bytes;
    EXPECT_DOUBLE_EQ(*speed, c.speed) << c.bytes << " in " << c.seconds;
  }
  // Zero and negative times give no value at all, so no division takes place.
  EXPECT_FALSE(InternetController::ProbeSpeed(4096, 0.0));
  EXPECT_FALSE(InternetController::ProbeSpeed(4096, -0.5));
}

class InternetControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server.Script("/probe", [this](const testing_support::RecordedRequest&) {
      return ScriptedReply::Text(status.load(), std::string(4096, 'x'));
    });
    probe = &harness.scene().CreateObject("net").AddComponent<InternetController>();
    probe->ProbeUrl = server.Url("/probe");
    // The loop reads the address and the interval anew on each pass; 0.05 seconds replaces the
    // default 5, so many probes fit in a short run.
    probe->CheckTime = 0.05f;
    probe->InternetStateChange.AddListener([this](bool online) { changes.push_back(online); });
    probe->NotifySpeed.AddListener([this](double s) { speeds.push_back(s); });
    probe->InternetNeededOnActivity.AddListener([this] { ++needed; });
  }

  // Waits until the server has answered `more` further probes.
  void WaitProbes(std::size_t more) {
    // Counted from the present total, so earlier probes do not help: with 3 requests seen and
    // `more` at 2 it waits for 5.
    const std::size_t target = server.RequestCount() + more;
    ASSERT_TRUE(harness.RunUntil([&] { return server.RequestCount() >= target; }));
    // The server's count does not show that the loop has handled the reply, so two more steps
    // follow.
    harness.Step(2);
  }

  testing_support::TestHttpServer server;
  testing_support::EngineHarness harness;
  // Read by the scripted reply at each request, so assigning it changes the outcome of later
  // probes. It starts with a failing status.
  std::atomic<int> status{404};
  InternetController* probe = nullptr;
  std::vector<bool> changes;
  std::vector<double> speeds;
  int needed = 0;
};

TEST_F(InternetControllerTest, OfflineUntilTheFirstSuccessThenEveryChange) {
  harness.Step();
  WaitProbes(2);
  EXPECT_TRUE(changes.empty());  // a failing first probe raises nothing
  EXPECT_FALSE(probe->IsOnline());
  EXPECT_FALSE(probe->ActivityNeedAndHasInternet(true));
  EXPECT_EQ(needed, 1);
  EXPECT_TRUE(probe->ActivityNeedAndHasInternet(false));
  EXPECT_EQ(needed, 1);
  EXPECT_TRUE(speeds.empty());

  status = 200;
  ASSERT_TRUE(harness.RunUntil([&] { return !changes.empty(); }));
  WaitProbes(2);
  EXPECT_EQ(changes, (std::vector<bool>{true}));
  EXPECT_TRUE(probe->IsOnline());
  EXPECT_TRUE(probe->ActivityNeedAndHasInternet(true));
  ASSERT_FALSE(speeds.empty());
  // The body counts as 4 KB but the elapsed time varies, so only the sign can be checked.
  for (double s : speeds) EXPECT_GE(s, 0.0);

  status = 503;
  ASSERT_TRUE(harness.RunUntil([&] { return changes.size() == 2; }));
  EXPECT_EQ(changes, (std::vector<bool>{true, false}));
  EXPECT_FALSE(probe->IsOnline());
}

TEST_F(InternetControllerTest, UnreachablePageCountsAsOffline) {
  status = 200;
  ASSERT_TRUE(harness.RunUntil([&] { return probe->IsOnline(); }));
  // No status comes back now, unlike the 503 above, and the state must still turn to offline.
  server.Stop();
  ASSERT_TRUE(harness.RunUntil([&] { return !probe->IsOnline(); }));
  EXPECT_EQ(changes, (std::vector<bool>{true, false}));
}

TEST_F(InternetControllerTest, SecondInstanceLosesItsObject) {
  auto& object = harness.scene().CreateObject("second");
  // A Ref can tell after the step whether the object still exists; a plain reference cannot.
  engine::Ref<engine::SceneObject> ref(object);
  object.AddComponent<InternetController>();
  EXPECT_TRUE(harness.Log().Contains("Error: Attempt to create another instance of second (InternetController)"));
  harness.Step();
  EXPECT_FALSE(ref);
  EXPECT_EQ(InternetController::Instance(), probe);
}

}  // namespace
