/*
 * Shows, hides and queries a balloon node, which is looked up by path on each call, so no pointer
 * to it is kept that could go stale.
 */
#include "track/balloon_pre_piece.h"

#include "engine/game_object.h"
#include "engine/json_fields.h"
#include "engine/mesh_renderer.h"
#include "engine/transform.h"
#include "track/prop_animation.h"
#include "track/track_piece.h"

// Null until Start has run, and after it too when no parent is a track piece.
void BalloonPrePiece::Start() { tp = gameObject().GetComponentInParent<TrackPiece>(); }

engine::Transform* BalloonPrePiece::Balloon() const { return PropAnimation::NodeAt(*this, balloon); }

void BalloonPrePiece::HideBalloon() { PropAnimation::Show(Balloon(), false); }
void BalloonPrePiece::ShowBalloon() { PropAnimation::Show(Balloon(), true); }

// One visible mesh is enough to count as shown; a missing node or one without meshes counts as
// hidden.
bool BalloonPrePiece::BalloonShown() const {
  const engine::Transform* node = Balloon();
  if (node == nullptr) return false;
  for (const auto* renderer : node->gameObject().GetComponentsInChildren<engine::MeshRenderer>(true))
    if (renderer->visible) return true;
  return false;
}

void BalloonPrePiece::ReadFields(const engine::Json& fields) {
  balloon = engine::JsonFields::String(fields, "balloon", balloon);
}

void BalloonPrePiece::WriteFields(engine::Json& fields) const { fields["balloon"] = balloon; }
