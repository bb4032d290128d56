/*
 * Makes the components behind the popups, the questionnaire and its spreadsheet connection known
 * to the registry passed in, each under a fixed text name. It keeps no state of its own: every
 * call works only on that registry.
 */
#include "phone/popups/popups_types.h"

#include "backend/spreadsheets/answer_web_app.h"
#include "backend/spreadsheets/google_sheet_commons.h"
#include "engine/data/type_registry.h"
#include "playback/questionaire_manager.h"
#include "playback/questionaire_ui.h"
#include "playback/questionaire_ui_mobile.h"
#include "playback/ui_kit/popup_abstract.h"
#include "playback/ui_kit/popup_manager.h"
#include "playback/ui_kit/popup_on_top_ui.h"

namespace OrvoMobilePlayer::UI {

// Each registered name is the class name without its namespace, odd spellings included. Renaming a
// class therefore does not change the string it is registered under.
void RegisterPhonePopupTypes(engine::TypeRegistry& r) {
  r.RegisterComponentOnce<PopupManager>("PopupManager");
  r.RegisterComponentOnce<PopupStandard>("PopupStandard");
  r.RegisterComponentOnce<PopupYesNo>("PopupYesNo");
  r.RegisterComponentOnce<OnTopPopupsUI>("OnTopPopupsUI");
  r.RegisterComponentOnce<QuestionaireManager>("QuestionaireManager");
  r.RegisterComponentOnce<QuestionUI>("QuestionUI");
  r.RegisterComponentOnce<QuestionAnswerUI>("QuestionAnswerUI");
  r.RegisterComponentOnce<QuestionaireUIControllerMobile>("QuestionaireUIControllerMobile");
  // These two come from a nested namespace, which the registered name leaves out like the others.
  r.RegisterComponentOnce<KestrionCommons::GoogleSheets::Connection::GoogleSheetOrvoVRManager>("GoogleSheetOrvoVRManager");
  r.RegisterComponentOnce<KestrionCommons::GoogleSheets::Connection::AnswerWebApp>("AnswerWebApp");
}

}  // namespace OrvoMobilePlayer::UI
