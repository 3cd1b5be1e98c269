#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include <glm/vec3.hpp>

class RunnerRoutines;

// What the chasing pack needs of the runner, the sound and the HUD. Death types are the
// run's values.
class ChaserHost {
 public:
  virtual ~ChaserHost() = default;
  static constexpr int kDeathMine = 3;
  static constexpr int kDeathMineLedge = 4;
  static constexpr int kDeathWheel = 6;
  static constexpr int kDeathBaboon = 11;

  virtual bool Dying() const = 0;
  virtual void SetDying(bool on) = 0;
  virtual bool IsDead() const = 0;
  virtual int DeathType() const = 0;
  virtual bool Hold() const = 0;
  // The runner's point on the path, its transform position, heading and forward.
  virtual glm::vec3 CurrentPosition() const = 0;
  virtual glm::vec3 Position() const = 0;
  virtual glm::vec3 EulerAngles() const = 0;
  virtual glm::vec3 Forward() const = 0;
  virtual float CurrentSpeed() const = 0;
  virtual RunnerRoutines& Routines() = 0;
  // The end of the catch: the runner's death sequence by the chasers.
  virtual void KillByChasers(float runVelocity) = 0;
  virtual void CrossFadeRunner(std::string_view clip, float seconds) {}
  virtual bool DisableAudio() const { return false; }
  virtual float SoundVolume() const { return 1.0f; }
  virtual void PlayFlyInSound() {}
};

// One of the pack's three animated models.
struct ChaserModel {
  bool active = true;
  glm::vec3 localPosition{0.0f};
  glm::vec3 offset{0.0f};
  bool rendererVisible = true;
  std::string clip;
  std::string queued;
  bool playing = false;
  float chaseTime = 0.0f;
  float chaseSpeed = 1.0f;
  // Fly-in glide: seconds to wait, then on toward the offset.
  float glideWait = -1.0f;
};

// The chasing pack: three models running behind the runner at the distance the run
// controller computes, hopping with it over obstacles, chattering when close, and grabbing
// the runner when a second stumble comes too soon.
class Enemy {
 public:
  static constexpr int kLeft = 0;
  static constexpr int kMiddle = 1;
  static constexpr int kRight = 2;
  static constexpr float kJumpVelocity = 8.5f;
  static constexpr float kChatterRange = 9.0f;
  static constexpr float kGrabSpeed = 15.0f;
  static constexpr float kGrabHoldSeconds = 1.0f;
  static constexpr float kFlyInWait = 1.5f;

  static inline Enemy* main = nullptr;

  Enemy();
  ~Enemy();
  Enemy(const Enemy&) = delete;
  Enemy& operator=(const Enemy&) = delete;

  ChaserHost* Host = nullptr;
  bool enabled = true;

  bool IsJumping = false;
  bool JumpAfterDelay = false;
  float JumpDelay = 0.0f;
  float JumpVelocity = kJumpVelocity;
  bool IsOverGround = false;
  float GroundHeight = 0.0f;
  bool IsTaunting = false;
  float baboonMusicVolume = 0.6f;
  bool isAttacking = false;
  bool isGrabbing = false;
  bool isKilling = false;
  // The models, left, middle, right; an empty pack has none.
  bool hasModels = true;
  std::array<ChaserModel, 3> models;
  std::array<bool, 3> lastVisible{false, false, false};
  std::optional<glm::vec3> rootXformOffset;
  glm::vec3 runToTargetLocation{0.0f};
  glm::vec3 currentForward{0.0f};
  float timeInAir = 0.0f;
  bool hasFlownIn = false;

  // The pack's own transform.
  glm::vec3 position{0.0f};
  glm::vec3 eulerAngles{0.0f};

  // The looping chatter, when authored and audio is on.
  bool hasChatterClip = true;
  bool hasChatterSource = false;
  bool chatterPlaying = false;
  float chatterVolume = 0.5f;

  void Setup();
  void Reset();
  bool HasFlownIn() const { return hasFlownIn; }
  void FlyIn();
  // One chase step after the frame. `smoothDt` runs the pending hop down.
  void doUpdate(float dt, float smoothDt, float timeScale, float followDistance);
  // The fly-in glides, stepped every frame.
  void StepRoutines(float dt);
  void Jump(float delay);
  void StartChase();
  void StopAudio() { chatterPlaying = false; }
  bool ShouldFollowPlayer() const;
  void Kill();
  // Where the model is in the world.
  glm::vec3 ModelWorldPosition(int index) const;
  std::optional<glm::vec3> LeadPosition() const;
  // The height of the hop `seconds` into it: up to 2 and back down within one second.
  static float HopHeight(float seconds);

 private:
  void ModelUpkeep();
  void StepChatter();
  void StepGrab();
  void Play(int index, std::string_view clip);
};
