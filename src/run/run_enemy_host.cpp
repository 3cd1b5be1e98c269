/*
 * Lets the track's enemies read and affect the run. Queries look up the runner, the controller or
 * the builder at the moment of the call and keep no copies, so an answer holds only for that
 * moment. In the other direction, enemies leave drops, carry the runner off or kill it through
 * here. A drop is a pooled bonus item wrapped in a `BonusTrackItem`, whose destruction decides
 * whether the item goes back.
 */
#include "run/run_enemy_host.h"

#include "pickups/bonus_item.h"
#include "run/game_controller.h"
#include "run/game_player.h"
#include "run/run_camera.h"
#include "run/run_piece.h"
#include "run/runner_effects.h"
#include "track/track_builder.h"

namespace {

// A drop standing for a pooled bonus item. Once collected the item is the runner's; an
// uncollected one goes back to the pool with the piece that holds it.
class BonusTrackItem : public TrackItem {
 public:
  explicit BonusTrackItem(BonusItem* item) : item_(item) {}
  // Runs when the holder lets go of the drop. The handle is read first because the item may
  // already be gone, and then nothing is left to return.
  ~BonusTrackItem() override {
    BonusItem* item = item_.Get();
    if (item != nullptr && !item->HasBeenCollected) item->DestroySelf();
  }
  bool Exists() const override { return item_.Get() != nullptr; }
  bool IsActive() const override {
    const BonusItem* item = item_.Get();
    return item != nullptr && item->active;
  }
  // A vanished item reports the origin, which looks like a real place, so ask `Exists()` before
  // relying on the result.
  glm::vec3 Position() const override {
    const BonusItem* item = item_.Get();
    return item != nullptr ? item->position : glm::vec3(0.0f);
  }
  void SetPosition(const glm::vec3& position) override {
    if (BonusItem* item = item_.Get()) item->position = position;
  }

 private:
  BonusItemHandle item_;
};

}  // namespace

RunEnemyHost::RunEnemyHost(GameController& controller, GamePlayer& runner, RunnerRoutines& routines)
    : controller_(controller), runner_(runner), routines_(routines) {}

// Null has two causes: the runner stands on no piece, or its piece carries no model and so has no
// attachment.
AttachmentPiece* RunEnemyHost::RunnerPiece() const {
  return runner_.OnTrackPiece != nullptr ? runner_.OnTrackPiece->Attachment() : nullptr;
}

glm::vec3 RunEnemyHost::RunnerPosition() const { return runner_.position; }
float RunEnemyHost::RunSpeed() const { return runner_.getRunVelocity(); }
float RunEnemyHost::ModifiedMaxRunVelocity() const { return runner_.getModfiedMaxRunVelocity(); }
bool RunEnemyHost::IsInvicible() const { return runner_.IsInvicible(); }

// The effects object, when attached, has the final say; the runner's own state counts only without
// one. `RunPickups` sets and clears that pointer, so both paths must keep working.
bool RunEnemyHost::HasBoost() const {
  return runner_.Effects != nullptr ? runner_.Effects->HasBoost() : runner_.HasBoostEffect();
}

bool RunEnemyHost::HasVelsasBubble() const {
  return runner_.Effects != nullptr ? runner_.Effects->HasVelsasBubble : runner_.IsBubbleActive();
}

bool RunEnemyHost::HasPoof() const { return runner_.HasPoof; }

void RunEnemyHost::EndPoof() {
  // With effects attached they end the poof themselves. The fallback clears the flag and the
  // remaining time together, so no time is left over for a poof that has ended.
  if (runner_.Effects != nullptr) return runner_.Effects->EndPoof();
  runner_.HasPoof = false;
  runner_.PoofTimeLeft = 0.0f;
}

bool RunEnemyHost::IsTutorialMode() const { return controller_.IsTutorialMode; }

int RunEnemyHost::MaxTrackPieceDifficulty() const { return Builder != nullptr ? Builder->MaxTrackPieceDifficulty : 0; }
// The balloon pieces' layouts grow harder with each ride the runner completed.
int RunEnemyHost::BalloonDifficulty() const { return runner_.balloonDifficulty; }
bool RunEnemyHost::HasSpawnedGemInBalloon() const { return controller_.HasSpawnedGemInBalloon; }
void RunEnemyHost::SetHasSpawnedGemInBalloon(bool on) { controller_.HasSpawnedGemInBalloon = on; }
float RunEnemyHost::DistanceTraveled() const { return controller_.DistanceTraveled; }

float RunEnemyHost::MinDistanceBetweenBalloons() const {
  constexpr float kBuilderDefault = 900.0f;
  return Builder != nullptr ? Builder->MinDistanceBetweenBalloons : kBuilderDefault;
}

// Every kind other than `Gem` becomes a mega coin. The result is null when no item could be
// created, so callers must check it. The caller owns the wrapper, and destroying it early also
// removes an uncollected item.
std::unique_ptr<TrackItem> RunEnemyHost::CreateItem(TrackDropKind kind, AttachmentPiece*, const glm::vec3& position,
                                                    float yawDegrees) {
  const BonusItemType type = kind == TrackDropKind::Gem ? BonusItemType::Gem : BonusItemType::MegaCoin;
  BonusItem* item = BonusItem::Create(type);
  if (item == nullptr) return nullptr;
  item->position = position;
  item->yawDegrees = yawDegrees;
  return std::make_unique<BonusTrackItem>(item);
}

// This does not kill the runner: it only marks it dying and moves it to the hang point. The kill
// is a separate call, `KillRunnerByChasers`.
void RunEnemyHost::AttachRunnerToMonkey(const glm::vec3& hangPoint) {
  // Carried off: the runner stops running where the monkey holds it.
  runner_.dying = true;
  runner_.position = hangPoint;
  // The chase camera lets the runner go: it drifts to a stop while the monkey flies off.
  if (runner_.Camera != nullptr) runner_.Camera->Stop();
}

// Undoes only the camera stop; `dying` stays as `AttachRunnerToMonkey` left it.
void RunEnemyHost::ReleaseRunner() {
  if (runner_.Camera != nullptr) runner_.Camera->Unstop();
}

void RunEnemyHost::KillRunnerByChasers() { runner_.Kill(DeathTypes::Baboon, 0.0f); }
