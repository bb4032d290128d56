// The tutorial panels of a scenario scene and the sequence that shows them.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/transform.h"
#include "engine/data/fields.h"
#include "foundation/custom_event.h"

class VantelTutorialUI : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> playerPosition;
  bool isMandatory = false;
  CustomEvent<VantelTutorialUI*> TutorialDone;

  engine::Transform* PlayerPosition() const { return playerPosition ? &playerPosition->transform() : nullptr; }
  bool IsManadatory() const { return isMandatory; }

  void Show(bool show);
  void StartTutorial() { Show(true); }
  // The panel's done control: it also hides the panel it closes.
  void OnDonePressed();

  void Fields(engine::FieldVisitor& v) override;
};

// A user who finished the tutorial before sees only the mandatory panels.
class VantelTutorialManager : public engine::Component {
 public:
  std::vector<engine::Ref<VantelTutorialUI>> tutorials;
  int currentIndex = 0;
  bool tutorialsDone = false;

  void OnTutorialAlreadyDone(bool done);
  void ShowNextTutorial();
  void OnTutorialDone(VantelTutorialUI* panel);
  void AllTutorialsDone();

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void Start() override;
};
