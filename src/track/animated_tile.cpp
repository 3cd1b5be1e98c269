#include "track/animated_tile.h"

#include "engine/animation.h"
#include "engine/game_object.h"
#include "engine/json_fields.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "track/generic_animated_attatchment.h"
#include "track/prop_animation.h"
#include "track/track_piece.h"

void AnimatedTile::Awake() {
  player_ = PropAnimation::FindPlayer(*this);
  engine::Transform* obstacle = PropAnimation::NodeAt(*this, DontPlayIfThisIsDead);
  obstacle_ = obstacle != nullptr ? obstacle->gameObject().GetComponent<GenericAnimatedAttatchment>() : nullptr;
}

void AnimatedTile::ShowWaitingPose() {
  didAnimate_ = false;
  if (player_ == nullptr) return;
  const std::string& clip = !idleAnimString.empty() && player_->HasClip(idleAnimString) ? idleAnimString : animationString;
  if (clip == animationString) {
    PropAnimation::ShowFirstFrame(player_, clip);
    return;
  }
  player_->Play(clip);
  player_->Sample();
}

void AnimatedTile::Start() { ShowWaitingPose(); }
void AnimatedTile::OnSpawned() { ShowWaitingPose(); }

void AnimatedTile::OnEnable() {
  piece = gameObject().GetComponentInParent<TrackPiece>();
  TrackPieceAttatchment::OnEnable();
  ShowWaitingPose();
}

void AnimatedTile::OnDisable() { TrackPieceAttatchment::OnDisable(); }

void AnimatedTile::OnTriggerEnter(engine::Collider& other) {
  if (PropAnimation::IsRunner(other)) Trigger();
}

void AnimatedTile::Trigger() {
  if ((obstacle_ != nullptr && obstacle_->IsDead()) || didAnimate_) return;
  TimeTriggered = engine::Time::Current().time();
  didAnimate_ = true;
  if (player_ == nullptr || player_->IsPlaying(animationString)) return;
  const bool idlePlays = !idleAnimString.empty() && player_->IsPlaying(idleAnimString);
  PropAnimation::Start(player_, animationString, PropAnimation::SceneryClipSpeed(kSpeedDivisor), idlePlays ? kIdleFade : 0.0f);
}

void AnimatedTile::ReadFields(const engine::Json& fields) {
  using engine::JsonFields;
  animationString = JsonFields::String(fields, "animationString", animationString);
  idleAnimString = JsonFields::String(fields, "idleAnimString", idleAnimString);
  DontPlayIfThisIsDead = JsonFields::String(fields, "DontPlayIfThisIsDead", DontPlayIfThisIsDead);
}

void AnimatedTile::WriteFields(engine::Json& fields) const {
  fields["animationString"] = animationString;
  fields["idleAnimString"] = idleAnimString;
  fields["DontPlayIfThisIsDead"] = DontPlayIfThisIsDead;
}
