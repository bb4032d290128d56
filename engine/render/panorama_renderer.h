// The inward 360 sphere: an equirectangular picture seen from its centre.
#pragma once

#include "engine/render/gl_program.h"
#include "engine/render/stage.h"
#include "engine/media/picture.h"

namespace engine::render {

class VideoPlanes;

// Draws the sphere into the current viewport by following each pixel's ray to the picture, so the
// sphere has no facets and no seam. Each eye sees its half of a packed picture.
class PanoramaRenderer {
 public:
  PanoramaRenderer();
  ~PanoramaRenderer();
  PanoramaRenderer(const PanoramaRenderer&) = delete;
  PanoramaRenderer& operator=(const PanoramaRenderer&) = delete;

  // `texture` is an RGBA picture bound to unit 0, or 0 to sample `planes` instead.
  void Draw(const View& view, PanoramaPacking packing, Eye eye, bool stereo, float aspect, GLuint texture,
            const VideoPlanes* planes);

 private:
  GlProgram program_;
  GLuint vao_ = 0;
};

}  // namespace engine::render
