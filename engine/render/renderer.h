// One frame's drawing: every camera's view of the scene (two eyes while XR is on), then the screen-space
// canvases and the subtitle of the video drawn.
#pragma once

#include <memory>

#include "engine/render/canvas_renderer.h"
#include "engine/render/eye_buffers.h"
#include "engine/render/font_face.h"
#include "engine/render/texture_cache.h"
#include "engine/render/world_renderer.h"

namespace engine {
class Camera;
}

namespace engine::render {

// Owns the GL objects of drawing; made and used while the window's context is current.
//
// Cameras draw in depth order, each into its viewport after clearing it to its background colour. While XR
// is on, the cameras that render to an eye draw that eye with their per-eye matrices into an eye texture
// of the XR eye-texture size, and the two eyes are shown side by side; cameras that render to no eye then
// draw over the window as without XR.
class Renderer {
 public:
  Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  void Render(UiSystem& ui, int width, int height);
  const std::shared_ptr<FontLibrary>& fonts() const { return fonts_; }

 private:
  void DrawEyes(const std::vector<Camera*>& cameras, const UiSystem& ui, int width, int height);

  std::shared_ptr<FontLibrary> fonts_;
  TextureCache textures_;
  CanvasRenderer canvases_;
  WorldRenderer world_;
  EyeBuffers eyes_;
};

}  // namespace engine::render
