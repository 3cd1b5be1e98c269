/*
 * Holds a balloon's clip at its first frame until the runner touches the trigger, then starts it
 * at scenery speed. Spawning rewinds the clip unconditionally, while enabling does so only if it
 * has not started, so a sway under way is not reset.
 */
#include "track/trigger_balloon_animation.h"

#include "engine/animation.h"
#include "engine/json_fields.h"
#include "track/prop_animation.h"

void TriggerBalloonAnimation::Awake() { player_ = PropAnimation::FindPlayer(*this); }

// Out of the pool the clip waits at its start, standing still.
void TriggerBalloonAnimation::Rewind() {
  // Cleared before the early return, so a pooled balloon counts as not started even without a
  // player or clip.
  started_ = false;
  if (player_ == nullptr || !player_->HasClip(animationString)) return;
  player_->Stop();
  player_->Play(animationString);
  // Speed zero keeps the clip playing without advancing; sampling then applies the starting pose
  // at once.
  player_->SetSpeed(animationString, 0.0f);
  player_->Rewind(animationString);
  player_->Sample();
}

void TriggerBalloonAnimation::OnSpawned() { Rewind(); }
void TriggerBalloonAnimation::OnEnable() {
  if (!started_) Rewind();
}

void TriggerBalloonAnimation::OnTriggerEnter(engine::Collider& other) {
  if (!PropAnimation::IsRunner(other) || player_ == nullptr) return;
  // The flag takes the result of the start, so a start that reports false still lets the next
  // enable rewind.
  started_ = PropAnimation::Start(player_, animationString, PropAnimation::SceneryClipSpeed(kSpeedDivisor), 0.0f);
}

void TriggerBalloonAnimation::ReadFields(const engine::Json& fields) {
  animationString = engine::JsonFields::String(fields, "animationString", animationString);
}

void TriggerBalloonAnimation::WriteFields(engine::Json& fields) const { fields["animationString"] = animationString; }
