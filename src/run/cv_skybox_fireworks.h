#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/random.h"

namespace engine {
class Transform;
}  // namespace engine

// Fireworks over the castle's sky: one at a time bursts fifty metres ahead of the runner,
// somewhere above and beside its way, then waits out of sight until the next. Under the
// catacombs none are launched. Which firework and where come from a source of its own: the
// sky never changes the run.
class CVSkyboxFireWorks : public engine::Component {
 public:
  static constexpr float kAhead = 50.0f;
  static constexpr std::uint32_t kLookSeed = 0xf1e3c;

  float MinTime = 1.0f;
  float MaxTime = 2.5f;
  float UpMin = 5.0f;
  float UpMax = 12.0f;
  float RightMin = -10.0f;
  float RightMax = 10.0f;
  float UpPick = 0.0f;
  float RightPick = 0.0f;
  bool FireworkFlag = true;
  // Where a firework waits between its bursts.
  engine::Vector3 GetOutOfTheWay{0.0f, -1000.0f, 0.0f};
  // The fireworks, by path under the sky; each bursts the particle effect of its first child.
  std::vector<std::string> FireWorks;

  void Start() override;
  void Update() override;
  void ReadFields(const engine::Json& fields) override;
  void WriteFields(engine::Json& fields) const override;

  // Launches so far (the frame's sky has one in the air when it is above the parked ones).
  int Launches() const { return launches_; }

 private:
  engine::Routine Launch();
  float Uniform(float from, float to);

  std::vector<engine::Transform*> fireworks_;
  engine::RoutineId launch_ = 0;
  engine::GameRandom look_{kLookSeed};
  int launches_ = 0;
};
