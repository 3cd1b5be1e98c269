#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include <glm/vec3.hpp>

#include "engine/handle.h"

namespace engine {
class GameObject;
class ParticleSystem;
}  // namespace engine

// The runner's particle effects: dust, the boost trail, the magnet's sparkle, the bubble, the
// shield's rings, the poof's smoke, pickup bursts and the rest, each a particle system on its
// own scene object that follows the runner at its placement. The placements suit the active
// character (the small one carries its effects lower) and drop while the runner slides.
class PlayerFx {
 public:
  enum class Fx {
    bubble, bubblePop, bubbleInside, poofSmoke, poofTrail, poofPop, shieldRings, shieldInside, shieldBreak,
    boostTrail, magicMagnet, stumbleProof, stumbleProofStatic, scoreBonusElectric, scoreBonusSmoke,
    scoreBonusSpark, dustSlide, dustLand, objectGrab, magicWand, qixDisappear, Count
  };
  static constexpr int kCount = static_cast<int>(Fx::Count);
  // Each system's random source starts from this plus its number.
  static constexpr std::uint32_t kRandomSeed = 0xf00d5;
  // How far the slide lowers the shield, the magnet and the score bonus.
  static constexpr float kSlideDrop = 0.55f;

  PlayerFx();
  ~PlayerFx();
  PlayerFx(const PlayerFx&) = delete;
  PlayerFx& operator=(const PlayerFx&) = delete;

  static std::string_view Name(Fx fx);
  // The effect's system, while the scene still holds it.
  engine::ParticleSystem& System(Fx fx) const;
  bool IsLive() const;

  void StartBubble() { Start(Fx::bubble); }
  void StopBubble() { Stop(Fx::bubble); }
  void StartBubblePop() { Start(Fx::bubblePop); }
  void StartBubbleInside() { Start(Fx::bubbleInside); }
  void StopBubbleInside() { Stop(Fx::bubbleInside); }
  void StartPoofSmoke() { Start(Fx::poofSmoke); }
  void StartPoofTrail() { Start(Fx::poofTrail); }
  void StopPoofTrail() { Stop(Fx::poofTrail); }
  void StartPoofPop() { Start(Fx::poofPop); }
  void StartShieldEffects();
  void StopShieldEffects();
  void StartShieldBreak() { Start(Fx::shieldBreak); }
  void ResetShieldEffectsPosition() { shieldSlide_ = false; }
  void SetShieldEffectsSlidePosition() { shieldSlide_ = true; }
  void StartBoostTrail() { Start(Fx::boostTrail); }
  void StopBoostTrail() { Stop(Fx::boostTrail); }
  void StartStumbleProof() { Start(Fx::stumbleProof); }
  void StopStumbleProof() { Stop(Fx::stumbleProof); }
  void StartStumbleProofStatic() { Start(Fx::stumbleProofStatic); }
  void StartDustSlide() { Start(Fx::dustSlide); }
  void StopDustSlide() { Stop(Fx::dustSlide); }
  void StartDustLand() { Start(Fx::dustLand); }
  void StartScoreBonusEffects();
  void StopScoreBonusEffects();
  void ResetScoreBonusElectricHeight() { scoreBonusSlide_ = false; }
  void SetScoreBonusElectricSlideHeight() { scoreBonusSlide_ = true; }
  void StartMagicMagnet() { Start(Fx::magicMagnet); }
  void StopMagicMagnet() { Stop(Fx::magicMagnet); }
  void ResetMagicMagnetHeight() { magnetSlide_ = false; }
  void SetMagicMagnetSlideHeight() { magnetSlide_ = true; }
  void StartObjectGrab() { Start(Fx::objectGrab); }
  void ShootWandParticle();
  void DoQixDisappear() { Start(Fx::qixDisappear); }

  // Every effect stops and its particles go (a new run, a death).
  void ResetAll();
  // The small character carries its effects at its own placements.
  void SetSmallCharacter(bool small) { smallCharacter_ = small; }
  // Every frame: the effects move to the runner at their placements.
  void Follow(const glm::vec3& runnerPosition, const glm::vec3& facing);
  // Where an effect sits relative to the runner (x right, y up, z forward) this frame.
  glm::vec3 Placement(Fx fx) const;

  int cur_shoot_id = 0;
  // Placements: the small character's, and everyone else's.
  glm::vec3 shieldEffectsBrisellaPosition{0.0f, 0.05f, 0.0f};
  glm::vec3 velsasBubbleBrisellaPosition{0.0f, 0.75f, 0.0f};
  glm::vec3 scoreBonusElectricBrisellaPosition{0.0f, 1.5f, 0.0f};
  glm::vec3 magicMagnetBrisellaPosition{0.0f, 0.85f, 0.0f};
  glm::vec3 shieldEffectsOriginalPosition{0.0f, 0.1f, 0.0f};
  glm::vec3 velsasBubbleOriginalPosition{0.0f, 0.95f, 0.0f};
  glm::vec3 scoreBonusElectricOriginalPosition{0.0f, 1.95f, 0.0f};
  glm::vec3 magicMagnetOriginalPosition{0.0f, 1.1f, 0.0f};

 private:
  void Start(Fx fx);
  void Stop(Fx fx);

  // The scene may be cleared under the effects (a reset engine): the handles notice.
  std::array<engine::Handle<engine::GameObject>, kCount> objects_{};
  std::array<engine::Handle<engine::ParticleSystem>, kCount> systems_{};
  bool smallCharacter_ = false;
  bool shieldSlide_ = false;
  bool scoreBonusSlide_ = false;
  bool magnetSlide_ = false;
};
