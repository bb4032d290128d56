// 10,000 ray casts against 1,000 colliders (turned and scaled boxes, balls, capsules): the physics
// query against a plain loop doing the same intersection tests on world shapes worked out beforehand.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "bench_support.h"
#include "engine/core/scene_object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/intersect.h"
#include "engine/physics/physics.h"
#include "engine/physics/sphere_collider.h"
#include "scratch_engine.h"

namespace {

// Taking the kinds in turn gives 334 boxes, 333 balls and 333 capsules.
constexpr int kColliders = 1'000;
constexpr int kRays = 10'000;
// Longer than the room's diagonal of about 143, so a ray can reach any collider in its way. Both
// cases must use the same reach.
constexpr float kReach = 200;

using engine::Quaternion;
using engine::Vector3;

// World casts i % 3 to this, so the values must stay 0, 1 and 2.
enum class Kind { Box, Ball, Capsule };

struct Placement {
  Kind kind;
  Vector3 position, scale;
  Quaternion rotation;
};

// The same colliders and rays in every case: a 100 x 20 x 100 room filled at random, with rays from
// anywhere in it in any direction.
struct World {
  std::vector<Placement> placements;
  std::vector<engine::Ray> rays;

  World() {
    // The fixed seed repeats the same room in every run. All draws come from this one generator,
    // so adding or removing one changes everything drawn after it.
    std::mt19937 random(42);
    std::uniform_real_distribution<float> across(-50, 50), height(0, 20), unit(-1, 1), size(0.5f, 2), angle(0, 360);
    for (int i = 0; i < kColliders; ++i) {
      const Kind kind = static_cast<Kind>(i % 3);
      placements.push_back({kind, {across(random), height(random), across(random)},
                            {size(random), size(random), size(random)},
                            Quaternion::Euler(angle(random), angle(random), angle(random))});
    }
    for (int i = 0; i < kRays; ++i) {
      Vector3 direction{unit(random), unit(random), unit(random)};
      // A vector this short gives no dependable direction. For example (0.01, 0.02, 0.01) has a
      // squared length of 0.0006 and is replaced.
      if (direction.sqrMagnitude() < 1e-3f) direction = Vector3::forward();
      rays.emplace_back(Vector3{across(random), height(random), across(random)}, direction);
    }
  }
};

const World& TheWorld() {
  static const World world;
  return world;
}

// What the colliders amount to in world space, worked out once: the baseline's input.
struct PlainShapes {
  // The box stays axis-aligned in its own space and the matrix takes the ray there, so turning and
  // uneven scaling need no other test.
  struct Box {
    engine::Matrix4x4 worldToLocal;
    engine::intersect::Box box;
  };
  std::vector<Box> boxes;
  std::vector<engine::intersect::Sphere> balls;
  std::vector<engine::intersect::Capsule> capsules;
};

void BM_PlainLoop_10kRaysOver1kShapes(benchmark::State& state) {
  const World& world = TheWorld();
  PlainShapes shapes;
  for (const Placement& p : world.placements) {
    const engine::Matrix4x4 matrix = engine::Matrix4x4::TRS(p.position, p.rotation, p.scale);
    // A ball stays round under uneven scaling and takes the largest factor: scale (0.5, 2, 1)
    // gives radius 1.
    const float largest = std::max({p.scale.x, p.scale.y, p.scale.z});
    switch (p.kind) {
      case Kind::Box:
        // A unit cube about the origin; the size comes from the scale inside the matrix.
        shapes.boxes.push_back({matrix.AffineInverse(), {{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}}});
        break;
      case Kind::Ball:
        shapes.balls.push_back({p.position, 0.5f * largest});
        break;
      case Kind::Capsule: {
        const Vector3 axis = p.rotation * Vector3::up();
        // The length follows y and the radius the larger of x and z: scale (1, 1.5, 0.8) gives
        // length 3 and radius 0.5.
        const float radius = 0.5f * std::max(p.scale.x, p.scale.z);
        shapes.capsules.push_back(engine::UprightCapsule(p.position, axis, 2 * p.scale.y, radius));
        break;
      }
    }
  }
  // The shapes are built before the timed loop, so only the intersection tests are measured.
  long hits = 0;
  for (auto _ : state) {
    for (const engine::Ray& ray : world.rays) {
      // best is both the nearest hit so far and the limit handed to each test. After hits at 30
      // and then 12, a shape at 50 no longer counts, so the order of the three loops does not
      // matter.
      float best = kReach, t;
      Vector3 normal, bestNormal;
      bool hit = false;
      for (const auto& b : shapes.boxes) {
        if (engine::intersect::RayBox(ray.origin, ray.direction, b.worldToLocal, b.box, best, t, normal)) {
          best = t, bestNormal = normal, hit = true;
        }
      }
      for (const auto& s : shapes.balls) {
        if (engine::intersect::RaySphere(ray.origin, ray.direction, s, best, t, normal)) {
          best = t, bestNormal = normal, hit = true;
        }
      }
      for (const auto& c : shapes.capsules) {
        if (engine::intersect::RayCapsule(ray.origin, ray.direction, c, best, t, normal)) {
          best = t, bestNormal = normal, hit = true;
        }
      }
      hits += hit;
      // Keeps the compiler from dropping the work on the normals, which nothing else reads.
      benchmark::DoNotOptimize(bestNormal);
    }
  }
  // Both cases report this; a clear difference means they did not test the same shapes, and their
  // times cannot be compared.
  state.counters["hits/pass"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PlainLoop_10kRaysOver1kShapes)->Unit(benchmark::kMillisecond);

void BM_Physics_10kRaycastsOver1kColliders(benchmark::State& state) {
  const World& world = TheWorld();
  bench_support::ScratchEngine engine;
  for (const Placement& p : world.placements) {
    // The colliders keep their default sizes and only the transform shapes them, so the 0.5 and 2
    // in the plain loop have to agree with those defaults.
    engine::SceneObject& object = engine.scene().CreateObject("collider");
    object.transform().SetLocalPosition(p.position);
    object.transform().SetLocalRotation(p.rotation);
    object.transform().SetLocalScale(p.scale);
    switch (p.kind) {
      case Kind::Box: object.AddComponent<engine::BoxCollider>(); break;
      case Kind::Ball: object.AddComponent<engine::SphereCollider>(); break;
      case Kind::Capsule: object.AddComponent<engine::CapsuleCollider>(); break;
    }
  }
  long hits = 0;
  engine::RaycastHit hit;
  for (auto _ : state) {
    // Raycast's result adds 0 or 1, and hit is reused for every ray.
    for (const engine::Ray& ray : world.rays) hits += engine::Physics::Raycast(ray, hit, kReach);
    benchmark::DoNotOptimize(hit.normal);
  }
  state.counters["hits/pass"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Physics_10kRaycastsOver1kColliders)->Unit(benchmark::kMillisecond);

void PrintRatios(const bench_support::RatioReporter& times) {
  // The names must match the registered ones exactly. Only a unit is set on these two, so they
  // carry no suffix.
  times.PrintRatio("BM_Physics_10kRaycastsOver1kColliders", "BM_PlainLoop_10kRaysOver1kShapes", "(aim: within 1.5x)");
}

}  // namespace

int main(int argc, char** argv) { return bench_support::RunWithRatios(argc, argv, PrintRatios); }
