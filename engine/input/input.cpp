/*
 * Routes the static input reads to the current engine's own state.
 */
#include "engine/input/input.h"

#include "engine/core/engine.h"

namespace engine {

InputState& Input::state() { return Engine::Current().Extension<InputSystem>().state(); }

}  // namespace engine
