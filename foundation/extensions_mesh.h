#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/world/mesh_renderer.h"

namespace KestrionCommons::Utils::Extensions {

// Meshes built from plain vertex and index lists for a mesh holder.
class MeshHolderExtensions {
 public:
  // A new mesh of the vertices and triangles, UVs from GetUvs and recomputed normals, as the holder's own.
  static void SetMesh(engine::MeshFilter& holder, const std::vector<engine::Vector3>& vertices,
                      const std::vector<std::int32_t>& triangles);
  static void SetMesh(engine::MeshFilter& holder,
                      const std::pair<std::vector<engine::Vector3>, std::vector<std::int32_t>>& lists) {
    SetMesh(holder, lists.first, lists.second);
  }
  // `count` UVs cycling through (0, 0), (0, 1), (1, 1), (1, 0).
  static std::vector<engine::Vector2> GetUvs(int count);
};

}  // namespace KestrionCommons::Utils::Extensions
