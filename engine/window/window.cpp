/*
 * Opens an SDL window with an OpenGL context and ties it to the engine's frame. PreFrame applies
 * screen changes, then drains SDL's events into input, focus, pause and size; Draw renders the UI
 * system at the stored size and swaps the buffers. Screenshot renders the same way but reads the
 * back buffer instead of presenting it. Until Open succeeds, the frame steps return at once and
 * Screenshot gives null.
 */
#include "engine/window/window.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdlib>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/render/gl.h"
#include "engine/render/renderer.h"
#include "engine/render/text_style.h"
#include "engine/services/file_io.h"
#include "engine/core/application.h"
#include "engine/ui/screen.h"
#include "engine/ui/system.h"
#include "engine/window/window_input.h"

namespace engine {

Window::Window(Engine& engine) : engine_(engine) {
  // Input and the UI come first, so their frame steps run before the window's.
  engine.Extension<InputSystem>();
  engine.Extension<UiSystem>();
}

Window::~Window() {
  // The renderer goes first, while the GL context it was created under still exists.
  renderer_.reset();
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) {
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
}

bool Window::DisplayAvailable() {
  auto set = [](const char* name) {
    const char* value = std::getenv(name);
    // A variable set to an empty string counts as unset.
    return value != nullptr && *value != '\0';
  };
  return set("DISPLAY") || set("WAYLAND_DISPLAY");
}

bool Window::Open(const WindowOptions& options, std::string* error) {
  // Releases whatever exists so far and nulls both handles, so isOpen stays false and Open can be
  // tried again.
  auto fail = [&](std::string why) {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    context_ = nullptr;
    window_ = nullptr;
    Log::Warning("No window: " + why);
    if (error) *error = std::move(why);
    return false;
  };
  // Opening twice is harmless: the existing window stays and the new options are ignored.
  if (window_) return true;
  if (!DisplayAvailable()) {
    if (error) *error = "no display";
    return false;
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail(std::string("video: ") + SDL_GetError());
  // SDL reads these attributes when it creates the window and context, so they must be set before
  // either.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);  // shaped masks
  window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                             options.height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return fail(std::string("window: ") + SDL_GetError());
  }
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    const std::string why = std::string("OpenGL 3.3: ") + SDL_GetError();
    SDL_DestroyWindow(window_);
    // Cleared so that fail does not destroy the window a second time.
    window_ = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return fail(why);
  }
  // Needs the current context made above. Pacing is reported only when vsync was asked for and SDL
  // accepted the interval; otherwise the frame loop must time itself.
  paced_ = options.vsync && SDL_GL_SetSwapInterval(1) == 0;
  if (!options.vsync) SDL_GL_SetSwapInterval(0);
  renderer_ = std::make_unique<render::Renderer>();
  // Layout measures text with the renderer's own fonts, so the renderer has to exist first.
  engine_.Extension<UiSystem>().SetTextMetrics(std::make_shared<render::FontTextMetrics>(renderer_->fonts()));
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  SetSize(w, h);
  Log::Info(std::string("Window open, OpenGL ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
            reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  return true;
}

// Keeps the window's size and the UI's screen size in step; both are in drawable pixels.
void Window::SetSize(int width, int height) {
  width_ = width;
  height_ = height;
  engine_.Extension<UiSystem>().SetScreenSize({static_cast<float>(width), static_cast<float>(height)});
}

void Window::PreFrame() {
  if (!window_) return;
  // The app turned the screen (portrait or landscape): the window takes the new shape.
  if (Screen::width() != width_ || Screen::height() != height_) SDL_SetWindowSize(window_, Screen::width(), Screen::height());
  // The desktop's screen saver stands for the display's sleep.
  const bool keepAwake = Screen::sleepTimeout() == SleepTimeout::NeverSleep;
  // The two values being equal means the saver is in the wrong state: staying awake needs it
  // disabled. SDL is called only when something has to change.
  if (keepAwake == static_cast<bool>(SDL_IsScreenSaverEnabled())) {
    keepAwake ? SDL_DisableScreenSaver() : SDL_EnableScreenSaver();
  }
  InputState& input = engine_.Extension<InputSystem>().state();
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    // Input gets each event first, and one it consumes is not looked at below. The height is read
    // per event, so a resize applies to the events after it.
    if (FeedInput(event, height_, input)) continue;
    if (event.type == SDL_QUIT) {
      // Only recorded here; the window stays open until its owner acts on quitRequested.
      quitRequested_ = true;
    } else if (event.type == SDL_WINDOWEVENT) {
      switch (event.window.event) {
        // As on a phone, an app that loses focus is paused until it has it again.
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          focused_ = true;
          Application::SetFocus(true);
          // Resuming takes both focus and a window that is not minimised. Whichever of the two
          // events comes last lifts the pause: a window restored without focus stays paused until
          // focus arrives.
          if (!minimised_) Application::SetPaused(false);
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          focused_ = false;
          Application::SetFocus(false);
          Application::SetPaused(true);
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
          minimised_ = true;
          Application::SetPaused(true);
          break;
        case SDL_WINDOWEVENT_RESTORED:
          minimised_ = false;
          if (focused_) Application::SetPaused(false);
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED: {
          int w = 0, h = 0;
          // On a high-DPI display the drawable can be larger than the window: at scale 2, a 540 by
          // 960 window draws 1080 by 1920 pixels.
          SDL_GL_GetDrawableSize(window_, &w, &h);
          SetSize(w, h);
          break;
        }
        default: break;
      }
    }
  }
}

void Window::Render() {
  renderer_->Render(engine_.Extension<UiSystem>(), width_, height_);
}

void Window::Draw() {
  if (!window_) return;
  Render();
  SDL_GL_SwapWindow(window_);
}

std::shared_ptr<Texture> Window::Screenshot() {
  if (!window_) return nullptr;
  // Laid out afresh: objects destroyed since the last frame must not be drawn from the old list.
  engine_.Extension<UiSystem>().UpdateCanvases();
  Render();
  glFinish();
  PixelBuffer rows(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // The frame was just rendered and not swapped, so it is still in the back buffer.
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  // GL's rows run bottom up; pictures are top row first.
  const size_t stride = static_cast<size_t>(width_) * 4;
  PixelBuffer flipped(rows.size());
  for (int y = 0; y < height_; ++y) {
    // In a picture 4 rows high, output row 0 comes from GL row 3 and row 3 from GL row 0.
    std::copy_n(rows.data() + static_cast<size_t>(height_ - 1 - y) * stride, stride, flipped.data() + static_cast<size_t>(y) * stride);
  }
  // Forces every pixel opaque, since blending can leave other alpha values in the framebuffer.
  for (size_t i = 3; i < flipped.size(); i += 4) flipped[i] = 255;
  return std::make_shared<Texture>(width_, height_, std::move(flipped));
}

// Each step that fails returns false with its own reason, and nothing is written unless the
// picture was taken and encoded.
bool Window::SaveScreenshot(const std::filesystem::path& file, std::string* error) {
  auto shot = Screenshot();
  if (!shot) {
    if (error) *error = "no window";
    return false;
  }
  const std::string png = shot->EncodeToPNG();
  if (png.empty()) {
    if (error) *error = "the picture could not be encoded";
    return false;
  }
  std::string why;
  if (!file_io::WriteFileAtomically(file, png, why)) {
    if (error) *error = why;
    return false;
  }
  return true;
}

}  // namespace engine
