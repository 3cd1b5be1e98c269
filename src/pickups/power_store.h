#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "pickups/base_power.h"

// The registry of powers, loaded from the signed catalogue "QIXGameData/Powers". The loaded
// objects are shared: the store screens and the run act on the same instances.
class PowerStore {
 public:
  static constexpr std::string_view kResourcePath = "QIXGameData/Powers";

  static const std::vector<std::shared_ptr<BasePower>>& Powers() { return powers_; }
  static bool IsLoaded() { return loaded_; }
  // Reads the catalogue; a missing file leaves the registry as it was, a bad one empties it.
  static bool LoadFile();
  // A new power of the named class, or nothing for a name that is no power.
  static std::unique_ptr<BasePower> PowerFromPowerString(std::string_view type);
  // The first loaded power with that id, or nothing.
  static std::shared_ptr<BasePower> PowerFromID(int id);
  static void ResetForTests();

 private:
  static inline std::vector<std::shared_ptr<BasePower>> powers_;
  static inline bool loaded_ = false;
};
