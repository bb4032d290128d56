/*
 * Tests rays against a mesh's triangles and swept spheres against its oriented box. Rays stay in
 * world space: each triangle is transformed on the fly and the nearest front-facing hit is kept.
 * The sweep builds a world box from the mesh's local bounds and the cached pose, then hands it to
 * the shared box sweep. A collider without a mesh meets nothing.
 */
#include "engine/physics/mesh_collider.h"

#include <cmath>

#include "engine/data/fields.h"
#include "engine/physics/sweep.h"

namespace engine {
namespace {

// Moller-Trumbore, front faces only: the ray must meet the side Cross(b - a, c - a) points to.
bool RayTriangle(const Vector3& origin, const Vector3& direction, const Vector3& a, const Vector3& b, const Vector3& c,
                 float& t, Vector3& normal) {
  const Vector3 ab = b - a, ac = c - a;
  const Vector3 facing = Vector3::Cross(ab, ac);
  // For a = (0, 0, 0), b = (0, 1, 0), c = (1, 0, 0) the facing is (0, 0, -1), so a ray along +z
  // passes and one along -z is dropped.
  if (Vector3::Dot(facing, direction) >= 0) return false;
  const Vector3 p = Vector3::Cross(direction, ac);
  const float det = Vector3::Dot(ab, p);
  // Guards the division below against rays nearly in the triangle's plane and triangles with
  // almost no area.
  if (std::fabs(det) < 1e-12f) return false;
  const float inv = 1 / det;
  const Vector3 s = origin - a;
  const float u = Vector3::Dot(s, p) * inv;
  // u and v are the weights of b and c at the crossing point, and a gets the rest, so the point is
  // inside only if neither is negative and their sum is at most 1.
  if (u < 0 || u > 1) return false;
  const Vector3 q = Vector3::Cross(s, ab);
  const float v = Vector3::Dot(direction, q) * inv;
  if (v < 0 || u + v > 1) return false;
  t = Vector3::Dot(ac, q) * inv;
  if (t < 0) return false;
  normal = facing.normalized();
  return true;
}

}  // namespace

bool MeshCollider::IntersectRay(const Vector3& origin, const Vector3& direction, float maxDistance, float& distance,
                                Vector3& normal) const {
  if (!sharedMesh) return false;
  // Only the forward matrix is used, so an object flattened along an axis can still be hit, and t
  // is already a world distance.
  const Matrix4x4& world = *Pose().localToWorld;
  const auto& vertices = sharedMesh->vertices();
  bool found = false;
  float best = maxDistance;
  for (int s = 0; s < sharedMesh->subMeshCount(); ++s) {
    const std::vector<std::int32_t>& triangles = sharedMesh->GetTriangles(s);
    // The bound skips an incomplete triple at the end of the index list.
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
      const Vector3 a = world.MultiplyPoint3x4(vertices[static_cast<std::size_t>(triangles[i])]);
      const Vector3 b = world.MultiplyPoint3x4(vertices[static_cast<std::size_t>(triangles[i + 1])]);
      const Vector3 c = world.MultiplyPoint3x4(vertices[static_cast<std::size_t>(triangles[i + 2])]);
      float t = 0;
      Vector3 n;
      // The equal case lets a hit at exactly maxDistance count; between triangles at the same
      // distance the later one wins.
      if (RayTriangle(origin, direction, a, b, c, t, n) && t <= best) {
        best = t;
        normal = n;
        found = true;
      }
    }
  }
  if (found) distance = best;
  return found;
}

bool MeshCollider::SweepSphere(const Vector3& sphereCenter, float radius, const Vector3& direction, float maxDistance,
                               float& distance, Vector3& normal) const {
  if (!sharedMesh || sharedMesh->vertexCount() == 0) return false;
  const WorldPose& pose = Pose();
  // Must come before the loop, which divides by each axis scale.
  if (pose.flat) return false;
  const Matrix4x4& world = *pose.localToWorld;
  const Bounds& local = sharedMesh->bounds();
  sweep::OrientedBox box;
  box.center = world.MultiplyPoint3x4(local.center);
  for (int axis = 0; axis < 3; ++axis) {
    // Dividing the matrix column by its length leaves a unit axis, and the scale moves into the
    // extents: a half-size of 1 under a scale of 3 becomes 3.
    box.axes[axis] = Vector3{world.m[axis * 4], world.m[axis * 4 + 1], world.m[axis * 4 + 2]} / pose.axisScale[axis];
    box.extents[axis] = local.extents[axis] * pose.axisScale[axis];
  }
  return sweep::Box(sphereCenter, radius, direction, box, maxDistance, distance, normal);
}

Bounds MeshCollider::bounds() const {
  const Matrix4x4& world = *Pose().localToWorld;
  // Without a mesh the box is a point at the object's position.
  return sharedMesh ? sharedMesh->bounds().Transformed(world) : Bounds(world.GetPosition(), Vector3::zero());
}

void MeshCollider::Fields(FieldVisitor& visitor) { visitor.Field("sharedMesh", sharedMesh); }

}  // namespace engine
