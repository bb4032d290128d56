#pragma once

#include "playback/questionaire_ui.h"

// The headset form: asks yes or no in a popup, then shows the questions in the questionnaire popup.
// Single instance.
class QuestionaireUIControllerVR : public QuestionaireUIController {
 public:
  static inline engine::Ref<QuestionaireUIControllerVR> instance;
  static QuestionaireUIControllerVR* Instance() { return instance.Get(); }

  void SetQuestionaire(VideoQuestionaireRun run) override;
  void ClearQuestionaire() override;
  void OnAcceptQuestionaire() override;
  void AddQuestionUI(QuestionUI& question);

 protected:
  void Awake() override;
  void OnDestroy() override;
};
