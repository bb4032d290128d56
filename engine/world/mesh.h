// Meshes: vertex lists with sub-meshes of triangles.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/bounds.h"
#include "engine/math/color.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace engine {

// Vertices with optional normals, two UV sets and colours (each either empty or one per vertex), and
// sub-meshes of triangles: three indices into the vertices each, drawn with the renderer's material of
// the same index.
//
// Winding: a triangle (a, b, c) faces the side that Cross(b - a, c - a) points to, which is the side from
// which its corners are seen clockwise (left-handed axes). That side is drawn; the other is culled.
// UVs: (0, 0) is the bottom-left corner of the picture and (1, 1) its top-right; a texture's first row of
// pixels is its top (v = 1).
class Mesh {
 public:
  std::string name;

  const std::vector<Vector3>& vertices() const { return vertices_; }
  const std::vector<Vector3>& normals() const { return normals_; }
  const std::vector<Vector2>& uv() const { return uv_; }
  const std::vector<Vector2>& uv2() const { return uv2_; }
  const std::vector<Color>& colors() const { return colors_; }
  int vertexCount() const { return static_cast<int>(vertices_.size()); }

  // New vertices recompute the bounds. Fewer vertices than before drops the triangles and the
  // per-vertex lists, which no longer fit.
  void SetVertices(std::vector<Vector3> vertices);
  // A list that is neither empty nor one entry per vertex is refused (false, logged); nothing changes.
  bool SetNormals(std::vector<Vector3> normals);
  bool SetUVs(int channel, std::vector<Vector2> uvs);  // channel 0 (uv) or 1 (uv2)
  bool SetColors(std::vector<Color> colors);

  int subMeshCount() const { return static_cast<int>(subMeshes_.size()); }
  // More sub-meshes start empty; fewer drops the last ones.
  void SetSubMeshCount(int count);
  // Refused (false, logged), leaving the mesh as it was, when the count is not a multiple of three, an
  // index is outside the vertices or the sub-mesh does not exist.
  bool SetTriangles(std::vector<std::int32_t> triangles, int subMesh = 0);
  const std::vector<std::int32_t>& GetTriangles(int subMesh) const;
  // Every sub-mesh's triangles in order.
  std::vector<std::int32_t> triangles() const;

  const Bounds& bounds() const { return bounds_; }
  void RecalculateBounds();
  // Each vertex's normal is the normalised sum of the facing directions of the triangles that use it.
  void RecalculateNormals();
  void Clear();

 private:
  template <class T>
  bool FitsVertices(const std::vector<T>& list, const char* what) const;

  std::vector<Vector3> vertices_;
  std::vector<Vector3> normals_;
  std::vector<Vector2> uv_;
  std::vector<Vector2> uv2_;
  std::vector<Color> colors_;
  std::vector<std::vector<std::int32_t>> subMeshes_{1};
  Bounds bounds_;
};

}  // namespace engine
