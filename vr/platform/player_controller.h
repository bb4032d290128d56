// Keeps the rig of the connected headset's family switched on and points every canvas at its camera.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/engine_event.h"
#include "engine/data/fields.h"
#include "engine/world/camera.h"

namespace engine {
class Scene;
}

namespace KestrionCommons::Vr {

// Entry 0: no or an unknown headset; entry 1: every Oculus model; entry 2: the HTC Vive.
class PlayerController : public engine::Component {
 public:
  struct Configuration {
    engine::Ref<engine::SceneObject> MainObject;
    engine::Ref<engine::Camera> Camera;
    void Fields(engine::FieldVisitor& v);
  };

  std::vector<Configuration> _configurations;

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void InitializePlayer();
  void OnInitialize(engine::Scene* previous, engine::Scene& next);

  engine::EngineEvent<engine::Scene*, engine::Scene&>::ListenerId subscription_ = 0;
};

}  // namespace KestrionCommons::Vr
