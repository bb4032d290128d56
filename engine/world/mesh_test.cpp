/*
 * Checks the built-in meshes by geometry rather than by index lists: the winding gives each
 * triangle's facing, which is compared with where the triangle lies or with a known direction. The
 * later tests cover what Mesh refuses and what it drops when vertices go away. The last one
 * follows a shared mesh through MeshFilter and checks the renderer's world box.
 */
#include "engine/world/mesh.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/world/builtin_meshes.h"
#include "engine/world/mesh_renderer.h"
#include "testing/engine_harness.h"

namespace engine {
namespace {

// The cross product is left unnormalised: its direction is the drawn side and its length twice the
// triangle's area. A triangle with no area gives zero.
Vector3 Facing(const Mesh& mesh, std::size_t triangle) {
  // triangles() returns a new vector; binding it to a const reference keeps it alive until the
  // function ends.
  const auto& t = mesh.triangles();
  const auto& v = mesh.vertices();
  const Vector3 a = v[static_cast<std::size_t>(t[triangle * 3])], b = v[static_cast<std::size_t>(t[triangle * 3 + 1])],
                c = v[static_cast<std::size_t>(t[triangle * 3 + 2])];
  return Vector3::Cross(b - a, c - a);
}

Vector3 Centre(const Mesh& mesh, std::size_t triangle) {
  const auto& t = mesh.triangles();
  const auto& v = mesh.vertices();
  return (v[static_cast<std::size_t>(t[triangle * 3])] + v[static_cast<std::size_t>(t[triangle * 3 + 1])] +
          v[static_cast<std::size_t>(t[triangle * 3 + 2])]) /
         3.0f;
}

TEST(BuiltinMeshTest, TheInsideSphereFacesItsCentre) {
  auto sphere = MakeInsideSphereMesh(16, 8);
  const std::size_t count = sphere->triangles().size() / 3;
  // 16 segments by 8 rings at two triangles per cell is 256; the 16 cells around each pole lose
  // one each, leaving 224.
  ASSERT_EQ(count, 16u * 8u * 2u - 2u * 16u) << "one triangle per cell at the poles";
  for (std::size_t i = 0; i < count; ++i) {
    // The sphere is centred on the origin, so Centre is also the outward direction. A negative dot
    // product means the triangle faces inwards; one without area would give 0 and fail too.
    ASSERT_LT(Vector3::Dot(Facing(*sphere, i), Centre(*sphere, i)), 0) << "triangle " << i << " faces outwards";
  }
  for (std::size_t i = 0; i < sphere->normals().size(); ++i) {
    ASSERT_EQ(sphere->normals()[i], -sphere->vertices()[i]) << "normals point at the centre";
  }
  EXPECT_EQ(sphere->bounds().size(), Vector3(2, 2, 2));
}

TEST(BuiltinMeshTest, TheInsideSphereMapsTheMiddleOfThePictureAheadAndTheSeamBehind) {
  auto sphere = MakeInsideSphereMesh(64, 32);
  // Collects the UVs of every vertex at one position, so that a point stored twice shows up as two
  // entries.
  auto uvsAt = [&](Vector3 direction) {
    std::vector<Vector2> found;
    for (std::size_t i = 0; i < sphere->vertices().size(); ++i) {
      if (sphere->vertices()[i] == direction) found.push_back(sphere->uv()[i]);
    }
    return found;
  };
  struct Case {
    Vector3 direction;
    Vector2 uv;
  };
  const float d = std::sqrt(0.5f);
  // Across, u is 0.5 plus the angle from +z towards +x over 360: 45 degrees gives 0.625 and 90
  // gives 0.75. Upwards, v is 0.5 plus the elevation over 180, so 45 degrees up gives 0.75. With
  // 64 by 32 cells a step is 5.625 degrees, so these directions fall on vertices.
  for (const Case& c : {Case{{0, 0, 1}, {0.5f, 0.5f}}, Case{{1, 0, 0}, {0.75f, 0.5f}}, Case{{-1, 0, 0}, {0.25f, 0.5f}},
                        Case{{d, 0, d}, {0.625f, 0.5f}}, Case{{0, d, d}, {0.5f, 0.75f}}, Case{{0, -d, d}, {0.5f, 0.25f}}}) {
    const auto found = uvsAt(c.direction);
    ASSERT_EQ(found.size(), 1u) << c.direction.x << " " << c.direction.y << " " << c.direction.z;
    EXPECT_NEAR(found[0].x, c.uv.x, 1e-5f);
    EXPECT_NEAR(found[0].y, c.uv.y, 1e-5f);
  }
  // Straight behind, the seam: the same point twice, at both edges of the picture.
  const auto seam = uvsAt({0, 0, -1});
  // Two vertices are needed here, since a single one could not hold both u = 0 and u = 1. The
  // checks below also rely on the u = 0 vertex being stored first.
  ASSERT_EQ(seam.size(), 2u);
  EXPECT_FLOAT_EQ(seam[0].x, 0);
  EXPECT_FLOAT_EQ(seam[1].x, 1);
}

TEST(BuiltinMeshTest, FlatMeshesAndTheCubeFaceTheirWay) {
  struct Case {
    const char* name;
    Vector3 facing;  // every triangle's, for the flat ones
  };
  for (const Case& c : {Case{"builtin/Quad", {0, 0, -1}}, Case{"builtin/Plane", {0, 1, 0}}}) {
    SCOPED_TRACE(c.name);
    auto mesh = MakeBuiltinMesh(c.name);
    ASSERT_TRUE(mesh);
    for (std::size_t i = 0; i < mesh->triangles().size() / 3; ++i) EXPECT_EQ(Facing(*mesh, i).normalized(), c.facing);
    for (const Vector3& n : mesh->normals()) EXPECT_EQ(n, c.facing);
    EXPECT_EQ(mesh->uv().size(), mesh->vertices().size());
  }
  auto cube = MakeCubeMesh();
  // Six faces of two triangles with three indices each.
  ASSERT_EQ(cube->triangles().size(), 36u);
  for (std::size_t i = 0; i < 12; ++i) {
    // A face's triangles sit on its side of the cube: the axis of the centre's largest component.
    const Vector3 c = Centre(*cube, i);
    int axis = 0;
    // On the face x = 0.5, a triangle's centre is 0.5 along x but only a sixth from zero along y
    // and z, so the largest component picks the face.
    for (int a = 1; a < 3; ++a) {
      if (std::abs(c[a]) > std::abs(c[axis])) axis = a;
    }
    Vector3 out;
    out[axis] = c[axis] > 0 ? 1.0f : -1.0f;
    EXPECT_EQ(Facing(*cube, i).normalized(), out) << "triangle " << i;
  }
  EXPECT_EQ(cube->bounds().size(), Vector3(1, 1, 1));
}

TEST(MeshTest, TrianglesThatDoNotFitAreRefusedAndTheMeshKept) {
  testing_support::EngineHarness harness;
  Mesh mesh;
  mesh.name = "tile";
  // A unit square whose corners run clockwise seen from -z, which is why the normals below are (0,
  // 0, -1).
  mesh.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}});
  mesh.SetSubMeshCount(2);
  ASSERT_TRUE(mesh.SetTriangles({0, 1, 2}, 0));
  ASSERT_TRUE(mesh.SetTriangles({0, 2, 3}, 1));
  // One refusal for each rule: index 4 with vertices 0 to 3, two indices that make no whole
  // triangle, sub-mesh 2 when only 0 and 1 exist, and one UV for four vertices.
  EXPECT_FALSE(mesh.SetTriangles({0, 1, 4}, 0));
  EXPECT_FALSE(mesh.SetTriangles({0, 1}, 0));
  EXPECT_FALSE(mesh.SetTriangles({0, 1, 2}, 2));
  EXPECT_FALSE(mesh.SetUVs(0, {{0, 0}}));
  EXPECT_TRUE(harness.Log().Contains("Mesh \"tile\": index 4 is outside the 4 vertices"));
  EXPECT_EQ(mesh.GetTriangles(0), (std::vector<std::int32_t>{0, 1, 2}));
  EXPECT_EQ(mesh.triangles(), (std::vector<std::int32_t>{0, 1, 2, 0, 2, 3}));
  EXPECT_TRUE(mesh.uv().empty());

  mesh.RecalculateNormals();
  for (const Vector3& n : mesh.normals()) EXPECT_EQ(n, Vector3(0, 0, -1));
  EXPECT_EQ(mesh.bounds().center, Vector3(0.5f, 0.5f, 0));

  // One vertex instead of four counts as shrinking, so triangles and normals go.
  mesh.SetVertices({{0, 0, 0}});
  EXPECT_TRUE(mesh.triangles().empty()) << "triangles that no longer fit are dropped";
  EXPECT_TRUE(mesh.normals().empty());
}

TEST(MeshTest, AFilterCopiesItsSharedMeshBeforeItChanges) {
  testing_support::EngineHarness harness;
  SceneObject& object = harness.scene().CreateObject("Screen");
  object.transform().SetLocalPosition({0, 0, 5});
  object.transform().SetLocalScale({4, 2, 1});
  auto& filter = object.AddComponent<MeshFilter>();
  auto& renderer = object.AddComponent<MeshRenderer>();
  auto shared = MakeQuadMesh();
  filter.SetSharedMesh(shared);
  EXPECT_EQ(renderer.bounds().center, Vector3(0, 0, 5));
  // The quad is 1 by 1 and flat, so the scale (4, 2, 1) makes it 4 by 2 with no depth.
  EXPECT_EQ(renderer.bounds().size(), Vector3(4, 2, 0));

  std::shared_ptr<Mesh> own = filter.mesh();
  own->SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}});
  // The second call finds the filter already holding its own mesh and returns it without copying.
  EXPECT_EQ(filter.mesh(), own);
  EXPECT_EQ(shared->vertices().front(), Vector3(-0.5f, -0.5f, 0)) << "the shared mesh stays as it was";
  filter.SetMesh(shared);
  EXPECT_EQ(filter.mesh(), shared) << "a mesh given as its own is not copied";
}

}  // namespace
}  // namespace engine
