// The scene seen by one camera (or one eye of it): meshes, lines and world-space canvases.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/math/matrix4x4.h"
#include "engine/render/canvas_renderer.h"
#include "engine/render/mesh_buffers.h"
#include "engine/render/surface_program.h"
#include "engine/render/video_surfaces.h"

namespace engine {
class Camera;
class LineRenderer;
class Material;
class MediaPlayer;
class ParticleSystem;
}

namespace engine::render {

// Where a view looks from and how it projects, in OpenGL's form (as the camera gives them).
struct View {
  const Camera* camera = nullptr;
  Matrix4x4 worldToView;
  Matrix4x4 projection;
  bool rightEye = false;
};

// Gathers what the scene draws once per frame (meshes uploaded, video pictures uploaded), then draws it
// into each view. Opaque meshes come first, then translucent ones from far to near, then lines, then
// particles (round billboards facing the view, far to near), then world-space canvases (which test
// depth but do not write it, so their graphics draw in their order).
// A mesh renderer whose object has a media player shows the player's picture in place of its
// material's main texture, once the player has one.
class WorldRenderer {
 public:
  WorldRenderer(TextureCache& textures, CanvasRenderer& canvases);
  ~WorldRenderer();
  WorldRenderer(const WorldRenderer&) = delete;
  WorldRenderer& operator=(const WorldRenderer&) = delete;

  void BeginFrame();
  void Draw(const View& view, const UiSystem& ui);
  void EndFrame();
  // The subtitle showing now of the first video this frame draws; empty when none.
  const std::string& subtitle() const { return subtitle_; }

 private:
  struct Item {
    const MeshBuffers* buffers = nullptr;
    int subMesh = 0;
    Surface surface;
    Matrix4x4 model;
    Vector3 centre;
    int layer = 0;
  };
  struct Line {
    const LineRenderer* line;
    Surface surface;
  };
  Surface SurfaceOf(const Material& material, MediaPlayer* video);
  void DrawItem(const Item& item);
  void DrawLine(const Line& line, Vector3 eye);
  void DrawParticles(const ParticleSystem& system, const Matrix4x4& viewToWorld, Vector3 eye);

  TextureCache& textures_;
  CanvasRenderer& canvases_;
  SurfaceProgram program_;
  MeshBufferCache meshes_;
  VideoSurfaces videos_;
  GlQuadBuffer lineBuffer_;
  GLuint white_ = 0;
  GLuint dot_ = 0;  // a soft round spot, the particles' picture
  std::vector<Item> opaque_, translucent_;
  std::vector<Line> lines_;
  std::vector<const ParticleSystem*> particles_;
  std::vector<float> billboards_;
  std::string subtitle_;
};

}  // namespace engine::render
