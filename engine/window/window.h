// The desktop window: an SDL2 window with an OpenGL 3.3 core context that draws the engine's frame.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/extension.h"
#include "engine/services/texture.h"

struct SDL_Window;

namespace engine {

class Engine;

namespace render {
class Renderer;
}

struct WindowOptions {
  std::string title = "OrvoVR";
  int width = 540;  // a phone's portrait shape by default
  int height = 960;
  bool vsync = true;
};

// The engine's window. Until Open succeeds the engine stays headless. Each frame's input step takes the
// window's events (input, focus, pause, size); the drawing step draws what the cameras see and the
// canvases and presents the picture.
class Window : public EngineExtension {
 public:
  explicit Window(Engine& engine);
  ~Window() override;

  // Whether a display can be reached (DISPLAY or WAYLAND_DISPLAY is set).
  static bool DisplayAvailable();

  // Opens the window with a GL 3.3 core context; false, with the reason, when it cannot.
  bool Open(const WindowOptions& options, std::string* error = nullptr);
  bool isOpen() const { return window_ != nullptr; }
  // Whether presenting waits for the display (vsync granted), so the frame loop need not sleep.
  bool pacedByDisplay() const { return paced_; }
  // The window closed by its user.
  bool quitRequested() const { return quitRequested_; }
  int width() const { return width_; }
  int height() const { return height_; }

  // The frame as it would be drawn now (canvases laid out afresh), top row first; empty when closed.
  std::shared_ptr<Texture> Screenshot();
  bool SaveScreenshot(const std::filesystem::path& file, std::string* error = nullptr);

  void PreFrame() override;
  void Draw() override;

 private:
  void Render();
  void SetSize(int width, int height);

  Engine& engine_;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  std::unique_ptr<render::Renderer> renderer_;
  int width_ = 0, height_ = 0;
  bool paced_ = false;
  bool quitRequested_ = false;
  bool minimised_ = false;
  bool focused_ = true;
};

}  // namespace engine
