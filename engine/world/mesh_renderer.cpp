/*
 * Tracks whether a filter's mesh is shared or its own, and places that mesh's box in the world.
 */
#include "engine/world/mesh_renderer.h"

#include "engine/core/transform.h"

namespace engine {

void MeshFilter::SetSharedMesh(std::shared_ptr<Mesh> mesh) {
  mesh_ = std::move(mesh);
  // Setting the filter's own mesh again keeps it as its own; another mesh releases it, so mesh()
  // will copy anew.
  if (mesh_ != own_) own_.reset();
}

std::shared_ptr<Mesh> MeshFilter::mesh() {
  if (mesh_ && mesh_ != own_) {
    own_ = std::make_shared<Mesh>(*mesh_);
    own_->name = mesh_->name + " Instance";
    mesh_ = own_;
  }
  return mesh_;
}

void MeshFilter::SetMesh(std::shared_ptr<Mesh> mesh) {
  mesh_ = std::move(mesh);
  own_ = mesh_;
}

Bounds MeshRenderer::bounds() const {
  const MeshFilter* filter = GetComponent<MeshFilter>();
  if (filter == nullptr || !filter->sharedMesh()) return Renderer::bounds();
  return filter->sharedMesh()->bounds().Transformed(transform().localToWorldMatrix());
}

}  // namespace engine
