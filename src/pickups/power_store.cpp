/*
 * Builds the list of powers from the signed catalogue, choosing a class for each record by its
 * type name and letting the new object read its own data. Lookups then hand out shared pointers to
 * these instances, so a caller's changes are seen by everyone holding the same power.
 */
#include "pickups/power_store.h"

#include <array>
#include <functional>
#include <utility>

#include "common/json_tools.h"
#include "common/kx.h"
#include "pickups/powers.h"
#include "pickups/signed_data.h"
#include "engine/resources.h"

namespace {

template <typename T>
std::unique_ptr<BasePower> Make() {
  return std::make_unique<T>();
}

// A record's "Type" has to match one of these names exactly; a new power class needs an entry here
// to be loadable.
constexpr std::array<std::pair<std::string_view, std::unique_ptr<BasePower> (*)()>, 9> kPowerClasses{{
    {"InstaBoostPower", &Make<InstaBoostPower>},
    {"InstaMagnetPower", &Make<InstaMagnetPower>},
    {"InstaPoofPower", &Make<InstaPoofPower>},
    {"InstaHypnosis", &Make<InstaHypnosis>},
    {"InstaShieldPower", &Make<InstaShieldPower>},
    {"InstaCoinBonus", &Make<InstaCoinBonus>},
    {"InstaGemBonus", &Make<InstaGemBonus>},
    {"InstaScoreBonus", &Make<InstaScoreBonus>},
    {"InstaMagicWandPower", &Make<InstaMagicWandPower>},
}};

}  // namespace

std::unique_ptr<BasePower> PowerStore::PowerFromPowerString(std::string_view type) {
  for (const auto& [name, make] : kPowerClasses) {
    if (name == type) return make();
  }
  return nullptr;
}

bool PowerStore::LoadFile() {
  if (!engine::Resources::Shared().Find(kResourcePath)) {
    KX::WARN("power catalogue {0} is missing; the powers stay as they were", kResourcePath);
    return false;
  }
  // From here the old list is gone, even if reading fails. Holders of a shared pointer keep their
  // old instance, which is then no longer the one found by id.
  powers_.clear();
  // Set before the contents are checked, so IsLoaded can be true while the list is empty.
  loaded_ = true;
  SignedData file = LoadSignedResource(kResourcePath);
  if (file.status != SignedDataStatus::Loaded) return false;
  if (!file.data.is_array()) {
    KX::ERROR("power catalogue {0} holds no list of powers", kResourcePath);
    return false;
  }
  for (const engine::Json& record : file.data) {
    const engine::Json* type = JSONTools::Member(record, "Type");
    // A record without a type is passed over silently; one with an unknown or non-text type is
    // logged.
    if (type == nullptr) continue;
    std::unique_ptr<BasePower> power = type->is_string() ? PowerFromPowerString(type->get<std::string>()) : nullptr;
    if (!power) {
      KX::WARN("power record of type {0} names no power; skipped", type->dump());
      continue;
    }
    power->SetDataFromDictionary(record);
    powers_.push_back(std::move(power));
  }
  return true;
}

// If two records share an id, the earlier one in the catalogue wins.
std::shared_ptr<BasePower> PowerStore::PowerFromID(int id) {
  for (const auto& power : powers_) {
    if (power->PowerID == id) return power;
  }
  return nullptr;
}

void PowerStore::ResetForTests() {
  powers_.clear();
  loaded_ = false;
}
