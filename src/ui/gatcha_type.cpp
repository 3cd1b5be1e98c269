/*
 * Converts prize kinds to and from their names by searching one shared table, so both directions
 * agree.
 */
#include "ui/gatcha_type.h"

#include <array>
#include <utility>

namespace {

// A new kind needs a row here; without one its name comes out as "EMPTY" and its own name is not
// recognised.
constexpr std::array<std::pair<GatchaType, std::string_view>, 7> kNames{{
    {GatchaType::EMPTY, "EMPTY"},
    {GatchaType::COINS, "COINS"},
    {GatchaType::SCORE_BONUS, "SCORE_BONUS"},
    {GatchaType::HeadStart, "HeadStart"},
    {GatchaType::BigHeadStart, "BigHeadStart"},
    {GatchaType::StumbleProof, "StumbleProof"},
    {GatchaType::ThirdEye, "ThirdEye"},
}};

}  // namespace

std::string_view GatchaTypeName(GatchaType type) {
  for (const auto& [kind, name] : kNames) {
    if (kind == type) return name;
  }
  return "EMPTY";
}

std::optional<GatchaType> GatchaTypeFromName(std::string_view name) {
  for (const auto& [kind, kindName] : kNames) {
    // The match is exact, so "Coins" does not find COINS.
    if (kindName == name) return kind;
  }
  return std::nullopt;
}

bool IsConsumablePrize(GatchaType type) {
  return type == GatchaType::HeadStart || type == GatchaType::BigHeadStart || type == GatchaType::StumbleProof ||
         type == GatchaType::ThirdEye;
}
