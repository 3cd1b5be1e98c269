/*
 * Converts a piece category to its name and back through one table indexed by the enum's value.
 */
#include "track/track_piece_type_category.h"

#include <array>

namespace {
// Position is the key: the entry at index n names the enumerator with value n, so a new category
// needs its name at the matching place.
constexpr std::array<std::string_view, 9> kNames = {
    "kTrackPieceCategoryNormal",
    "kTrackPieceCategoryCompoundPieceStart",
    "kTrackPieceCategoryCompoundPieceMiddle",
    "kTrackPieceCategoryCompoundPieceEnd",
    "kTrackPieceCategoryEnvironmentSetTransitionStart",
    "kTrackPieceCategoryEnvironmentSetTransitionEnd",
    "kTrackPieceCategoryEnvironmentTransitionStart",
    "kTrackPieceCategoryEnvironmentTransitionEnd",
    "kTrackPieceMaxx",
};
}  // namespace

std::string_view TrackPieceTypeCategoryName(TrackPieceTypeCategory category) {
  const auto value = static_cast<std::size_t>(category);
  // A negative category becomes a huge size_t, fails the bound check and so gives the last name
  // too.
  return value < kNames.size() ? kNames[value] : kNames.back();
}

std::optional<TrackPieceTypeCategory> TrackPieceTypeCategoryFromName(std::string_view name) {
  for (std::size_t i = 0; i < kNames.size(); ++i)
    if (kNames[i] == name) return static_cast<TrackPieceTypeCategory>(i);
  return std::nullopt;
}
