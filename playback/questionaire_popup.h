#pragma once

#include <functional>

#include "engine/core/routine.h"
#include "engine/ui/selectable.h"
#include "foundation/custom_event.h"
#include "playback/ui_kit/popup_abstract.h"
#include "playback/ui_kit/popup_manager.h"
#include "playback/video_questionaire_dto.h"

// The headset's questionnaire popup: the run's questions, a send and a cancel button.
class PopupQuestionaire : public PopupAbstract {
 public:
  engine::Ref<engine::SceneObject> questionTemplate;
  engine::Ref<engine::SceneObject> questionContainer;
  engine::Ref<engine::Button> sendButton;
  engine::Ref<engine::Button> cancelButton;
  VideoQuestionaireRun questionaireDTO;
  CustomEvent<> SendButtonPressed;
  CustomEvent<> CancelButtonPressed;

  // Fills the popup and hands each question to the headset form, whose send reads them.
  void SetData(VideoQuestionaireRun data);
  void OnSendPressed();
  void OnCancelPressed();

  void Fields(engine::FieldVisitor& v) override;
};

// Opens the questionnaire popup of `manager` from its questionnaire template: YesEvent on send,
// NoEvent on cancel, either then closes it. A routine the caller starts, like the manager's own.
engine::Routine AddPopupQuestionaire(PopupManager* manager, VideoQuestionaireRun questionaire,
                                     std::function<void()> YesEvent, std::function<void()> NoEvent);
