// Mesh filters (which mesh an object has) and mesh renderers (drawing it).
#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/data/fields.h"
#include "engine/world/mesh.h"
#include "engine/world/renderer.h"

namespace engine {

// Holds the mesh its object draws. The mesh the scene sets (an asset such as "builtin/InsideSphere") is
// shared; `mesh()` gives this filter its own copy the first time it is asked for, as materials do.
class MeshFilter : public Component {
 public:
  const std::shared_ptr<Mesh>& sharedMesh() const { return mesh_; }
  void SetSharedMesh(std::shared_ptr<Mesh> mesh);
  // This filter's own mesh (a copy of the shared one on the first call); null when there is none.
  std::shared_ptr<Mesh> mesh();
  // Holds `mesh` as this filter's own (no copy is made of it).
  void SetMesh(std::shared_ptr<Mesh> mesh);

  void Fields(FieldVisitor& v) override { v.Field("mesh", mesh_); }

 private:
  std::shared_ptr<Mesh> mesh_;
  std::shared_ptr<Mesh> own_;
};

// Draws the mesh of the object's mesh filter, sub-mesh i with material i.
class MeshRenderer : public Renderer {
 public:
  // The mesh's box moved into the world; a point at the position without a mesh.
  Bounds bounds() const override;
};

}  // namespace engine
