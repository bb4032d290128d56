// Test support of the popups and the questionnaire form: the phone on the local backend with the
// answers posted to its web app, and the taps a person makes on them.
#pragma once

#include <string>

#include "backend/spreadsheets/google_sheet_commons.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/system.h"
#include "backend/spreadsheets/answer_web_app.h"
#include "phone/testing/phone_paths.h"
#include "phone/testing/phone_world.h"
#include "playback/questionaire_manager.h"
#include "playback/questionaire_ui_mobile.h"

namespace popups_testing {

inline const std::string kForm = "Canvas/Questionaire";
inline const std::string kBefore = kForm + "/Before/Panel";
inline const std::string kAfter = kForm + "/After/Panel";
inline const std::string kPopups = "Canvas/Popups";

class PopupsWorld : public phone_testing::PhoneWorld {
 protected:
  // As a guest on the video categories, the answers going to this test's backend.
  void StartWithAnswers() {
    StartAsGuest();
    auto* poster = KestrionCommons::GoogleSheets::Connection::GoogleSheetOrvoVRManager::Instance();
    ASSERT_NE(poster, nullptr);
    poster->sheetConfigData =
        KestrionCommons::GoogleSheets::Connection::AnswerSettings(server_->BaseUrl() + "macros/s/orvovr-answers/exec", "row-key");
  }
  void OpenVideo(const std::string& category, const std::string& title) {
    using namespace phone_testing;
    TapAndSettle(kBottomBar + "/Videos", 2);
    TapAndSettle(TileWithTitle(kCategories, category), 2);
    const std::string tile = TileWithTitle(kCategoryVideos, title);
    ASSERT_FALSE(tile.empty()) << driver_->ScreenText();
    TapAndSettle(tile, 2);
  }
  QuestionaireUIControllerMobile& form() { return *driver_->Find<QuestionaireUIControllerMobile>(kForm); }
  // Taps the option reading `answer` of the form's question number `question`.
  void TapAnswer(std::size_t question, const std::string& answer) {
    ASSERT_LT(question, form().questions.size());
    for (const auto& option : form().questions[question]->answers) {
      if (option->Answer() != answer) continue;
      engine::UiSystem::Current().UpdateCanvases();
      driver_->TapAt(engine::ComputeSpaceOf(option->sceneObject()).Screen().center());
      return;
    }
    FAIL() << "no answer " << answer;
  }
  bool Shown(const std::string& path) {
    auto* o = driver_->Find(path);
    return o != nullptr && o->activeInHierarchy();
  }
  // Runs until the backend holds `rows` answer rows and the phone's queue is empty again.
  bool RowsArrive(std::size_t rows) {
    return harness_->RunUntil([&] {
      return server_->WebAppRows().size() >= rows && QuestionaireManager::Instance()->filesQueue.empty();
    }, 60);
  }
};

}  // namespace popups_testing
