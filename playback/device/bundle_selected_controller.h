// The selected object of a downloaded 3D scene and the clips that tapping its parts plays.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/physics/raycast_hit.h"

class BundleSelectedController : public engine::Component {
 public:
  static inline engine::Ref<BundleSelectedController> instance;
  static BundleSelectedController* Instance() { return instance.Get(); }

  engine::Ref<engine::SceneObject> currentSelected;
  std::vector<std::string> animations;
  std::vector<std::string> reservedAnimNames{"Walk", "Idle"};

  const std::vector<std::string>& Animations() const { return animations; }
  void SetSelected(engine::SceneObject* object);
  // Plays the clip named like the first hit collider that names one; false when none does.
  bool PlayFirstChildAnimation(const std::vector<engine::RaycastHit>& hits);
  void PlayAnimation(const std::string& name);

  void Fields(engine::FieldVisitor& visitor) override;

 protected:
  void Awake() override;
};
