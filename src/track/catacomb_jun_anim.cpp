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
  int k;
  CatacombJunAnim::Outcome outcome;
  bool left;
  bool right;
};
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
  Reset();
}

void CatacombJunAnim::Start() { Reset(); }
void CatacombJunAnim::OnSpawned() { Reset(); }

void CatacombJunAnim::OnEnable() {
  piece = gameObject().GetComponentInParent<TrackPiece>();
  TrackPieceAttatchment::OnEnable();
  Reset();
}

void CatacombJunAnim::OnDisable() { TrackPieceAttatchment::OnDisable(); }

void CatacombJunAnim::Reset() {
  SetBlocks(false, false);
  outcome_ = Outcome::Waiting;
  if (player_ == nullptr) return;
  const std::string& clip = !idleAnimString.empty() ? idleAnimString : animationString;
  if (clip == animationString) PropAnimation::ShowFirstFrame(player_, clip);
  else if (player_->Play(clip)) player_->Sample();
}

void CatacombJunAnim::SetBlocks(bool left, bool right) {
  if (left_ != nullptr) left_->gameObject().SetActive(left);
  if (right_ != nullptr) right_->gameObject().SetActive(right);
  if (piece != nullptr) piece->CollidersChanged();
}

void CatacombJunAnim::OnTriggerEnter(engine::Collider& other) {
  if (PropAnimation::IsRunner(other)) Trigger();
}

void CatacombJunAnim::Trigger() {
  const TrackEnemyHost* host = TrackEnemyHost::Current();
  if ((host != nullptr && host->HasBoost()) || (obstacle_ != nullptr && obstacle_->IsDead()) || DidAnimate()) return;
  const int k = engine::GameRandom::Shared().Range(1, 4);
  const OutcomeRow& row = kOutcomes[std::clamp(k, 1, 3) - 1];
  outcome_ = row.outcome;
  SetBlocks(row.left, row.right);
  if (!row.left && !row.right) return;
  TimeTriggered = engine::Time::Current().time();
  const std::string& clip = row.left ? animationString : animationString02;
  if (player_ == nullptr || player_->IsPlaying(clip)) return;
  const bool idlePlays = !idleAnimString.empty() && player_->IsPlaying(idleAnimString);
  PropAnimation::Start(player_, clip, PropAnimation::SceneryClipSpeed(kSpeedDivisor), idlePlays ? kIdleFade : 0.0f);
}

void CatacombJunAnim::ReadFields(const engine::Json& fields) {
  using engine::JsonFields;
  animationString = JsonFields::String(fields, "animationString", animationString);
  animationString02 = JsonFields::String(fields, "animationString02", animationString02);
  idleAnimString = JsonFields::String(fields, "idleAnimString", idleAnimString);
  ColliderLeft = JsonFields::String(fields, "ColliderLeft", ColliderLeft);
  ColliderRight = JsonFields::String(fields, "ColliderRight", ColliderRight);
  DontPlayIfThisIsDead = JsonFields::String(fields, "DontPlayIfThisIsDead", DontPlayIfThisIsDead);
}

void CatacombJunAnim::WriteFields(engine::Json& fields) const {
  fields["animationString"] = animationString;
  fields["animationString02"] = animationString02;
  fields["idleAnimString"] = idleAnimString;
  fields["ColliderLeft"] = ColliderLeft;
  fields["ColliderRight"] = ColliderRight;
  fields["DontPlayIfThisIsDead"] = DontPlayIfThisIsDead;
}
