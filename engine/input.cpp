/*
 * Finds the current engine's InputSystem and returns its state by reference.
 */
#include "engine/input.h"

#include "engine/engine.h"

namespace engine {

InputState& Input::state() { return Engine::Current().Extension<InputSystem>().state(); }

}  // namespace engine
