/*
 * Runs a flying attacker that either carries the runner off, leaves when its clip ends, or is shot
 * down. BeginAttack enters it in allMonkeys, Step advances the clip and the fall, and contact with
 * the runner starts the carry. Sounds, effects and the runner's fate go through the current
 * TrackEnemyHost.
 */
#include "track/monkey.h"

#include <algorithm>

#include "engine/random.h"
#include "track/enemy_drop.h"
#include "track/runner_routines.h"

Monkey::~Monkey() {
  // allMonkeys holds plain pointers, so a destroyed monkey must take itself out.
  LeaveAttackers();
  if (main == this) main = nullptr;
}

void Monkey::LeaveAttackers() { std::erase(allMonkeys, this); }

void Monkey::Play(const std::string& name, float speed) {
  clip = name;
  clipSpeed = speed;
  clipTime = 0.0f;
  clipPlaying = true;
}

void Monkey::OnActivated() {
  IsCarrying = false;
  done = false;
  killed_ = false;
  falling_ = false;
  colliderEnabled = true;
  if (TrackEnemyHost* host = TrackEnemyHost::Current()) {
    host->PlaySound("WingSFX");
    host->PlayEffect("BossBaboon");
  }
}

void Monkey::BeginAttack() {
  TrackEnemyHost* host = TrackEnemyHost::Current();
  if (host == nullptr) return;
  main = this;
  if (host->IsInvicible()) {
    DisableNow();
    return;
  }
  const float max = host->ModifiedMaxRunVelocity();
  // The clip slows with the runner: at half the maximum speed it plays at 0.35. A maximum of zero
  // or less gives 0.7.
  Play("idle", (max > 0.0f ? host->RunSpeed() / max : 1.0f) * 0.7f);
  attacking = true;
  if (std::find(allMonkeys.begin(), allMonkeys.end(), this) == allMonkeys.end()) allMonkeys.push_back(this);
  host->PlaySound("WingSFX");
  host->PlayEffect("BossBaboon");
}

void Monkey::Step(float dt) {
  if (!active) return;
  if (clipPlaying) {
    clipTime += dt * clipSpeed;
    if (clipTime >= clipLength) clipPlaying = false;
  }
  if (falling_) {
    // The fall goes first, so a clip that ends while falling does not switch the monkey off before
    // its drop.
    StepFall(dt);
  } else if (attacking && !clipPlaying) {
    done = true;
    DisableNow();
  }
}

void Monkey::DisableNow() {
  LeaveAttackers();
  colliderEnabled = false;
  active = false;
  OnDisabled();
}

void Monkey::OnDisabled() {
  attacking = false;
  falling_ = false;
}

void Monkey::OnRunnerContact() {
  TrackEnemyHost* host = TrackEnemyHost::Current();
  if (host == nullptr || !attacking || !colliderEnabled || IsCarrying) return;
  // A poof is used up by the contact, while a boost or bubble below wards it off and stays.
  if (host->HasPoof()) {
    host->EndPoof();
    return;
  }
  if (host->HasBoost() || host->HasVelsasBubble()) return;
  AttatchPlayer();
  host->CrossFadeRunner("CarriedOff01", 0.15f);
  Play("catch");
  // The release and the kill belong to the runner: this monkey may be switched off or
  // recycled before the second is over.
  host->Routines().After(kCarrySeconds, [host] {
    DetatchPlayer();
    host->KillRunnerByChasers();
  });
}

void Monkey::AttatchPlayer() {
  IsCarrying = true;
  if (TrackEnemyHost* host = TrackEnemyHost::Current()) host->AttachRunnerToMonkey(ParentingTransform() + kHangOffset);
}

void Monkey::DetatchPlayer() {
  IsCarrying = false;
  if (TrackEnemyHost* host = TrackEnemyHost::Current()) host->ReleaseRunner();
}

void Monkey::Kill() {
  // Shot down once: a second "Kill" while falling, or after, gives nothing more.
  if (killed_ || !clipPlaying || !active) return;
  killed_ = true;
  falling_ = true;
  fallHit_ = false;
  LeaveAttackers();
  colliderEnabled = false;
  TrackEnemyHost* host = TrackEnemyHost::Current();
  // The value returned by the wand shot serves as the wait before the hit; a negative one is
  // raised to zero.
  fallWait_ = host != nullptr ? std::max(0.0f, host->ShootWandParticle(position)) : 0.0f;
}

void Monkey::KillOne() {
  // Takes the latest attacker. A successful Kill removes it from the list, so the next call
  // reaches the one before.
  if (!allMonkeys.empty()) allMonkeys.back()->Kill();
}

// Works in two stages on one timer: the first expiry plays the hit and sets kFallSeconds, the
// second gives the drop and ends the fall.
void Monkey::StepFall(float dt) {
  fallWait_ -= dt;
  if (fallWait_ > 0.0f) return;
  TrackEnemyHost* host = TrackEnemyHost::Current();
  if (!fallHit_) {
    fallHit_ = true;
    Play("hit");
    if (host != nullptr) host->PlayEffect("qix_WandImpact_01");
    fallWait_ = kFallSeconds;
    return;
  }
  falling_ = false;
  attacking = false;
  if (host == nullptr) return;
  if (!host->IsTutorialMode()) {
    TrackDropKind kind;
    // kind has no value until DrawDrop succeeds, so it is read only inside this branch.
    if (EnemyDrop::DrawDrop(engine::GameRandom::Shared().Value(), GemChance, CoinChance, kind)) {
      EnemyDrop::Drop(*host, kind, ParentingTransform());
    }
  }
  // While the runner is being carried the monkey stays active even after its fall is over.
  if (!IsCarrying) active = false;
  host->PlayEffect("wandSmokeEffect");
  host->PlayEffect("wandStarEffect");
}
