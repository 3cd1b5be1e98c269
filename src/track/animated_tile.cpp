/*
 * Holds a tile in a waiting pose until the runner enters its trigger, then plays its clip,
 * particles and sound once. Awake finds the animation player, the effects and the obstacle whose
 * death keeps the tile still. Starting, enabling and spawning each go through ShowWaitingPose,
 * which clears the flag that Trigger sets, and so make the tile ready to play again.
 */
#include "track/animated_tile.h"

#include "engine/animation.h"
#include "engine/game_object.h"
#include "engine/json_fields.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "track/generic_animated_attatchment.h"
#include "track/prop_animation.h"
#include "track/track_piece.h"

namespace {

const std::vector<std::string_view> kParticleFields = {"particle01", "particle02", "particle03",
                                                       "particle04", "particle05", "particle06"};

}  // namespace

void AnimatedTile::Awake() {
  player_ = PropAnimation::FindPlayer(*this);
  effects.Resolve(*this);
  engine::Transform* obstacle = PropAnimation::NodeAt(*this, DontPlayIfThisIsDead);
  // Stays null when the path finds no node or the node has no such component; Trigger then takes
  // the tile as unblocked.
  obstacle_ = obstacle != nullptr ? obstacle->gameObject().GetComponent<GenericAnimatedAttatchment>() : nullptr;
}

void AnimatedTile::ShowWaitingPose() {
  didAnimate_ = false;
  if (player_ == nullptr) return;
  // The idle clip is used only if it is named and the player has it; otherwise the tile rests on
  // the first frame of its main clip.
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
  // Set before the base class's OnEnable, so that call already sees the current parent piece.
  piece = gameObject().GetComponentInParent<TrackPiece>();
  TrackPieceAttatchment::OnEnable();
  ShowWaitingPose();
}

void AnimatedTile::OnDisable() {
  TrackPieceAttatchment::OnDisable();
  effects.StopAndClear();
}

void AnimatedTile::OnTriggerEnter(engine::Collider& other) {
  if (PropAnimation::IsRunner(other)) Trigger();
}

void AnimatedTile::Trigger() {
  if ((obstacle_ != nullptr && obstacle_->IsDead()) || didAnimate_) return;
  TimeTriggered = engine::Time::Current().time();
  // Set before the return below, so a clip that is already playing uses up the trigger too: the
  // particles have started by then, but no sound follows.
  didAnimate_ = true;
  const float speed = PropAnimation::SceneryClipSpeed(kSpeedDivisor);
  effects.PlayAll(speed);
  if (player_ != nullptr && player_->IsPlaying(animationString)) return;
  if (player_ != nullptr) {
    // The 0.2 s fade applies only when leaving a running idle clip; from a still pose the main
    // clip starts without one.
    const bool idlePlays = !idleAnimString.empty() && player_->IsPlaying(idleAnimString);
    PropAnimation::Start(player_, animationString, speed, idlePlays ? kIdleFade : 0.0f);
  }
  if (effects.HasSound()) StartCoroutine(effects.PlaySoundAfterDelay(speed));
}

void AnimatedTile::PlayParticles() { effects.PlayAll(PropAnimation::SceneryClipSpeed(kSpeedDivisor)); }

void AnimatedTile::ReadFields(const engine::Json& fields) {
  using engine::JsonFields;
  animationString = JsonFields::String(fields, "animationString", animationString);
  idleAnimString = JsonFields::String(fields, "idleAnimString", idleAnimString);
  DontPlayIfThisIsDead = JsonFields::String(fields, "DontPlayIfThisIsDead", DontPlayIfThisIsDead);
  effects.ReadParticles(fields, kParticleFields);
  effects.ReadSound(fields, true);
}

void AnimatedTile::WriteFields(engine::Json& fields) const {
  fields["animationString"] = animationString;
  fields["idleAnimString"] = idleAnimString;
  fields["DontPlayIfThisIsDead"] = DontPlayIfThisIsDead;
  effects.WriteParticles(fields, kParticleFields);
  effects.WriteSound(fields, true);
}
