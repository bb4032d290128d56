/*
 * Drives the headset questionnaire from the yes/no popup to the stored answers, using a scene
 * written as JSON. HeadsetScene assembles the popup templates, the manager and the controller, and
 * the fixture hands that scene to QuestionaireWorld. Each test starts a run, taps buttons by their
 * scene path, then checks the finished runs, the remaining popups and the queued rows. The
 * template names, the field references and the tapped paths must all agree.
 */
#include "playback/questionaire_ui_vr.h"

#include <gtest/gtest.h>

#include "playback/questionaire_popup.h"
#include "playback/questionaire_test_world.h"

namespace {

using namespace questionaire_test;
using json = nlohmann::json;

// Paths of the live copies under the manager's container, not of the templates; the "(Clone)"
// suffix tells them apart.
constexpr const char* kYesNo = "Canvas/Popups/YesNo(Clone)";
constexpr const char* kQuestions = "Canvas/Popups/Questionaire(Clone)";

// A popup button with a plain-text label, calling `method` of the popup template `owner` when given.
std::string PopupButton(const std::string& name, float x, const std::string& owner = "", const std::string& method = "") {
  // The fragment begins with a comma because it is spliced in right after the Button's type.
  // Without a method it is empty, which is how the yes/no popup's buttons are built: the popup
  // gets those through its own fields.
  const std::string onClick =
      method.empty() ? "" : R"(, "fields": {"onClick": [{"target": ")" + owner + R"(", "method": ")" + method + R"("}]})";
  // The label covers most of the button, so its raycastTarget is off to let a tap reach the button
  // beneath.
  return R"({"name": ")" + name + R"(", "components": [)" + Rect(x, -400, 150, 60) + R"(, {"type": "Image"},
    {"type": "Button")" + onClick + R"(}], "children": [{"name": "Label", "components": [)" + Rect(0, 0, 150, 40) +
         R"(, {"type": "Text", "fields": {"raycastTarget": false}}]}]})";
}

// `fields` is one whole component object, not a list of fields. `children` must hold at least one
// object, since a comma is always written before it.
std::string PopupRoot(const std::string& name, const std::string& fields, const std::string& children) {
  const std::string t = "Templates/" + name;
  return R"({"name": ")" + name + R"(", "components": [)" + Rect(0, 0, 1000, 1000) +
         R"(, {"type": "Canvas"}, {"type": "GraphicRaycaster"}, {"type": "Image"}, )" + fields + R"(],
    "children": [)" + Label("Title", 470) + "," + Label("Subtitle", 430) + "," + children + "]}";
}

// The headset's popups: the manager with its yes/no and questionnaire templates, and the headset form.
std::string HeadsetScene() {
  // PopupYesNo takes the No button through "Button" and the Yes button through "YesButton";
  // swapping the two paths would swap the answers.
  const std::string yesNo = PopupRoot("YesNo", R"({"type": "PopupYesNo", "fields": {
      "Title": "Templates/YesNo/Title", "Subtitle": "Templates/YesNo/Subtitle",
      "Button": "Templates/YesNo/No", "ButtonLabel": "Templates/YesNo/No/Label",
      "YesButton": "Templates/YesNo/Yes", "YesButtonLabel": "Templates/YesNo/Yes/Label"}})",
                                      PopupButton("Yes", -100) + "," + PopupButton("No", 100));
  const std::string questions = PopupRoot("Questionaire", R"({"type": "PopupQuestionaire", "fields": {
      "Title": "Templates/Questionaire/Title", "Subtitle": "Templates/Questionaire/Subtitle",
      "questionTemplate": "Templates/Question", "questionContainer": "Templates/Questionaire/List",
      "sendButton": "Templates/Questionaire/Send", "cancelButton": "Templates/Questionaire/Cancel"}})",
      R"({"name": "List", "components": [)" + Rect(0, 50, 900, 700) + "," + Layout("VerticalLayoutGroup") + "]}," +
          PopupButton("Send", 100, "Templates/Questionaire", "OnSendPressed") + "," +
          PopupButton("Cancel", -100, "Templates/Questionaire", "OnCancelPressed"));
  // Popups starts inactive, so a later ContainerShown() proves that a popup turned it on. The
  // Templates parent is inactive too, which keeps the originals off the screen while the manager
  // can still refer to them.
  return R"({"objects": [
    {"name": "Events", "components": [{"type": "EventSystem"}]},
    {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}, {"type": "GraphicRaycaster"}],
     "children": [{"name": "Popups", "active": false, "components": [)" + Rect(0, 0, 1000, 1000) + R"(]}]},
    {"name": "Manager", "components": [{"type": "PopupManager", "fields": {"yesNoPopupTemplate": "Templates/YesNo",
       "questionaireTemplate": "Templates/Questionaire", "container": "Canvas/Popups"}}]},
    {"name": "Headset", "components": [{"type": "QuestionaireUIControllerVR"}]},
    {"name": "Templates", "active": false, "children": [)" + yesNo + "," + questions + "," + QuestionTemplates() + "]}]}";
}

class HeadsetQuestionaire : public QuestionaireWorld {
 protected:
  std::string Scene() const override { return HeadsetScene(); }

  // Starts the after-viewing run of v1 and waits for the yes/no question.
  void StartRun() {
    manager->SetVideo(Video("v1"));
    // A failed ASSERT leaves only this helper, not the test that called it, so the caller's later
    // checks still run.
    ASSERT_TRUE(manager->StartQuestionaire(false, true, true, false));
    ui.Frame();
    ASSERT_NE(ui.Find(kYesNo), nullptr) << ui.ScreenText();
    EXPECT_TRUE(Shows("Questionaire"));
    EXPECT_TRUE(Shows("Would you like to fill it?"));
  }

  bool ContainerShown() { return ui.Find("Canvas/Popups")->activeSelf(); }
  bool Exists(const char* path) {
    engine::SceneObject* o = ui.Find(path);
    // A destroyed object can still be found by path for a while, so one already marked for
    // destruction counts as gone.
    return o && !engine::IsMarkedForDestroy(*o);
  }
};

TEST_F(HeadsetQuestionaire, NoDeclinesWithoutShowingTheQuestions) {
  StartRun();
  ui.Tap(std::string(kYesNo) + "/No");
  ASSERT_EQ(finished.size(), 1u);
  // The declined run must be the very one that started, not merely some run.
  EXPECT_EQ(finished[0], started.at(0));
  ui.Frame(2);
  EXPECT_FALSE(Exists(kQuestions));
  EXPECT_FALSE(Exists(kYesNo));
  EXPECT_FALSE(ContainerShown());
  // Declining at the invitation leaves no answers to queue.
  EXPECT_TRUE(StoredRows().empty());
  EXPECT_FALSE(QuestionaireUIControllerVR::Instance()->currentQuestionaire);
}

TEST_F(HeadsetQuestionaire, YesShowsTheQuestionairePopupWhoseSendQueuesAndWhoseCancelDeclines) {
  struct Case {
    const char* button;
    size_t rows;  // in the queue afterwards; the send's row waits for the next send pass
  };
  // Order matters, as both cases share one world and one queue. Send adds a row, giving 1; Cancel
  // adds none, so the count stays 1 even though an answer was chosen there as well.
  for (const auto& c : {Case{"Send", 1}, Case{"Cancel", 1}}) {
    // Emptied for each pass so that the size check of 1 and started.at(0) refer to the current run
    // only.
    started.clear();
    finished.clear();
    StartRun();
    ui.Tap(std::string(kYesNo) + "/Yes");
    // The yes/no popup closed and hid the container; the questionnaire shows it again at the end of the frame.
    EXPECT_FALSE(Exists(kYesNo)) << c.button;
    ASSERT_TRUE(Exists(kQuestions)) << c.button;
    EXPECT_TRUE(ContainerShown()) << c.button;
    for (const char* text : {"After", "And now?", "Liked it?", "Yes", "No"}) EXPECT_TRUE(Shows(text)) << text << "\n" << ui.ScreenText();
    // Indexes count from zero: the first question gets its second option, which is the "No"
    // checked at the end.
    Choose(0, 1, "Canvas/Popups/Questionaire(Clone)/List");
    ui.Tap(std::string(kQuestions) + "/" + c.button);
    ASSERT_EQ(finished.size(), 1u) << c.button;
    EXPECT_EQ(finished[0], started.at(0));
    ui.Frame(2);
    EXPECT_FALSE(Exists(kQuestions)) << c.button;
    EXPECT_FALSE(ContainerShown()) << c.button;
    // The controller's list points at question widgets of the closed popup, so it has to be
    // emptied along with it.
    EXPECT_TRUE(QuestionaireUIControllerVR::Instance()->questions.empty());
    const json rows = StoredRows();
    ASSERT_EQ(rows.size(), c.rows) << c.button;
  }
  // Read after both passes, so row 0 is the one from Send and has survived the cancelled run.
  const json rows = StoredRows();
  EXPECT_EQ(rows[0]["Question"], "Liked it?");
  EXPECT_EQ(rows[0]["Answer"], "No");
  EXPECT_EQ(rows[0]["Pre"], false);
  EXPECT_EQ(rows[0]["UserEmail"], "Guest");
}

}  // namespace
