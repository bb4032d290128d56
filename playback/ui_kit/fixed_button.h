// An on-screen button that reports whether it is held down.
#pragma once

#include "engine/core/component.h"
#include "engine/data/fields.h"
#include "engine/ui/event_system.h"

// Pressed from the pointer's press on the button until its release (wherever the pointer is then).
class FixedButton : public engine::Component, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
 public:
  bool Pressed = false;

  void OnPointerDown(engine::PointerEventData& e) override;
  void OnPointerUp(engine::PointerEventData& e) override;

 protected:
  // A button switched off mid-press would otherwise stay held for good.
  void OnDisable() override { Pressed = false; }
};
