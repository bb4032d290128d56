// World matrices of a 10,000-object hierarchy after its root moved: the transforms' cached matrices
// against a plain loop doing the same matrix products over arrays.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench_support.h"
#include "engine/core/scene_object.h"
#include "engine/math/matrix4x4.h"
#include "scratch_engine.h"

namespace {

constexpr int kObjects = 10'000;
constexpr int kChildren = 4;  // each object's children, filled breadth first: about seven levels

struct LocalPose {
  engine::Vector3 position;
  engine::Quaternion rotation;
  engine::Vector3 scale;
};

LocalPose PoseOf(int i) {
  return {{static_cast<float>(i % 7) * 0.5f, 1, static_cast<float>(i % 5) * 0.25f},
          engine::Quaternion::Euler(static_cast<float>(i % 11) * 10, static_cast<float>(i % 13) * 20, 0),
          {1, 1.01f, 0.99f}};
}

int ParentOf(int i) { return (i - 1) / kChildren; }

// The same tree as arrays: object i's parent comes before it, so one pass in order finds every world
// matrix. The local matrices are kept, as the transforms keep them: only the products are redone.
void BM_PlainLoop_10kWorldMatrices(benchmark::State& state) {
  std::vector<engine::Matrix4x4> local(kObjects), world(kObjects);
  for (int i = 0; i < kObjects; ++i) {
    const LocalPose p = PoseOf(i);
    local[i] = engine::Matrix4x4::TRS(p.position, p.rotation, p.scale);
  }
  float x = 0;
  for (auto _ : state) {
    x += 0.001f;
    local[0] = engine::Matrix4x4::TRS({x, 0, 0}, engine::Quaternion::identity(), engine::Vector3::one());
    world[0] = local[0];
    for (int i = 1; i < kObjects; ++i) world[i] = world[ParentOf(i)] * local[i];
    benchmark::DoNotOptimize(world.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PlainLoop_10kWorldMatrices);

void BM_Transforms_10kWorldMatrices(benchmark::State& state) {
  bench_support::ScratchEngine engine;
  std::vector<engine::Transform*> transforms;
  transforms.reserve(kObjects);
  transforms.push_back(&engine.scene().CreateObject("root").transform());
  for (int i = 1; i < kObjects; ++i) {
    engine::SceneObject& child = transforms[ParentOf(i)]->sceneObject().CreateChild("node");
    const LocalPose p = PoseOf(i);
    child.transform().SetLocalPosition(p.position);
    child.transform().SetLocalRotation(p.rotation);
    child.transform().SetLocalScale(p.scale);
    transforms.push_back(&child.transform());
  }
  float x = 0;
  for (auto _ : state) {
    x += 0.001f;
    transforms[0]->SetLocalPosition({x, 0, 0});
    for (engine::Transform* t : transforms) benchmark::DoNotOptimize(t->localToWorldMatrix().m[12]);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Transforms_10kWorldMatrices);

void PrintRatios(const bench_support::RatioReporter& times) {
  times.PrintRatio("BM_Transforms_10kWorldMatrices", "BM_PlainLoop_10kWorldMatrices", "(aim: within 1.5x)");
}

}  // namespace

int main(int argc, char** argv) { return bench_support::RunWithRatios(argc, argv, PrintRatios); }
