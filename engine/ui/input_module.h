// The base of the event system's input modules.
#pragma once

#include "engine/core/component.h"

namespace engine {

class EventSystem;

// Turns one kind of input into UI events. Modules sit on the event system's object; every frame the event
// system updates each of its modules, makes the first supported one that wants to be active current, and
// has the current one process its input.
class BaseInputModule : public Component {
 public:
  // Every frame, on every module of the event system, before the current one is chosen.
  virtual void UpdateModule() {}
  virtual bool IsModuleSupported() const { return true; }
  virtual bool ShouldActivateModule() const { return isActiveAndEnabled(); }
  virtual void ActivateModule() {}
  virtual void DeactivateModule() {}
  // Every frame, on the current module: reads its input and sends the events.
  virtual void Process() = 0;
  virtual bool IsPointerOverGameObject(int pointerId) const {
    (void)pointerId;
    return false;
  }

  // The event system on the same object, or null.
  EventSystem* eventSystem() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
