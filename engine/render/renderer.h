// One frame's drawing: the stage (one view or two eyes), then the screen-space canvases.
#pragma once

#include <memory>

#include "engine/render/canvas_renderer.h"
#include "engine/render/font_face.h"
#include "engine/render/panorama_renderer.h"
#include "engine/render/stage.h"
#include "engine/render/video_planes.h"

namespace engine::render {

// Owns the GL objects of drawing; made and used while the window's context is current.
class Renderer {
 public:
  Renderer();
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  void Render(Stage& stage, UiSystem& ui, int width, int height);
  const std::shared_ptr<FontLibrary>& fonts() const { return fonts_; }

 private:
  // Binds the stage's picture for the panorama: an RGBA texture id, or 0 with the video's planes filled.
  bool BindPicture(Stage& stage, GLuint& texture, const VideoPlanes*& planes);
  void DrawEye(const Stage& stage, Eye eye, int x, int width, int height, GLuint texture, const VideoPlanes* planes);

  std::shared_ptr<FontLibrary> fonts_;
  CanvasRenderer canvases_;
  PanoramaRenderer panorama_;
  VideoPlanes video_;
  GLuint eyeBuffer_ = 0, eyeColour_ = 0;
  int eyeWidth_ = 0, eyeHeight_ = 0;
};

}  // namespace engine::render
