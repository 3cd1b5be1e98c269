#pragma once

#include <string_view>

#include <glm/vec4.hpp>

#include "run/player_fx.h"
#include "run/runner_animation.h"
#include "run/runner_effects.h"

class GamePlayer;

// What the runner looks like: its animations and particle effects, driven by the runner's
// actions (which call them directly) and by the timed effects' cues, which this view sees
// before handing them on to the next view (the sound). Once a frame it moves the effects to
// the runner, follows the states the cues do not announce (the shield, stumble-proofing,
// the slide's lowered placements) and advances the animations.
class RunnerLook : public RunnerEffectsView {
 public:
  enum class Material { Normal, Boost };
  // The slide's effects drop this long after the slide starts.
  static constexpr float kSlideDropDelay = 0.1f;

  RunnerLook() = default;
  ~RunnerLook() override;
  RunnerLook(const RunnerLook&) = delete;
  RunnerLook& operator=(const RunnerLook&) = delete;

  // The runner's animations and effects from now on; the cues go on to the view the runner's
  // effects had.
  void Bind(GamePlayer& player);
  void Unbind();
  void Show(std::string_view cue) override;
  // After the run's frame, with the frame's game time.
  void Step(float dt);
  // A new run: every effect stops, the run clip plays.
  void Reset();

  // The character's look (its animation map is filled at creation): the small character
  // carries its effects lower.
  void SetupCharacter(bool smallCharacter, int visualIndex = 0, float size = 1.0f);
  // Which of the characters' looks the figure wears, and its size (1 the usual).
  int CharacterVisual() const { return visualIndex_; }
  float CharacterSize() const { return size_; }
  void SetPlayerMaterial(Material material) { material_ = material; }
  Material PlayerMaterial() const { return material_; }
  // Tints the runner toward `tint` over `seconds`.
  void TintPlayer(const glm::vec4& tint, float seconds = 1.0f);
  const glm::vec4& Tint() const { return tint_; }

  RunnerAnimation Animation;
  PlayerFx Fx;

 private:
  void FollowStates();

  GamePlayer* player_ = nullptr;
  RunnerEffectsView* next_ = nullptr;
  Material material_ = Material::Normal;
  int visualIndex_ = 0;
  float size_ = 1.0f;
  glm::vec4 tint_{1.0f};
  glm::vec4 tintFrom_{1.0f};
  glm::vec4 tintTo_{1.0f};
  float tintSeconds_ = 0.0f;
  float tintClock_ = 0.0f;
  bool hadShield_ = false;
  bool wasStumbleProof_ = false;
  bool slideDropped_ = false;
};
