/*
 * Ties the type names written in scene data to the component classes they create. It has to run
 * before a scene that uses these names is loaded, and a changed string here needs the same change
 * in the scene data.
 */
#include "playback/player_overlay_types.h"

#include "playback/player_overlay_widgets.h"
#include "playback/questionaire_manager.h"
#include "playback/questionaire_ui.h"
#include "playback/questionaire_popup.h"
#include "playback/questionaire_ui_mobile.h"
#include "playback/questionaire_ui_vr.h"
#include "playback/video_controller_ui.h"

void RegisterPlayerOverlayTypes(engine::TypeRegistry& registry) {
  registry.RegisterComponent<VideoControllerUI>("VideoControllerUI");
  registry.RegisterComponent<FadeButton>("FadeButton");
  // Registered without its namespace, so scene data writes just "VideoSlider".
  registry.RegisterComponent<Kestrion::VideoPlayer::VideoSlider>("VideoSlider");
  registry.RegisterComponent<QuestionaireManager>("QuestionaireManager");
  registry.RegisterComponent<QuestionAnswerUI>("QuestionAnswerUI");
  registry.RegisterComponent<QuestionUI>("QuestionUI");
  registry.RegisterComponent<QuestionaireUIControllerMobile>("QuestionaireUIControllerMobile");
  registry.RegisterComponent<QuestionaireUIControllerVR>("QuestionaireUIControllerVR");
  registry.RegisterComponent<PopupQuestionaire>("PopupQuestionaire");
}
