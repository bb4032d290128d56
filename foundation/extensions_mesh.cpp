/*
 * Builds meshes from plain lists and joins the meshes under a root into larger ones. CombineMeshes
 * gathers the renderers into groups by vertex count, makes a child for each group and hands both
 * to GetCombinedMeshes, which runs MergeMeshInto once per mesh. The merge step appends to lists
 * that live for one group, so its result depends on what they already hold. The finished lists
 * become a single mesh with a submesh per material, shared by the child's filter and collider.
 */
#include "foundation/extensions_mesh.h"

#include <algorithm>
#include <memory>

#include "engine/core/log.h"
#include "engine/physics/mesh_collider.h"
#include "foundation/extensions_transform.h"

namespace KestrionCommons::Utils::Extensions {
namespace {

// A group's vertex count stays below 65535, unless one mesh alone has more.
constexpr int kMaxGroupVertices = 65534;

const engine::Mesh* MeshOf(const engine::MeshRenderer& renderer) {
  const auto* holder = renderer.GetComponent<engine::MeshFilter>();
  return holder ? holder->sharedMesh().get() : nullptr;
}

engine::Vector3 Column(const engine::Matrix4x4& m, int column) {
  return {m(0, column), m(1, column), m(2, column)};
}

}  // namespace

void MeshHolderExtensions::SetMesh(engine::MeshFilter& holder, const std::vector<engine::Vector3>& vertices,
                                   const std::vector<std::int32_t>& triangles) {
  auto mesh = std::make_shared<engine::Mesh>();
  mesh->SetVertices(vertices);
  mesh->SetUVs(0, GetUvs(static_cast<int>(vertices.size())));
  mesh->SetTriangles(triangles);
  // Comes after the vertices and triangles are set, because the normals are derived from both.
  mesh->RecalculateNormals();
  holder.SetMesh(std::move(mesh));
}

std::vector<engine::Vector2> MeshHolderExtensions::GetUvs(int count) {
  static constexpr engine::Vector2 kCycle[] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  std::vector<engine::Vector2> uvs;
  for (int i = 0; i < count; ++i) uvs.push_back(kCycle[i % 4]);
  return uvs;
}

void SceneObjectExtensions::MergeMeshInto(const engine::Mesh* mesh,
                                          const std::vector<std::shared_ptr<engine::Material>>& materials,
                                          const engine::Matrix4x4& matrix, std::vector<engine::Vector3>& vertices,
                                          std::vector<engine::Vector3>& normals, std::vector<engine::Vector2>& uv1s,
                                          std::vector<engine::Vector2>& uv2s, MaterialMap& materialMap) {
  if (mesh == nullptr) return;
  // A mesh counts its indices from 0, so they are shifted by the vertices merged before it: after
  // a 4-vertex quad, index 2 becomes 6.
  const auto base = static_cast<std::int32_t>(vertices.size());
  for (const engine::Vector3& v : mesh->vertices()) vertices.push_back(matrix.MultiplyPoint3x4(v));
  // Normals are only turned, by a rotation rebuilt from the matrix's Z and Y columns, so
  // translation does not shift them and their length is kept.
  const engine::Quaternion turn = engine::Quaternion::LookRotation(Column(matrix, 2), Column(matrix, 1));
  for (const engine::Vector3& n : mesh->normals()) normals.push_back(turn * n);
  uv1s.insert(uv1s.end(), mesh->uv().begin(), mesh->uv().end());
  uv2s.insert(uv2s.end(), mesh->uv2().begin(), mesh->uv2().end());
  // Materials and submeshes pair up by index, and the shorter list ends the walk. A submesh that
  // is skipped adds no indices, though its vertices are already in the list.
  for (int s = 0; s < static_cast<int>(materials.size()) && s < mesh->subMeshCount(); ++s) {
    const std::vector<std::int32_t>& triangles = mesh->GetTriangles(s);
    const std::shared_ptr<engine::Material>& material = materials[static_cast<std::size_t>(s)];
    if (triangles.empty() || !material) continue;
    // Materials match by pointer, not by content. An entry's position later becomes both its
    // submesh number and its material slot.
    auto entry = std::find_if(materialMap.begin(), materialMap.end(), [&](const auto& e) { return e.first == material; });
    if (entry == materialMap.end()) entry = materialMap.insert(materialMap.end(), {material, {}});
    for (std::int32_t index : triangles) entry->second.push_back(index + base);
  }
}

std::shared_ptr<engine::Mesh> SceneObjectExtensions::GetCombinedMeshes(const std::vector<engine::MeshRenderer*>& renderers,
                                                                      engine::SceneObject& target) {
  auto combined = std::make_shared<engine::Mesh>();
  std::vector<engine::Vector3> vertices, normals;
  std::vector<engine::Vector2> uv1s, uv2s;
  MaterialMap materialMap;
  // Vertices go from the renderer's local space to the world and from there into the target's
  // local space, so the geometry stays in place.
  const engine::Matrix4x4 toTarget = target.transform().worldToLocalMatrix();
  for (engine::MeshRenderer* renderer : renderers) {
    const engine::Mesh* mesh = MeshOf(*renderer);
    if (mesh == nullptr) continue;
    engine::SceneObject& holder = renderer->sceneObject();
    MergeMeshInto(mesh, renderer->sharedMaterials(), toTarget * holder.transform().localToWorldMatrix(), vertices, normals,
                  uv1s, uv2s, materialMap);
    // The target may itself be one of the renderers, and it has to stay active to draw the result.
    if (&holder != &target) holder.SetActive(false);
  }
  const std::size_t count = vertices.size();
  combined->SetVertices(std::move(vertices));
  // A list is used only when it covers every vertex. A quad with 4 UVs merged with a 3-vertex mesh
  // that has none gives 4 against 7, and the UVs are left out.
  if (!normals.empty() && normals.size() == count) combined->SetNormals(std::move(normals));
  if (!uv1s.empty() && uv1s.size() == count) combined->SetUVs(0, std::move(uv1s));
  if (!uv2s.empty() && uv2s.size() == count) combined->SetUVs(1, std::move(uv2s));
  combined->SetSubMeshCount(static_cast<int>(materialMap.size()));
  std::vector<std::shared_ptr<engine::Material>> slots;
  for (std::size_t k = 0; k < materialMap.size(); ++k) {
    slots.push_back(materialMap[k].first);
    combined->SetTriangles(std::move(materialMap[k].second), static_cast<int>(k));
  }
  if (!renderers.empty()) {
    auto* renderer = target.GetComponent<engine::MeshRenderer>();
    if (renderer == nullptr) renderer = &target.AddComponent<engine::MeshRenderer>();
    renderer->SetSharedMaterials(std::move(slots));
    auto* holder = target.GetComponent<engine::MeshFilter>();
    if (holder == nullptr) holder = &target.AddComponent<engine::MeshFilter>();
    holder->SetSharedMesh(combined);
  }
  target.AddComponent<engine::MeshCollider>().sharedMesh = combined;
  return combined;
}

void SceneObjectExtensions::CombineMeshes(engine::SceneObject& root) {
  std::vector<std::vector<engine::MeshRenderer*>> groups;
  int running = 0, usable = 0;
  for (engine::MeshRenderer* renderer : root.GetComponentsInChildren<engine::MeshRenderer>()) {
    const engine::Mesh* mesh = MeshOf(*renderer);
    if (mesh == nullptr) continue;
    ++usable;
    const int n = mesh->vertexCount();
    // Only the latest group is tried. With meshes of 30000 vertices, two make 60000 and the third
    // opens a new group; a mesh above the limit gets a group that accepts no more.
    if (!groups.empty() && running + n <= kMaxGroupVertices) {
      groups.back().push_back(renderer);
      running += n;
    } else {
      groups.push_back({renderer});
      running = n;
    }
  }
  if (usable == 0) {
    engine::Log::Info("No meshes found in children. There's nothing to combine.");
    return;
  }
  if (usable == 1) {
    engine::Log::Info("Only 1 mesh found in children. There's nothing to combine.");
    return;
  }
  // Listed before the combined parts are created, since those are children of the root too and
  // would be destroyed with the rest.
  std::vector<engine::Ref<engine::SceneObject>> formerChildren;
  for (engine::SceneObject* child : root.transform().children()) formerChildren.emplace_back(child);
  for (const auto& group : groups) {
    engine::SceneObject& part = root.CreateChild("Combined Mesh");
    part.transform().SetLocalPosition(engine::Vector3::zero());
    GetCombinedMeshes(group, part);
  }
  // Runs after the merging, because the groups point at renderers that belong to these children.
  for (const auto& child : formerChildren) {
    if (child) engine::Destroy(*child);
  }
}

}  // namespace KestrionCommons::Utils::Extensions
