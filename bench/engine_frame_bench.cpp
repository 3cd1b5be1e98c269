#include <benchmark/benchmark.h>

#include "engine/box_collider.h"
#include "engine/engine.h"
#include "engine/sphere_collider.h"

namespace {

// A light per-frame component, like a coin's spin.
class Spinner : public engine::Component {
 public:
  void Update() override { transform().Rotate({0.0f, 90.0f * engine::Time::Current().deltaTime(), 0.0f}); }
};

// 100 pieces x 20 children (2000 objects), each child with a trigger box and a spinner,
// and the runner's sphere as the one contact source: one 50 Hz frame per iteration.
void BM_FrameStep2000Objects(benchmark::State& state) {
  engine::Engine& engine = engine::Engine::Shared();
  engine.Reset();
  engine::Scene& scene = engine.scene();
  for (int p = 0; p < 100; ++p) {
    engine::GameObject& piece = scene.CreateObject("piece");
    piece.transform().SetPosition({0.0f, 0.0f, p * 10.0f});
    for (int c = 0; c < 19; ++c) {
      engine::GameObject& child = scene.CreateObject("part", &piece);
      child.transform().SetLocalPosition({static_cast<float>(c % 3) - 1.0f, 0.0f, static_cast<float>(c) * 0.5f});
      child.AddComponent<engine::BoxCollider>().isTrigger = true;
      child.AddComponent<Spinner>();
    }
  }
  engine::GameObject& runner = scene.CreateObject("runner");
  auto& sphere = runner.AddComponent<engine::SphereCollider>();
  engine.physics().AddContactSource(sphere);
  float z = 0.0f;
  for (auto _ : state) {
    z += 0.2f;
    if (z > 1000.0f) z = 0.0f;
    runner.transform().SetPosition({0.0f, 0.0f, z});
    engine.Step(0.02);
  }
  state.counters["objects"] = static_cast<double>(scene.ObjectCount());
  engine.Reset();
}
BENCHMARK(BM_FrameStep2000Objects)->Unit(benchmark::kMicrosecond);

}  // namespace
