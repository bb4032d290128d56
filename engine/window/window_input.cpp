/*
 * Turns SDL window events into calls on an InputState and keeps no state of its own. FeedInput
 * picks the case by event type. Mouse positions go through ScreenPoint, while finger positions are
 * scaled by the size of the window they touched. Buttons and keys are first mapped to engine
 * codes, and those without one are dropped. A dropped event still counts as input, so false is
 * returned only for event types that have no case.
 */
#include "engine/window/window_input.h"

namespace engine {

namespace {

// Flips rows so that y grows upwards: with a height of 600, row 0 becomes 599 and row 599 becomes
// 0.
Vector2 ScreenPoint(int x, int y, int height) { return {static_cast<float>(x), static_cast<float>(height - 1 - y)}; }

// Left, right, middle as the engine numbers mouse buttons; -1 for the others.
int ButtonFromSdl(Uint8 button) {
  // SDL counts left, middle, right, so right and middle swap places and a plain subtraction would
  // not do.
  switch (button) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
  }
}

}  // namespace

KeyCode KeyFromSdl(SDL_Keycode key) {
  // Needs KeyCode's letters to be consecutive, as SDL's are: SDLK_c lands on A + 2. The digits
  // below rely on the same.
  if (key >= SDLK_a && key <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
  if (key >= SDLK_0 && key <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
  switch (key) {
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_RETURN: case SDLK_KP_ENTER: return KeyCode::Return;
    // The back button of a phone acts as Escape.
    case SDLK_ESCAPE: case SDLK_AC_BACK: return KeyCode::Escape;
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_DELETE: return KeyCode::Delete;
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_HOME: return KeyCode::Home;
    case SDLK_END: return KeyCode::End;
    case SDLK_PAGEUP: return KeyCode::PageUp;
    case SDLK_PAGEDOWN: return KeyCode::PageDown;
    case SDLK_RSHIFT: return KeyCode::RightShift;
    case SDLK_LSHIFT: return KeyCode::LeftShift;
    case SDLK_RCTRL: return KeyCode::RightControl;
    case SDLK_LCTRL: return KeyCode::LeftControl;
    case SDLK_RALT: return KeyCode::RightAlt;
    case SDLK_LALT: return KeyCode::LeftAlt;
    default: return KeyCode::None;
  }
}

bool FeedInput(const SDL_Event& event, int height, InputState& input) {
  switch (event.type) {
    case SDL_MOUSEMOTION: {
      // SDL also sends mouse events made from touches. Passing them on would report one touch
      // twice, as finger 0 and under its own id.
      if (event.motion.which == SDL_TOUCH_MOUSEID) return true;  // a finger, seen as such below
      const Vector2 at = ScreenPoint(event.motion.x, event.motion.y, height);
      input.MovePointer(at);
      // `state` is the mask of buttons held during the motion, so finger 0 moves only in a left
      // drag.
      if (event.motion.state & SDL_BUTTON_LMASK) input.MoveTouch(0, at);
      return true;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (event.button.which == SDL_TOUCH_MOUSEID) return true;
      const int button = ButtonFromSdl(event.button.button);
      if (button < 0) return true;
      const Vector2 at = ScreenPoint(event.button.x, event.button.y, height);
      const bool down = event.type == SDL_MOUSEBUTTONDOWN;
      // The pointer moves before the press or release, so a click counts at its own place even if
      // no motion came before it.
      input.MovePointer(at);
      if (down) {
        input.PressPointer(button);
        if (button == 0) input.BeginTouch(0, at);
      } else {
        input.ReleasePointer(button);
        if (button == 0) input.EndTouch(0);
      }
      return true;
    }
    case SDL_MOUSEWHEEL: {
      // A flipped wheel reports its values negated, and this turns them back.
      const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      input.Scroll({event.wheel.preciseX * flip, event.wheel.preciseY * flip});
      return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Finger ids of a touch screen sit above the mouse's finger 0.
      const int id = 1 + static_cast<int>(event.tfinger.fingerId & 0xffff);
      // Finger coordinates are fractions of the window, so its size is needed: y 0.25 in 600 rows
      // gives 450. If the window is not found, both sizes stay 0 and the touch lands at the
      // origin.
      int width = 0, rows = 0;
      if (SDL_Window* window = SDL_GetWindowFromID(event.tfinger.windowID)) SDL_GetWindowSize(window, &width, &rows);
      const Vector2 at{event.tfinger.x * static_cast<float>(width), (1.0f - event.tfinger.y) * static_cast<float>(rows)};
      if (event.type == SDL_FINGERDOWN) input.BeginTouch(id, at);
      else if (event.type == SDL_FINGERMOTION) input.MoveTouch(id, at);
      else input.EndTouch(id);
      return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // A held key sends further key-downs, which must not count as new presses.
      if (event.key.repeat) return true;
      const KeyCode key = KeyFromSdl(event.key.keysym.sym);
      if (key == KeyCode::None) return true;
      if (event.type == SDL_KEYDOWN) input.PressKey(key);
      else input.ReleaseKey(key);
      return true;
    }
    case SDL_TEXTINPUT:
      input.TypeText(event.text.text);
      return true;
    default:
      return false;
  }
}

}  // namespace engine
