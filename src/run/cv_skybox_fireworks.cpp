/*
 * Launches one firework at a time near the runner, at random offsets and intervals. Update starts
 * the Launch coroutine when FireworkFlag is up; Launch places and plays a firework, waits, parks
 * it and raises the flag for the next round. Entering the catacombs cancels the round in progress.
 */
#include "run/cv_skybox_fireworks.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/game_object.h"
#include "engine/json_fields.h"
#include "engine/particle_system.h"
#include "engine/transform.h"
#include "run/game_player.h"

void CVSkyboxFireWorks::Start() {
  UpMin = 5.0f;
  UpMax = 12.0f;
  RightMin = -10.0f;
  RightMax = 10.0f;
  FireworkFlag = true;
  fireworks_.clear();
  // The paths are resolved once, so FireWorks must be filled before Start; later changes to it
  // have no effect until Start runs again.
  for (const std::string& path : FireWorks) fireworks_.push_back(transform().Find(path));
}

void CVSkyboxFireWorks::Update() {
  const GamePlayer* runner = GamePlayer::SharedInstance;
  const bool underground = runner != nullptr && runner->IsInCatacombs;
  if (underground) {
    StopCoroutine(launch_);
    launch_ = 0;
    // A stopped coroutine never reaches the line that raises the flag, so it is raised here.
    // Otherwise no firework would follow once the runner is out again.
    FireworkFlag = true;
    return;
  }
  if (!FireworkFlag || runner == nullptr) return;
  // Lowered before the coroutine starts, so later frames do not launch a second one while it
  // waits.
  FireworkFlag = false;
  launch_ = StartCoroutine(Launch());
}

// Scales a random value onto the span: 0.25 between -10 and 10 gives -5.
float CVSkyboxFireWorks::Uniform(float from, float to) { return from + look_.Value() * (to - from); }

engine::Routine CVSkyboxFireWorks::Launch() {
  engine::Transform* firework = nullptr;
  // No fireworks authored: the sky only waits.
  if (!fireworks_.empty()) firework = fireworks_[static_cast<std::size_t>(look_.Range(0, static_cast<int>(fireworks_.size())))];
  UpPick = Uniform(UpMin, UpMax);
  RightPick = Uniform(RightMin, RightMax);
  const GamePlayer* runner = GamePlayer::SharedInstance;
  if (firework != nullptr && runner != nullptr && gameObject().activeInHierarchy()) {
    const glm::vec3 forward = runner->facing;
    // The runner's own right, level with the ground.
    const glm::vec3 flat(forward.x, 0.0f, forward.z);
    // A runner facing almost straight up or down has no level direction, and normalizing a zero
    // vector would spoil the position, so world +x is used.
    const glm::vec3 right = glm::length(flat) > 1e-4f ? glm::cross(engine::kUp, glm::normalize(flat)) : glm::vec3(1, 0, 0);
    firework->SetPosition(runner->position + forward * kAhead + engine::kUp * UpPick + right * RightPick);
    if (!firework->children().empty()) {
      if (auto* burst = firework->children().front()->gameObject().GetComponent<engine::ParticleSystem>()) {
        // Stopped first so that a burst still playing from an earlier round starts afresh. Only
        // the first child is looked at.
        burst->Stop();
        burst->Play();
      }
    }
    ++launches_;
  }
  // Reversed times still wait between the two.
  co_await engine::WaitForSeconds(Uniform(std::min(MinTime, MaxTime), std::max(MinTime, MaxTime)));
  if (firework != nullptr) firework->SetPosition(GetOutOfTheWay);
  FireworkFlag = true;
}

// Absent fields keep their present values. A missing list leaves FireWorks as it is, while an
// empty array clears it.
void CVSkyboxFireWorks::ReadFields(const engine::Json& fields) {
  using engine::JsonFields;
  MinTime = JsonFields::Float(fields, "MinTime", MinTime);
  MaxTime = JsonFields::Float(fields, "MaxTime", MaxTime);
  GetOutOfTheWay = JsonFields::Vec3(fields, "GetOutOfTheWay", GetOutOfTheWay);
  const auto it = fields.find("FireWorks");
  if (it == fields.end() || !it->is_array()) return;
  FireWorks.clear();
  for (const engine::Json& path : *it)
    if (path.is_string()) FireWorks.push_back(path.get<std::string>());
}

// Writes the same keys ReadFields reads. The up and right ranges are left out because Start sets
// them itself.
void CVSkyboxFireWorks::WriteFields(engine::Json& fields) const {
  using engine::JsonFields;
  fields["MinTime"] = JsonFields::Number(MinTime);
  fields["MaxTime"] = JsonFields::Number(MaxTime);
  fields["GetOutOfTheWay"] = JsonFields::Array(GetOutOfTheWay);
  engine::Json list = engine::Json::array();
  for (const std::string& path : FireWorks) list.push_back(path);
  fields["FireWorks"] = list;
}
