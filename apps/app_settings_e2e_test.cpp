// The configuration's settings as the running phone app uses them: the share link's base and the
// questionnaire answers' web app of the backend given with --backend.
#include <nlohmann/json.hpp>

#include "apps/app_e2e_fixture.h"

namespace {

using namespace app_testing;

// Signs in, shares the reef video from its options sheet, then answers its questionnaire before it
// plays; the app then runs until it is stopped.
constexpr const char* kShareAndAnswer =
    "wait-online 15\ncatalogue 30\nsign-in demo@orvovr.local orvovr-demo\nexpect-user demo@orvovr.local 15\n"
    "wait-text Featured\ntap-text Ocean\nwait-text Coral reef dive\ntap-text Coral reef dive\nwait-text Play 360\n"
    "tap Canvas/MainUI/Pages/VideoDetail/Options\nwait-text Download HD\ntap Canvas/VideoOptions/Panel/Share\n"
    "tap Canvas/VideoOptions/Panel/Close\ntap Canvas/MainUI/Pages/VideoDetail/Play360\n"
    "wait-text Before you watch\ntap-text Answer\nwait-text Have you snorkelled before?\n"
    "tap-text Yes\ntap-text Curious\ntap-text Send\n";

TEST_F(AppEndToEnd, TheShareLinkHasTheConfiguredBaseAndTheAnswersReachTheBackendGiven) {
  nlohmann::json config = nlohmann::json::parse(ReadAll(fs::path(APPS_SOURCE_DIR) / "config" / "demo.json"));
  config["webPlayer"] = "https://watch.example/orvo/";
  auto args = Args(Write("settings.json", config.dump()));
  args.insert(args.end(), {"--headless", "--script", Write("share.script", kShareAndAnswer).string()});
  AppProcess app(args, root_ / "share.out");
  ASSERT_TRUE(app.WaitForOutput("script: done", kRunSeconds)) << app.Output();

  // The answer queue sends the rows at its next tick to the web app of the backend the app was pointed at.
  nlohmann::json rows;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while ((rows = server_->WebAppRows()).size() < 2 && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  ASSERT_EQ(rows.size(), 2u) << rows.dump() << "\n" << ReadAll(LogFile());
  std::vector<std::string> answers;
  for (const auto& received : rows) {
    EXPECT_EQ(received.value("webApp", ""), "orvovr-answers");
    const auto& row = received.at("row");
    EXPECT_EQ(row.value("VideoTitle", ""), "Coral reef dive");
    EXPECT_EQ(row.value("UserEmail", ""), "demo@orvovr.local");
    EXPECT_EQ(row.value("Pre", false), true);
    answers.push_back(row.value("Answer", ""));
  }
  std::sort(answers.begin(), answers.end());
  EXPECT_EQ(answers, (std::vector<std::string>{"Curious", "Yes"}));

  app.Signal(SIGTERM);
  EXPECT_EQ(app.Wait(30), 0) << app.Output();
  // Headless, the share sheet writes the text to the log.
  EXPECT_NE(ReadAll(LogFile()).find("Shared: Watch \"Coral reef dive\" on OrvoVR. View it now in OrvoVR Web App at "
                                    "https://watch.example/orvo/player?video=v-reef \n"),
            std::string::npos)
      << ReadAll(LogFile());
}

}  // namespace
