// A mesh collider: the triangles of a mesh in the object's space, met from their front side.
#pragma once

#include <memory>

#include "engine/physics/collider.h"
#include "engine/world/mesh.h"

namespace engine {

// Rays hit a triangle from the side it faces (the mesh's winding). The character collider meets the
// mesh's box, turned and scaled with the object: enough for the combined scenery it is made for.
class MeshCollider : public Collider {
 public:
  std::shared_ptr<Mesh> sharedMesh;

  Bounds bounds() const override;
  void Fields(FieldVisitor& visitor) override;

 protected:
  bool IntersectRay(const Vector3& origin, const Vector3& direction, float maxDistance, float& distance,
                    Vector3& normal) const override;
  bool SweepSphere(const Vector3& sphereCenter, float radius, const Vector3& direction, float maxDistance,
                   float& distance, Vector3& normal) const override;
};

}  // namespace engine
