// A press-and-hold button: pressed from a pointer going down on it until the pointer goes up.
#pragma once

#include "engine/core/component.h"
#include "engine/ui/event_system.h"

class FixedButton : public engine::Component, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
 public:
  bool Pressed = false;

  void OnPointerDown(engine::PointerEventData&) override { Pressed = true; }
  void OnPointerUp(engine::PointerEventData&) override { Pressed = false; }
};
