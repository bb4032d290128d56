/*
 * Sets up a complete questionnaire scene for a test and offers the taps and lookups the tests
 * share. A derived fixture supplies its scene as text through Scene, and SetUp loads it after the
 * backend, the answer queue and the manager exist. The JSON helpers come in two kinds: some build
 * catalogue data, the others build scene text by joining strings. Runs the manager starts or
 * finishes are collected in two lists for the tests to inspect.
 */
#pragma once

// The questionnaire tests' world: the catalogue on the local backend, the answer queue posting to its
// web app, and scene-data helpers for the forms.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "backend/library/content_library.h"
#include "backend/testing/services_test_support.h"
#include "backend/testing/catalogue_fixture.h"
#include "backend/user/user_controller.h"
#include "engine/core/application.h"
#include "engine/ui/rect_transform.h"
#include "engine/data/type_registry.h"
#include "engine/ui/system.h"
#include "foundation/file_controller.h"
#include "playback/player_overlay_types.h"
#include "playback/questionaire_manager.h"
#include "playback/questionaire_ui.h"
#include "playback/ui_kit/popup_types.h"
#include "testing/engine_harness.h"
#include "testing/scratch_folder.h"
#include "testing/ui_driver.h"

namespace questionaire_test {


using json = nlohmann::json;
using KestrionCommons::GoogleSheets::Connection::GoogleSheetOrvoVRManager;

// The key "video" appears at two levels: a questionnaire's "video" is a list of these entries, and
// an entry's "video" is a list of video ids. A true `before` stands for the moment before viewing.
inline json Entry(bool before, std::vector<std::string> videos) { return {{"type", before}, {"video", videos}}; }

inline json Options(std::vector<std::string> answers) {
  // Starts as an array so that no answers give an empty list; a default json would be null.
  json options = json::array();
  for (const auto& a : answers) options.push_back({{"answer", a}});
  return options;
}

// Questionnaires in the library's order: a disabled one listing both videos first, two enabled ones for
// v1 before viewing, one for v1 after viewing, and one whose entry names no video.
inline backend_testing::Catalogue Catalogue() {
  // A brace list becomes an object when each element is a pair that starts with a string,
  // otherwise an array. That is why q3's lone question has one more pair of braces: without it the
  // list would turn into the question object itself. Several parts are left out on purpose of
  // coverage: "Age?" has no description and q2 has no questions.
  json questionaires = {
      {"q0", {{"id", "q0"}, {"order", 0}, {"enabled", false}, {"title", "Disabled"},
              {"video", {Entry(true, {"v1"}), Entry(true, {"v2"}), Entry(false, {"v2"})}}}},
      {"q1", {{"id", "q1"}, {"order", 1}, {"enabled", true}, {"title", "Before"}, {"description", "Tell us first"},
              {"video", {Entry(false, {"v9"}), Entry(true, {"v1"})}},
              {"questions", {{{"title", "Seen cows?"}, {"description", "Real ones"}, {"options", Options({"Yes", "No"})}},
                             {{"title", "Age?"}, {"options", Options({"Young", "Old"})}},
                             {{"title", "Why?"}, {"options", Options({"Fun", "Work"})}}}}}},
      {"q2", {{"id", "q2"}, {"order", 2}, {"enabled", true}, {"title", "Also before"}, {"video", {Entry(true, {"v1"})}}}},
      {"q3", {{"id", "q3"}, {"order", 3}, {"enabled", true}, {"title", "After"}, {"description", "And now?"},
              {"video", {Entry(false, {"v1"})}},
              {"questions", {{{"title", "Liked it?"}, {"options", Options({"Yes", "No"})}}}}}},
      {"q4", {{"id", "q4"}, {"order", 4}, {"enabled", true}, {"title", "Nobody"}, {"video", {Entry(false, {})}}}},
  };
  auto catalogue = backend_testing::SmallCatalogue();
  for (auto& [path, value] : catalogue) {
    // Replaces the questionnaires of the small catalogue and leaves its other entries alone. The
    // path has to exist there already, as nothing is added when no entry matches. The data sits
    // under a language key.
    if (path == std::string(backend_testing::kContentRoot) + "questionaires") value = {{"en-US", questionaires}};
  }
  return catalogue;
}

// std::to_string writes six decimals, so 50 becomes 50.000000, which is still a valid JSON number.
inline std::string Rect(float x, float y, float w, float h) {
  return R"({"type": "RectTransform", "fields": {"anchoredPosition": [)" + std::to_string(x) + "," + std::to_string(y) +
         R"(], "sizeDelta": [)" + std::to_string(w) + "," + std::to_string(h) + "]}}";
}

// Name and text go in unescaped, so a quote or a backslash in them would break the scene text. The
// label must not catch taps: it is 600 wide, and on a button at x 100 it reaches from -200 to 400,
// across the neighbouring button at -100.
inline std::string Label(const std::string& name, float y, const std::string& text = "") {
  return R"({"name": ")" + name + R"(", "components": [)" + Rect(0, y, 600, 40) +
         R"(, {"type": "StyledText", "fields": {"text": ")" + text + R"(", "raycastTarget": false}}]})";
}

// The Image is what a tap hits, since the label lets taps through. The button shows its own object
// name as text, so a name that equals a text under test would satisfy Shows.
inline std::string ButtonObject(const std::string& name, float x, float y) {
  return R"({"name": ")" + name + R"(", "components": [)" + Rect(x, y, 150, 60) +
         R"(, {"type": "Image"}, {"type": "Button"}], "children": [)" + Label("Label", 0, name) + "]}";
}

// Control and expansion are off, so children keep the size from their own Rect and the group just
// places them. Three question rows of 150 with gaps of 10 take 470, which fits the phone list's
// height of 700.
inline std::string Layout(const std::string& type) {
  return R"({"type": ")" + type + R"(", "fields": {"spacing": 10, "childControlWidth": false, "childControlHeight": false,
    "childForceExpandWidth": false, "childForceExpandHeight": false}})";
}

// The question and answer templates, as children of the inactive root object "Templates".
inline std::string QuestionTemplates() {
  // The answer template stands beside the question, not inside it, so copying a question does not
  // bring a spare answer along. The ToggleGroup sits on Options because SetAnswer looks for it on
  // the direct parent of each answer copy. With allowSwitchOff a question can stay without a
  // choice, which the tests of unanswered questions rely on.
  return R"(      {"name": "Question", "components": [)" + Rect(0, 0, 900, 150) + R"(, {"type": "QuestionUI", "fields": {
          "title": "Templates/Question/QTitle", "description": "Templates/Question/QDescription",
          "answersContainer": "Templates/Question/Options", "answerTemplate": "Templates/Answer"}}],
       "children": [)" + Label("QTitle", 50) + "," + Label("QDescription", 15) + R"(,
        {"name": "Options", "components": [)" + Rect(0, -40, 900, 60) + "," + Layout("HorizontalLayoutGroup") +
         R"(, {"type": "ToggleGroup", "fields": {"allowSwitchOff": true}}]}]},
      {"name": "Answer", "components": [)" + Rect(0, 0, 150, 60) + R"(, {"type": "Image"}, {"type": "Toggle"},
          {"type": "QuestionAnswerUI", "fields": {"answer": "Templates/Answer/Label"}}],
       "children": [)" + Label("Label", 0) + R"(]})";
}

// The catalogue from the local backend, the answer queue posting to its web app, and a form's scene.
class QuestionaireWorld : public ::testing::Test {
 protected:
  virtual std::string Scene() const = 0;

  // The order matters: the server must run before its addresses are used, and the component types
  // must be registered before the scene text that names them is loaded. A failed assertion here
  // keeps the test body from running.
  void SetUp() override {
    ASSERT_TRUE(backend.started());
    auto& server = backend.server();
    scene = backend_testing::CreateBackendScene(harness.scene(), {server.DatabaseRoot(), server.StorageRoot("orvo"), server.BaseUrl() + "probe"});
    scene.object->AddComponent<OrvoVRPlayer::Library::OrvoPlayerLibrary>();
    users = &harness.scene().CreateObject("Users").AddComponent<KestrionCommons::Controllers::UserController>();
    auto& answers = harness.scene().CreateObject("Answers");
    // Kept inactive while the components are added, so that they start up together once the sheet
    // settings are in place.
    answers.SetActive(false);
    answers.AddComponent<KestrionCommons::Utils::FileController>();
    auto& poster = answers.AddComponent<GoogleSheetOrvoVRManager>();
    poster.sheetConfigData = services_testing::Settings(folder.path(), server.BaseUrl(), server.ApiKey(), "book",
                                                        server.BaseUrl() + "macros/s/answers/exec");
    manager = &answers.AddComponent<QuestionaireManager>();
    answers.SetActive(true);
    manager->QuestionaireStarted.AddListener([this](VideoQuestionaireRun run) { started.push_back(run); });
    manager->QuestionaireFinished.AddListener([this](VideoQuestionaireRun run) { finished.push_back(run); });
    RegisterPlayerOverlayTypes(engine::TypeRegistry::Current());
    RegisterPopupTypes(engine::TypeRegistry::Current());
    ASSERT_TRUE(ui.LoadSceneText(Scene()));
    // Waits until the client is initialized and the probe reports online, so a test does not begin
    // with a half-ready backend.
    ASSERT_TRUE(harness.RunUntil([this] { return scene.client->isInitialized && scene.probe->IsOnline(); }));
  }

  std::shared_ptr<QuestionaireManager::Video> Video(const std::string& id) {
    return OrvoVRPlayer::Library::OrvoPlayerLibrary::GetVideoById(id);
  }

  // Compares whole texts, case included: "Before" is not found in "Also before".
  bool Shows(const std::string& text) {
    const auto texts = ui.VisibleTexts();
    return std::find(texts.begin(), texts.end(), text) != texts.end();
  }

  // Taps the option `option` of the question `question` in the shown list of questions.
  void Choose(int question, int option, const char* listPath = "Canvas/Form/Questions/List") {
    auto* listObject = ui.Find(listPath);
    // A failed assertion leaves this helper but not the calling test, which goes on with the
    // option not chosen.
    ASSERT_NE(listObject, nullptr) << listPath << "\n" << ui.ScreenText();
    auto& list = listObject->transform();
    ASSERT_LT(question, static_cast<int>(list.children().size()));
    auto* row = list.children()[question]->GetComponent<QuestionUI>();
    ASSERT_LT(option, static_cast<int>(row->answers.size()));
    // Rows made since the last layout have no final place yet, so the layout is brought up to date
    // before the tap point is computed.
    engine::UiSystem::Current().UpdateCanvases();
    ui.TapAt(engine::ComputeSpaceOf(row->answers[option]->sceneObject()).Screen().center());
  }

  // The rows of the answer file, as the next start reads them.
  json StoredRows() {
    // A missing file gives a null json, whose size is 0 and which counts as empty, so callers need
    // no separate check.
    auto stored = KestrionCommons::Utils::FileController::ReadFromBinaryFile<json>("user_survey_answers");
    return stored ? *stored : json();
  }

  // Members are destroyed in reverse order, so the scene objects in the harness go before the
  // server they talk to and the folder they use. The driver holds on to the harness and therefore
  // comes after it.
  testing_support::ScratchFolder folder;
  backend_testing::LocalBackend backend{Catalogue()};
  testing_support::EngineHarness harness;
  testing_support::UiDriver ui{harness, {1000, 1000}};
  backend_testing::BackendScene scene;
  // Both point to components owned by the harness's scene and stay null until SetUp has run.
  KestrionCommons::Controllers::UserController* users = nullptr;
  QuestionaireManager* manager = nullptr;
  std::vector<VideoQuestionaireRun> started, finished;
};

}  // namespace questionaire_test
