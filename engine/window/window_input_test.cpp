/*
 * Feeds hand-made SDL events to FeedInput and reads the outcome back from a real InputState,
 * without opening a window. Fed events are checked after BeginFrame, which makes them the current
 * frame's input. Several tests feed and begin frames in turn to follow a press or a touch through
 * its phases.
 */
#include "engine/window/window_input.h"

#include <gtest/gtest.h>

namespace {

using engine::InputState;
using engine::KeyCode;
using engine::TouchPhase;
using engine::Vector2;

constexpr int kHeight = 600;

// `button` is the button pressed or released or, for a motion, the one held meanwhile, with 0 for
// none. The zeroed event leaves `which` at 0, so it is not taken for a mouse event made from a
// touch.
SDL_Event Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
    e.motion.state = button ? SDL_BUTTON(button) : 0;
  } else {
    e.button.x = x;
    e.button.y = y;
    e.button.button = button;
  }
  return e;
}

SDL_Event Key(Uint32 type, SDL_Keycode key, bool repeat = false) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = key;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

TEST(WindowInput, KeysMapToTheEngineKeys) {
  const struct {
    SDL_Keycode sdl;
    KeyCode engine;
  } cases[] = {
      {SDLK_ESCAPE, KeyCode::Escape}, {SDLK_AC_BACK, KeyCode::Escape}, {SDLK_a, KeyCode::A},
      {SDLK_z, KeyCode::Z},           {SDLK_0, KeyCode::Alpha0},       {SDLK_9, KeyCode::Alpha9},
      {SDLK_RETURN, KeyCode::Return}, {SDLK_KP_ENTER, KeyCode::Return}, {SDLK_BACKSPACE, KeyCode::Backspace},
      {SDLK_LEFT, KeyCode::LeftArrow}, {SDLK_PAGEDOWN, KeyCode::PageDown}, {SDLK_LSHIFT, KeyCode::LeftShift},
      {SDLK_F5, KeyCode::None},
  };
  for (const auto& c : cases) EXPECT_EQ(engine::KeyFromSdl(c.sdl), c.engine) << c.sdl;
}

TEST(WindowInput, KeyRepeatsAreNotNewPresses) {
  InputState input;
  engine::FeedInput(Key(SDL_KEYDOWN, SDLK_ESCAPE), kHeight, input);
  input.BeginFrame();
  EXPECT_TRUE(input.GetKeyDown(KeyCode::Escape));
  // The repeat is dropped, so in the next frame the key is still held but no longer newly pressed.
  engine::FeedInput(Key(SDL_KEYDOWN, SDLK_ESCAPE, true), kHeight, input);
  input.BeginFrame();
  EXPECT_TRUE(input.GetKey(KeyCode::Escape));
  EXPECT_FALSE(input.GetKeyDown(KeyCode::Escape));
}

TEST(WindowInput, TheLeftButtonIsThePointerAndOneFinger) {
  InputState input;
  // Window rows run down from the top; screen pixels up from the bottom.
  engine::FeedInput(Mouse(SDL_MOUSEBUTTONDOWN, 10, 0), kHeight, input);
  input.BeginFrame();
  EXPECT_TRUE(input.GetMouseButtonDown(0));
  EXPECT_EQ(input.mousePosition().x, 10);
  EXPECT_EQ(input.mousePosition().y, kHeight - 1);
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);

  // The default left button makes this motion a drag, which is what moves the touch.
  engine::FeedInput(Mouse(SDL_MOUSEMOTION, 30, 100), kHeight, input);
  input.BeginFrame();
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
  // Row 100 of 600 becomes 600 - 1 - 100 = 499.
  EXPECT_EQ(input.GetTouch(0).position.y, kHeight - 101);

  engine::FeedInput(Mouse(SDL_MOUSEBUTTONUP, 30, 100), kHeight, input);
  input.BeginFrame();
  EXPECT_TRUE(input.GetMouseButtonUp(0));
  // The ended touch is still listed for one frame, so its Ended phase can be seen. The next
  // BeginFrame removes it.
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
  input.BeginFrame();
  EXPECT_EQ(input.touchCount(), 0);
}

TEST(WindowInput, OtherButtonsAreNoTouch) {
  InputState input;
  engine::FeedInput(Mouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_RIGHT), kHeight, input);
  // No button is held in this motion, so it moves the pointer alone.
  engine::FeedInput(Mouse(SDL_MOUSEMOTION, 8, 8, 0), kHeight, input);
  input.BeginFrame();
  EXPECT_TRUE(input.GetMouseButtonDown(1));
  EXPECT_EQ(input.touchCount(), 0);
}

TEST(WindowInput, WheelAndTextReachTheInput) {
  InputState input;
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.preciseY = -2;
  wheel.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  // The accented letter takes more than one byte in UTF-8, so this also shows that text arrives
  // whole.
  std::snprintf(text.text.text, sizeof text.text.text, "%s", "é!");
  EXPECT_TRUE(engine::FeedInput(wheel, kHeight, input));
  EXPECT_TRUE(engine::FeedInput(text, kHeight, input));
  input.BeginFrame();
  EXPECT_EQ(input.mouseScrollDelta().y, -2);
  EXPECT_EQ(input.inputString(), "é!");
}

}  // namespace
