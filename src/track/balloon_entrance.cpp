/*
 * Ties the balloon to the runner's progress: coming near starts its clip, moving past hides it,
 * and disabling the entrance shows it again and clears the played flag for the next use.
 */
#include "track/balloon_entrance.h"

#include "engine/animation.h"
#include "engine/game_object.h"
#include "engine/json_fields.h"
#include "track/prop_animation.h"
#include "track/track_piece.h"

void BalloonEntrance::Awake() {
  player_ = PropAnimation::FindPlayer(*this);
  balloon_ = PropAnimation::NodeAt(*this, balloon);
}

void BalloonEntrance::OnEnable() {
  piece = gameObject().GetComponentInParent<TrackPiece>();
  TrackPieceAttatchment::OnEnable();
}

void BalloonEntrance::OnDisable() {
  TrackPieceAttatchment::OnDisable();
  PropAnimation::Show(balloon_, true);
  played = false;
}

void BalloonEntrance::OnPlayerEnteredPreviousTrackPiece(int num) {
  // A num of 5 starts the clip and 6 does not. The flag keeps later calls with smaller numbers
  // from starting it over.
  if (num >= kReach || played) return;
  played = true;
  PropAnimation::Start(player_, animationString, 1.0f, 0.0f);
}

void BalloonEntrance::OnPlayerEnteredNextTrackPiece() { PropAnimation::Show(balloon_, false); }

void BalloonEntrance::ReadFields(const engine::Json& fields) {
  balloon = engine::JsonFields::String(fields, "balloon", balloon);
  animationString = engine::JsonFields::String(fields, "animationString", animationString);
}

void BalloonEntrance::WriteFields(engine::Json& fields) const {
  fields["balloon"] = balloon;
  fields["animationString"] = animationString;
}
