#include "phone/popups/popups_types.h"

#include "backend/spreadsheets/google_sheet_commons.h"
#include "engine/data/type_registry.h"
#include "phone/popups/answer_web_app.h"
#include "playback/questionaire_manager.h"
#include "playback/questionaire_ui.h"
#include "playback/questionaire_ui_mobile.h"
#include "playback/ui_kit/popup_abstract.h"
#include "playback/ui_kit/popup_manager.h"

namespace OrvoMobilePlayer::UI {

namespace {

template <class T>
void Once(engine::TypeRegistry& r, const char* name) {
  if (r.FindComponent(name) == nullptr) r.RegisterComponent<T>(name);
}

}  // namespace

void RegisterPhonePopupTypes(engine::TypeRegistry& r) {
  Once<PopupManager>(r, "PopupManager");
  Once<PopupStandard>(r, "PopupStandard");
  Once<PopupYesNo>(r, "PopupYesNo");
  Once<QuestionaireManager>(r, "QuestionaireManager");
  Once<QuestionUI>(r, "QuestionUI");
  Once<QuestionAnswerUI>(r, "QuestionAnswerUI");
  Once<QuestionaireUIControllerMobile>(r, "QuestionaireUIControllerMobile");
  Once<KestrionCommons::GoogleSheets::Connection::GoogleSheetOrvoVRManager>(r, "GoogleSheetOrvoVRManager");
  Once<AnswerWebApp>(r, "AnswerWebApp");
}

}  // namespace OrvoMobilePlayer::UI
