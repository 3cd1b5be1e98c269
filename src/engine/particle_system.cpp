/*
 * Emits, moves, ages and removes the particles of one effect. Update turns frame time into effect
 * time for Simulate, which advances the living particles, drops the expired ones and only then
 * emits new ones if the system is playing. Settings are read again at each step, so a change to
 * size, colour, gravity or drag reaches living particles, while lifetime and start velocity are
 * fixed at birth.
 */
#include "engine/particle_system.h"

#include <algorithm>

#include "engine/json_fields.h"
#include "engine/time.h"
#include "engine/transform.h"

namespace engine {

void ParticleSystem::Play() {
  if (playing_) return;
  playing_ = true;
  // A fresh start forgets the elapsed time and the fraction of a particle left from the previous
  // run.
  playedFor_ = 0.0f;
  owed_ = 0.0f;
  Emit(settings.burst);
}

void ParticleSystem::Stop() { playing_ = false; }

void ParticleSystem::Clear() {
  playing_ = false;
  particles_.clear();
}

void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count; ++i) Spawn();
}

void ParticleSystem::Spawn() {
  // At the cap the request is dropped, not saved for later.
  if (static_cast<int>(particles_.size()) >= settings.maxParticles) return;
  Particle p;
  Vector3 direction = Vector3(random_.Range(-1.0f, 1.0f), random_.Range(-1.0f, 1.0f), random_.Range(-1.0f, 1.0f));
  // A vector close to zero has no usable direction and would normalize to garbage, so up stands in
  // for it.
  if (settings.shell) direction = glm::length(direction) > 1e-4f ? glm::normalize(direction) : kUp;
  const Vector3 offset = direction * settings.radius;
  const Vector3 jitter = direction * settings.spread;
  Transform& t = transform();
  if (settings.localSpace) {
    p.position = offset;
    p.velocity = settings.velocity + jitter;
  } else {
    p.position = t.position() + t.rotation() * offset;
    p.velocity = t.rotation() * settings.velocity + jitter;
  }
  // Lifetimes vary so that a burst does not vanish all at once: a setting of 2 gives 1.5 to 2
  // seconds. The floor keeps age / lifetime in Simulate from dividing by zero.
  p.lifetime = std::max(0.01f, settings.lifetime * random_.Range(0.75f, 1.0f));
  p.size = settings.startSize;
  p.color = settings.startColor;
  particles_.push_back(p);
}

Vector3 ParticleSystem::WorldPosition(const Particle& particle) const {
  if (!settings.localSpace) return particle.position;
  // Applies the emitter's rotation and position but not its scale.
  return transform().position() + transform().rotation() * particle.position;
}

void ParticleSystem::Update() { Simulate(Time::Current().deltaTime() * playbackSpeed); }

void ParticleSystem::Simulate(float seconds) {
  // Written as a negation so that NaN is turned away along with zero and negative time.
  if (!(seconds > 0.0f)) return;
  for (Particle& p : particles_) {
    p.age += seconds;
    p.velocity.y -= settings.gravity * seconds;
    // The floor stops strong drag from reversing the motion: drag 5 over 0.3 s gives 1 - 1.5,
    // which becomes 0 instead of -0.5.
    p.velocity *= std::max(0.0f, 1.0f - settings.drag * seconds);
    p.position += p.velocity * seconds;
    const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    p.size = LerpUnclamped(settings.startSize, settings.endSize, t);
    p.color = settings.startColor + (settings.endColor - settings.startColor) * t;
  }
  // Removal comes before emission so that expired particles free their places under maxParticles.
  particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                  [](const Particle& p) { return p.age >= p.lifetime; }),
                   particles_.end());
  if (!playing_) return;
  playedFor_ += seconds;
  owed_ += settings.rate * seconds;
  // Whole particles are emitted and the rest is carried over. At rate 25 and 0.1 s steps, 2.5 are
  // owed: 2 go out and 0.5 stays, so the next step owes 3.
  const int count = static_cast<int>(owed_);
  owed_ -= static_cast<float>(count);
  Emit(count);
  // Checked after emitting, so the step that reaches the duration still gives its full share.
  if (settings.duration > 0.0f && playedFor_ >= settings.duration) playing_ = false;
}

namespace {

struct FloatField {
  std::string_view name;
  float ParticleSettings::*field;
};
// Reading and writing both walk this table, so a float setting added here is loaded and saved
// under the same name.
constexpr FloatField kFloatFields[] = {
    {"rate", &ParticleSettings::rate},         {"duration", &ParticleSettings::duration},
    {"lifetime", &ParticleSettings::lifetime}, {"radius", &ParticleSettings::radius},
    {"spread", &ParticleSettings::spread},     {"gravity", &ParticleSettings::gravity},
    {"drag", &ParticleSettings::drag},         {"startSize", &ParticleSettings::startSize},
    {"endSize", &ParticleSettings::endSize},
};

}  // namespace

void ParticleSystem::ReadFields(const Json& fields) {
  // The current value is passed as the fallback for each field.
  for (const FloatField& f : kFloatFields) settings.*f.field = JsonFields::Float(fields, f.name, settings.*f.field);
  settings.burst = std::max(0, JsonFields::Int(fields, "burst", settings.burst));
  // A model may not ask for more particles than a frame can afford to draw.
  settings.maxParticles = std::clamp(JsonFields::Int(fields, "maxParticles", settings.maxParticles), 0, kMostParticles);
  settings.shell = JsonFields::Bool(fields, "shell", settings.shell);
  settings.localSpace = JsonFields::Bool(fields, "localSpace", settings.localSpace);
  settings.velocity = JsonFields::Vec3(fields, "velocity", settings.velocity);
  settings.startColor = JsonFields::Rgba(fields, "startColor", settings.startColor);
  settings.endColor = JsonFields::Rgba(fields, "endColor", settings.endColor);
}

void ParticleSystem::WriteFields(Json& fields) const {
  for (const FloatField& f : kFloatFields) fields[std::string(f.name)] = JsonFields::Number(settings.*f.field);
  fields["burst"] = settings.burst;
  fields["maxParticles"] = settings.maxParticles;
  fields["shell"] = settings.shell;
  fields["localSpace"] = settings.localSpace;
  fields["velocity"] = JsonFields::Array(settings.velocity);
  fields["startColor"] = JsonFields::Array(settings.startColor);
  fields["endColor"] = JsonFields::Array(settings.endColor);
}

}  // namespace engine
