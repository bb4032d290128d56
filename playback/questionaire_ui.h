#pragma once

#include <memory>
#include <string>
#include <vector>

#include "backend/model/questionaire.h"
#include "engine/core/component.h"
#include "engine/data/fields.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/toggle.h"
#include "playback/video_questionaire_dto.h"

// One answer option of a question: its text and its toggle.
class QuestionAnswerUI : public engine::Component {
 public:
  engine::Ref<engine::StyledText> answer;
  engine::Ref<engine::Toggle> toggle;

  std::string Answer() const;
  bool IsSelected() const;
  // Shows the option switched off, in the toggle group of the parent, so one option per question is on.
  void SetAnswer(const KestrionCommons::Firebase::Model::QuestionOption& option);

  void Fields(engine::FieldVisitor& v) override;
};

// One question with its options, made from the answer template.
class QuestionUI : public engine::Component {
 public:
  engine::Ref<engine::StyledText> title;
  engine::Ref<engine::StyledText> description;
  engine::Ref<engine::SceneObject> answersContainer;
  engine::Ref<engine::SceneObject> answerTemplate;
  std::vector<engine::Ref<QuestionAnswerUI>> answers;

  std::string Title() const;
  void SetQuestions(const KestrionCommons::Firebase::Model::Question& question);
  bool IsAnswered() const;
  // The text of the first option switched on; empty when none is.
  std::string GetAnswer() const;

  void Fields(engine::FieldVisitor& v) override;
};

// The form base: every form in the loaded scenes hears every run and turns the chosen answers into rows.
class QuestionaireUIController : public engine::Component {
 public:
  VideoQuestionaireRun currentQuestionaire;
  std::vector<engine::Ref<QuestionUI>> questions;

  virtual void SetQuestionaire(VideoQuestionaireRun run) = 0;
  virtual void ClearQuestionaire() = 0;
  virtual void OnAcceptQuestionaire() = 0;
  virtual void OnDeclineQuestionaire();
  virtual void OnSendQuestionaire();

 protected:
  QuestionaireUIController() = default;
  void Start() override;
};

// A copy of a template at the origin under `parent`, at local position 0 and scale 1.
engine::SceneObject* CopyUnder(const engine::Ref<engine::SceneObject>& original, const engine::Ref<engine::SceneObject>& parent);
