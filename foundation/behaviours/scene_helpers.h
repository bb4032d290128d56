// Small scene behaviours: the never-sleeping screen, a yaw-only billboard, a self-hiding scroll bar and the
// switch of a canvas's VR pointer interaction.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/data/fields.h"
#include "engine/ui/scroll.h"
#include "engine/world/animator.h"
#include "engine/world/camera.h"

namespace KestrionCommons::Utils {

// At creation the screen stops going to sleep.
class NeverSleep : public engine::Component {
 protected:
  void Awake() override;
};

// Faces the way the main camera looks, turning about the vertical axis only.
class LookAtCameraY : public engine::Component {
 public:
  engine::Ref<engine::Camera> mainCamera;

 protected:
  void Start() override;
  void Update() override;
};

// A scroll bar that shows on demand and hides itself 3 s later, through its animator.
class ScrollbarAnim : public engine::Component {
 public:
  static constexpr float SHOW_SECONDS = 3;

  engine::Ref<engine::Scrollbar> scrollbar;
  engine::Ref<engine::Animator> scrollbaranimator;
  bool showingScrollBar = false;

  void ShowScrollbar();
  void HideScrollbar();

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;

 private:
  engine::Routine HideLater();
};

// Switches pointer interaction with its canvas on and off (while a popup is open, say), through the
// pointer component on its object that the VR toolkit puts on canvases; without one it does nothing.
class VrCanvasEnabler : public engine::Component {
 public:
  // The type name the VR toolkit's canvas component is registered under.
  static constexpr const char* VR_CANVAS_TYPE = "GraphicRaycaster";

  engine::Ref<engine::Component> vrCanvasComponent;

  void SetEnabled(bool enabled);

 protected:
  void Start() override;
};

}  // namespace KestrionCommons::Utils
