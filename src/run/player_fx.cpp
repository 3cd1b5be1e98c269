/*
 * Creates one scene object with a particle system for each runner effect, starts and stops them,
 * and carries them along with the runner. The Fx value is the index throughout: it selects the row
 * in the table of looks, the object and the system. The constructor builds everything from that
 * table, and Start and Stop then act only while all the systems are alive. Follow places every
 * object from the runner's position and heading, using Placement to allow for the character's size
 * and for slides.
 */
#include "run/player_fx.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/particle_system.h"
#include "engine/transform.h"

namespace {

using Fx = PlayerFx::Fx;

// Which placement an effect takes: its own fixed offset, or one of the four the character
// decides (and the slide lowers).
enum class Place { Fixed, Shield, Bubble, ScoreBonus, Magnet };

// The offset is used only by Fixed rows. The others leave it empty because Placement takes theirs
// from the character's positions.
struct FxLook {
  Fx fx;
  std::string_view name;
  Place place;
  glm::vec3 offset;
  engine::ParticleSettings settings;
};

// Arguments are positional, and many neighbours are plain floats, so two swapped values in a row
// would still compile. Check the order here when editing the table.
engine::ParticleSettings Settings(float rate, int burst, float duration, float lifetime, float radius, bool shell,
                                  glm::vec3 velocity, float spread, float gravity, float drag, float startSize,
                                  float endSize, glm::vec4 startColor, glm::vec4 endColor, bool local, int max) {
  engine::ParticleSettings s;
  s.rate = rate;
  s.burst = burst;
  s.duration = duration;
  s.lifetime = lifetime;
  s.radius = radius;
  s.shell = shell;
  s.velocity = velocity;
  s.spread = spread;
  s.gravity = gravity;
  s.drag = drag;
  s.startSize = startSize;
  s.endSize = endSize;
  s.startColor = startColor;
  s.endColor = endColor;
  s.localSpace = local;
  s.maxParticles = max;
  return s;
}

// Keeps the colour and takes only alpha to 0, so particles vanish without shifting hue.
glm::vec4 Fade(glm::vec4 color) { return {color.r, color.g, color.b, 0.0f}; }

// A burst plays once: it emits its particles and stops by itself.
constexpr float kBurst = 0.01f;

// Rows must stand in the order of the Fx enum, because LookOf indexes by its value and nothing
// compares a row's own fx field with its position. A new effect needs its row at the matching
// place.
const std::array<FxLook, PlayerFx::kCount>& Looks() {
  const glm::vec4 dust{0.8f, 0.7f, 0.55f, 0.45f};
  const glm::vec4 boost{1.0f, 0.82f, 0.3f, 0.85f};
  const glm::vec4 magnet{0.55f, 0.8f, 1.0f, 0.9f};
  // Scaling a colour scales its alpha too: bubblePop multiplies this by 1.4, so 0.45 becomes 0.63.
  const glm::vec4 bubble{0.62f, 0.9f, 1.0f, 0.45f};
  const glm::vec4 shield{1.0f, 0.85f, 0.3f, 0.7f};
  const glm::vec4 smoke{0.85f, 0.83f, 0.9f, 0.7f};
  const glm::vec4 green{0.5f, 1.0f, 0.55f, 0.7f};
  const glm::vec4 spark{1.0f, 0.95f, 0.45f, 0.95f};
  const glm::vec4 electric{0.75f, 0.9f, 1.0f, 0.95f};
  const glm::vec4 wand{0.85f, 0.55f, 1.0f, 0.9f};
  const glm::vec3 up{0.0f, 1.0f, 0.0f};
  // Built on the first call and kept for the rest of the program, so references to its rows stay
  // valid.
  static const std::array<FxLook, PlayerFx::kCount> kLooks = {{
      {Fx::bubble, "bubble", Place::Bubble, {}, Settings(45, 30, 0, 0.6f, 1.05f, true, {}, 0.05f, 0, 0, 0.28f, 0.3f, bubble, Fade(bubble), true, 60)},
      {Fx::bubblePop, "bubblePop", Place::Bubble, {}, Settings(0, 28, kBurst, 0.4f, 1.0f, true, {}, 2.5f, 0, 1, 0.18f, 0.02f, bubble * 1.4f, Fade(bubble), false, 28)},
      {Fx::bubbleInside, "bubbleInside", Place::Bubble, {}, Settings(8, 0, 0, 1.0f, 0.5f, false, up * 0.5f, 0.1f, 0, 0, 0.1f, 0.16f, bubble, Fade(bubble), true, 12)},
      {Fx::poofSmoke, "poofSmoke", Place::Fixed, {0.0f, 0.8f, 0.0f}, Settings(0, 22, kBurst, 0.9f, 0.5f, false, {}, 1.6f, -0.4f, 2, 0.4f, 1.1f, smoke, Fade(smoke), false, 22)},
      {Fx::poofTrail, "poofTrail", Place::Fixed, {0.0f, 0.6f, -0.2f}, Settings(25, 0, 0, 0.6f, 0.3f, false, {0.0f, 0.3f, -0.5f}, 0.2f, 0, 1, 0.3f, 0.65f, smoke, Fade(smoke), false, 24)},
      {Fx::poofPop, "poofPop", Place::Fixed, {0.0f, 0.8f, 0.0f}, Settings(0, 16, kBurst, 0.5f, 0.4f, false, {}, 2.0f, 0, 2, 0.3f, 0.7f, smoke, Fade(smoke), false, 16)},
      {Fx::shieldRings, "shieldRings", Place::Shield, {}, Settings(22, 0, 0, 0.8f, 0.8f, true, up * 1.3f, 0.0f, 0, 0, 0.2f, 0.1f, shield, Fade(shield), true, 24)},
      {Fx::shieldInside, "shieldInside", Place::Shield, {}, Settings(6, 0, 0, 1.0f, 0.4f, false, up * 0.8f, 0.1f, 0, 0, 0.3f, 0.2f, shield * 0.8f, Fade(shield), true, 8)},
      {Fx::shieldBreak, "shieldBreak", Place::Shield, {}, Settings(0, 30, kBurst, 0.5f, 0.8f, true, up, 3.0f, 4, 1, 0.2f, 0.05f, shield, Fade(shield), false, 30)},
      {Fx::boostTrail, "boostTrail", Place::Fixed, {0.0f, 0.9f, -0.35f}, Settings(70, 0, 0, 0.55f, 0.25f, false, {0.0f, 0.2f, -1.0f}, 0.3f, 0, 0, 0.4f, 0.05f, boost, glm::vec4(1.0f, 0.3f, 0.1f, 0.0f), false, 48)},
      {Fx::magicMagnet, "magicMagnet", Place::Magnet, {}, Settings(34, 0, 0, 0.7f, 0.95f, true, up * 0.7f, 0.3f, 0, 0, 0.16f, 0.03f, magnet, Fade(magnet), true, 32)},
      {Fx::stumbleProof, "stumbleProof", Place::Shield, {}, Settings(15, 0, 0, 0.8f, 0.6f, true, up * 0.7f, 0.1f, 0, 0, 0.16f, 0.05f, green, Fade(green), true, 16)},
      {Fx::stumbleProofStatic, "stumbleProofStatic", Place::Shield, {}, Settings(0, 20, kBurst, 0.6f, 0.6f, true, up, 1.5f, 0, 1, 0.2f, 0.05f, green, Fade(green), false, 20)},
      {Fx::scoreBonusElectric, "scoreBonusElectric", Place::ScoreBonus, {}, Settings(0, 18, 0.6f, 0.25f, 0.5f, false, {}, 1.5f, 0, 0, 0.12f, 0.04f, electric, Fade(electric), true, 24)},
      {Fx::scoreBonusSmoke, "scoreBonusSmoke", Place::ScoreBonus, {}, Settings(0, 10, kBurst, 0.8f, 0.4f, false, up * 0.5f, 0.6f, 0, 1, 0.3f, 0.7f, smoke, Fade(smoke), false, 10)},
      {Fx::scoreBonusSpark, "scoreBonusSpark", Place::ScoreBonus, {}, Settings(0, 16, kBurst, 0.5f, 0.2f, false, up, 3.0f, 5, 0, 0.12f, 0.04f, spark, Fade(spark), false, 16)},
      {Fx::dustSlide, "dustSlide", Place::Fixed, {0.0f, 0.1f, 0.25f}, Settings(40, 0, 0, 0.5f, 0.25f, false, {0.0f, 0.6f, -2.0f}, 0.6f, 0, 1, 0.25f, 0.75f, dust, Fade(dust), false, 32)},
      {Fx::dustLand, "dustLand", Place::Fixed, {0.0f, 0.05f, 0.0f}, Settings(0, 16, kBurst, 0.5f, 0.35f, false, up * 0.6f, 1.8f, 0, 2, 0.22f, 0.65f, dust, Fade(dust), false, 16)},
      {Fx::objectGrab, "objectGrab", Place::Fixed, {0.0f, 1.0f, 0.3f}, Settings(0, 12, kBurst, 0.4f, 0.2f, false, up * 0.8f, 2.2f, 3, 0, 0.14f, 0.03f, spark, Fade(spark), false, 36)},
      {Fx::magicWand, "magicWand", Place::Fixed, {0.3f, 1.2f, 0.4f}, Settings(0, 14, kBurst, 0.5f, 0.1f, false, {0.0f, 0.0f, 9.0f}, 0.8f, 0, 0, 0.18f, 0.04f, wand, Fade(wand), false, 28)},
      {Fx::qixDisappear, "qixDisappear", Place::Fixed, {0.0f, 1.0f, 0.0f}, Settings(0, 30, kBurst, 0.7f, 0.6f, false, {}, 2.0f, 0, 2, 0.25f, 0.05f, glm::vec4(1.0f), glm::vec4(1.0f, 1.0f, 1.0f, 0.0f), false, 30)},
  }};
  return kLooks;
}

const FxLook& LookOf(Fx fx) { return Looks()[static_cast<std::size_t>(fx)]; }

}  // namespace

PlayerFx::PlayerFx() {
  engine::Scene& scene = engine::Engine::Shared().scene();
  for (int i = 0; i < kCount; ++i) {
    const FxLook& look = Looks()[static_cast<std::size_t>(i)];
    engine::GameObject& object = scene.CreateObject("fx:" + std::string(look.name));
    objects_[i] = &object;
    systems_[i] = &object.AddComponent<engine::ParticleSystem>();
    systems_[i]->settings = look.settings;
    // Adding the index gives each system a different seed, so effects that start together don't
    // draw the same random sequence.
    systems_[i]->Seed(kRandomSeed + static_cast<std::uint32_t>(i));
  }
}

PlayerFx::~PlayerFx() {
  engine::Scene& scene = engine::Engine::Shared().scene();
  for (const engine::Handle<engine::GameObject>& handle : objects_) {
    engine::GameObject* object = handle.Get();
    // The scene may have destroyed an object already, or be about to; only those still standing
    // are removed here.
    if (object != nullptr && !object->IsPendingDestroy()) scene.DestroyImmediate(*object);
  }
}

std::string_view PlayerFx::Name(Fx fx) { return LookOf(fx).name; }

// Dereferences the handle without a check, so a caller must know the system exists. Start and Stop
// ask IsLive first.
engine::ParticleSystem& PlayerFx::System(Fx fx) const { return *systems_[static_cast<std::size_t>(fx)].Get(); }

// All or nothing: a single lost system makes Start and Stop do nothing for every effect.
bool PlayerFx::IsLive() const {
  return std::all_of(systems_.begin(), systems_.end(), [](const auto& system) { return system.Get() != nullptr; });
}

void PlayerFx::Start(Fx fx) {
  if (!IsLive()) return;
  engine::ParticleSystem& system = System(fx);
  // A burst asked for again while its last one still plays bursts again.
  if (system.settings.duration > 0.0f) system.Stop();
  system.Play();
}

void PlayerFx::Stop(Fx fx) {
  if (IsLive()) System(fx).Stop();
}

void PlayerFx::StartShieldEffects() {
  Start(Fx::shieldRings);
  Start(Fx::shieldInside);
}

void PlayerFx::StopShieldEffects() {
  Stop(Fx::shieldRings);
  Stop(Fx::shieldInside);
}

void PlayerFx::StartScoreBonusEffects() {
  Start(Fx::scoreBonusElectric);
  Start(Fx::scoreBonusSmoke);
  Start(Fx::scoreBonusSpark);
}

void PlayerFx::StopScoreBonusEffects() {
  Stop(Fx::scoreBonusElectric);
  Stop(Fx::scoreBonusSmoke);
  Stop(Fx::scoreBonusSpark);
}

void PlayerFx::ShootWandParticle() {
  // Counts shots asked for, so it goes up even when the systems are gone and nothing is shown.
  ++cur_shoot_id;
  Start(Fx::magicWand);
}

// Checks each handle by itself rather than through IsLive, so surviving systems are cleared even
// if others are lost. The slide flags return to standing, while the character's size is kept.
void PlayerFx::ResetAll() {
  for (const auto& handle : systems_) {
    if (engine::ParticleSystem* system = handle.Get()) system->Clear();
  }
  shieldSlide_ = scoreBonusSlide_ = magnetSlide_ = false;
  cur_shoot_id = 0;
}

// Gives the offset in the runner's own space, before the heading is applied. During a slide the
// score bonus and magnet drop by the full kSlideDrop, the shield group by a fifth of it, and the
// bubble not at all.
glm::vec3 PlayerFx::Placement(Fx fx) const {
  const FxLook& look = LookOf(fx);
  const glm::vec3 drop{0.0f, -kSlideDrop, 0.0f};
  switch (look.place) {
    case Place::Fixed:
      return look.offset;
    case Place::Shield:
      return (smallCharacter_ ? shieldEffectsBrisellaPosition : shieldEffectsOriginalPosition) +
             (shieldSlide_ ? drop * 0.2f : glm::vec3(0.0f));
    case Place::Bubble:
      return smallCharacter_ ? velsasBubbleBrisellaPosition : velsasBubbleOriginalPosition;
    case Place::ScoreBonus:
      return (smallCharacter_ ? scoreBonusElectricBrisellaPosition : scoreBonusElectricOriginalPosition) +
             (scoreBonusSlide_ ? drop : glm::vec3(0.0f));
    case Place::Magnet:
      return (smallCharacter_ ? magicMagnetBrisellaPosition : magicMagnetOriginalPosition) +
             (magnetSlide_ ? drop : glm::vec3(0.0f));
  }
  // Reached only by a value outside the enum, since each Place returns from its own case.
  return look.offset;
}

void PlayerFx::Follow(const glm::vec3& runnerPosition, const glm::vec3& facing) {
  // The vertical part is dropped so that effects stay upright when the runner heads up or down a
  // slope.
  const glm::vec3 flat{facing.x, 0.0f, facing.z};
  // Yaw 0 faces +z, and facing +x gives a quarter turn. A heading with no flat part has no yaw to
  // compute, so 0 is used.
  const float yaw = glm::length(flat) > 1e-5f ? std::atan2(flat.x, flat.z) : 0.0f;
  const engine::Quaternion turn = glm::angleAxis(yaw, glm::vec3(0.0f, 1.0f, 0.0f));
  for (int i = 0; i < kCount; ++i) {
    // Offsets turn with the runner. The boost trail's 0.35 behind, at z -0.35, becomes x -0.35
    // when facing +x.
    const glm::vec3 at = runnerPosition + turn * Placement(static_cast<Fx>(i));
    if (engine::GameObject* object = objects_[i].Get()) object->transform().SetPositionAndRotation(at, turn);
  }
}
