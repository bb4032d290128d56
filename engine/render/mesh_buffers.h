// Meshes on the GPU: each mesh drawn in a frame is uploaded once in that frame.
#pragma once

#include <unordered_map>
#include <vector>

#include "engine/render/gl.h"

namespace engine {
class Mesh;
}

namespace engine::render {

// One mesh's vertices (position, UV, colour) and its sub-meshes' triangles.
class MeshBuffers {
 public:
  MeshBuffers();
  ~MeshBuffers();
  MeshBuffers(const MeshBuffers&) = delete;
  MeshBuffers& operator=(const MeshBuffers&) = delete;

  void Upload(const Mesh& mesh);
  int subMeshCount() const { return static_cast<int>(ranges_.size()); }
  void DrawSubMesh(int subMesh) const;

 private:
  struct Range {
    int first = 0, count = 0;
  };
  GLuint vao_ = 0, vbo_ = 0, ebo_ = 0;
  std::vector<Range> ranges_;
};

// Meshes are re-read every frame they are drawn in (a scene may change them at any time); the buffers of
// meshes no longer drawn are freed at the frame's end.
class MeshBufferCache {
 public:
  // The buffers of the mesh, uploaded on its first use in this frame.
  const MeshBuffers& Get(const Mesh& mesh);
  void EndFrame();

 private:
  struct Entry {
    MeshBuffers buffers;
    bool usedThisFrame = false;
  };
  std::unordered_map<const Mesh*, Entry> entries_;
};

}  // namespace engine::render
