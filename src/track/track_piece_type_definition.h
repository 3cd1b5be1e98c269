#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "track/piece_type.h"
#include "track/track_piece_type_category.h"

// What a piece type is and how the builder may use it. Plain record: the builder owns
// every definition in its dictionary and decides with them.
class TrackPieceTypeDefinition {
 public:
  PieceType TrackType = PieceType::kTPMaxx;
  std::int32_t EnvironmentSet = 0;
  std::int32_t Environment = 0;
  TrackPieceTypeCategory TrackCategory = TrackPieceTypeCategory::kTrackPieceMaxx;
  bool IsTurnLeft = false;
  bool IsTurnRight = false;
  bool IsSlightLeft = false;
  bool IsSlightRight = false;
  bool IsJunction = false;
  PieceType AfterJunctionPiece = PieceType::kTPStraightFlat;
  PieceType AlternateAfterJunctionPiece = PieceType::kTPBalloonEntrance;
  bool IsSlideUnder = false;
  bool IsJumpOver = false;
  bool IsAttackingBaboon = false;
  bool IsGap = false;
  bool IsStumble = false;
  bool IsLedgeLeft = false;
  bool IsLedgeRight = false;
  bool IsTransitionTunnel = false;
  bool IsStairs = false;
  bool IsCurve = false;
  bool IsMine = false;
  bool IsBalloon = false;
  bool IsBalloonJunction = false;
  bool IsCloudsJunction = false;
  bool IsZipLine = false;
  bool IsNarrow = false;
  bool IsAnimated = false;
  bool IsEnemy = false;
  bool IsCoinBlock = false;
  bool AllowInRegularRotation = true;
  bool AllowWhenFastTravelling = true;
  PieceType CompoundPieceMiddleType = PieceType::kTPMaxx;
  PieceType CompoundPieceEndType = PieceType::kTPMaxx;
  std::int32_t CompoundPieceMinMiddleCount = 1;
  std::int32_t CompoundPieceMaxMiddleCount = 1;
  std::int32_t DifficultyLevel = 0;
  float SelectionOdds = 1.0f;
  std::vector<PieceType> PrePieces;
  std::vector<PieceType> PostPieces;
  // Variation names in the order they were added, with their recorded weights.
  std::vector<std::pair<std::string, float>> Variations;
  std::int32_t LastChosenVariation = 0;

  void AddVariation(const std::string& key, float frequency = 0.0f);
  // A uniformly drawn variation index (0 with a single variation); the weights and the
  // previous choice do not bias it. Gives -1 and an empty name without variations.
  int GetVariation(int prevChoice, std::string& choiceString) const;
  // The index of a variation drawn as `GetVariation` draws it; -1 without variations.
  int ChooseVariation() const;

  bool IsCategory(TrackPieceTypeCategory category) const { return TrackCategory == category; }
  bool IsCompoundStart() const { return IsCategory(TrackPieceTypeCategory::kTrackPieceCategoryCompoundPieceStart); }
  bool IsEnvironmentTransitionStart() const {
    return IsCategory(TrackPieceTypeCategory::kTrackPieceCategoryEnvironmentTransitionStart);
  }
  bool IsEnvironmentTransitionEnd() const {
    return IsCategory(TrackPieceTypeCategory::kTrackPieceCategoryEnvironmentTransitionEnd);
  }
  bool IsEnvironmentSetTransitionStart() const {
    return IsCategory(TrackPieceTypeCategory::kTrackPieceCategoryEnvironmentSetTransitionStart);
  }
  bool IsTurn() const { return IsTurnLeft || IsTurnRight || IsJunction; }
  bool IsSlight() const { return IsSlightLeft || IsSlightRight; }
  bool IsLedge() const { return IsLedgeLeft || IsLedgeRight; }
  bool IsObstacle() const {
    return IsJumpOver || IsSlideUnder || IsStumble || IsLedgeLeft || IsLedgeRight || IsZipLine || IsEnemy ||
           IsAnimated || IsGap || IsAttackingBaboon;
  }
};
