// The gaze pointer of the phone's split-screen VR view: looking at a world button long enough clicks it.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/data/fields.h"
#include "engine/ui/graphic.h"
#include "foundation/custom_event.h"

namespace KestrionCommons::Utils {

// What the gaze can click: the phone's world-space buttons derive from it (the phone front end builds
// them above this layer).
class GazeClickTarget : public engine::Component {
 public:
  virtual void GazeClick() = 0;
};

// Every frame with a main camera: a ray along the camera's view; resting on a gaze target for more than
// MaxTime clicks it, and again every MaxTime while the gaze stays. The cursor sits on the hit point.
class GazePointer : public engine::Component {
 public:
  static engine::Ref<GazePointer> Instance;

  float Timer = 0;
  float MaxTime = 1.5f;
  float fill = 0;
  engine::Ref<engine::SceneObject> canvas;  // the cursor
  engine::Ref<engine::Image> fillImg;       // the cursor's progress
  CustomEvent<> CanvasGazed;

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void Update() override;
};

}  // namespace KestrionCommons::Utils
