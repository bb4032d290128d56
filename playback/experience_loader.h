#pragma once

#include <functional>
#include <memory>
#include <string>

#include "backend/model/experience.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

class UILeaveAppRequest;

// Starts an experience chosen in a front end: a scene experience through the bundle manager, a web
// tour in the browser once the user agreed to leave the app. Single instance.
class ExperienceLoader : public engine::Component {
 public:
  using Experience = KestrionCommons::Firebase::Model::Experience;

  static inline engine::Ref<ExperienceLoader> instance;
  static ExperienceLoader* Instance() { return instance.Get(); }

  engine::Ref<UILeaveAppRequest> leaveapp;
  bool leaveappaccept = false;
  std::string url;                // the web tour waiting for the answer
  // The program that opens web pages; never scene data, as bundles bring scenes of their own.
  std::string browser = "xdg-open";

  void OnPlayExperiencePressed(std::shared_ptr<Experience> experience);
  void OpenURL();

  void Fields(engine::FieldVisitor& visitor) override;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
};

// Asks whether to leave the app for a web tour. Single instance.
class UILeaveAppRequest : public engine::Component {
 public:
  // Shows a yes/no popup as a routine of this component: title, text, yes action, no action. Left
  // empty, the scene's PopupManager asks.
  using YesNoPopup =
      std::function<engine::Routine(std::string, std::string, std::function<void()>, std::function<void()>)>;

  static inline engine::Ref<UILeaveAppRequest> instance;
  static UILeaveAppRequest* Instance() { return instance.Get(); }

  engine::Ref<ExperienceLoader> load;
  YesNoPopup yesNoPopup;

  void Leaveapprequest();
  void Leaveappaccept();
  void Leaveappdecline();

  void Fields(engine::FieldVisitor& visitor) override;

 protected:
  void Awake() override;
  void OnDestroy() override;
};
