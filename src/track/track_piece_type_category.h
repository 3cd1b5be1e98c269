#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

enum class TrackPieceTypeCategory : std::int32_t {
  kTrackPieceCategoryNormal = 0,
  kTrackPieceCategoryCompoundPieceStart = 1,
  kTrackPieceCategoryCompoundPieceMiddle = 2,
  kTrackPieceCategoryCompoundPieceEnd = 3,
  kTrackPieceCategoryEnvironmentSetTransitionStart = 4,
  kTrackPieceCategoryEnvironmentSetTransitionEnd = 5,
  kTrackPieceCategoryEnvironmentTransitionStart = 6,
  kTrackPieceCategoryEnvironmentTransitionEnd = 7,
  kTrackPieceMaxx = 8,
};

// The bit names of a definition's booleans; the definitions themselves keep booleans.
// The enemy bit has always been 16386, not a power of two; saved data never held it.
enum class TrackPieceTypeFlag : std::int32_t {
  kIsTurnLeft = 1,
  kIsTurnRight = 2,
  kIsJunction = 4,
  kIsSlideUnder = 8,
  kIsJumpOver = 16,
  kIsStumble = 32,
  kIsLedgeLeft = 64,
  kIsLedgeRight = 128,
  kIsTransitionTunnel = 256,
  kIsStairs = 512,
  kIsCurve = 1024,
  kIsMine = 2048,
  kIsZipLine = 4096,
  kIsAnimated = 8192,
  kIsEnemy = 16386,
};

std::string_view TrackPieceTypeCategoryName(TrackPieceTypeCategory category);
std::optional<TrackPieceTypeCategory> TrackPieceTypeCategoryFromName(std::string_view name);
