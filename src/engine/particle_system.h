#pragma once

#include <cstdint>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/random.h"

namespace engine {

// How a particle system emits and how its particles live; one plain set of values per effect.
struct ParticleSettings {
  float rate = 0.0f;        // particles per second while playing
  int burst = 0;            // particles emitted at once when play starts
  float duration = 0.0f;    // seconds of emission; 0 emits until stopped
  float lifetime = 1.0f;    // seconds each particle lives
  float radius = 0.0f;      // particles start within this distance of the emitter
  bool shell = false;       // ... or exactly at it (a bubble's skin, a ring)
  Vector3 velocity{0.0f};   // the emitter-relative start velocity (emitter's frame)
  float spread = 0.0f;      // random speed added in any direction
  float gravity = 0.0f;     // metres per second squared, downwards
  float drag = 0.0f;        // the share of velocity lost per second
  float startSize = 0.2f;
  float endSize = 0.2f;
  Color startColor{1.0f};
  Color endColor{1.0f, 1.0f, 1.0f, 0.0f};
  // Particles move with the emitter (a ring around the runner) instead of staying where
  // they were born (a trail of dust).
  bool localSpace = false;
  int maxParticles = 64;
};

// A particle effect on a scene object: it emits while playing, moves and ages its particles
// every frame, and stops drawing each one when its life is over. It draws from its own
// seeded random source, so what the effects look like never changes what happens in the run.
class ParticleSystem : public Component {
 public:
  struct Particle {
    Vector3 position{0.0f};  // world, or the emitter's frame when local
    Vector3 velocity{0.0f};
    float age = 0.0f;
    float lifetime = 1.0f;
    float size = 0.0f;
    Color color{1.0f};
  };

  static constexpr int kMostParticles = 256;

  ParticleSettings settings;
  // How fast the effect runs: scenery props play theirs at the run's pace.
  float playbackSpeed = 1.0f;

  // The random source starts over from `seed`; the same seed gives the same particles.
  void Seed(std::uint32_t seed) { random_.Seed(seed); }
  // Starts emitting (the burst first); a playing system keeps going.
  void Play();
  // Stops emitting; the particles alive live out their lives.
  void Stop();
  // Stops and removes every particle.
  void Clear();
  void Emit(int count);
  bool isPlaying() const { return playing_; }
  // Playing or with particles still alive.
  bool IsAlive() const { return playing_ || !particles_.empty(); }
  const std::vector<Particle>& particles() const { return particles_; }
  // Where a particle is in the world this frame.
  Vector3 WorldPosition(const Particle& particle) const;

  void Update() override;
  void Simulate(float seconds);

  // A model's effect is authored with its settings; missing fields keep the defaults.
  void ReadFields(const Json& fields) override;
  void WriteFields(Json& fields) const override;

 private:
  void Spawn();

  GameRandom random_{0x9a271c1e};
  std::vector<Particle> particles_;
  bool playing_ = false;
  float playedFor_ = 0.0f;
  float owed_ = 0.0f;  // fractional particles carried to the next frame
};

}  // namespace engine
