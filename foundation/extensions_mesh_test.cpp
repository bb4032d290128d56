/*
 * Exercises mesh building, combining and object instantiation inside an engine harness. The
 * fixture gives each test its own root and two materials, and a helper that hangs a drawn mesh
 * under a parent. Combining is judged by what it leaves in the scene: child and vertex counts,
 * material order, active flags and ray hits.
 */
#include <gtest/gtest.h>

#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics.h"
#include "engine/world/builtin_meshes.h"
#include "engine/world/material.h"
#include "foundation/extensions_mesh.h"
#include "foundation/extensions_transform.h"
#include "foundation/scene_component_extensions.h"
#include "testing/engine_harness.h"

namespace KestrionCommons::Utils::Extensions {
namespace {

using engine::Vector3;

// A strip of `vertices` points in triangles (0, 1, 2), (3, 4, 5), ...
std::shared_ptr<engine::Mesh> Strip(int vertices) {
  auto mesh = std::make_shared<engine::Mesh>();
  std::vector<Vector3> points;
  std::vector<std::int32_t> triangles;
  for (int i = 0; i < vertices; ++i) points.push_back({static_cast<float>(i % 3), static_cast<float>(i / 3), 0});
  // Points left over at the end stay unused: 30000 points give 10000 triangles, and 4 points give
  // one.
  for (int i = 0; i + 2 < vertices; i += 3) triangles.insert(triangles.end(), {i, i + 1, i + 2});
  mesh->SetVertices(points);
  mesh->SetTriangles(triangles);
  return mesh;
}

class MeshExtensions : public ::testing::Test {
 protected:
  // Returns the renderer, through which a test can place the object and later read its active
  // flag.
  engine::MeshRenderer& Drawn(engine::SceneObject& parent, const char* name, std::shared_ptr<engine::Mesh> mesh,
                              std::vector<std::shared_ptr<engine::Material>> materials) {
    engine::SceneObject& object = parent.CreateChild(name);
    object.AddComponent<engine::MeshFilter>().SetSharedMesh(std::move(mesh));
    auto& renderer = object.AddComponent<engine::MeshRenderer>();
    renderer.SetSharedMaterials(std::move(materials));
    return renderer;
  }
  testing_support::EngineHarness harness;
  // Members are initialized in the order they are declared, so the harness must stay above this
  // line, which uses its scene.
  engine::SceneObject& root = harness.scene().CreateObject("Root");
  std::shared_ptr<engine::Material> red = std::make_shared<engine::Material>("red");
  std::shared_ptr<engine::Material> blue = std::make_shared<engine::Material>("blue");
};

TEST_F(MeshExtensions, UvsCycleAndSetMeshBuildsTheHoldersOwnMesh) {
  const auto uvs = MeshHolderExtensions::GetUvs(6);
  EXPECT_EQ(uvs, (std::vector<engine::Vector2>{{0, 0}, {0, 1}, {1, 1}, {1, 0}, {0, 0}, {0, 1}}));
  auto& holder = root.AddComponent<engine::MeshFilter>();
  MeshHolderExtensions::SetMesh(holder, {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}, {0, 1, 2});
  ASSERT_TRUE(holder.sharedMesh());
  EXPECT_EQ(holder.sharedMesh()->vertexCount(), 3);
  EXPECT_EQ(holder.sharedMesh()->uv().size(), 3u);
  // (0,0,0), (0,1,0), (1,0,0) is clockwise seen from -Z: it faces there.
  EXPECT_EQ(holder.sharedMesh()->normals()[0], (Vector3{0, 0, -1}));
}

TEST_F(MeshExtensions, CombiningGroupsAtMost65534VerticesAndReplacesTheChildren) {
  // The first two strips make 60000 vertices. The third would bring that to 90000, above the
  // limit, so it starts a second group.
  for (const char* name : {"a", "b", "c"}) Drawn(root, name, Strip(30000), {red});
  SceneObjectExtensions::CombineMeshes(root);
  harness.Step();  // the former children go at the end of the frame
  const auto& children = root.transform().children();
  // Two children mean that the three originals are gone and one part per group took their place.
  ASSERT_EQ(children.size(), 2u);
  EXPECT_EQ(children[0]->GetComponent<engine::MeshFilter>()->sharedMesh()->vertexCount(), 60000);
  EXPECT_EQ(children[1]->GetComponent<engine::MeshFilter>()->sharedMesh()->vertexCount(), 30000);
  EXPECT_NE(children[1]->GetComponent<engine::MeshCollider>(), nullptr);
}

TEST_F(MeshExtensions, MaterialsBecomeSubMeshesInTheOrderFirstMetAndVerticesMoveIntoTheTarget) {
  auto& left = Drawn(root, "left", engine::MakeQuadMesh(), {red});
  left.transform().SetLocalPosition({-2, 0, 0});
  auto& right = Drawn(root, "right", engine::MakeQuadMesh(), {blue});
  right.transform().SetLocalPosition({2, 0, 0});
  // Shares the first quad's material, so its indices join submesh 0 instead of opening a third
  // one. Two quads of 6 indices each make the 12 expected below.
  Drawn(root, "again", engine::MakeQuadMesh(), {red});
  // The target stays at the origin, so the merged vertices have to carry this shift: the right
  // quad ends up at x = 2, z = 5.
  root.transform().SetPosition({0, 0, 5});
  engine::SceneObject& target = harness.scene().CreateObject("Target");
  // Called directly, the merge switches the sources off but does not destroy them, so they can
  // still be read afterwards.
  auto mesh = SceneObjectExtensions::GetCombinedMeshes(root.GetComponentsInChildren<engine::MeshRenderer>(), target);
  EXPECT_EQ(mesh->subMeshCount(), 2);
  EXPECT_EQ(target.GetComponent<engine::MeshRenderer>()->sharedMaterials(),
            (std::vector<std::shared_ptr<engine::Material>>{red, blue}));
  EXPECT_EQ(mesh->GetTriangles(0).size(), 12u) << "two red quads";
  EXPECT_FALSE(left.sceneObject().activeSelf()) << "the merged objects are switched off";
  // The combined mesh collides where the quads were, and only from their front.
  engine::RaycastHit hit;
  EXPECT_TRUE(engine::Physics::Raycast(engine::Ray({2, 0, 0}, {0, 0, 1}), hit));
  EXPECT_NEAR(hit.distance, 5, 1e-4);
  // From z = 10 this ray heads back toward the same quad at z = 5 and reaches it from behind.
  EXPECT_FALSE(engine::Physics::Raycast(engine::Ray({2, 0, 10}, {0, 0, -1}), hit)) << "the back side";
  EXPECT_FALSE(engine::Physics::Raycast(engine::Ray({0, 3, 0}, {0, 0, 1}), hit)) << "above the quads";
}

TEST_F(MeshExtensions, NothingOrOneMeshIsNotCombined) {
  // The root has no children yet, so no mesh is counted and the call returns before changing the
  // scene.
  SceneObjectExtensions::CombineMeshes(root);
  EXPECT_TRUE(harness.Log().Contains("No meshes found in children. There's nothing to combine."));
  Drawn(root, "only", Strip(3), {red});
  SceneObjectExtensions::CombineMeshes(root);
  EXPECT_TRUE(harness.Log().Contains("Only 1 mesh found in children. There's nothing to combine."));
  // The lone mesh keeps its object, because the call returns before a part is created or a child
  // destroyed.
  EXPECT_EQ(root.transform().childCount(), 1);
}

TEST_F(MeshExtensions, InstantiatedObjectsTakeTheGivenLocalPose) {
  engine::SceneObject& original = harness.scene().CreateObject("Original");
  original.transform().SetLocalPosition({1, 2, 3});
  original.transform().SetLocalScale({4, 4, 4});
  root.transform().SetPosition({10, 0, 0});
  // Without a parent or a pose the clone lands at the top level with zero position and unit scale,
  // not with the original's (1, 2, 3) and (4, 4, 4).
  engine::SceneObject& loose = ExtensionMethods::InstantiateSceneObject(root, original);
  EXPECT_EQ(loose.transform().parent(), nullptr);
  EXPECT_EQ(loose.transform().localPosition(), Vector3::zero());
  EXPECT_EQ(loose.transform().localScale(), Vector3::one());
  engine::SceneObject& placed = ExtensionMethods::InstantiateSceneObject(root, original, root.transform(), {0, 1, 0},
                                                                         {2, 2, 2}, engine::Quaternion::Euler(0, 90, 0));
  EXPECT_EQ(placed.transform().parent(), &root.transform());
  // The local (0, 1, 0) under a parent at (10, 0, 0) gives this world position.
  EXPECT_EQ(placed.transform().position(), (Vector3{10, 1, 0}));
  EXPECT_EQ(placed.transform().localScale(), (Vector3{2, 2, 2}));
  // A parent without a pose means a local position of zero, which puts the clone exactly where the
  // parent is.
  EXPECT_EQ(ExtensionMethods::InstantiateSceneObject(root, original, root.transform()).transform().position(),
            (Vector3{10, 0, 0}));
}

}  // namespace
}  // namespace KestrionCommons::Utils::Extensions
