#pragma once
#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "track/piece_type.h"
#include "track/track_choice_context.h"
#include "track/track_piece_table.h"
#include "track/track_piece_type_definition.h"
#include "track/track_segment.h"
#include "track/track_settings_source.h"

// Owns the piece definitions of the world in force and chooses what comes next.
class TrackBuilder {
 public:
  static constexpr int TunnelTransitionEnvironmentSetId = 10;
  static constexpr std::size_t kPieceHistoryLimit = 512;

  explicit TrackBuilder(const TrackSettingsSource* settings = nullptr);
  ~TrackBuilder();
  TrackBuilder(const TrackBuilder&) = delete;
  TrackBuilder& operator=(const TrackBuilder&) = delete;

  static TrackBuilder* SharedInstance();

  // --- tuning (run pacing rewrites most of these) ---
  bool AllowTurns = false;
  bool AllowObstacles = false;
  float MinDistanceBetweenTurns = 30.0f;
  float MaxDistanceBetweenTurns = 60.0f;
  float MinDistanceBetweenObstacles = 20.0f;
  float MaxDistanceBetweenObstacles = 40.0f;
  float MinDistanceAfterTurnForObstacle = 5.0f;
  float MinDistanceBetweenBalloons = 900.0f;
  float MinDistanceBetweenEnvSetJunctions = 900.0f;
  float TrackSegmentChance = 0.0f;
  std::int32_t MaxTrackPieceDifficulty = 0;
  bool AllowTurnAfterObstacle = false;
  std::int32_t MaxBackToBackObstacles = 2;
  float DoubleObstaclePercent = 0.0f;
  std::int32_t ActiveJunctions = 0;
  std::int32_t MaxJunctions = 1;
  std::int32_t MaxActiveJunctions = 0;
  const TrackSegment* DebugTrackSegment = nullptr;
  std::deque<PieceType> PieceHistory;  // the latest choices, oldest first, bounded
  std::vector<PieceType> QueuedPiecesToAdd;
  float DistanceToTurnSection = 1000.0f;
  float DistanceToTurnSectionEnd = 100.0f;
  float MinDistanceBetweenTrackPieces = 250.0f;
  float MaxZiplineForce = 2000.0f;
  float ZiplinePerSegmentForce = 100.0f;
  bool IsFastTurnSection = false;
  // How many candidates the last random choice had (0 when a queue or fallback answered).
  std::size_t LastCandidateCount = 0;

  // Fewer pieces on older devices (the run controller decides).
  bool LessTrackPieces = false;
  // The set in force when an environment-set manager is present; below 0 when not.
  std::int32_t environmentSetOverride = -1;
  // The player's saved set, the default of "starting-envset" (the run sets it from the
  // player's statistics at run start).
  std::int32_t savedEnvSet = 1;
  static constexpr int kNoStartingSet = -1;
  // What the choice reads of the game; the driver refreshes it before growing the track.
  TrackChoiceContext Context;

  // --- tables ---
  void PopulatePieceTypes();
  void PopulateEnvironmentSetPieces(int envset);
  void PopulateZuvazPieceTypes();
  void PopulateFHPieceTypes();
  void PopulateSimplifiedFHPieceTypes();
  void PopulateDFPieceTypes();
  void PopulateAMBPieceTypes();
  void PopulateCVPieceTypes();
  void PopulateTunnelTransitionPieceTypes();
  void PopulateBalloonPieceTypes();

  int CurrentEnvironmentSetId() const;
  const TrackSettingsSource& Settings() const { return *settings_; }
  const TrackPieceTypeDefinition* GetTypesFromTrackType(PieceType type) const;
  TrackPieceTypeDefinition* GetMutableTypesFromTrackType(PieceType type);
  std::vector<PieceType> GetPieceTypesKeys() const;
  std::size_t PieceTypeCount() const { return order_.size(); }
  void DeletePieceTypes(const std::vector<PieceType>& types);
  void FixupForTransitionExit();
  const std::vector<const TrackPieceTypeDefinition*>& AvailablePieceTypes() const { return available_; }
  const std::array<const TrackPieceTypeDefinition*, kPieceTypeCount>& PieceTypesLookupArray() const { return lookup_; }
  // The variation drawn for a new piece of the definition; empty without one. The name lives
  // in the definition.
  const std::string& GetPrefabNameFromTrackTypeDef(TrackPieceTypeDefinition* definition) const;
  TrackSegment::IsDefined DefinedFilter() const;

  // --- predicates (false for an undefined type) ---
  bool IsTurnType(PieceType t) const;
  bool IsTurnLeftType(PieceType t) const;
  bool IsTurnRightType(PieceType t) const;
  bool IsSlightType(PieceType t) const;
  bool IsLedgeType(PieceType t) const;
  bool IsObstacleType(PieceType t) const;
  bool IsSlightLeftType(PieceType t) const;
  bool IsSlightRightType(PieceType t) const;
  bool IsSlideUnderType(PieceType t) const;
  bool IsJunctionType(PieceType t) const;
  bool IsJumpOverType(PieceType t) const;
  bool IsAttackingBaboonType(PieceType t) const;
  bool IsGapType(PieceType t) const;
  bool IsTransitionTunnelType(PieceType t) const;
  bool IsStumbleType(PieceType t) const;
  bool IsNarrowType(PieceType t) const;
  bool IsAnyLeftLedgeType(PieceType t) const;
  bool IsAnyRightLedgeType(PieceType t) const;
  bool IsCurveType(PieceType t) const;
  bool IsMineType(PieceType t) const;
  bool IsStairType(PieceType t) const;
  bool IsAnimatedType(PieceType t) const;
  bool IsEnemyType(PieceType t) const;
  bool IsBalloonType(PieceType t) const;
  bool IsBalloonJunctionType(PieceType t) const;
  bool IsCloudsJunctionType(PieceType t) const;

  // --- the choice ---
  // The type to attach after `previous`; `queueList` (the builder's own queue in play)
  // is served first. Every result is recorded in PieceHistory.
  PieceType ChooseNextTrackPiece(const TrackRunningState& previous, std::vector<PieceType>* queueList, int turn);

  // The running values of a piece of type `type` (path length `length`) attached after `previous`.
  TrackRunningState RunningStateAfter(const TrackRunningState& previous, PieceType type, float length,
                                      bool runnerOnTunnelMiddle) const;

 private:
  struct ChoiceFlags;
  void AddTable(std::string_view resourcePath);
  void AddDefinition(std::unique_ptr<TrackPieceTypeDefinition> definition);
  void RebuildLookup();
  bool Passes(const TrackPieceTypeDefinition& d, const TrackPieceTypeDefinition* p, const TrackRunningState& prev,
              const ChoiceFlags& f, int turn) const;
  PieceType Record(PieceType type);

  const TrackSettingsSource* settings_;
  std::vector<std::unique_ptr<TrackPieceTypeDefinition>> order_;  // insertion order survives deletions
  std::array<const TrackPieceTypeDefinition*, kPieceTypeCount> lookup_{};
  std::vector<const TrackPieceTypeDefinition*> available_;
};
