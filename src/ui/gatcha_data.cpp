/*
 * Turns JSON text into a list of weighted prizes and draws from it. LoadResource fetches and
 * parses the text, FromJson keeps the entries it can use and collects messages about the others,
 * and LoadResource logs those. Each failure ends in a shorter or empty table, and Draw answers an
 * empty table with an empty card, so callers need no error path.
 */
#include "ui/gatcha_data.h"

#include <cmath>
#include <cstdint>

#include "common/json_tools.h"
#include "common/kx.h"
#include "engine/resources.h"

namespace {

// Only an explicit false switches an entry off; a missing or non-boolean "active" counts as on.
bool ReadActive(const engine::Json& entry) {
  const engine::Json* active = JSONTools::Member(entry, "active");
  return active == nullptr || !active->is_boolean() || active->get<bool>();
}

}  // namespace

GatchaData GatchaData::FromJson(const engine::Json& json, std::vector<std::string>* errors) {
  auto report = [errors](std::string error) {
    if (errors != nullptr) errors->push_back(std::move(error));
  };
  GatchaData data;
  const engine::Json* list = JSONTools::Member(json, "gatchaList");
  if (list == nullptr || !list->is_array()) {
    report("no \"gatchaList\" array");
    return data;
  }
  for (std::size_t i = 0; i < list->size(); ++i) {
    const engine::Json& entry = (*list)[i];
    const engine::Json* type = JSONTools::Member(entry, "type");
    const std::optional<GatchaType> kind =
        type != nullptr && type->is_string() ? GatchaTypeFromName(type->get<std::string>()) : std::nullopt;
    if (!kind) {
      // The index is the entry's place in the file, counted from 0, so it stays right after
      // earlier entries were skipped.
      report("entry " + std::to_string(i) + " has no known \"type\"");
      continue;
    }
    GatchaDataSet set;
    set.type = *kind;
    set.amount = JSONTools::ReadInt(entry, "amount");
    set.randomWeight = JSONTools::ReadInt(entry, "randomWeight");
    set.active = ReadActive(entry);
    data.gatchaList.push_back(set);
  }
  return data;
}

GatchaData GatchaData::LoadResource(std::string_view resource) {
  const std::optional<std::string> text = engine::Resources::Shared().LoadText(resource);
  if (!text) {
    KX::ERROR("card prizes: {0} is missing; every card is empty", resource);
    return {};
  }
  std::string parseError;
  const std::optional<engine::Json> json = engine::ParseJson(*text, {}, &parseError);
  if (!json) {
    KX::ERROR("card prizes: {0} is no JSON ({1}); every card is empty", resource, parseError);
    return {};
  }
  std::vector<std::string> errors;
  GatchaData data = FromJson(*json, &errors);
  for (const std::string& error : errors) KX::ERROR("card prizes: {0}: {1}; left out", resource, error);
  return data;
}

GatchaDataSet GatchaData::Draw(double u) const {
  std::int64_t total = 0;
  for (const GatchaDataSet& set : gatchaList) {
    if (set.active && set.randomWeight > 0) total += set.randomWeight;
  }
  GatchaDataSet drawn;  // EMPTY, amount 0
  if (total <= 0) return drawn;
  // Written as a negation so that NaN, which fails every comparison, also becomes 0.
  if (!(u >= 0.0)) u = 0.0;
  // With weights 30, 50 and 20 and u = 0.45, r starts at 45, falls to 15 and then to -35, so the
  // second entry is drawn.
  auto r = static_cast<std::int64_t>(std::floor(static_cast<double>(total) * u));
  if (r >= total) r = total - 1;  // u just below 1 must not round past the last entry
  for (const GatchaDataSet& set : gatchaList) {
    // Must skip the same entries as the total above, or the weights would no longer match the
    // range of r.
    if (!set.active || set.randomWeight <= 0) continue;
    r -= set.randomWeight;
    if (r < 0) {
      drawn.type = set.type;
      drawn.amount = set.amount;
      return drawn;
    }
  }
  return drawn;
}
