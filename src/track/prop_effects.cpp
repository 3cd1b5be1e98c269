/*
 * Stores a prop's effect paths and sound as fields, turns the paths into particle systems and
 * plays them. `Resolve` must run after the fields are read and again if `particles` changes; until
 * then there are no systems to play. Slots of `systems_` match those of `particles`.
 */
#include "track/prop_effects.h"

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/json_fields.h"
#include "engine/particle_system.h"
#include "engine/transform.h"
#include "track/prop_animation.h"
#include "track/prop_sound.h"

void PropEffects::ReadParticles(const engine::Json& fields, const std::vector<std::string_view>& names) {
  particles.resize(names.size());
  // An absent field keeps the path already in its slot, so defaults survive.
  for (std::size_t i = 0; i < names.size(); ++i) particles[i] = engine::JsonFields::String(fields, names[i], particles[i]);
}

void PropEffects::WriteParticles(engine::Json& fields, const std::vector<std::string_view>& names) const {
  // Names beyond the stored paths are written as empty strings, so each one gets a field.
  for (std::size_t i = 0; i < names.size(); ++i) fields[std::string(names[i])] = i < particles.size() ? particles[i] : "";
}

void PropEffects::ReadParticleList(const engine::Json& fields, std::string_view name) {
  const auto it = fields.find(std::string(name));
  // A missing or wrongly typed field leaves the present list alone, while an empty array clears
  // it.
  if (it == fields.end() || !it->is_array()) return;
  particles.clear();
  for (const engine::Json& path : *it)
    if (path.is_string()) particles.push_back(path.get<std::string>());
}

void PropEffects::WriteParticleList(engine::Json& fields, std::string_view name) const {
  engine::Json list = engine::Json::array();
  for (const std::string& path : particles) list.push_back(path);
  fields[std::string(name)] = list;
}

void PropEffects::ReadSound(const engine::Json& fields, bool withDelay) {
  sfx = engine::JsonFields::String(fields, "sfx", sfx);
  if (withDelay) SoundDelay = engine::JsonFields::Float(fields, "SoundDelay", SoundDelay);
}

void PropEffects::WriteSound(engine::Json& fields, bool withDelay) const {
  fields["sfx"] = sfx;
  if (withDelay) fields["SoundDelay"] = engine::JsonFields::Number(SoundDelay);
}

void PropEffects::Resolve(const engine::Component& owner) {
  systems_.clear();
  for (const std::string& path : particles) {
    engine::Transform* node = PropAnimation::NodeAt(owner, path);
    // A path that finds nothing still takes a slot as null, otherwise later indexes would shift.
    systems_.push_back(node != nullptr ? node->gameObject().GetComponent<engine::ParticleSystem>() : nullptr);
  }
}

engine::ParticleSystem* PropEffects::System(std::size_t index) const {
  return index < systems_.size() ? systems_[index] : nullptr;
}

void PropEffects::PlayAll(float speed) const {
  for (std::size_t i = 0; i < systems_.size(); ++i) Play(i, speed);
}

void PropEffects::Play(std::size_t index, float speed) const {
  engine::ParticleSystem* system = System(index);
  if (system == nullptr) return;
  system->playbackSpeed = speed;
  // A system with a set duration is stopped first so that it starts over; one without just gets
  // `Play`.
  if (system->settings.duration > 0.0f) system->Stop();
  system->Play();
}

void PropEffects::StopAndClear() const {
  for (engine::ParticleSystem* system : systems_)
    if (system != nullptr) system->Clear();
}

void PropEffects::PlaySound() const {
  PropSound* sound = PropSound::Current();
  if (sound != nullptr && HasSound()) sound->PlayAnimatedSound(sfx);
}

// A `SoundDelay` of 0.6 at speed 2 waits 0.3 seconds. The routine uses this object after the wait,
// so the object must outlive it.
engine::Routine PropEffects::PlaySoundAfterDelay(float speed) const {
  if (speed > 0.0f && SoundDelay > 0.0f) co_await engine::WaitForSeconds(SoundDelay / speed);
  PlaySound();
}
