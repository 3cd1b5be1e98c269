/*
 * Runs the pack as plain state, with no scene objects: a position and heading, three models with
 * local positions and clip names, and flags for hop, attack, grab and kill. Setup or Reset puts it
 * at the origin, then FlyIn or StartChase sets it running. After that doUpdate places it behind
 * the runner each frame, while StepRoutines moves the models out to their offsets. An attack
 * replaces the chase with a grab, whose timing runs in the host's routines and ends in Kill.
 */
#include "track/enemy.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/random.h"
#include "track/runner_routines.h"

namespace {

// Turns a vector about the vertical axis and leaves y alone. At 90 degrees (0, 0, 1) becomes (1,
// 0, 0); the negative angle undoes the turn.
glm::vec3 RotateYaw(const glm::vec3& v, float yawDegrees) {
  const float yaw = glm::radians(yawDegrees);
  const float c = std::cos(yaw);
  const float s = std::sin(yaw);
  return glm::vec3(v.x * c + v.z * s, v.y, -v.x * s + v.z * c);
}

}  // namespace

Enemy::Enemy() { main = this; }

Enemy::~Enemy() {
  // A newer pack may have taken over `main`, so only the current holder clears it.
  if (main == this) main = nullptr;
}

void Enemy::Play(int index, std::string_view clip) {
  ChaserModel& model = models[static_cast<std::size_t>(index)];
  model.clip = std::string(clip);
  // Starting a clip drops the queued one, so a follow-up clip has to be queued after this call.
  model.queued.clear();
  model.playing = true;
}

void Enemy::Setup() {
  Reset();
  if (Host != nullptr && !Host->DisableAudio() && !hasChatterSource && hasChatterClip) {
    hasChatterSource = true;
    chatterVolume = 0.5f;
    chatterPlaying = false;
  }
  static constexpr std::array<std::string_view, 3> kIntro = {"IntroLeft", "IntroMiddle", "IntroRight"};
  static constexpr std::array<std::string_view, 3> kIdle = {"IdleLeft", "IdleMiddle", "IdleRight"};
  for (int i = 0; i < 3; ++i) {
    Play(i, kIntro[static_cast<std::size_t>(i)]);
    if (!hasFlownIn) models[static_cast<std::size_t>(i)].queued = std::string(kIdle[static_cast<std::size_t>(i)]);
  }
}

void Enemy::Reset() {
  position = glm::vec3(0.0f);
  IsJumping = JumpAfterDelay = false;
  JumpVelocity = kJumpVelocity;
  IsOverGround = false;
  GroundHeight = 0.0f;
  IsTaunting = isAttacking = isGrabbing = isKilling = false;
  timeInAir = 0.0f;
  for (int i : {kLeft, kRight}) {
    models[static_cast<std::size_t>(i)].active = true;
    lastVisible[static_cast<std::size_t>(i)] = false;
  }
  // Only a pack that had flown in needs its idle clips back, so the flag is read here before it is
  // cleared below.
  if (hasFlownIn) {
    models[kLeft].localPosition = models[kLeft].offset;
    Play(kLeft, "IdleLeft");
    Play(kMiddle, "IdleMiddle");
    models[kRight].localPosition = models[kRight].offset;
    Play(kRight, "IdleRight");
  }
  hasFlownIn = false;
  // The three run out of step.
  auto& random = engine::GameRandom::Shared();
  for (ChaserModel& model : models) {
    model.chaseTime = random.Value();
    model.chaseSpeed = random.Range(0.9f, 1.1f);
    // A negative wait cancels a glide left over from the last run.
    model.glideWait = -1.0f;
  }
  // Huddled at the origin, facing back down the track.
  eulerAngles = glm::vec3(0.0f, 180.0f, 0.0f);
  for (ChaserModel& model : models) model.localPosition = glm::vec3(0.0f);
}

void Enemy::FlyIn() {
  // One fly-in per reset: StartChase sets the same flag, so a pack already chasing ignores this
  // call.
  if (hasFlownIn) return;
  hasFlownIn = true;
  static constexpr std::array<std::string_view, 3> kFlyIn = {"FlyInLeft", "FlyInMiddle", "FlyInRight"};
  for (int i = 0; i < 3; ++i) {
    ChaserModel& model = models[static_cast<std::size_t>(i)];
    Play(i, kFlyIn[static_cast<std::size_t>(i)]);
    model.queued = "chase";
    model.glideWait = kFlyInWait;
  }
  if (Host != nullptr) Host->PlayFlyInSound();
}

void Enemy::StepRoutines(float dt) {
  for (ChaserModel& model : models) {
    // The wait has three states: negative means no glide, positive counts down, and exactly zero
    // means gliding. The max below makes the countdown stop on zero instead of skipping into the
    // negative state.
    if (model.glideWait < 0.0f) continue;
    if (model.glideWait > 0.0f) {
      model.glideWait = std::max(0.0f, model.glideWait - dt);
      continue;
    }
    const glm::vec3 delta = model.offset - model.localPosition;
    const float distance = glm::length(delta);
    // The glide covers one unit a second, so dt is also this step's length. A model 3 units from
    // its offset arrives about 3 seconds after the wait ends. Snapping at the end also keeps the
    // division below away from a zero distance.
    if (distance <= dt) {
      model.localPosition = model.offset;
      model.glideWait = -1.0f;
    } else {
      model.localPosition += delta * (dt / distance);
    }
  }
}

float Enemy::HopHeight(float seconds) {
  // The clamp holds the curve to one hop: 0.25 s gives 1, 0.5 s gives 2, and 1 s or later gives 0.
  const float t = std::clamp(seconds, 0.0f, 1.0f);
  return 1.0f - std::cos(2.0f * std::numbers::pi_v<float> * t);
}

void Enemy::doUpdate(float dt, float smoothDt, float timeScale, float followDistance) {
  if (!enabled || timeScale == 0.0f || Host == nullptr || Host->Hold()) return;
  ModelUpkeep();
  StepChatter();
  // While attacking, the pack's position and heading are left as they are; only the middle model
  // moves, within the pack.
  if (isAttacking) {
    StepGrab();
    return;
  }
  if (JumpAfterDelay) {
    JumpDelay -= smoothDt;
    if (JumpDelay <= 0.0f && !IsJumping) {
      IsJumping = true;
      JumpAfterDelay = false;
      timeInAir = 0.0f;
    }
  }
  float h = 0.0f;
  bool applyHop = false;
  if (IsJumping) {
    timeInAir += dt;
    h = HopHeight(timeInAir);
    applyHop = true;
    // The curve is back at zero after one second, so dropping the hop here causes no jump in
    // height.
    if (timeInAir >= 1.0f) {
      IsJumping = false;
      applyHop = false;
    }
  }
  // When the pack stops following, the last target and forward stay in use, so it halts behind
  // that point instead of tracking the runner.
  if (ShouldFollowPlayer()) {
    eulerAngles = Host->EulerAngles();
    runToTargetLocation = Host->CurrentPosition();
    currentForward = Host->Forward();
  }
  glm::vec3 target = runToTargetLocation;
  if (applyHop) target.y += h;
  position = target - currentForward * followDistance;
  IsOverGround = true;
}

void Enemy::ModelUpkeep() {
  // Before the fly-in and during an attack all three models are wanted, so side models switched
  // off earlier come back at their offsets.
  const bool formation = !hasFlownIn || isAttacking || isGrabbing || isKilling;
  if (formation) {
    for (int i : {kLeft, kRight}) {
      ChaserModel& model = models[static_cast<std::size_t>(i)];
      if (model.active) continue;
      model.active = true;
      Play(i, "chase");
      model.localPosition = model.offset;
      lastVisible[static_cast<std::size_t>(i)] = false;
    }
    return;
  }
  // A side model that leaves the screen stays off until the next reset, attack or fly-in.
  for (int i = 0; i < 3; ++i) {
    ChaserModel& model = models[static_cast<std::size_t>(i)];
    const bool visible = model.active && model.rendererVisible;
    // Only changes count. `lastVisible` starts false, so a side model that has not been on screen
    // yet is not switched off for being out of view; it has to be seen once and then lost.
    if (visible == lastVisible[static_cast<std::size_t>(i)]) continue;
    lastVisible[static_cast<std::size_t>(i)] = visible;
    if (!visible) {
      // The middle model is only paused, and plays on when it is seen again; it is the one that
      // does the grabbing.
      if (i == kMiddle) {
        model.playing = false;
      } else {
        model.active = false;
      }
    } else if (i == kMiddle && !model.playing) {
      model.playing = true;
    }
  }
}

void Enemy::StepChatter() {
  if (!rootXformOffset || !hasChatterSource) return;
  const float d = glm::length(Host->Position() - (position + RotateYaw(*rootXformOffset, eulerAngles.y)));
  // Volume drops by 0.12 per unit: at 5 units the factor is 0.4, which with the default 0.6 gives
  // 0.24 before the sound setting. It reaches zero at about 8.3 units, inside the 9 unit range, so
  // the loop starts and stops in silence.
  chatterVolume = baboonMusicVolume * std::clamp(1.0f - 0.12f * d, 0.0f, 1.0f) * Host->SoundVolume();
  if (d > kChatterRange && chatterPlaying) chatterPlaying = false;
  if (d < kChatterRange && !chatterPlaying && !Host->IsDead()) chatterPlaying = true;
  if (Host->IsDead()) chatterPlaying = false;
}

void Enemy::StepGrab() {
  // doUpdate comes here each frame of the attack, but the grab must start once; the routine does
  // the rest.
  if (isGrabbing) return;
  models[kMiddle].localPosition = glm::vec3(0.0f);
  isGrabbing = true;
  Host->SetDying(true);
  Host->CrossFadeRunner("CarriedOff01", 0.15f);
  Play(kMiddle, "grab");
  // The glide to the runner and the kill run on the runner, so a pack switched off by the
  // death sequence cannot leave the runner hanging.
  Enemy* pack = this;
  glm::vec3 p = ModelWorldPosition(kMiddle);
  // The target is fixed when the grab starts. A model 3 units away gets there in about 0.2 s, then
  // holds for one second before the kill.
  const glm::vec3 target = Host->Position();
  float hold = kGrabHoldSeconds;
  Host->Routines().Start([pack, p, target, hold](float dt) mutable {
    const glm::vec3 delta = target - p;
    const float distance = glm::length(delta);
    if (distance > 0.0f) {
      const float step = kGrabSpeed * dt;
      // Landing exactly on the target makes the next distance zero, which is what lets the hold
      // begin.
      p = distance <= step ? target : p + delta * (step / distance);
      // The inverse of ModelWorldPosition: subtract the pack's position, then turn back by its
      // yaw.
      pack->models[kMiddle].localPosition = RotateYaw(p - pack->position, -pack->eulerAngles.y);
      return true;
    }
    hold -= dt;
    if (hold > 0.0f) return true;
    pack->Kill();
    return false;
  });
}

void Enemy::Kill() {
  isAttacking = isGrabbing = false;
  // Stays set until Reset or StartChase, and keeps the pack from following the runner meanwhile.
  isKilling = true;
  if (Host != nullptr) Host->KillByChasers(Host->CurrentSpeed());
}

bool Enemy::ShouldFollowPlayer() const {
  if (Host == nullptr || Host->Dying() || isKilling) return false;
  // A dead runner is still followed, except after the three death types below.
  if (!Host->IsDead()) return true;
  const int type = Host->DeathType();
  return type != ChaserHost::kDeathMine && type != ChaserHost::kDeathMineLedge && type != ChaserHost::kDeathWheel;
}

void Enemy::Jump(float delay) {
  if (IsJumping) return;
  // A delay that is not a number (no speed to time it by) asks for no hop at all.
  if (std::isnan(delay) || std::isinf(delay)) return;
  if (delay <= 0.0f) {
    IsJumping = true;
    JumpAfterDelay = false;
    timeInAir = 0.0f;
    return;
  }
  // Only doUpdate counts this down; another call before the hop starts replaces the delay.
  JumpAfterDelay = true;
  JumpDelay = delay;
}

void Enemy::StartChase() {
  position.y = 0.0f;
  IsJumping = JumpAfterDelay = false;
  // Goes straight to the chase with no fly-in: the models are put on their offsets at once instead
  // of gliding there.
  JumpVelocity = kJumpVelocity;
  IsOverGround = false;
  GroundHeight = 0.0f;
  IsTaunting = isAttacking = isGrabbing = isKilling = false;
  hasFlownIn = true;
  for (int i = 0; i < 3; ++i) {
    Play(i, "chase");
    models[static_cast<std::size_t>(i)].localPosition = models[static_cast<std::size_t>(i)].offset;
  }
}

glm::vec3 Enemy::ModelWorldPosition(int index) const {
  return position + RotateYaw(models[static_cast<std::size_t>(index)].localPosition, eulerAngles.y);
}

std::optional<glm::vec3> Enemy::LeadPosition() const {
  if (!hasModels) return std::nullopt;
  return ModelWorldPosition(kMiddle);
}
