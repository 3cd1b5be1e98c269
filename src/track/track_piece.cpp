/*
 * Takes track pieces from a pool, gives each the model its type calls for, and later strips it and
 * hands it back. InstantiateTrackPiece spawns the bare piece, ResetForSpawn wipes its last use,
 * and SetType goes from type to definition to variation name to model path, then has SetTrackMesh
 * hang the model under the piece. OnDespawned undoes this and cuts the links to the neighbours.
 * WarmPrefabs and then WarmPools, in that order, find and register models ahead of time; they
 * share prefabNameToFullPath and the mesh pool with the spawns. The queries read the definition
 * that SetType stored.
 */
#include "track/track_piece.h"
#include "track/transition_sign_decider.h"

#include <algorithm>

#include "common/kx.h"
#include "engine/engine.h"
#include "engine/mesh_renderer.h"
#include "engine/resources.h"
#include "profile/stat_tracker.h"
#include "track/piece_enemy_spawner.h"
#include "track/piece_model_paths.h"
#include "track/track_builder.h"
#include "track/track_piece_data.h"
#include "track/track_piece_type_definition.h"

std::map<std::string, bool, std::less<>> TrackPiece::loaded_prefabs;
TrackPiece::PieceEvent TrackPiece::onNextSegment;
TrackPiece::PieceEvent TrackPiece::onDoTurn;
TrackPiece::PieceEvent TrackPiece::onDoZipLineGrab;
TrackPiece::PieceEvent TrackPiece::onDoZipLineHang;
TrackPiece::PieceEvent TrackPiece::onDoZipLineLetGo;
TrackPiece::PieceEvent TrackPiece::onDoZipLineClearBase;

namespace {

// Serves twice: as the pool's name and as the key of the one template InstantiateTrackPiece
// registers in it.
constexpr std::string_view kPiecePool = "TrackPiece";
constexpr std::string_view kMeshPool = "TrackMesh";
// A walk along main successors never needs more than the track ahead of the runner.
constexpr int kLongestWalk = 256;

// Factory for the piece pool's template. The decorate hook is optional and runs after the
// TrackPiece component is added, so it can rely on finding one.
engine::GameObject& MakePieceObject() {
  engine::GameObject& object = engine::Engine::Shared().scene().CreateObject("TrackPiece");
  object.AddComponent<TrackPiece>();
  if (auto& decorate = TrackPieceWorld::Shared().decoratePieceObject) decorate(object);
  return object;
}

// The obstacle kind the run statistics count: jump-over, slide-under, stumble, ledge.
int ObstacleKind(const TrackPieceTypeDefinition& d) {
  // The first match wins, so a piece that is both jump-over and slide-under counts as 0. A result
  // of -1 tells SetType to leave the obstacle out of the statistics.
  if (d.IsJumpOver) return 0;
  if (d.IsSlideUnder) return 1;
  if (d.IsStumble) return 2;
  if (d.IsLedge()) return 3;
  return -1;
}

}  // namespace

BonusItemType TrackPiece::CoinTypeA() {
  return TrackPieceWorld::Shared().bonus.AllowTripleCoins ? BonusItemType::CoinTriple : BonusItemType::Coin;
}

// Falls back on CoinTypeA, not on the plain coin: with doubles off and triples on this gives
// CoinTriple, and with both off it gives Coin.
BonusItemType TrackPiece::CoinTypeB() {
  return TrackPieceWorld::Shared().bonus.AllowDoubleCoins ? BonusItemType::CoinDouble : CoinTypeA();
}

// --- pooled element ---

engine::GameObject* TrackPiece::SetTrackMesh(std::string_view fullPath) {
  // The old model goes back first, so a failure further down leaves the piece with no model at
  // all, and SetType reports the null as a failed spawn.
  ClearAllChildren();
  RegisterTrackComponents();
  auto& engine = engine::Engine::Shared();
  engine::ObjectPool& pool = engine.pools().GetOrCreate(kMeshPool);
  // A model is loaded and registered the first time it is asked for. When loading fails nothing is
  // registered, so the next request tries again.
  if (!pool.HasTemplate(fullPath)) {
    const engine::Json* prefab = engine.prefabs().Load(fullPath);
    if (prefab == nullptr) return nullptr;
    pool.AddTemplate(std::string(fullPath), *prefab);
    loaded_prefabs.emplace(std::string(fullPath), true);
  }
  engine::GameObject* model =
      pool.Spawn(fullPath, transform().position(), transform().rotation(), &transform(), false);
  if (model == nullptr) return nullptr;
  // The model sits exactly on the piece's own pose, so moving or turning the piece is enough to
  // place it.
  model->transform().SetLocalPosition(engine::Vector3(0.0f));
  model->transform().SetLocalRotation(engine::IdentityQuat());
  RemoveUnwantedMeshes(*model, rendererScratch_);
  // Copies the characters, because the view may point into a string local to SetType.
  prefabPool.assign(fullPath);
  model_ = model;
  // CurrentSpawners and SignDecider test this handle before they use the raw pointer beside it.
  modelHandle_ = model;
  return model;
}

void TrackPiece::ClearAllChildren() {
  auto& pools = engine::Engine::Shared().pools();
  // Returning a child re-parents it, so the walk goes over a copy of the list.
  childScratch_.assign(transform().children().begin(), transform().children().end());
  for (engine::Transform* child : childScratch_) {
    engine::GameObject& object = child->gameObject();
    if (engine::ObjectPool* pool = pools.PoolOf(object)) pool->Despawn(object);
  }
  // The pointers and lists reset from here on refer to parts of the model that has just gone back,
  // so they must not outlive it.
  model_ = nullptr;
  modelHandle_.Reset();
  trackPieceData = nullptr;
  cachedSpawners.clear();
  spawnersCached_ = false;
  OpaqueRenderers.clear();
  DecalRenderers.clear();
  OpaqueForceFadeRenderers.clear();
  DecalForceFadeRenderers.clear();
  ExtraRenderers.clear();
}

// A piece its pool counts as spawned is returned through that pool. Any other piece gets the same
// cleanup by a direct call, so the method also works on pieces made outside the pool.
void TrackPiece::DestroySelf() {
  auto& pools = engine::Engine::Shared().pools();
  if (engine::ObjectPool* pool = pools.PoolOf(gameObject()); pool && pool->IsSpawned(gameObject())) {
    pool->Despawn(gameObject());
    return;
  }
  OnDespawned();
}

void TrackPiece::OnDespawned() {
  onReturnedToPool.Raise(this);
  RemoveBonusItems();
  ClearAllChildren();
  ForgetLinksToMe();
  GeneratedPath.clear();
  Alternate_GeneratedPath.clear();
  PathLocations.clear();
  Alternate_PathLocations.clear();
  // A change of set deletes the definitions of the set it leaves; a piece in the pool must not
  // point at one.
  trackPieceDefinition = nullptr;
  // Stays set until ResetForSpawn lowers it for the next placement.
  Cleared = true;
}

// Pieces are reused, so a link left in a neighbour could lead to this object at its next place on
// the track. A neighbour's link is dropped only where it still names this piece; one already
// joined to another piece keeps that link.
void TrackPiece::ForgetLinksToMe() {
  for (TrackPiece* neighbour : {PreviousTrackPiece(), NextTrackPiece(), Alternate_NextTrackPiece()}) {
    if (neighbour == nullptr) continue;
    if (neighbour->PreviousTrackPiece() == this) neighbour->previous_.Reset();
    if (neighbour->NextTrackPiece() == this) neighbour->next_.Reset();
    if (neighbour->Alternate_NextTrackPiece() == this) neighbour->alternateNext_.Reset();
  }
  previous_.Reset();
  next_.Reset();
  alternateNext_.Reset();
}

// --- spawning ---

void TrackPiece::ResetForSpawn() {
  // A pooled piece is not constructed again, so the values of its last placement are put back to
  // their defaults here; a new field holding per-placement state needs a line here too. This must
  // run before SetType, which fills in the type, definition and path lists that are blanked below.
  TrackType = PieceType::kTPMaxx;
  PieceIndex = -1;
  IsAZipLine = false;
  previous_.Reset();
  next_.Reset();
  alternateNext_.Reset();
  Cleared = false;
  IsTutorialPiece = false;
  BonusItems.clear();
  GeneratedPath.clear();
  PathLocations.clear();
  GeneratedPathLength = EstimatedPathLength = 0.0f;
  UseAlternatePath = false;
  Alternate_GeneratedPath.clear();
  Alternate_PathLocations.clear();
  Alternate_GeneratedPathLength = 0.0f;
  trackPieceData = nullptr;
  trackPieceDefinition = nullptr;
  lastTurnType = 0;
  isHardSurface = 0;
  PostPieces.clear();
  LastRenderState = LastInvRenderState = RenderState::NotSet;
  DistanceSinceLastTurn = DistanceSinceLastObstacle = DistanceSinceLastEnvironmentChange = 0.0f;
  DistanceSinceLastBonusItem = DistanceSinceLastGem = DistanceSinceLastTornadoToken = 0.0f;
  DistanceSinceLastCoinRun = DistanceSinceLastBalloon = DistanceSinceLastEnvsetJunction = 0.0f;
  BackToBackObstacleCount = 0;
  CoinRunCoinCount = 0;
  LastCoinPlacementHeight = 0.5f;
  LastCoinPlacement = CoinPlacement::Center;
  TransitionTunnelDestinationId = -1;
  mCurrentSegment = 0;
  bUsingOpaque = false;
  LastArcT = -1.0f;
  // A pooled piece keeps its last pose; each placement starts from the identity so
  // alignments never build on an old heading.
  transform().SetLocalScale(engine::Vector3(1.0f));
  transform().SetPositionAndRotation(engine::Vector3(0.0f), engine::IdentityQuat());
}

// Returns a piece with its model in place, or null. Both failure paths give the spawned object
// back first, so a type without a model does not use up the pool.
TrackPiece* TrackPiece::InstantiateTrackPiece(PieceType type) {
  RegisterTrackComponents();
  engine::ObjectPool& pool = engine::Engine::Shared().pools().GetOrCreate(kPiecePool);
  if (!pool.HasTemplate(kPiecePool)) pool.AddTemplate(std::string(kPiecePool), MakePieceObject);
  engine::GameObject* object = pool.Spawn(kPiecePool, engine::Vector3(0.0f), engine::IdentityQuat());
  TrackPiece* piece = object ? object->GetComponent<TrackPiece>() : nullptr;
  if (piece == nullptr) {
    if (object) pool.Despawn(*object);
    return nullptr;
  }
  piece->ResetForSpawn();
  if (!piece->SetType(type)) {
    piece->DestroySelf();
    return nullptr;
  }
  return piece;
}

// Fails when there is no builder, no variation name or no model. By then the type and definition
// are already stored, and the caller clears them through DestroySelf.
bool TrackPiece::SetType(PieceType type) {
  TrackBuilder* builder = TrackBuilder::SharedInstance();
  TrackType = type;
  auto* definition = builder ? builder->GetMutableTypesFromTrackType(type) : nullptr;
  trackPieceDefinition = definition;

  static const std::string kNoName;
  const std::string& name = builder ? builder->GetPrefabNameFromTrackTypeDef(definition) : kNoName;
  std::string_view path;
  // Declared outside the branches because path may be a view into it and is still read when the
  // error is logged.
  std::string searched;
  if (const auto known = prefabNameToFullPath.find(name); known != prefabNameToFullPath.end()) {
    path = known->second;
  } else if (!name.empty() && LoadPrefab(name, searched)) {
    // A set entered after start-up was never warmed: the search for a variation's model runs
    // once, not at every spawn of it.
    path = prefabNameToFullPath.emplace(name, searched).first->second;
  } else if (!name.empty()) {
    // Last resort when no candidate path could be loaded: a path is built from a fixed pattern. It
    // is not stored in prefabNameToFullPath, so the next spawn of this name searches again.
    searched = PieceModelPaths::Fill(PieceModelPaths::FERNHOLT_PREFAB_PATH, name);
    path = searched;
  }
  engine::GameObject* model = name.empty() ? nullptr : SetTrackMesh(path);
  if (model == nullptr) {
    KX::ERROR("SetDataModelReference returned null from {0}", path);
    return false;
  }

  if (definition != nullptr) {
    // A non-null definition can only have come from the builder, so the builder is used below
    // without a check of its own.
    const double now = engine::Engine::Shared().time().timeAsDouble();
    if (definition->IsJunction) {
      // RecursiveRemove takes this count down again; MaxActiveJunctions keeps the highest value
      // reached.
      ++builder->ActiveJunctions;
      builder->MaxActiveJunctions = std::max(builder->MaxActiveJunctions, builder->ActiveJunctions);
    }
    if (definition->IsObstacle() && ObstacleKind(*definition) >= 0) StatTracker::ObstacleSpawned(ObstacleKind(*definition), now);
    if (definition->IsTurn()) StatTracker::TurnSpawned(now);
  }
  IsAZipLine = type == PieceType::kTPZipLine;
  trackPieceData = model->GetComponent<TrackPieceData>();
  // The component may sit on the model's root or deeper. A model without one still succeeds: the
  // path lists stay empty and the estimated length 0, as ResetForSpawn left them.
  if (trackPieceData == nullptr) trackPieceData = model->GetComponentInChildren<TrackPieceData>(true);
  if (trackPieceData != nullptr) {
    trackPieceData->CollectFromModel();
    PathLocations = trackPieceData->PathLocations;
    Alternate_PathLocations = trackPieceData->AltPathLocations;
    EstimatedPathLength = trackPieceData->EstimatedPathLength;
  }
  ReceiveShadow(false);
  UpdateTrackPieceRenderers();
  // Counted only once the model is in place, so a failed spawn uses no number. With COUNT at 0 the
  // next piece gets index 1 and the name TP-1.
  ++COUNT;
  PieceIndex = COUNT;
  gameObject().SetName("TP-" + std::to_string(COUNT));
  return true;
}

// The flag, not the list's size, marks the search as done, so a model with no spawners is searched
// just once. ClearAllChildren lowers the flag when the model goes.
const std::vector<PieceEnemySpawner*>& TrackPiece::CurrentSpawners() {
  if (!spawnersCached_ && model_ != nullptr && modelHandle_.Get() != nullptr) {
    spawnersCached_ = true;
    model_->GetComponentsInChildren<PieceEnemySpawner>(cachedSpawners, true);
  }
  return cachedSpawners;
}

void TrackPiece::SpawnPieceEnemies() {
  for (PieceEnemySpawner* spawner : CurrentSpawners()) {
    spawner->RefreshFromModel();
    // Spawners marked WaitToEnable are refreshed like the others but spawn nothing here.
    if (!spawner->spawner.WaitToEnable) spawner->spawner.SpawnEnemies(true);
  }
}

// --- models ---

const TransitionSignDecider* TrackPiece::SignDecider() const {
  if (TrackType != PieceType::kTPEnvSetJunction || model_ == nullptr || modelHandle_.Get() == nullptr) return nullptr;
  return model_->GetComponentInChildren<TransitionSignDecider>(true);
}

// Takes the first candidate whose text can be loaded, so the order of CandidatePaths sets the
// priority. The text serves only as a test of presence; registering the model is left to
// SetTrackMesh or WarmPools. On failure fullPath comes back empty.
bool TrackPiece::LoadPrefab(std::string_view name, std::string& fullPath) {
  auto& resources = engine::Resources::Shared();
  for (const auto& candidate : PieceModelPaths::CandidatePaths(name)) {
    if (!resources.LoadText(candidate)) continue;
    fullPath = candidate;
    return true;
  }
  fullPath.clear();
  return false;
}

// Starts a new list and resolves each variation of the defined types to a path, without loading
// models into the pool. Names that resolve to nothing are skipped and searched again when they are
// spawned.
void TrackPiece::WarmPrefabs() {
  PrefabsToWarm.clear();
  TrackBuilder* builder = TrackBuilder::SharedInstance();
  if (builder == nullptr) return;
  for (int value = 0; value < kPieceTypeCount - 1; ++value) {
    const auto* definition = builder->GetTypesFromTrackType(static_cast<PieceType>(value));
    if (definition == nullptr) continue;
    for (const auto& [name, weight] : definition->Variations) {
      std::string path;
      if (name.empty() || !LoadPrefab(name, path)) continue;
      // Two types that share a variation put the same path here twice; WarmPools skips the second
      // through its template check.
      PrefabsToWarm.push_back({path});
      prefabNameToFullPath.emplace(name, path);
    }
  }
}

// Does nothing while the mesh pool does not exist, and then keeps the list, so a later call can
// still use it.
void TrackPiece::WarmPools() {
  auto& engine = engine::Engine::Shared();
  engine::ObjectPool* pool = engine.pools().Find(kMeshPool);
  if (pool == nullptr) return;
  RegisterTrackComponents();
  for (const auto& warm : PrefabsToWarm) {
    if (pool->HasTemplate(warm.path)) continue;
    const engine::Json* prefab = engine.prefabs().Load(warm.path);
    if (prefab == nullptr) continue;
    pool->AddTemplate(warm.path, *prefab);
    int preload = 0;
    // The amount is read from the prefab's data, before any instance exists. A missing value gives
    // 0, a negative one such as -3 is raised to 0, and if several components match, the last one
    // counts.
    for (const auto& component : prefab->value("components", engine::Json::array()))
      if (component.is_object() && component.value("type", std::string()) == "TrackPieceData")
        preload = std::max(0, component.value("preloadAmount", 0));
    pool->Preload(warm.path, static_cast<std::size_t>(preload));
    loaded_prefabs.emplace(warm.path, true);
  }
  // Models that failed to load are dropped as well; SetTrackMesh tries them again when they are
  // spawned.
  PrefabsToWarm.clear();
}

engine::GameObject* TrackPiece::RemoveUnwantedMeshes(engine::GameObject& object) {
  std::vector<engine::MeshRenderer*> renderers;
  return RemoveUnwantedMeshes(object, renderers);
}

// Thins out the model's renderers by device generation. The scratch list is working room, not a
// result: after the call it still holds the destroyed renderers, and the next call clears it
// before use.
engine::GameObject* TrackPiece::RemoveUnwantedMeshes(engine::GameObject& object,
                                                     std::vector<engine::MeshRenderer*>& scratch) {
  const int g = TrackPieceWorld::Shared().deviceGeneration;
  auto& scene = engine::Engine::Shared().scene();
  scratch.clear();
  object.GetComponentsInChildren<engine::MeshRenderer>(scratch, true);
  for (engine::MeshRenderer* renderer : scratch) {
    const std::string& name = renderer->gameObject().name();
    const bool best = name.find("force") != std::string::npos || name.find("best") != std::string::npos;
    // Searching backwards from position 0 tests only the start of the name, whereas "force" and
    // "best" above may stand anywhere in it.
    const bool lowDecal = name.rfind("decals_lo", 0) == 0;
    const bool highDecal = name.rfind("decals_hi", 0) == 0;
    const bool midDevice = g >= 3 && g <= 5;
    // At generation 4 this removes the force, best and decals_hi meshes and keeps decals_lo; at 7
    // it removes only decals_lo. Just the renderer component is destroyed, so the object and its
    // children remain for other lookups.
    if ((g < 6 && best) || (midDevice && highDecal) || (!midDevice && lowDecal)) scene.Destroy(*renderer);
  }
  return &object;
}

// --- queries ---

#define AMBERTRAIL_PIECE_QUERY(Name, Expression)            \
  bool TrackPiece::Name() const {                           \
    const TrackPieceTypeDefinition* d = trackPieceDefinition; \
    return d != nullptr && (Expression);                    \
  }
// Each of these answers false while the piece has no definition, as when it waits in the pool.
// Inside the expression d is that definition and is never null.
AMBERTRAIL_PIECE_QUERY(IsTurn, d->IsTurn())
AMBERTRAIL_PIECE_QUERY(IsJunction, d->IsJunction)
AMBERTRAIL_PIECE_QUERY(IsObstacle, d->IsObstacle())
AMBERTRAIL_PIECE_QUERY(IsBalloon, d->IsBalloon)
AMBERTRAIL_PIECE_QUERY(IsTurnLeft, d->IsTurnLeft)
AMBERTRAIL_PIECE_QUERY(IsTurnRight, d->IsTurnRight)
AMBERTRAIL_PIECE_QUERY(IsSlightLeft, d->IsSlightLeft)
AMBERTRAIL_PIECE_QUERY(IsSlightRight, d->IsSlightRight)
AMBERTRAIL_PIECE_QUERY(IsStairs, d->IsStairs)
AMBERTRAIL_PIECE_QUERY(IsMine, d->IsMine)
AMBERTRAIL_PIECE_QUERY(IsJumpOver, d->IsJumpOver)
AMBERTRAIL_PIECE_QUERY(IsAttackingBaboon, d->IsAttackingBaboon)
AMBERTRAIL_PIECE_QUERY(IsGap, d->IsGap)
AMBERTRAIL_PIECE_QUERY(IsStumble, d->IsStumble)
AMBERTRAIL_PIECE_QUERY(IsTransitionTunnel, d->IsTransitionTunnel)
AMBERTRAIL_PIECE_QUERY(IsSlideUnder, d->IsSlideUnder)
AMBERTRAIL_PIECE_QUERY(IsLedge, d->IsLedge())
AMBERTRAIL_PIECE_QUERY(IsNarrow, d->IsNarrow)
#undef AMBERTRAIL_PIECE_QUERY

int TrackPiece::VertCount() const { return trackPieceData ? trackPieceData->VertCount : 0; }
int TrackPiece::TriCount() const { return trackPieceData ? trackPieceData->TriCount : 0; }

// The distances and counts are copies, but the definition is a borrowed pointer, so the result
// must not be kept across a change of set.
TrackRunningState TrackPiece::RunningState() const {
  TrackRunningState s;
  s.TrackType = TrackType;
  s.definition = trackPieceDefinition;
  s.DistanceSinceLastTurn = DistanceSinceLastTurn;
  s.DistanceSinceLastObstacle = DistanceSinceLastObstacle;
  s.DistanceSinceLastEnvironmentChange = DistanceSinceLastEnvironmentChange;
  s.DistanceSinceLastBalloon = DistanceSinceLastBalloon;
  s.DistanceSinceLastEnvsetJunction = DistanceSinceLastEnvsetJunction;
  s.BackToBackObstacleCount = BackToBackObstacleCount;
  s.lastTurnType = lastTurnType;
  s.TransitionTunnelDestinationId = TransitionTunnelDestinationId;
  return s;
}

// A path of exactly three points has its middle one taken as the centre; with any other count the
// piece's own position stands in.
engine::Vector3 TrackPiece::getTurnCenter() const {
  return GeneratedPath.size() == 3 ? GeneratedPath[1] : transform().position();
}

bool TrackPiece::CloseEnoughToTurn(const Vector3& position) const {
  return CloseEnoughToTurn(position, TrackPieceWorld::Shared().MaxTurnDistance);
}

// Walks forward along the main successors, never the alternate ones, and measures only the first
// turn it meets; a later turn is not considered even if that one is too far. The comparison is
// strict and squared: with a limit of 3, a distance of exactly 3 gives 9 < 9 and fails. The step
// limit also ends the walk if the links form a loop.
bool TrackPiece::CloseEnoughToTurn(const Vector3& position, float maxDistance) const {
  const TrackPiece* at = this;
  for (int steps = 0; at != nullptr && steps < kLongestWalk; ++steps, at = at->NextTrackPiece()) {
    if (!at->IsTurn()) continue;
    return engine::SqrMagnitude(position - at->getTurnCenter()) < maxDistance * maxDistance;
  }
  return false;
}

// --- segments ---

void TrackPiece::SetCurrentSegment(int segment) {
  // The segment is stored before any event, so a listener that asks CurrentSegment gets the new
  // value. The specific events come before the general onNextSegment. Nothing checks for a repeat,
  // so setting the same segment twice raises them twice; SetCurrentSegmentAndSkipLogic raises
  // none.
  mCurrentSegment = segment;
  if (IsTurn() && segment == 1) onDoTurn.Raise(this, segment);
  if (IsAZipLine) {
    switch (segment) {
      case 2: onDoZipLineGrab.Raise(this, segment); break;
      case 3: onDoZipLineHang.Raise(this, segment); break;
      case 8: onDoZipLineClearBase.Raise(this, segment); break;
      case 33: onDoZipLineLetGo.Raise(this, segment); break;
      default: break;
    }
  }
  onNextSegment.Raise(this, segment);
}

// --- removal ---

void TrackPiece::RecursiveRemove() {
  // Everything ahead, on both branches, goes before this piece, because DestroySelf drops the
  // links needed to reach it. The recursion goes one call deeper for each piece of track.
  if (TrackPiece* next = NextTrackPiece()) next->RecursiveRemove();
  if (TrackPiece* alternate = Alternate_NextTrackPiece()) alternate->RecursiveRemove();
  TrackBuilder* builder = TrackBuilder::SharedInstance();
  // Must come before DestroySelf, which clears the definition IsJunction reads. The test against 0
  // keeps the count from going negative.
  if (builder != nullptr && IsJunction() && builder->ActiveJunctions > 0) --builder->ActiveJunctions;
  DestroySelf();
}

// Empties the piece without returning it to the pool: items and model go and the predecessor lets
// go of it, but onReturnedToPool is not raised and its own links to the pieces ahead stay.
void TrackPiece::ClearMeshPieces() {
  RemoveBonusItems();
  ClearAllChildren();
  if (TrackPiece* previous = PreviousTrackPiece()) {
    if (previous->NextTrackPiece() == this) previous->next_.Reset();
    if (previous->Alternate_NextTrackPiece() == this) previous->alternateNext_.Reset();
  }
  previous_.Reset();
}

// The list is emptied once the items are handed back, so a second call, as when ClearMeshPieces is
// followed by OnDespawned, finds nothing to return twice.
void TrackPiece::RemoveBonusItems() {
  auto& maker = TrackPieceWorld::Shared().Items();
  for (auto& item : BonusItems) maker.Despawn(item);
  BonusItems.clear();
}
