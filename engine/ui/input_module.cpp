/*
 * Has the event system on a module's own object refresh its modules when one is enabled and forget
 * one that is disabled.
 */
#include "engine/ui/input_module.h"

#include "engine/ui/event_system.h"

namespace engine {

EventSystem* BaseInputModule::eventSystem() const { return GetComponent<EventSystem>(); }

void BaseInputModule::OnEnable() {
  if (EventSystem* system = eventSystem()) system->UpdateModules();
}

void BaseInputModule::OnDisable() {
  if (EventSystem* system = eventSystem()) system->ForgetModule(*this);
}

}  // namespace engine
