// The shader of meshes and lines: a surface (picture or video planes) times colours, per eye.
#pragma once

#include "engine/math/matrix4x4.h"
#include "engine/render/gl_program.h"
#include "engine/render/surface.h"

namespace engine::render {

// Vertices carry position (3), UV (2) and colour (4) at attribute locations 0, 1 and 2.
class SurfaceProgram {
 public:
  SurfaceProgram();
  ~SurfaceProgram();
  SurfaceProgram(const SurfaceProgram&) = delete;
  SurfaceProgram& operator=(const SurfaceProgram&) = delete;
  bool valid() const { return program_.valid(); }

  // Makes the program current with the view's matrix; `rightEye` picks the right eye's part of packed
  // pictures, otherwise the left eye's.
  void Begin(const Matrix4x4& viewProjection, bool rightEye);
  // Binds the surface and the object's model matrix for the next draws.
  void Set(const Surface& surface, const Matrix4x4& model);
  // Gives the texture units back their textures' own sampling.
  void End();

 private:
  GlProgram program_;
  // Pictures wrap around in u; a panorama stops at its poles, a UV-mapped picture tiles.
  GLuint panoramaSampler_ = 0, tilingSampler_ = 0;
  bool rightEye_ = false;
};

}  // namespace engine::render
