// The questionnaire form and the popups of the running phone, tapped through the UI driver on the
// local backend: answers stored by its web app, and what each popup button leads to.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <iterator>

#include "phone/popups/popups_world.h"
#include "phone/player/ui_player_environment_controller.h"
#include "playback/experience_loader.h"
#include "playback/ui_kit/popup_manager.h"
#include "playback/video_controller.h"

namespace {

using namespace phone_testing;
using namespace popups_testing;
using OrvoMobilePlayer::UI::UIPlayerEnvironmentController;

// Steps shared by the questionnaire tests. Play needs the video's detail page on screen and Back
// needs the player, so a test that plays twice goes back in between.
class Questionaires : public PopupsWorld {
 protected:
  void Play() {
    TapAndSettle(kVideoDetail + "/Play360", 2);
  }
  // Polls until the controller reports playback. A timeout returns false, so callers assert the
  // result before they go on.
  bool PlayerStarts() {
    return harness_->RunUntil([] { return VideoController::Instance()->IsPlaying; }, 30);
  }
  void Back() { TapAndSettle("Canvas/Video360/Top/Back", 3); }
  // The rows the web app stored, as question -> answer, each checked for the common fields.
  std::set<std::pair<std::string, std::string>> Rows(bool pre, const std::string& video, const std::string& title) {
    // A set makes the order of arrival irrelevant, but it also folds equal rows into one. The
    // tests therefore check the size of WebAppRows separately to notice an answer that was sent
    // twice.
    std::set<std::pair<std::string, std::string>> rows;
    for (const auto& entry : server_->WebAppRows()) {
      const auto& row = entry["row"];
      EXPECT_EQ(entry["webApp"], "orvovr-answers");
      // The fallback is the opposite of the expected value, so a row without the field fails: with
      // pre true, a missing "Pre" reads as false.
      EXPECT_EQ(row.value("Pre", !pre), pre);
      EXPECT_EQ(row.value("VideoTitle", ""), video);
      EXPECT_EQ(row.value("Title", ""), title);
      EXPECT_EQ(row.value("UserEmail", ""), "Guest");
      rows.emplace(row.value("Question", ""), row.value("Answer", ""));
    }
    return rows;
  }
};

TEST_F(Questionaires, TheBeforeQuestionaireIsSkippedOrAnsweredAndItsAnswersReachTheWebAppOnce) {
  StartWithAnswers();
  OpenVideo("Ocean", "Coral reef dive");
  Play();
  EXPECT_TRUE(Shown(kBefore));
  EXPECT_FALSE(VideoController::Instance()->IsPlaying) << "the video waits for the answer";

  // First run: declining closes the invitation and goes straight to the video. It must leave no
  // rows behind, which the count at the end of the test confirms.
  TapAndSettle(kBefore + "/Decline", 3);
  EXPECT_FALSE(Shown(kBefore));
  ASSERT_TRUE(PlayerStarts()) << "skipping plays the video";
  Back();

  Play();
  ASSERT_TRUE(Shown(kBefore)) << "asked again on the next play";
  TapAndSettle(kBefore + "/Accept", 3);
  ASSERT_TRUE(Shown(kForm + "/Form"));
  EXPECT_FALSE(Shown(kBefore));
  EXPECT_TRUE(Shows("Before the dive")) << driver_->ScreenText();
  EXPECT_TRUE(Shows("How do you feel about deep water?")) << driver_->ScreenText();
  // Both questions have to be present before TapAnswer uses indexes 0 and 1.
  ASSERT_EQ(form().questions.size(), 2u);
  TapAnswer(0, "No");
  TapAnswer(1, "Nervous");
  TapAnswer(1, "Curious");  // one option per question: the second tap replaces the first
  TapAndSettle(kForm + "/Form/Send", 3);
  EXPECT_FALSE(Shown(kForm + "/Form"));
  ASSERT_TRUE(PlayerStarts()) << "sending plays the video";

  // RowsArrive is content with two rows or more, as long as the phone's queue is empty. The exact
  // count below is what rules out a third.
  ASSERT_TRUE(RowsArrive(2)) << harness_->Log().Joined();
  const std::set<std::pair<std::string, std::string>> expected{{"Have you snorkelled before?", "No"},
                                                               {"How do you feel about deep water?", "Curious"}};
  // The sets must match exactly, so a stored "Nervous" would fail the test just as a missing
  // "Curious" would.
  EXPECT_EQ(Rows(true, "Coral reef dive", "Before the dive"), expected);
  EXPECT_EQ(server_->WebAppRows().size(), 2u) << "the skipped run sent nothing, each answer once";
}

TEST_F(Questionaires, TheAfterQuestionaireIsOfferedOncePerPlayOverTheMenus) {
  StartWithAnswers();
  OpenVideo("Nature", "Forest walk");
  Play();
  ASSERT_TRUE(PlayerStarts());
  EXPECT_FALSE(Shown(kAfter)) << "nothing is asked during the video";
  Back();
  ASSERT_TRUE(Shown(kAfter));
  EXPECT_TRUE(Shown(kVideoDetail)) << "over the video's page";
  // The first offer is declined and the second accepted. One stored row at the end therefore shows
  // that declining sent nothing.
  TapAndSettle(kAfter + "/Decline", 3);
  EXPECT_FALSE(Shown(kAfter));

  Play();
  ASSERT_TRUE(PlayerStarts());
  Back();
  ASSERT_TRUE(Shown(kAfter)) << "asked again after the next play";
  TapAndSettle(kAfter + "/Accept", 3);
  EXPECT_TRUE(Shows("Which tree did you notice first?")) << driver_->ScreenText();
  TapAnswer(0, "Kauri");
  TapAndSettle(kForm + "/Form/Send", 3);
  EXPECT_FALSE(Shown(kForm + "/Form"));
  // Unlike the form shown before a video, sending this one must not start playback.
  EXPECT_FALSE(VideoController::Instance()->IsPlaying) << "an after-view answer plays nothing";

  ASSERT_TRUE(RowsArrive(1)) << harness_->Log().Joined();
  const std::set<std::pair<std::string, std::string>> expected{{"Which tree did you notice first?", "Kauri"}};
  // Passing false expects the rows to be marked as answered after the video.
  EXPECT_EQ(Rows(false, "Forest walk", "After the walk"), expected);
  EXPECT_EQ(server_->WebAppRows().size(), 1u);
}

class Popups : public PopupsWorld {
 protected:
  // The popup on screen: the yes/no one unless a test says otherwise.
  std::string popup_ = kPopups + "/PopupYesNo(Clone)";
  // Runs until a popup is on screen (it appears at the end of the frame that asked).
  bool PopupOpens() {
    // Finding the popup object is not enough, as its container has to be active as well.
    // PopupCloses asks for the reverse of both, so a container left showing without a popup does
    // not count as closed.
    return harness_->RunUntil([&] { return driver_->Find(popup_) != nullptr && Shown(kPopups); }, 10);
  }
  // Runs until the popup went and its container hid.
  bool PopupCloses() {
    return harness_->RunUntil([&] { return driver_->Find(popup_) == nullptr && !Shown(kPopups); }, 10);
  }
};

TEST_F(Popups, AVideoRequestedByTheHostButNotStoredOffersItsPage) {
  StartAsGuest();
  auto& view = *UIPlayerEnvironmentController::Instance();
  struct Case {
    const char* button;
    bool opensPage;
  };
  // "No" goes first because it must leave the detail page closed. "Yes" goes last and leaves the
  // page open for the title check after the loop; in the other order, the page opened by "Yes"
  // could still be showing when "No" is checked.
  for (const Case c : {Case{"No", false}, Case{"Yes", true}}) {
    SCOPED_TRACE(c.button);
    // What the sync host's play message leads to on a phone without the file.
    view.OnRemotePlayReceived("v-forest", 0);
    ASSERT_TRUE(PopupOpens());
    EXPECT_TRUE(Shows("Requested Video is not Downloaded")) << driver_->ScreenText();
    EXPECT_TRUE(Shows("Please download the video from Gallery"));
    EXPECT_FALSE(VideoController::Instance()->IsPlaying);
    TapAndSettle(popup_ + "/" + c.button, 3);
    ASSERT_TRUE(PopupCloses());
    EXPECT_EQ(Shown(kVideoDetail), c.opensPage);
  }
  EXPECT_EQ(driver_->Find<engine::TextGraphic>(kVideoDetail + "/Title")->text(), "Forest walk");
}

TEST_F(Popups, AMessageShowsItsTextAndClosesOnOk) {
  StartAsGuest();
  // Points PopupOpens and PopupCloses at the one-button popup, since both watch whatever path
  // popup_ holds.
  popup_ = kPopups + "/PopupStandard(Clone)";
  auto* popups = PopupManager::Instance();
  // AddStandardPopup returns a routine, which is handed to StartRoutine to be run.
  popups->StartRoutine(popups->AddStandardPopup("No internet", "Please connect to the internet to continue"));
  ASSERT_TRUE(PopupOpens());
  EXPECT_TRUE(Shows("Please connect to the internet to continue")) << driver_->ScreenText();
  EXPECT_EQ(driver_->Find<engine::TextGraphic>(popup_ + "/Ok/Label")->text(), "OK");
  TapAndSettle(popup_ + "/Ok", 3);
  EXPECT_TRUE(PopupCloses());
}

TEST_F(Popups, AWebTourAsksBeforeLeavingTheAppAndOpensOnlyOnYes) {
  StartAsGuest();
  // A small shell script takes the browser's place and appends its first argument to opened.txt.
  // Because it appends, a second launch would add a second line instead of overwriting the first.
  const auto opened = root_ / "opened.txt";
  const auto opener = root_ / "opener.sh";
  // The temporary stream closes at the end of this statement, so the script is completely written
  // before it is made executable and used.
  std::ofstream(opener) << "#!/bin/sh\necho \"$1\" >> '" << opened.string() << "'\n";
  std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
  ExperienceLoader::Instance()->browser = opener.string();

  TapAndSettle(kBottomBar + "/Scenarios", 3);
  const std::string tile = TileWithTitle(kPages + "/Scenarios/List/Scroll/Viewport/Content", "Virtual museum tour");
  // An empty path means that no tile carries the title, and tapping it would be pointless.
  ASSERT_FALSE(tile.empty()) << driver_->ScreenText();
  TapAndSettle(tile, 3);
  // Both answers are given in one run. If "No" launched the script as well, the file would hold
  // two lines and the final comparison would fail.
  for (const char* button : {"No", "Yes"}) {
    SCOPED_TRACE(button);
    TapAndSettle(kPages + "/ScenarioDetail/Play", 3);
    ASSERT_TRUE(PopupOpens());
    EXPECT_TRUE(Shows("You are about to leave the app")) << driver_->ScreenText();
    TapAndSettle(popup_ + "/" + button, 3);
    ASSERT_TRUE(PopupCloses());
  }
  // The browser starts outside the engine, so this waits in real time for its note.
  std::string text;
  // Each poll reads the file afresh. A file that does not exist yet gives an empty text, and
  // waiting for the line break avoids comparing a half-written line.
  ASSERT_TRUE(harness_->RunUntil([&] {
    std::ifstream in(opened);
    text.assign(std::istreambuf_iterator<char>(in), {});
    return text.find('\n') != std::string::npos;
  }, 10));
  EXPECT_EQ(text, "https://example.org/tour\n") << "opened once, after the yes";
}

}  // namespace
