#include "engine/world/builtin_meshes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/math/mathf.h"

namespace engine {

namespace {

std::shared_ptr<Mesh> Finish(std::string name, std::vector<Vector3> vertices, std::vector<Vector2> uvs,
                             std::vector<std::int32_t> triangles) {
  auto mesh = std::make_shared<Mesh>();
  mesh->name = std::move(name);
  mesh->SetVertices(std::move(vertices));
  mesh->SetUVs(0, std::move(uvs));
  mesh->SetTriangles(std::move(triangles));
  mesh->RecalculateNormals();
  return mesh;
}

}  // namespace

std::shared_ptr<Mesh> MakeQuadMesh() {
  // Seen from -Z: lower-left, lower-right, upper-left, upper-right; both triangles clockwise from there.
  return Finish("Quad", {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}}, {{0, 0}, {1, 0}, {0, 1}, {1, 1}},
                {0, 2, 3, 0, 3, 1});
}

std::shared_ptr<Mesh> MakePlaneMesh() {
  // Seen from above with +Z up the page: (-X, -Z), (+X, -Z), (-X, +Z), (+X, +Z).
  return Finish("Plane", {{-5, 0, -5}, {5, 0, -5}, {-5, 0, 5}, {5, 0, 5}}, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}, {0, 2, 3, 0, 3, 1});
}

std::shared_ptr<Mesh> MakeCubeMesh() {
  std::vector<Vector3> vertices;
  std::vector<Vector2> uvs;
  std::vector<std::int32_t> triangles;
  // Each face by its outward normal and the directions of the picture's right and up as seen from outside.
  struct Face {
    Vector3 normal, right, up;
  };
  const Face faces[] = {{{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
                        {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}}};
  for (const Face& f : faces) {
    const auto base = static_cast<std::int32_t>(vertices.size());
    for (int corner = 0; corner < 4; ++corner) {
      const float u = static_cast<float>(corner % 2), v = static_cast<float>(corner / 2);
      vertices.push_back((f.normal + f.right * (u * 2 - 1) + f.up * (v * 2 - 1)) * 0.5f);
      uvs.push_back({u, v});
    }
    for (std::int32_t i : {0, 2, 3, 0, 3, 1}) triangles.push_back(base + i);
  }
  return Finish("Cube", std::move(vertices), std::move(uvs), std::move(triangles));
}

std::shared_ptr<Mesh> MakeInsideSphereMesh(int segments, int rings) {
  segments = std::max(segments, 3);
  rings = std::max(rings, 2);
  std::vector<Vector3> vertices;
  std::vector<Vector2> uvs;
  // Row r runs from the bottom pole (v = 0) to the top one (v = 1); column c from behind on the left
  // (u = 0) round through ahead (u = 0.5) to behind again (u = 1).
  for (int r = 0; r <= rings; ++r) {
    const float v = static_cast<float>(r) / static_cast<float>(rings);
    const float latitude = (v - 0.5f) * Mathf::PI;
    for (int c = 0; c <= segments; ++c) {
      const float u = static_cast<float>(c) / static_cast<float>(segments);
      const float azimuth = (u - 0.5f) * 2 * Mathf::PI;
      vertices.push_back({std::cos(latitude) * std::sin(azimuth), std::sin(latitude), std::cos(latitude) * std::cos(azimuth)});
      uvs.push_back({u, v});
    }
  }
  std::vector<std::int32_t> triangles;
  const int row = segments + 1;
  for (int r = 0; r < rings; ++r) {
    for (int c = 0; c < segments; ++c) {
      // Seen from the centre, column c + 1 is to the right of column c and row r + 1 above row r.
      const std::int32_t lowerLeft = r * row + c, lowerRight = lowerLeft + 1, upperLeft = lowerLeft + row, upperRight = upperLeft + 1;
      if (r > 0) triangles.insert(triangles.end(), {lowerLeft, upperLeft, lowerRight});
      if (r < rings - 1) triangles.insert(triangles.end(), {lowerRight, upperLeft, upperRight});
    }
  }
  auto mesh = std::make_shared<Mesh>();
  mesh->name = "InsideSphere";
  std::vector<Vector3> normals;
  for (const Vector3& p : vertices) normals.push_back(-p);
  mesh->SetVertices(std::move(vertices));
  mesh->SetNormals(std::move(normals));
  mesh->SetUVs(0, std::move(uvs));
  mesh->SetTriangles(std::move(triangles));
  return mesh;
}

std::shared_ptr<Mesh> MakeBuiltinMesh(std::string_view name) {
  if (name == "builtin/Quad") return MakeQuadMesh();
  if (name == "builtin/Plane") return MakePlaneMesh();
  if (name == "builtin/Cube") return MakeCubeMesh();
  if (name == "builtin/InsideSphere") return MakeInsideSphereMesh();
  return nullptr;
}

}  // namespace engine
