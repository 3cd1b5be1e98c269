#pragma once

#include <string_view>

// What a menu badge stands for; the order is the stored order.
enum class NotificationType {
  Powerup = 0,
  Modifier = 1,
  Consumable = 2,
  MoreCoins = 3,
  Challenge = 4,
  Character = 5,
  Land = 6,
  ArtifactSale = 7,
  ConsumableSale = 8,
  PowerupSale = 9,
  CharacterSale = 10,
  None = 11,
};

// Events that raise a badge until the screen that shows them is opened.
enum class OneShotNotificationType {
  NewWeeklyChallenge = 0,
  WeeklyChallengeCompleted = 1,
  LegendaryChallengeCompleted = 2,
  TopScorePositionWentUp = 3,
  TopScorePositionWentDown = 4,
  TopDistancePositionWentUp = 5,
  TopDistancePositionWentDown = 6,
  NewTeamChallenge = 7,
  TeamChallengeCompleted = 8,
  NewActivityChallenge = 9,
  ActivityChallengeCompleted = 10,
};
inline constexpr int kOneShotNotificationTypeCount = 11;

// The screens that carry badges; each has its own button table.
enum class UiScreenName { IDOL = 0, MAIN = 1, UPGRADES = 2, OBJECTIVES = 3, LEADERBOARDS = 4, POSTRUN = 5, WORLDOFQIX = 6 };
