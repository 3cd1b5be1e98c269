#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/json.h"
#include "engine/routine.h"

namespace engine {
class Component;
class ParticleSystem;
}  // namespace engine

// What a scenery prop shows and plays besides its clip: its particle effects (scene nodes
// under it, by path) and its sound, heard at once or after a delay that shortens as the run
// speeds up. Every part is optional; a missing one is skipped.
class PropEffects {
 public:
  // One path per effect field, in the order of `names` ("particle01".."particle06",
  // "KillParticle"), or a list of paths under one field ("effects").
  void ReadParticles(const engine::Json& fields, const std::vector<std::string_view>& names);
  void WriteParticles(engine::Json& fields, const std::vector<std::string_view>& names) const;
  void ReadParticleList(const engine::Json& fields, std::string_view name);
  void WriteParticleList(engine::Json& fields, std::string_view name) const;
  // "sfx", and "SoundDelay" when `withDelay`.
  void ReadSound(const engine::Json& fields, bool withDelay);
  void WriteSound(engine::Json& fields, bool withDelay) const;

  // Finds the effects under the prop (its Awake).
  void Resolve(const engine::Component& owner);
  std::size_t Count() const { return systems_.size(); }
  engine::ParticleSystem* System(std::size_t index) const;

  // Every effect, or one, plays at `speed` (a burst asked for again bursts again).
  void PlayAll(float speed) const;
  void Play(std::size_t index, float speed) const;
  // Every effect stops, its particles gone (the prop's piece went back to the pool).
  void StopAndClear() const;

  // The prop's sound now, or after `SoundDelay` ÷ `speed` seconds (at once when the run
  // stands still: a delay divided by no speed never ends).
  void PlaySound() const;
  engine::Routine PlaySoundAfterDelay(float speed) const;
  bool HasSound() const { return !sfx.empty(); }

  std::vector<std::string> particles;
  std::string sfx;
  float SoundDelay = 0.0f;

 private:
  std::vector<engine::ParticleSystem*> systems_;
};
