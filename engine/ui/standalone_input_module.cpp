/*
 * Passes the current UI system and input state to one pointer processor, doing nothing without an
 * event system, and answers hover queries from its records.
 */
#include "engine/ui/standalone_input_module.h"

#include "engine/input/input.h"
#include "engine/ui/system.h"

namespace engine {

void StandaloneInputModule::Process() {
  if (EventSystem* system = eventSystem()) pointers_.Process(*system, UiSystem::Current(), Input::state());
}

bool StandaloneInputModule::IsPointerOverGameObject(int pointerId) const {
  const PointerEventData* data = pointers_.Find(pointerId);
  return data && data->pointerEnter.IsAlive();
}

}  // namespace engine
