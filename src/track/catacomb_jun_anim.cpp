/*
 * Decides by a random draw, when the runner enters the trigger, whether a junction is blocked on
 * the left, blocked on the right or left open. Trigger looks the draw up in the outcome table,
 * switches the two side colliders to match and, for a blocked side, plays that side's clip and
 * particles and the sound. Reset turns both colliders off, sets the outcome back to waiting and
 * shows the resting pose; waking, starting, enabling and spawning all run it.
 */
#include "track/catacomb_jun_anim.h"

#include "engine/animation.h"
#include "engine/game_object.h"
#include "engine/json_fields.h"
#include "engine/random.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "track/generic_animated_attatchment.h"
#include "track/prop_animation.h"
#include "track/track_enemy.h"
#include "track/track_piece.h"

namespace {

// The draw k in 1..3 and what it does to the junction.
struct OutcomeRow {
  // Not read by the lookup, which goes by position, so the rows must stay in the order of k.
  int k;
  CatacombJunAnim::Outcome outcome;
  // True switches on the collider of that side.
  bool left;
  bool right;
};
const std::vector<std::string_view> kParticleFields = {"particle01", "particle02", "particle03",
                                                       "particle04", "particle05", "particle06"};

constexpr OutcomeRow kOutcomes[] = {
    {1, CatacombJunAnim::Outcome::BlockLeft, true, false},
    {2, CatacombJunAnim::Outcome::BlockRight, false, true},
    {3, CatacombJunAnim::Outcome::Open, false, false},
};

}  // namespace

void CatacombJunAnim::Awake() {
  player_ = PropAnimation::FindPlayer(*this);
  left_ = PropAnimation::NodeAt(*this, ColliderLeft);
  right_ = PropAnimation::NodeAt(*this, ColliderRight);
  engine::Transform* obstacle = PropAnimation::NodeAt(*this, DontPlayIfThisIsDead);
  obstacle_ = obstacle != nullptr ? obstacle->gameObject().GetComponent<GenericAnimatedAttatchment>() : nullptr;
  effects.Resolve(*this);
  // Runs last, because it uses the player and the two collider nodes found above.
  Reset();
}

void CatacombJunAnim::Start() { Reset(); }
void CatacombJunAnim::OnSpawned() { Reset(); }

void CatacombJunAnim::OnEnable() {
  // Set before Reset, so that SetBlocks reports the change to the piece the junction now belongs
  // to.
  piece = gameObject().GetComponentInParent<TrackPiece>();
  TrackPieceAttatchment::OnEnable();
  Reset();
}

void CatacombJunAnim::OnDisable() {
  TrackPieceAttatchment::OnDisable();
  effects.StopAndClear();
}

void CatacombJunAnim::Reset() {
  SetBlocks(false, false);
  outcome_ = Outcome::Waiting;
  if (player_ == nullptr) return;
  // With no idle clip named, the junction rests on the first frame of the left side's clip.
  const std::string& clip = !idleAnimString.empty() ? idleAnimString : animationString;
  if (clip == animationString) PropAnimation::ShowFirstFrame(player_, clip);
  else if (player_->Play(clip)) player_->Sample();
}

void CatacombJunAnim::SetBlocks(bool left, bool right) {
  if (left_ != nullptr) left_->gameObject().SetActive(left);
  if (right_ != nullptr) right_->gameObject().SetActive(right);
  // Told after both switches, so the piece sees the final state of the two sides. A junction
  // without a piece skips this.
  if (piece != nullptr) piece->CollidersChanged();
}

void CatacombJunAnim::OnTriggerEnter(engine::Collider& other) {
  if (PropAnimation::IsRunner(other)) Trigger();
}

void CatacombJunAnim::Trigger() {
  const TrackEnemyHost* host = TrackEnemyHost::Current();
  // A boosted runner or a dead obstacle means no draw at all, so the colliders stay as Reset left
  // them.
  if ((host != nullptr && host->HasBoost()) || (obstacle_ != nullptr && obstacle_->IsDead()) || DidAnimate()) return;
  const int k = engine::GameRandom::Shared().Range(1, 4);
  // The clamp keeps the index within the three rows whatever the draw: a k of 2 reads index 1 and
  // blocks the right.
  const OutcomeRow& row = kOutcomes[std::clamp(k, 1, 3) - 1];
  outcome_ = row.outcome;
  SetBlocks(row.left, row.right);
  // An open junction has its outcome recorded but plays nothing, and TimeTriggered keeps its
  // earlier value.
  if (!row.left && !row.right) return;
  TimeTriggered = engine::Time::Current().time();
  const std::string& clip = row.left ? animationString : animationString02;
  const float speed = PropAnimation::SceneryClipSpeed(kSpeedDivisor);
  effects.Play(row.left ? 0 : 1, speed);
  // A clip that is already playing is not started again, but the particles above and the sound
  // below still go ahead.
  if (player_ != nullptr && !player_->IsPlaying(clip)) {
    const bool idlePlays = !idleAnimString.empty() && player_->IsPlaying(idleAnimString);
    PropAnimation::Start(player_, clip, speed, idlePlays ? kIdleFade : 0.0f);
  }
  if (effects.HasSound()) StartCoroutine(effects.PlaySoundAfterDelay(speed));
}

void CatacombJunAnim::ReadFields(const engine::Json& fields) {
  using engine::JsonFields;
  animationString = JsonFields::String(fields, "animationString", animationString);
  animationString02 = JsonFields::String(fields, "animationString02", animationString02);
  idleAnimString = JsonFields::String(fields, "idleAnimString", idleAnimString);
  ColliderLeft = JsonFields::String(fields, "ColliderLeft", ColliderLeft);
  ColliderRight = JsonFields::String(fields, "ColliderRight", ColliderRight);
  DontPlayIfThisIsDead = JsonFields::String(fields, "DontPlayIfThisIsDead", DontPlayIfThisIsDead);
  effects.ReadParticles(fields, kParticleFields);
  effects.ReadSound(fields, true);
}

void CatacombJunAnim::WriteFields(engine::Json& fields) const {
  fields["animationString"] = animationString;
  fields["animationString02"] = animationString02;
  fields["idleAnimString"] = idleAnimString;
  fields["ColliderLeft"] = ColliderLeft;
  fields["ColliderRight"] = ColliderRight;
  fields["DontPlayIfThisIsDead"] = DontPlayIfThisIsDead;
  effects.WriteParticles(fields, kParticleFields);
  effects.WriteSound(fields, true);
}
