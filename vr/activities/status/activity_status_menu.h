// The floating status menu of a scenario scene: header, progress, reset and the way back to the main scene.
#pragma once

#include "backend/model/stored_quest.h"
#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/data/fields.h"
#include "engine/math/vector3.h"
#include "engine/ui/event.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "foundation/custom_event.h"
#include "vr/activities/reset_scene.h"

class ActivityStatusMenu : public engine::Component {
 public:
  static constexpr float kDistance = 1.2f;
  static constexpr float kHeight = 1.8f;
  static constexpr float kHideDistance = 2.0f;

  engine::Ref<engine::TextGraphic> title;
  engine::Ref<engine::TextGraphic> subtitle;
  engine::Ref<engine::TextGraphic> description;
  engine::Ref<engine::TextGraphic> username;
  engine::Ref<engine::TextGraphic> progressText;
  engine::Ref<engine::RawImage> author;
  engine::Ref<engine::RawImage> thumbnail;
  engine::Ref<engine::SceneObject> container;
  engine::Ref<engine::Image> progressBar;
  engine::Ref<engine::Image> faceProgressBar;
  engine::Ref<engine::TextGraphic> facePorgressText;
  engine::Ref<engine::SceneObject> faceUI;
  float showFaceTime = 3;
  engine::Ref<engine::Button> resetButton;
  engine::Ref<engine::Button> goMenu;
  engine::Ref<resetscene> reset;
  engine::Ref<engine::SceneObject> cameraTransform;  // the main camera's object, for its transform
  static inline CustomEvent<> ResetQuests;
  engine::UiEvent<> OnGameCompleted;

  void OnShowMenu(bool show);
  void OnBackPressed();
  void OnTeleportStarted();
  void OnTeleport(engine::Vector3 position);
  void OnQuestsProgressChanged(KestrionCommons::QuestsSystem::CompletedQuestsDTO summary);
  void OnResetPressed();
  // Leaves the scenario the whole way: the scenario scene unloads and "Main" comes back.
  void OnReturnToMenu();

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  engine::Routine ShowFace();
  bool Shown() const;
};
