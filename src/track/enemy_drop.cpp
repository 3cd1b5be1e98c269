/*
 * Turns a shot-down enemy into a reward that flies to the runner. DrawDrop picks the kind from a
 * random number, and Drop creates the item on a piece ahead and starts a routine that moves it
 * each step until it arrives, is collected or no longer exists.
 */
#include "track/enemy_drop.h"

#include <memory>

#include <glm/geometric.hpp>

#include "track/runner_routines.h"
#include "track/track_piece_attatchment.h"

namespace EnemyDrop {

AttachmentPiece* DropPiece(AttachmentPiece* runnerPiece) {
  if (runnerPiece == nullptr) return nullptr;
  AttachmentPiece* next = runnerPiece->NextTrackPiece();
  if (next == nullptr) return runnerPiece;
  AttachmentPiece* nextNext = next->NextTrackPiece();
  return nextNext != nullptr ? nextNext : next;
}

bool DrawDrop(float r, float gemChance, float coinChance, TrackDropKind& kind) {
  if (r < gemChance) {
    kind = TrackDropKind::Gem;
    return true;
  }
  // The chances are cumulative: with 0.3 and 1.0, a draw of 0.2 gives a gem and 0.5 a mega coin,
  // so coins get the 0.7 between them.
  if (r < coinChance) {
    kind = TrackDropKind::MegaCoin;
    return true;
  }
  return false;
}

bool Drop(TrackEnemyHost& host, TrackDropKind kind, const glm::vec3& from) {
  AttachmentPiece* piece = DropPiece(host.RunnerPiece());
  // Without a piece the item would never be cleared away.
  if (piece == nullptr) return false;
  std::shared_ptr<TrackItem> item = host.CreateItem(kind, piece, from + glm::vec3(0.0f, 1.0f, 0.0f), 0.0f);
  if (item == nullptr) return false;
  TrackEnemyHost* owner = &host;
  // The item may not be active yet on the first steps, so being inactive counts as collected only
  // after it was seen active.
  bool seenActive = false;
  host.Routines().Start([owner, item, seenActive](float dt) mutable {
    if (!item->Exists()) return false;
    if (item->IsActive()) {
      seenActive = true;
    } else if (seenActive) {
      return false;  // collected
    }
    const glm::vec3 target = owner->RunnerPosition();
    const glm::vec3 delta = target - item->Position();
    const float distance = glm::length(delta);
    const float step = kHomingSpeed * dt;
    // Also keeps the division below away from a zero distance.
    if (distance <= step) {
      item->SetPosition(target);
      return false;
    }
    item->SetPosition(item->Position() + delta * (step / distance));
    return true;
  });
  return true;
}

}  // namespace EnemyDrop
