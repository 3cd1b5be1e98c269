/*
 * Holds the spelling of each enumeration member as a table of text, one table per enumeration,
 * which EnumName and ParseEnumName use in opposite directions. A name's position is its only link
 * to its value: EnumName subtracts kFirst to get the position and ParseEnumName adds it back.
 * Members and names must therefore be added, removed or moved together. Matching is exact, case
 * included, so text stored under an old spelling stops parsing once an entry is renamed.
 */
#include "objectives/objective_types.h"

const std::array<std::string_view, kObjectiveTypeCount>& EnumNames<ObjectiveType>::Table() {
  // The order is that of ObjectiveType, from CollectCoins at 0 to TotalObjectivesCount at the end.
  // The array length comes from the enumeration, so one name too many fails to compile, while one
  // too few compiles and leaves an empty view in the last place.
  static const std::array<std::string_view, kObjectiveTypeCount> names = {
      "CollectCoins", "Distance", "Score", "CollectPowerups", "CollectSpecialCurrency", "Resurrects",
      "CoinMeterFills", "ModifierLevelDoubleCoins", "ModifierLevelMagician", "ModifierLevelEnchanter",
      "ModifierLevelBargainHunter", "ModifierLevelLuck", "ModifiersMaxed", "UseConsumableHeadStart",
      "UseConsumableMegaHeadStart", "UseConsumableStumbleProof", "UseConsumableThirdEye",
      "UseConsumableMultiplier", "PaidDestinyCard", "FastTraveled", "UnlockArtifacts", "UseAllInGamePowerups",
      "UseEverything", "EnvironmentsVisitedAllTime", "EnvironmentsVisitedSingleRun", "LifetimeObjectivesCount",
      "UnlockPowerups", "UnlockCharacters", "UnlockConsumables", "EnvironmentSwitch", "UseAbility",
      "EmbueModifier", "PassAnObstacle", "PassTheWitch", "PassTheBaboon", "PassTheSnapDragons",
      "PassTheTombstones", "PassTheVorkies", "PassTheCornfields", "ReachLocation", "ExitLocation",
      "DistanceWithoutCoins", "DistanceWithoutPowerups", "DistanceWithoutStumble", "DistanceWithoutArtifacts",
      "DistanceWithoutTransition", "PickupCollectedPenniesFromHeaven", "PickupCollectedMagicMagnet",
      "PickupCollectedPoof", "PickupCollectedKestorsFavor", "PickupCollectedScoreMultiplier", "JumpOverPassed",
      "SlideUnderPassed", "BalloonModeEntered", "UsedDestinyCard", "PowerupUsedPoof", "PowerupUsedMagnet",
      "PowerupUsedBoost", "PowerupUsedMagicWand", "PowerupUsedHypnosis", "PowerupUsedApprentice",
      "BalloonModeFinished", "PassGap", "UsePowerupOtherThanShield", "UseConsumable", "TravelFromEnv1",
      "TravelFromEnv2", "TravelFromEnv3", "TravelFromEnv4", "TravelFromEnv5", "Activity1", "Activity2",
      "Activity3", "Activity4", "TotalObjectivesCount",
  };
  return names;
}

const std::array<std::string_view, 3>& EnumNames<ObjectiveTimeType>::Table() {
  // LifeTime has a capital T here, unlike the category named Lifetime, and neither spelling parses
  // as the other.
  static const std::array<std::string_view, 3> names = {"PerRun", "OverTime", "LifeTime"};
  return names;
}

const std::array<std::string_view, 19>& EnumNames<ObjectiveFilterType>::Table() {
  static const std::array<std::string_view, 19> names = {
      "None", "WithoutCoins", "WithoutPowerups", "WithoutStumble", "WithoutArtifacts", "WithoutTransition",
      "PenniesFromHeavenOnly", "MagicMagnetOnly", "PoofOnly", "KestorsFavorOnly", "ScoreMultiplierOnly",
      "JumpOverOnly", "SlideUnderOnly", "DodgeOnly", "Fernholt", "Ambertrail", "DarkForest", "Global",
      "BalloonMode",
  };
  return names;
}

const std::array<std::string_view, 4>& EnumNames<ConditionRegionType>::Table() {
  static const std::array<std::string_view, 4> names = {"Any", "Fernholm", "Ambertrail", "DarkForest"};
  return names;
}

const std::array<std::string_view, 9>& EnumNames<ObjectiveCategory>::Table() {
  static const std::array<std::string_view, 9> names = {"Coin",      "Collection", "Discovery",
                                                        "Distance",  "Lifetime",   "Obstacles",
                                                        "Purchases", "Score",      "Skill"};
  return names;
}

const std::array<std::string_view, 7>& EnumNames<ObjectiveDifficulty>::Table() {
  // This enumeration starts at 1, so positions and values differ by one: Difficulty3 has the value
  // 3 and sits at position 2, and parsing its name turns position 2 back into 3.
  static const std::array<std::string_view, 7> names = {"Difficulty1", "Difficulty2", "Difficulty3",
                                                        "Difficulty4", "Difficulty5", "Difficulty6",
                                                        "Difficulty7"};
  return names;
}
