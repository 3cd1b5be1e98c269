/*
 * Turns piece types into their names and back. Both directions rest on one table stringised from
 * the `AMBERTRAIL_PIECE_TYPES` list, so a name's position must equal its enum value.
 */
#include "track/piece_type.h"

#include <algorithm>
#include <array>
#include <string>
#include <unordered_map>

namespace {

constexpr std::array<std::string_view, kPieceTypeCount> kNames = {
#define AMBERTRAIL_PIECE_TYPE_NAME(name) #name,
    AMBERTRAIL_PIECE_TYPES(AMBERTRAIL_PIECE_TYPE_NAME)
#undef AMBERTRAIL_PIECE_TYPE_NAME
};

const std::unordered_map<std::string_view, PieceType>& NameIndex() {
  static const auto index = [] {
    std::unordered_map<std::string_view, PieceType> map;
    // The keys are views into the literals of `kNames`, which live as long as the program, so no
    // string is copied.
    for (int i = 0; i < kPieceTypeCount; ++i) map.emplace(kNames[i], static_cast<PieceType>(i));
    return map;
  }();
  return index;
}

}  // namespace

std::string_view PieceTypeName(PieceType type) {
  const int value = ToInt(type);
  if (value < 0 || value >= kPieceTypeCount) return "kTPMaxx";
  return kNames[value];
}

std::optional<PieceType> PieceTypeFromName(std::string_view name) {
  const auto& index = NameIndex();
  const auto found = index.find(name);
  if (found == index.end()) return std::nullopt;
  return found->second;
}
