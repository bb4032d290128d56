/*
 * Stores vertex data and keeps the triangles consistent with it. The setters that return bool
 * check the whole input before moving it in, so a refused list leaves the old one in place.
 * Vertices have to go in first, because list lengths and triangle indices are checked against
 * them. Stored indices stay below the vertex count, which lets RecalculateNormals use them
 * unchecked. SetVertices refreshes the bounds itself; normals wait for a call to
 * RecalculateNormals.
 */
#include "engine/world/mesh.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"

namespace engine {

// An empty list passes, so giving one to a setter removes that data.
template <class T>
bool Mesh::FitsVertices(const std::vector<T>& list, const char* what) const {
  if (list.empty() || list.size() == vertices_.size()) return true;
  Log::Error("Mesh \"" + name + "\": " + std::to_string(list.size()) + " " + what + " for " + std::to_string(vertices_.size()) +
             " vertices; a mesh has one per vertex or none");
  return false;
}

void Mesh::SetVertices(std::vector<Vector3> vertices) {
  // Compared before the move, which overwrites the old count.
  const bool shrinks = vertices.size() < vertices_.size();
  vertices_ = std::move(vertices);
  if (shrinks) {
    normals_.clear();
    uv_.clear();
    uv2_.clear();
    colors_.clear();
    // Empties each list but keeps the number of sub-meshes. After a cut from four vertices to one,
    // an index of 3 would point past the end.
    for (auto& subMesh : subMeshes_) subMesh.clear();
  }
  RecalculateBounds();
}

bool Mesh::SetNormals(std::vector<Vector3> normals) {
  if (!FitsVertices(normals, "normals")) return false;
  normals_ = std::move(normals);
  return true;
}

bool Mesh::SetUVs(int channel, std::vector<Vector2> uvs) {
  if (channel != 0 && channel != 1) {
    Log::Error("Mesh \"" + name + "\": there is no UV channel " + std::to_string(channel) + " (0 or 1)");
    return false;
  }
  if (!FitsVertices(uvs, "UVs")) return false;
  (channel == 0 ? uv_ : uv2_) = std::move(uvs);
  return true;
}

bool Mesh::SetColors(std::vector<Color> colors) {
  if (!FitsVertices(colors, "colours")) return false;
  colors_ = std::move(colors);
  return true;
}

// A negative count becomes 0; cast directly to size_t it would ask for a huge list.
void Mesh::SetSubMeshCount(int count) { subMeshes_.resize(static_cast<std::size_t>(std::max(count, 0))); }

bool Mesh::SetTriangles(std::vector<std::int32_t> triangles, int subMesh) {
  auto refuse = [&](const std::string& why) {
    Log::Error("Mesh \"" + name + "\": " + why + "; the triangles are not set");
    return false;
  };
  if (subMesh < 0 || subMesh >= subMeshCount()) {
    return refuse("no sub-mesh " + std::to_string(subMesh) + " of " + std::to_string(subMeshCount()));
  }
  if (triangles.size() % 3 != 0) return refuse(std::to_string(triangles.size()) + " indices are not whole triangles");
  for (std::int32_t index : triangles) {
    if (index < 0 || index >= vertexCount()) {
      return refuse("index " + std::to_string(index) + " is outside the " + std::to_string(vertexCount()) + " vertices");
    }
  }
  subMeshes_[static_cast<std::size_t>(subMesh)] = std::move(triangles);
  return true;
}

const std::vector<std::int32_t>& Mesh::GetTriangles(int subMesh) const {
  static const std::vector<std::int32_t> kNone;
  if (subMesh < 0 || subMesh >= subMeshCount()) return kNone;
  return subMeshes_[static_cast<std::size_t>(subMesh)];
}

std::vector<std::int32_t> Mesh::triangles() const {
  std::vector<std::int32_t> all;
  for (const auto& subMesh : subMeshes_) all.insert(all.end(), subMesh.begin(), subMesh.end());
  return all;
}

void Mesh::RecalculateBounds() {
  bounds_ = Bounds();
  if (vertices_.empty()) return;
  // Starts the box on a real vertex, so that the default centre is not enclosed along with the
  // mesh.
  bounds_.center = vertices_.front();
  for (const Vector3& v : vertices_) bounds_.Encapsulate(v);
}

void Mesh::RecalculateNormals() {
  std::vector<Vector3> sums(vertices_.size());
  for (const auto& subMesh : subMeshes_) {
    // Written as i + 2 because size() - 2 would wrap around for an empty sub-mesh.
    for (std::size_t i = 0; i + 2 < subMesh.size(); i += 3) {
      const auto a = static_cast<std::size_t>(subMesh[i]), b = static_cast<std::size_t>(subMesh[i + 1]),
                 c = static_cast<std::size_t>(subMesh[i + 2]);
      // Normalised before summing, so a large triangle weighs no more than a small one. The sums
      // run across sub-meshes, which smooths the border where two of them share vertices.
      const Vector3 facing = Vector3::Cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]).normalized();
      sums[a] += facing;
      sums[b] += facing;
      sums[c] += facing;
    }
  }
  for (Vector3& n : sums) n = n.normalized();
  normals_ = std::move(sums);
}

void Mesh::Clear() {
  vertices_.clear();
  normals_.clear();
  uv_.clear();
  uv2_.clear();
  colors_.clear();
  // Leaves one empty sub-mesh, so SetTriangles with its default index still works.
  subMeshes_.assign(1, {});
  bounds_ = Bounds();
}

}  // namespace engine
