// Window events as the engine's input: pointer, touch, wheel, keys, text.
#pragma once

#include <SDL2/SDL_events.h>

#include "engine/input/input_state.h"

namespace engine {

// The engine key for an SDL key (KeyCode::None for keys the engine does not name).
KeyCode KeyFromSdl(SDL_Keycode key);

// Feeds one window event into the input. The mouse is the pointer and, while its left button is
// held, also finger 0 (as a phone's single touch); `height` turns the window's y-down rows into
// the engine's y-up screen pixels. True when the event was input.
bool FeedInput(const SDL_Event& event, int height, InputState& input);

}  // namespace engine
