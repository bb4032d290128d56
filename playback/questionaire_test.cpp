/*
 * Runs the questionnaire flow from the choice of a questionnaire to the rows the web app receives,
 * through a phone form that is tapped as a user would. The scene is built as text, the manager
 * offers a run, the form shows it, and the tests read the outcome from the started and finished
 * lists, the answer file and the local server. The expected titles and texts come from the shared
 * catalogue, so a change there has to be matched here.
 */
#include "playback/questionaire_ui_mobile.h"

#include <set>

#include <gtest/gtest.h>

#include "playback/questionaire_test_world.h"

namespace {

using namespace questionaire_test;
using json = nlohmann::json;

// The phone's questionnaire form: the two invitations, the question panel and the templates.
std::string PhoneScene() {
  // Fields name their targets by full path, so renaming or moving an object means changing its
  // paths too. Both invitations start inactive, while the Questions panel starts active and is
  // hidden by the form's own Start. With centred anchors the parts keep clear of each other: the
  // list spans -300 to 400 in height, the buttons below it -480 to -420, and the About label above
  // it starts at 410.
  return R"({"objects": [
    {"name": "Events", "components": [{"type": "EventSystem"}]},
    {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}, {"type": "GraphicRaycaster"}],
     "children": [
      {"name": "Form", "components": [)" + Rect(0, 0, 1000, 1000) + R"(, {"type": "QuestionaireUIControllerMobile", "fields": {
          "invitationContainerPreSurvey": "Canvas/Form/PreInvite", "invitationContainerPostSurvey": "Canvas/Form/PostInvite",
          "acceptQuestionairePreSurvey": "Canvas/Form/PreInvite/AcceptPre", "declineQuestionairePreSurvey": "Canvas/Form/PreInvite/DeclinePre",
          "acceptQuestionairePostSurvey": "Canvas/Form/PostInvite/AcceptPost", "declineQuestionairePostSurvey": "Canvas/Form/PostInvite/DeclinePost",
          "backButton": "Canvas/Form/Questions/Back", "sendButton": "Canvas/Form/Questions/Send",
          "questionaireContainer": "Canvas/Form/Questions", "title": "Canvas/Form/Heading", "description": "Canvas/Form/About",
          "questionTemplate": "Templates/Question", "questionContainer": "Canvas/Form/Questions/List"}}],
       "children": [)" + Label("Heading", 470) + "," + Label("About", 430) + R"(,
        {"name": "PreInvite", "active": false, "components": [)" + Rect(0, 0, 1000, 1000) + R"(], "children": [)" +
         Label("Ask", 300, "Answer a few questions before the video?") + "," + ButtonObject("AcceptPre", -100, 0) + "," +
         ButtonObject("DeclinePre", 100, 0) + R"(]},
        {"name": "PostInvite", "active": false, "components": [)" + Rect(0, 0, 1000, 1000) + R"(], "children": [)" +
         Label("Ask", 300, "How was the video?") + "," + ButtonObject("AcceptPost", -100, 0) + "," +
         ButtonObject("DeclinePost", 100, 0) + R"(]},
        {"name": "Questions", "components": [)" + Rect(0, 0, 1000, 1000) + R"(], "children": [
          {"name": "List", "components": [)" + Rect(0, 50, 900, 700) + "," + Layout("VerticalLayoutGroup") + R"(]},)" +
         ButtonObject("Back", -100, -450) + "," + ButtonObject("Send", 100, -450) + R"(]}]}]},
    {"name": "Templates", "active": false, "children": [)" + QuestionTemplates() + R"(]}]})";
}

class Questionaires : public QuestionaireWorld {
 protected:
  std::string Scene() const override { return PhoneScene(); }
};

// Each row of the table is a video, a moment and the title expected, or no title when nothing may
// be offered. For v1 before viewing, q1 matches by its second entry. Its first entry is for after
// viewing but lists v9, so v1 after viewing passes q1 by and ends at q3.
TEST_F(Questionaires, TheFirstEnabledQuestionaireListingTheVideoForThatMomentIsOffered) {
  struct Case {
    std::string video;
    bool before;
    std::optional<std::string> offered;
  };
  const std::vector<Case> cases = {
      {"v1", true, "Before"},    // q0 is disabled; q1 wins over q2
      {"v1", false, "After"},    // the entry's type tells before from after
      {"v2", true, std::nullopt},  // only the disabled one lists v2
      {"v2", false, std::nullopt},
  };
  for (const auto& c : cases) {
    // The list keeps growing across cases, and the size checks below count the runs of one case.
    started.clear();
    manager->SetVideo(Video(c.video));
    EXPECT_EQ(manager->StartQuestionaire(c.before, true, false, true), c.offered.has_value()) << c.video << c.before;
    if (!c.offered) {
      EXPECT_TRUE(started.empty());
      continue;
    }
    ASSERT_EQ(started.size(), 1u);
    const auto& run = *started[0];
    EXPECT_EQ(run.questionaire->Title, c.offered);
    EXPECT_EQ(run.video, manager->currentVideo);
    EXPECT_EQ(run.beforeViewed, c.before);
    EXPECT_TRUE(run.isHd);
    EXPECT_FALSE(run.isVR);
    EXPECT_FALSE(run.isSyncPlay);
  }
  // The messages carry the video's title, not its id. The match is literal, including the two
  // spaces after "View".
  const std::string title = *Video("v2")->Title();
  EXPECT_TRUE(harness.Log().Contains("No Questionaire found for video: " + title + " type Before View  video"));
  EXPECT_TRUE(harness.Log().Contains("No Questionaire found for video: " + title + " type After view video"));

  manager->currentVideo = nullptr;
  EXPECT_FALSE(manager->StartQuestionaire(true, false, false, false));
  EXPECT_TRUE(harness.Log().Contains("No video set for questionaire!!"));
  // The form heard the two offered runs, and the second replaced the first. Replacing clears the
  // form without telling the manager, so no run counts as finished.
  EXPECT_TRUE(finished.empty());
}

// Three questions are shown and two are answered, so two rows are expected: "Seen cows?" with the
// later choice No, and "Why?" with Fun. "Age?" is left alone and must leave no trace.
TEST_F(Questionaires, ThePhoneFormSendsOneRowPerAnsweredQuestionAndTheQueuePostsThem) {
  auto user = std::make_shared<KestrionCommons::Firebase::Model::User>();
  user->Email = "ann@farm.test";
  users->currentUser = user;
  manager->SetVideo(Video("v1"));
  ASSERT_TRUE(manager->StartQuestionaire(true, false, true, false));
  ui.Frame();
  EXPECT_TRUE(Shows("Answer a few questions before the video?")) << ui.ScreenText();
  // The heading and the description lie outside the question panel, so they show together with the
  // invitation.
  EXPECT_TRUE(Shows("Before"));
  EXPECT_TRUE(Shows("Tell us first"));
  EXPECT_FALSE(Shows("Seen cows?")) << "the questions wait for the accept";

  ui.Tap("Canvas/Form/PreInvite/AcceptPre");
  for (const char* text : {"Seen cows?", "Real ones", "Age?", "Why?", "Young", "Work"}) EXPECT_TRUE(Shows(text)) << text;
  Choose(0, 0);
  Choose(0, 1);  // one option per question: No replaces Yes
  // Index 2 is "Why?", which skips "Age?" at index 1.
  Choose(2, 0);
  ui.Tap("Canvas/Form/Questions/Send");

  ASSERT_EQ(finished.size(), 1u);
  EXPECT_EQ(finished[0], started.at(0)) << "the caller gets its own run back";
  EXPECT_FALSE(Shows("Seen cows?"));
  // Read before the clock moves on, while the rows still wait in the file.
  const json rows = StoredRows();
  ASSERT_EQ(rows.size(), 2u) << rows.dump();
  const std::string videoTitle = *Video("v1")->Title();
  const std::vector<std::pair<std::string, std::string>> expected = {{"Seen cows?", "No"}, {"Why?", "Fun"}};
  for (size_t i = 0; i < expected.size(); ++i) {
    // The form fills in neither Brand nor UserEmail; they are added after it hands its rows over.
    // The comparison by index also checks that the file keeps the order of the questions.
    EXPECT_EQ(rows[i]["Brand"], engine::Application::productName());
    EXPECT_EQ(rows[i]["UserEmail"], "ann@farm.test");
    EXPECT_EQ(rows[i]["Title"], "Before");
    EXPECT_EQ(rows[i]["Question"], expected[i].first);
    EXPECT_EQ(rows[i]["Answer"], expected[i].second);
    EXPECT_EQ(rows[i]["Pre"], true);
    EXPECT_EQ(rows[i]["VideoTitle"], videoTitle);
  }

  // Moves the clock on so that the queue posts, then steps until the server holds both rows.
  harness.AdvanceTime(5.1);
  ASSERT_TRUE(harness.RunUntil([&] { return backend.server().WebAppRows().size() == 2; }));
  // Every queued row goes out in its own request in the same tick, so they may arrive in any order.
  std::set<std::pair<std::string, std::string>> sent;
  for (const json& entry : backend.server().WebAppRows()) {
    sent.emplace(entry["row"]["Question"].get<std::string>(), entry["row"]["Answer"].get<std::string>());
  }
  EXPECT_EQ(sent, (std::set<std::pair<std::string, std::string>>(expected.begin(), expected.end())));
  // This needs a wait of its own: the server has a row before its reply is back at the queue, so
  // the file can still hold rows that were already received.
  ASSERT_TRUE(harness.RunUntil([&] { return StoredRows().empty(); })) << "accepted rows leave the file";
}

// Three ways to end a run without an answer: declining the invitation, going back from the
// questions, and sending with no option chosen. All three use v1 after viewing, which offers q3.
TEST_F(Questionaires, DecliningOrSendingNothingQueuesNoRowAndStillFinishesTheRun) {
  struct Case {
    const char* accept;
    const char* finish;  // the button that ends the run
  };
  // A null accept means that the invitation itself is declined and the questions are never opened.
  for (const auto& c : {Case{nullptr, "Canvas/Form/PostInvite/DeclinePost"}, Case{"Canvas/Form/PostInvite/AcceptPost", "Canvas/Form/Questions/Back"},
                        Case{"Canvas/Form/PostInvite/AcceptPost", "Canvas/Form/Questions/Send"}}) {
    started.clear();
    finished.clear();
    manager->SetVideo(Video("v1"));
    ASSERT_TRUE(manager->StartQuestionaire(false, false, false, false));
    ui.Frame();
    EXPECT_TRUE(Shows("How was the video?")) << c.finish;
    if (c.accept) ui.Tap(c.accept);
    ui.Tap(c.finish);
    ASSERT_EQ(finished.size(), 1u) << c.finish;
    EXPECT_EQ(finished[0], started.at(0));
    EXPECT_FALSE(finished[0]->beforeViewed);
    // A missing file and an empty list both pass this check, which is why the file's existence is
    // checked separately after the loop.
    EXPECT_TRUE(StoredRows().empty()) << c.finish;
    // Gives the destroyed question rows a frame to leave the list before its children are looked
    // at.
    ui.Frame();
    EXPECT_TRUE(ui.Find("Canvas/Form/Questions/List")->transform().children().empty()) << "the form is cleared";
    EXPECT_FALSE(Shows("How was the video?"));
  }
  EXPECT_TRUE(KestrionCommons::Utils::FileController::IsFileInCache("user_survey_answers"))
      << "sending nothing still rewrites the queue file";
}

// No user is set here, so the row must carry the fallback name. The run is for after viewing, so
// Pre must be false.
TEST_F(Questionaires, AGuestsAnswersCarryGuestAndASecondManagerRemovesItself) {
  manager->SetVideo(Video("v1"));
  ASSERT_TRUE(manager->StartQuestionaire(false, false, false, false));
  ui.Frame();
  ui.Tap("Canvas/Form/PostInvite/AcceptPost");
  Choose(0, 0);
  ui.Tap("Canvas/Form/Questions/Send");
  // Called directly because the Send button is hidden once the form is cleared and can no longer
  // be tapped.
  ui.Find<QuestionaireUIControllerMobile>("Canvas/Form")->OnSendQuestionaire();  // a late second send
  EXPECT_EQ(finished.size(), 1u) << "a cleared form has no run to send";
  const json rows = StoredRows();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0]["UserEmail"], "Guest");
  EXPECT_EQ(rows[0]["Pre"], false);

  auto& second = harness.scene().CreateObject("Second");
  second.AddComponent<QuestionaireManager>();
  // Taken before the step, since the plain reference would dangle once the object is destroyed,
  // while this one can still be tested.
  const engine::Ref<engine::SceneObject> secondObject(second);
  harness.Step();
  EXPECT_EQ(QuestionaireManager::Instance(), manager);
  EXPECT_FALSE(secondObject) << "the newcomer destroys its own object";
}

}  // namespace
