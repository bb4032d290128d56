// Tap selection in a downloaded 3D scene: a camera ray picks an object and plays the clip of the part hit.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/math/vector2.h"
#include "playback/ui_kit/fixed_button.h"

class SceneController : public engine::Component {
 public:
  static inline engine::Ref<SceneController> instance;
  static SceneController* Instance() { return instance.Get(); }

  // Each holds a child named "collider" with a box collider.
  std::vector<engine::Ref<engine::SceneObject>> objectsInScene;
  engine::Ref<FixedButton> backbutton;
  engine::Ref<engine::SceneObject> objectSelected;

  engine::SceneObject* ObjectSelected() const { return objectSelected.Get(); }
  void SetObjectSelected(engine::SceneObject* object);
  void RayDetection(engine::Vector2 screenPoint);

  void Fields(engine::FieldVisitor& visitor) override;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
};
