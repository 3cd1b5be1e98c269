/*
 * Plays one looping clip on a prop from a random point each time it is enabled, so that neighbours
 * do not move in step. `Awake` must find the player first; without a player or the clip, enabling
 * does nothing.
 */
#include "track/prop_monkey.h"

#include "engine/animation.h"
#include "engine/json_fields.h"
#include "engine/random.h"
#include "track/prop_animation.h"

void PropMonkey::Awake() { player_ = PropAnimation::FindPlayer(*this); }

void PropMonkey::OnEnable() {
  if (player_ == nullptr || !PropAnimation::Start(player_, animationString, PropAnimation::SceneryClipSpeed(kSpeedDivisor), 0.0f))
    return;
  // `Start` succeeded, so the clip exists and its state can be used.
  engine::Animation::State* state = player_->GetState(animationString);
  state->wrap = engine::WrapMode::Loop;
  // This draws from the shared generator, so each enabling advances its sequence.
  state->time = engine::GameRandom::Shared().Value() * state->length;
  player_->Sample();
}

// Back in the pool the monkey waits at the start of its loop.
void PropMonkey::OnDespawned() {
  if (player_ == nullptr) return;
  player_->Rewind(animationString);
  player_->Stop();
}

void PropMonkey::ReadFields(const engine::Json& fields) {
  animationString = engine::JsonFields::String(fields, "animationString", animationString);
}

void PropMonkey::WriteFields(engine::Json& fields) const { fields["animationString"] = animationString; }
