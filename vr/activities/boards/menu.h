// The ball of a question board, opened when the board is accepted; it keeps facing away from the camera.
#pragma once

#include "engine/core/component.h"
#include "engine/data/fields.h"
#include "engine/ui/event.h"

class Menu : public engine::Component {
 public:
  engine::UiEvent<> _clickEvent;

  bool IsOpened() const { return isOpened; }
  void ClickHandler();

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void Update() override;

 private:
  bool isOpened = false;
};
