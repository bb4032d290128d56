/*
 * Holds the phone form's scene references and overrides the base controller's steps for setting,
 * clearing and accepting a questionnaire run. Both invitations have their own container and button
 * pair, while the title, question area, send button and back button exist once and serve either
 * run.
 */
#pragma once

#include "engine/ui/selectable.h"
#include "playback/questionaire_ui.h"

// The phone's inline form: an invitation before or after the video, then the questions on accept.
class QuestionaireUIControllerMobile : public QuestionaireUIController {
 public:
  engine::Ref<engine::SceneObject> invitationContainerPreSurvey;
  engine::Ref<engine::SceneObject> invitationContainerPostSurvey;
  engine::Ref<engine::Button> acceptQuestionairePreSurvey;
  engine::Ref<engine::Button> declineQuestionairePreSurvey;
  engine::Ref<engine::Button> acceptQuestionairePostSurvey;
  engine::Ref<engine::Button> declineQuestionairePostSurvey;
  engine::Ref<engine::Button> backButton;
  engine::Ref<engine::Button> sendButton;
  engine::Ref<engine::SceneObject> questionaireContainer;
  engine::Ref<engine::StyledText> title;
  engine::Ref<engine::StyledText> description;
  // Kept apart from questionContainer, so the pattern for a question and the place that holds
  // questions are two separate scene objects.
  engine::Ref<engine::SceneObject> questionTemplate;
  engine::Ref<engine::SceneObject> questionContainer;

  void SetQuestionaire(VideoQuestionaireRun run) override;
  void ClearQuestionaire() override;
  void OnAcceptQuestionaire() override;

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;
};
