#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "track/piece_type.h"
#include "track/track_piece_attatchment.h"
#include "track/track_choice_context.h"
#include "track/track_piece_enums.h"
#include "track/track_piece_world.h"

class TrackPieceData;
class TrackPieceTypeDefinition;
class TransitionSignDecider;
class TrackBuilder;
class SplineNode;
class LayoutSplineNode;
class PieceEnemySpawner;
namespace engine {
class MeshRenderer;
}

// One placed piece of track: an authored model joined end to end with its neighbours, the
// path the runner follows across it, its running distances and the coins lying on it.
// Pieces come from the pool "TrackPiece" and their models from "TrackMesh". The components
// inside its model (enemy spawners) see it as their piece.
class TrackPiece : public engine::Component, public AttachmentPiece {
 public:
  using Vector3 = engine::Vector3;
  using PieceEvent = engine::Event<TrackPiece*, int>;

  // --- pooled element ---
  std::string prefabPool;  // the model's entry in the pool "TrackMesh"
  static std::map<std::string, bool, std::less<>> loaded_prefabs;  // full model path -> registered
  engine::GameObject* SetTrackMesh(std::string_view fullPath);
  void ClearAllChildren();
  void DestroySelf();

  // --- per piece ---
  PieceType TrackType = PieceType::kTPMaxx;
  std::int32_t PieceIndex = -1;
  bool IsAZipLine = false;
  TrackPiece* PreviousTrackPiece() const override { return previous_.Get(); }
  TrackPiece* NextTrackPiece() const override { return next_.Get(); }
  TrackPiece* Alternate_NextTrackPiece() const { return alternateNext_.Get(); }
  void SetPreviousTrackPiece(TrackPiece* piece) { previous_ = piece; }
  void SetNextTrackPiece(TrackPiece* piece) { next_ = piece; }
  void SetAlternate_NextTrackPiece(TrackPiece* piece) { alternateNext_ = piece; }
  bool Cleared = false;
  bool IsTutorialPiece = false;
  std::vector<LaidBonusItem> BonusItems;
  std::vector<Vector3> GeneratedPath;
  std::vector<engine::Transform*> PathLocations;
  float GeneratedPathLength = 0.0f;
  float EstimatedPathLength = 0.0f;
  bool UseAlternatePath = false;
  std::vector<Vector3> Alternate_GeneratedPath;
  std::vector<engine::Transform*> Alternate_PathLocations;
  float Alternate_GeneratedPathLength = 0.0f;
  std::vector<engine::MeshRenderer*> OpaqueRenderers, DecalRenderers, OpaqueForceFadeRenderers,
      DecalForceFadeRenderers;
  std::vector<std::vector<engine::MeshRenderer*>> ExtraRenderers;
  TrackPieceData* trackPieceData = nullptr;
  const TrackPieceTypeDefinition* trackPieceDefinition = nullptr;
  std::int32_t lastTurnType = 0;
  std::int32_t isHardSurface = 0;
  std::vector<PieceType> PostPieces;
  RenderState LastRenderState = RenderState::NotSet;
  RenderState LastInvRenderState = RenderState::NotSet;
  float DistanceSinceLastTurn = 0.0f;
  float DistanceSinceLastObstacle = 0.0f;
  float DistanceSinceLastEnvironmentChange = 0.0f;
  float DistanceSinceLastBonusItem = 0.0f;
  float DistanceSinceLastGem = 0.0f;
  float DistanceSinceLastTornadoToken = 0.0f;
  float DistanceSinceLastCoinRun = 0.0f;
  float DistanceSinceLastBalloon = 0.0f;
  std::int32_t BackToBackObstacleCount = 0;
  std::int32_t CoinRunCoinCount = 0;
  float LastCoinPlacementHeight = 0.5f;
  CoinPlacement LastCoinPlacement = CoinPlacement::Center;
  float DistanceSinceLastEnvsetJunction = 0.0f;
  std::int32_t TransitionTunnelDestinationId = -1;
  std::vector<std::string> extraTags{"extra1", "extra2", "extra3", "extra4", "extra5"};
  std::int32_t mCurrentSegment = 0;
  bool bUsingOpaque = false;
  float LastArcT = -1.0f;
  // The enemy spawners in the model (inactive ones included), found on first use.
  const std::vector<PieceEnemySpawner*>& CurrentSpawners();
  bool LeadingToTransitionTunnel() const { return TransitionTunnelDestinationId != -1; }

  // --- shared ---
  static inline int COUNT = 0;
  static inline float gemReductionValue = 0.0f;
  static inline float distSubtractedPerPieceAdded = 2.0f;
  static float DistanceSubtracedPerPieceAdded() { return distSubtractedPerPieceAdded; }
  static inline std::map<std::string, std::string, std::less<>> prefabNameToFullPath;
  struct PrefabPath {
    std::string path;
  };
  static inline std::vector<PrefabPath> PrefabsToWarm;
  static PieceEvent onNextSegment, onDoTurn, onDoZipLineGrab, onDoZipLineHang, onDoZipLineLetGo,
      onDoZipLineClearBase;
  // Raised as a piece goes back to the pool, while its links still stand (the run moves
  // its track root on to the successor).
  static inline engine::Event<TrackPiece*> onReturnedToPool;
  static constexpr BonusItemType CoinTypeC = BonusItemType::Coin;
  static BonusItemType CoinTypeA();
  static BonusItemType CoinTypeB();

  // --- spawning and growing ---
  static TrackPiece* InstantiateTrackPiece(PieceType type);
  void AttachRandomPiece(bool alternateRoute, std::vector<PieceType>* queueList, int turn = 0);
  TrackPiece* AttachPiece(PieceType type, bool alternateRoute = false);
  void CreateSpline();
  bool AddBonusItems();
  bool AddCoinsToTrack();
  bool AddCoinsToTrack(CoinPlacement lane);
  void SpawnACoin(const Vector3& position, float height, bool showShadow = true);
  void RemoveBonusItems();
  // The running values this piece hands to the next-piece choice.
  TrackRunningState RunningState() const;

  // --- queries ---
  bool IsTurn() const;
  bool IsJunction() const;
  bool IsObstacle() const;
  bool IsBalloon() const override;
  bool IsTurnLeft() const;
  bool IsTurnRight() const;
  bool IsSlightLeft() const;
  bool IsSlightRight() const;
  bool IsStairs() const;
  bool IsMine() const;
  bool IsJumpOver() const;
  bool IsAttackingBaboon() const;
  bool IsGap() const;
  bool IsStumble() const;
  bool IsTransitionTunnel() const;
  bool IsSlideUnder() const;
  bool IsLedge() const;
  bool IsNarrow() const;
  bool CanTurnLeft() const { return IsTurnLeft() || IsJunction(); }
  bool CanTurnRight() const { return IsTurnRight() || IsJunction(); }
  bool CloseEnoughToTurn(const Vector3& position) const;
  bool CloseEnoughToTurn(const Vector3& position, float maxDistance) const;
  Vector3 getTurnCenter() const;
  int VertCount() const;
  int TriCount() const;

  // --- segments ---
  int CurrentSegment() const { return mCurrentSegment; }
  void SetCurrentSegment(int segment);
  void SetCurrentSegmentAndSkipLogic(int segment) { mCurrentSegment = segment; }

  // --- rendering ---
  void SetRendering(bool enable, bool forceBonusItemsOff = false);
  void RecursiveVisibility(bool activeFlag, bool isRootNode, int turnCount = 0, bool forceOff = false, int depth = 0);
  void RecursiveRemove();
  bool isVisible() const;
  void ReceiveShadow(bool on);
  static void CacheLayerInfo();
  void ClearMeshPieces();
  void UpdateTrackPieceRenderers();
  void UpdateRendererMaterials(bool useOpaque);
  static void UpdateRendererMaterials(engine::GameObject& rendererParent, bool useOpaque);
  // The opaque-or-fade choice of every piece from this one on (after every frame).
  void UpdateMaterialFade(const Vector3& cameraPosition);

  // --- models ---
  // The sign on an environment-set junction's model; none on other pieces.
  const TransitionSignDecider* SignDecider() const;
  static engine::GameObject* RemoveUnwantedMeshes(engine::GameObject& object);
  // The same with the caller's list for the renderers, so a spawn need not allocate one.
  static engine::GameObject* RemoveUnwantedMeshes(engine::GameObject& object,
                                                  std::vector<engine::MeshRenderer*>& scratch);
  static bool LoadPrefab(std::string_view name, std::string& fullPath);
  static void WarmPrefabs();
  static void WarmPools();

  void OnDespawned() override;

 private:
  void ResetForSpawn();
  bool SetType(PieceType type);
  void AlignOn(const engine::Transform* endNode);
  void SetRunningValuesAfter(TrackPiece& previous, bool alternateRoute);
  void PlaceItemsOnPredecessor();
  void RunTutorialHooks(TrackPiece& previous);
  bool AttachPostList(std::vector<PieceType> list, bool alternateRoute);
  void ForgetLinksToMe();
  void LayCoinsAlongPath(CoinPlacement lane, float spacing);
  void LayCoinsAlongCurve(SplineNode& start);
  void LayCoinsAlongCurve(LayoutSplineNode& start);
  template <typename Node>
  void LayCoinsAlong(Node& start);
  void SpawnPieceEnemies();
  void PlaceBonusItem(BonusItemType type, TrackPiece& host);
  const std::vector<engine::MeshRenderer*>* AllRendererLists(std::size_t index) const;

  engine::Handle<TrackPiece> previous_, next_, alternateNext_;
  engine::GameObject* model_ = nullptr;
  engine::Handle<engine::GameObject> modelHandle_;
  std::vector<PieceEnemySpawner*> cachedSpawners;
  bool spawnersCached_ = false;
  // Reused lists for the model's children and renderers: a pooled piece keeps their room.
  std::vector<engine::Transform*> childScratch_;
  std::vector<engine::MeshRenderer*> rendererScratch_;
  std::vector<Vector3> splinePoints_;  // the control points of the path being built
};

// Shortest distance from `position` to the path sampled at a distance along it.
engine::Vector3 PointAlongPath(const std::vector<engine::Vector3>& path, float distance, engine::Vector3* direction);
// Uniform Catmull-Rom through `points` (the first and last only steer), sampled at t in [0, 1].
engine::Vector3 CatmullRomAt(const std::vector<engine::Vector3>& points, float t);
