#include "game/placed_run_track.h"

#include <algorithm>
#include <optional>

#include "common/kx.h"

#include "common/bonus_item_proto_data.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "game/placed_run_piece.h"
#include "pickups/bonus_item_counts.h"
#include "profile/game_profile.h"
#include "run/balance_keys.h"
#include "run/game_controller.h"
#include "run/game_player.h"
#include "run/run_environment_switch.h"
#include "run/run_profile.h"
#include "track/environment_set_manager.h"
#include "track/track_builder.h"
#include "track/track_piece.h"
#include "track/track_run_sync.h"
#include "track/track_segment.h"

namespace {

constexpr std::string_view kPiecePool = "TrackPiece";
// Room for the longest queued segment, so queueing never allocates mid-run.
constexpr std::size_t kQueueRoom = 256;
// However the set's data reads, a failed ride lands on a few pieces of the set.
constexpr int kMinPostBalloonFailPieces = 1;
constexpr int kMaxPostBalloonFailPieces = 8;

}  // namespace

PlacedRunTrack::PlacedRunTrack(TrackBuilder& builder) : builder_(builder), countAtStart_(TrackPiece::COUNT) {
  queue_.reserve(kQueueRoom);
  builder_.QueuedPiecesToAdd.reserve(kQueueRoom);
  auto& world = TrackPieceWorld::Shared();
  world.decoratePieceObject = [](engine::GameObject& object) { object.AddComponent<PlacedRunPiece>(); };
  // A new balloon junction starts a new balloon stretch: its gem may be laid again.
  world.onBalloonJunction = [this] {
    if (Controller != nullptr) Controller->SetBalloonDifficulty();
  };
  turnToken_ = TrackPiece::onDoTurn.Subscribe(
      [this](TrackPiece* piece, int segment) {
        if (Runner != nullptr) Runner->OnTrackPieceTurnEvent(PlacedRunPiece::Of(piece), segment);
      },
      this);
  // The run's root goes on to its successor when the root itself goes back to the pool.
  returnedToken_ = TrackPiece::onReturnedToPool.Subscribe(
      [this](TrackPiece* piece) {
        if (Controller == nullptr || Controller->trackRoot == nullptr) return;
        if (Controller->trackRoot == PlacedRunPiece::Of(piece))
          Controller->trackRoot = PlacedRunPiece::Of(piece->NextTrackPiece());
      },
      this);
}

PlacedRunTrack::~PlacedRunTrack() {
  TrackPiece::onDoTurn.Unsubscribe(turnToken_);
  TrackPiece::onReturnedToPool.Unsubscribe(returnedToken_);
  Controller = nullptr;
  DeSpawnTrack();
  auto& world = TrackPieceWorld::Shared();
  world.decoratePieceObject = nullptr;
  world.onBalloonJunction = nullptr;
  world.runnerPiece = nullptr;
}

TrackPiece* PlacedRunTrack::PieceOf(RunPiece* piece) {
  auto* placed = dynamic_cast<PlacedRunPiece*>(piece);
  return placed != nullptr ? placed->Piece() : nullptr;
}

int PlacedRunTrack::PiecesPlaced() const { return TrackPiece::COUNT - countAtStart_; }

// ---------------------------------------------------------------- growing

RunPiece* PlacedRunTrack::CreateTrackRoot(PieceType pieceType) {
  SyncBuilderFromRun();
  SyncRunState();
  return PlacedRunPiece::Of(TrackPiece::InstantiateTrackPiece(pieceType));
}

void PlacedRunTrack::AttachRandomPiece(RunPiece* piece, int turn) {
  TrackPiece* tail = PieceOf(piece);
  if (tail == nullptr || tail->NextTrackPiece() != nullptr) return;
  SyncRunState();
  QueueToBuilder();
  tail->AttachRandomPiece(false, &builder_.QueuedPiecesToAdd, turn);
  QueueFromBuilder();
  KeepLessonCoinSettings();
  // The pieces run the tutorial's lessons as they are laid; the controller keeps the count.
  if (Controller != nullptr) {
    const auto& world = TrackPieceWorld::Shared();
    Controller->TutorialSegmentID = world.TutorialSegmentID;
    Controller->TutorialTrackPieceCounter = world.TutorialTrackPieceCounter;
  }
}

void PlacedRunTrack::QueueSegmentWithType(RunSegment segment) {
  QueueToBuilder();
  TrackSegment::QueueSegmentWithType(static_cast<SegmentType>(segment), builder_.QueuedPiecesToAdd,
                                     builder_.DefinedFilter());
  QueueFromBuilder();
}

void PlacedRunTrack::QueueToBuilder() {
  builder_.QueuedPiecesToAdd = queue_;
}

void PlacedRunTrack::QueueFromBuilder() {
  queue_ = builder_.QueuedPiecesToAdd;
}

bool PlacedRunTrack::HasDebugSegment() const { return builder_.DebugTrackSegment != nullptr; }

// ---------------------------------------------------------------- shrinking

void PlacedRunTrack::DeSpawnTrack() {
  if (engine::ObjectPool* pool = engine::Engine::Shared().pools().Find(kPiecePool)) pool->DespawnAll();
  builder_.ActiveJunctions = 0;
  TrackPiece::gemReductionValue = 0.0f;
  TrackPieceWorld::Shared().ResetRunState();
  lastVisibilityRoot_ = nullptr;
}

void PlacedRunTrack::ReturnPiece(RunPiece* piece) {
  TrackPiece* p = PieceOf(piece);
  if (p == nullptr || p->Cleared) return;
  p->ClearMeshPieces();
  p->DestroySelf();
}

void PlacedRunTrack::ReturnBranch(RunPiece* branchRoot) {
  if (TrackPiece* p = PieceOf(branchRoot)) p->RecursiveRemove();
}

PieceType PlacedRunTrack::FailPostBalloonType() const {
  const EnvironmentSetData& set = EnvironmentSetManager::SharedInstance().ForId(CurrentEnvironmentSetId());
  const std::optional<PieceType> named = PieceTypeFromName(set.FailPostBalloonPiece);
  if (named && builder_.GetTypesFromTrackType(*named) != nullptr) return *named;
  KX::WARN("Set {0}: the piece after a failed balloon ride '{1}' is not in the set; a straight is used",
           set.SetCode, set.FailPostBalloonPiece);
  return builder_.GetTypesFromTrackType(PieceType::kTPStraight) != nullptr ? PieceType::kTPStraight
                                                                          : PieceType::kTPStraightFlat;
}

int PlacedRunTrack::FailPostBalloonCount() const {
  const EnvironmentSetData& set = EnvironmentSetManager::SharedInstance().ForId(CurrentEnvironmentSetId());
  const int count = std::clamp(set.NumberOfPostBallonFailPieces, kMinPostBalloonFailPieces, kMaxPostBalloonFailPieces);
  if (count != set.NumberOfPostBallonFailPieces)
    KX::WARN("Set {0}: {1} pieces after a failed balloon ride, {2} are laid", set.SetCode,
             set.NumberOfPostBallonFailPieces, count);
  return count;
}

bool PlacedRunTrack::AttachBalloonFall(RunPiece* piece) {
  TrackPiece* p = PieceOf(piece);
  if (p == nullptr || p->Alternate_PathLocations.empty()) return false;
  if (TrackPiece* earlier = p->Alternate_NextTrackPiece()) {
    earlier->RecursiveRemove();
    p->SetAlternate_NextTrackPiece(nullptr);
  }
  TrackPiece* fall = p->AttachPiece(PieceType::kTPBalloonFall, true);
  if (fall == nullptr) return false;
  fall->PostPieces.assign(static_cast<std::size_t>(FailPostBalloonCount()), FailPostBalloonType());
  if (Controller != nullptr) Controller->OnTrackPiecesAttached(PlacedRunPiece::Of(fall));
  return true;
}

void PlacedRunTrack::JunctionLeftBehind() { builder_.ActiveJunctions = std::max(0, builder_.ActiveJunctions - 1); }

// ---------------------------------------------------------------- tuning

void PlacedRunTrack::SetFastTurnSection(bool on) { builder_.IsFastTurnSection = on; }
int PlacedRunTrack::CurrentEnvironmentSetId() const { return builder_.CurrentEnvironmentSetId(); }

std::string PlacedRunTrack::CurrentEnvironmentSetCode() const {
  return EnvironmentSetManager::SharedInstance().ForId(CurrentEnvironmentSetId()).SetCode;
}

void PlacedRunTrack::ApplyBalance(const BalanceState& state) { ApplyBalanceState<TrackBuilder>(state, nullptr, &builder_); }

void PlacedRunTrack::SetAllowTurnsAndObstacles(bool turns, bool obstacles) {
  builder_.AllowTurns = turns;
  builder_.AllowObstacles = obstacles;
}

// ---------------------------------------------------------------- the pieces' view of the run

void PlacedRunTrack::CopyBonusSettings() {
  const BonusItemProtoData* from = BonusSettings != nullptr ? BonusSettings : BonusItemProtoData::SharedInstance;
  if (from == nullptr) return;
  TrackBonusSettings& to = TrackPieceWorld::Shared().bonus;
  to.AllowCoins = from->AllowCoins;
  to.AllowBonusItems = from->AllowBonusItems;
  to.AllowDoubleCoins = from->AllowDoubleCoins;
  to.AllowTripleCoins = from->AllowTripleCoins;
  to.MinCoinsPerRun = from->MinCoinsPerRun;
  to.MaxCoinsPerRun = from->MaxCoinsPerRun;
  to.MinDistanceBetweenCoinRuns = from->MinDistanceBetweenCoinRuns;
  to.MinDistanceAfterTurn = from->MinDistanceAfterTurn;
  to.MinDistanceBetweenBonusItems = from->MinDistanceBetweenBonusItems;
  to.MinDistanceBetweenGems = from->MinDistanceBetweenGems;
  to.MinDistanceBetweenTornadoTokens = from->MinDistanceBetweenTornadoTokens;
  to.MaxChanceTokensPerRun = from->MaxChanceTokensPerRun;
  to.ProbabilityBonusItem = from->ProbabilityBonusItem;
  to.ProbabilityCoinBonus = from->ProbabilityCoinBonus;
  to.ProbabilityVacuum = from->ProbabilityVacuum;
  to.ProbabilityBoost = from->ProbabilityBoost;
  to.ProbabilityPoof = from->ProbabilityPoof;
  to.ProbabilityScoreBonus = from->ProbabilityScoreBonus;
  to.ProbablityTornadoBonus = from->ProbablityTornadoBonus;
  to.BonusItemPlacementHeight = from->BonusItemPlacementHeight;
}

TrackRunFacts PlacedRunTrack::RunFacts() const {
  TrackRunFacts facts;
  if (Runner != nullptr) {
    facts.hasBoost = Runner->HasBoostEffect();
    facts.hasSuperBoost = Runner->HasSuperBoost;
    facts.hasFastTravel = Runner->HasFastTravel;
    facts.runnerPiece = PieceOf(Runner->OnTrackPiece);
  }
  if (Controller != nullptr) {
    facts.deviceGeneration = static_cast<int>(Controller->GetDeviceGeneration());
    facts.showCullDistance = Controller->get_showCullDistance();
    facts.alphaCullDistance = Controller->_alphaCullDistance;
    facts.chanceTokensCollectedThisRun =
        BonusItemCounts::Get(Controller->collectedBonusItemPerRun, BonusItemType::TornadoToken);
    if (const RunEnvironmentSwitch* envSwitch = Controller->EnvironmentSwitch) {
      facts.switcherExists = true;
      facts.wantNewEnvironmentSet = envSwitch->WantsNewSet();
      facts.switcherInactive = !envSwitch->IsActive();
    }
  }
  return facts;
}

void PlacedRunTrack::SyncRunState() {
  auto& world = TrackPieceWorld::Shared();
  if (Controller != nullptr) {
    world.tutorialMode = Controller->IsTutorialMode;
    world.TutorialSegmentID = Controller->TutorialSegmentID;
    world.TutorialTrackPieceCounter = Controller->TutorialTrackPieceCounter;
    world.MaxTurnDistance = Controller->MaxTurnDistance;
    // The pieces lay a gem by the profile's chance.
    world.gemChance = Controller->Profile != nullptr ? Controller->Profile->GetGemChance() : 0.0f;
  }
  TrackRunSync::Sync(builder_, world, RunFacts());
  CopyBonusSettings();
}

void PlacedRunTrack::SyncBuilderFromRun() {
  // The set to start in defaults to the player's saved one, and older devices build their
  // tables without the pieces they cannot afford. The tables are rebuilt only when either
  // changes, which happens before the first piece of a world is laid.
  GameProfile* profile = GameProfile::SharedInstance();
  const PlayerStats* player = profile != nullptr ? profile->FindPlayerStats(1) : nullptr;
  const int setBefore = builder_.CurrentEnvironmentSetId();
  const bool lessBefore = builder_.LessTrackPieces;
  // A profile that was never saved holds the record's default set, not one the player chose:
  // a new player starts where the tutorial is.
  const bool everSaved = player != nullptr && (player->majorVersion != -1 || player->minorVersion != -1);
  if (everSaved) builder_.savedEnvSet = player->savedEnvSet;
  if (Controller != nullptr) builder_.LessTrackPieces = Controller->LessTrackPieces();
  // With a switcher the run starts in a set the device can play, which it puts in force.
  if (Controller != nullptr && Controller->EnvironmentSwitch != nullptr)
    Controller->EnvironmentSwitch->RunStartsIn(builder_.CurrentEnvironmentSetId());
  if (builder_.CurrentEnvironmentSetId() != setBefore || builder_.LessTrackPieces != lessBefore)
    builder_.PopulatePieceTypes();
}

void PlacedRunTrack::KeepLessonCoinSettings() {
  // The lesson hooks open coin runs and widen their spacing while pieces are laid; those
  // belong to the run's bonus settings, which every sync copies the pieces' values from.
  BonusItemProtoData* to = BonusSettings != nullptr ? BonusSettings : BonusItemProtoData::SharedInstance;
  if (to == nullptr) return;
  const TrackBonusSettings& from = TrackPieceWorld::Shared().bonus;
  to->AllowCoins = from.AllowCoins;
  to->MinDistanceBetweenCoinRuns = from.MinDistanceBetweenCoinRuns;
}

void PlacedRunTrack::SyncWorld(const glm::vec3& cameraPosition) {
  SyncRunState();
  FollowOpeningTile();
  TrackPieceWorld::Shared().cameraPosition = cameraPosition;
}

void PlacedRunTrack::FollowOpeningTile() {
  // The controller raises its flag when a run starts and lowers it a few seconds in; the
  // tile is laid and taken down with it.
  const bool on = Controller != nullptr && Controller->startingSetPieceOn;
  if (on == startingSetPieceOn_) return;
  startingSetPieceOn_ = on;
  if (on) openingTile_.SpawnOpeningTile(EnvironmentSetManager::SharedInstance().ForId(CurrentEnvironmentSetId()));
  else openingTile_.DestroyStartingPiece();
}

void PlacedRunTrack::AfterFrame(const glm::vec3& cameraPosition) {
  TrackPiece* on = Runner != nullptr ? PieceOf(Runner->OnTrackPiece) : nullptr;
  if (on == nullptr) return;
  auto& world = TrackPieceWorld::Shared();
  world.cameraPosition = cameraPosition;
  world.runnerPiece = on;
  // Visibility is a dirty flag: the track grew, the run asked, or the runner changed piece.
  const bool dirty = world.needSetTrackVisibility || (Controller != nullptr && Controller->needSetTrackVisibility) ||
                     on != lastVisibilityRoot_;
  if (dirty) {
    on->RecursiveVisibility(true, true);
    world.needSetTrackVisibility = false;
    lastVisibilityRoot_ = on;
  }
  on->UpdateMaterialFade(cameraPosition);
}
