// The meshes the engine ships: quad, plane, cube and the inside of a sphere.
#pragma once

#include <memory>
#include <string_view>

#include "engine/world/mesh.h"

namespace engine {

// A 1 x 1 square in the XY plane around the origin, facing -Z (towards a camera in front of it that looks
// along +Z), UV (0, 0) at its lower-left corner.
std::shared_ptr<Mesh> MakeQuadMesh();
// A 10 x 10 square in the XZ plane around the origin, facing up, UV (0, 0) at its (-X, -Z) corner.
std::shared_ptr<Mesh> MakePlaneMesh();
// A 1 x 1 x 1 cube around the origin, each face facing out with the whole picture on it.
std::shared_ptr<Mesh> MakeCubeMesh();

// The inside of a sphere of radius 1 around the origin, for 360 pictures seen from its centre. Its
// triangles face inwards and its UVs are equirectangular: a direction d (unit vector) has
//   u = 0.5 + atan2(d.x, d.z) / 2 pi     (0.5 straight ahead (+Z), 0.75 to the right (+X), 0.25 to the left)
//   v = 0.5 + asin(d.y) / pi             (1 straight up, 0 straight down)
// so the middle of the picture is ahead, u grows to the right as seen from inside, and the seam (u = 0 and
// u = 1, a duplicated column of vertices) is straight behind (-Z). Normals point at the centre.
// `segments` columns around (at least 3) and `rings` rows from pole to pole (at least 2).
std::shared_ptr<Mesh> MakeInsideSphereMesh(int segments = 64, int rings = 32);

// A built-in mesh by its asset name: "builtin/Quad", "builtin/Plane", "builtin/Cube",
// "builtin/InsideSphere". Each call makes a new mesh; null for any other name.
std::shared_ptr<Mesh> MakeBuiltinMesh(std::string_view name);

}  // namespace engine
